#ifndef DOCK_DNDDrawMove_h
#define DOCK_DNDDrawMove_h

#include "UI_DNDDraw.h"

// The rubber-band outline of a view being dragged: the view's rectangle
// as the drag began, moved with the pointer, or a rectangle the dock sets
// to show where the view would land. Drawn in the drag's inverting mode,
// so drawing the same frame again removes it. The docking module shares
// one among the movers.
class DOCK_DNDDrawMove : public UI_DNDDraw
{
public:
    DOCK_DNDDrawMove() = default;
    ~DOCK_DNDDrawMove() override;

    // The drag begins at (x, y) over the rectangle, in window coordinates.
    void start(int x, int y, int rx, int ry, int rwidth, int rheight);
    // Shows where the view would land: the next drag drawing keeps this
    // rectangle instead of following the pointer.
    void setRect(int x, int y, int width, int height);
    // The start rectangle moved by the event's position less the grab.
    void follow(const RE_Event &event);
    // Removes the last frame, follows the event unless keep is set, and
    // draws the frame. Nothing without a render or an event.
    void draw(RE_Render *r, const RE_Event *event, bool keep);
    // Removes the frame when it is drawn.
    void erase(RE_Render *r);

    void drawOutline(RE_Render &r, RE_Event &event, UI_Feel *target) override;
    void eraseOutline(RE_Render &r) override { erase(&r); }

    void getGrab(int &x, int &y) const
    {
        x = myGrab[0];
        y = myGrab[1];
    }
    void getStart(int &x, int &y, int &width, int &height) const;
    void getRect(int &x, int &y, int &width, int &height) const;
    bool isDrawn() const { return myDrawn; }

private:
    int myGrab[2] = {0, 0};
    int myStart[4] = {0, 0, 1, 1};
    int myRect[4] = {0, 0, -1, -1};
    bool myDrawn = false;
    // A drop target set the rectangle since the last drag drawing.
    bool myPlaced = false;
};

#endif
