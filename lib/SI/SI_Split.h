#ifndef SI_Split_h
#define SI_Split_h

#include "UI_Feel.h"

#include <cstdint>

class LO_PickBase;
class UI_Container;

// The bar between two neighbouring children of a container that the user
// drags to give one more room and the other less. While the button is
// down an outline of the bar follows the pointer on the screen (drawn in
// exclusive-or over everything); at the release the neighbours are
// resized, neither below its natural length (or its current one when that
// is already smaller), and the container is laid out again. In a
// container with a percentage layout along the bar's axis the shares
// follow, so that the proportions survive later resizing. A vertical bar
// divides a left and a right neighbour and shows the left-right arrow, a
// horizontal one a top and a bottom neighbour with the up-down arrow.
class SI_Split : public UI_Feel
{
public:
    SI_Split(bool vertical, int thickness);
    ~SI_Split() override;

    // The thickness across, 1 along.
    void getNaturalSize(int &width, int &height) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    // While the outline is drawn or removed, drawing goes to the whole
    // screen the bar is on.
    void beginDraw(RE_Render &r, const RE_Rect &area) override;
    void endDraw(RE_Render &r) override;
    // A window of its own, which shows the bar's cursor.
    void createWindow() override;
    void draw(RE_Render &r) override;
    void open() override;
    // Always the whole bar.
    void redraw(bool first, bool fromParent) override;

    // After the neighbours were resized: the shares of a percentage layout
    // along the bar's axis follow them. Subclasses tell their owner.
    virtual void splitMoved(UI_Container &container);

    // The children just before and just after the split in the container's
    // list; null where there is none.
    static void getNeighbours(const SI_Split *split, const UI_Container &container,
                              UI_Feel *&before, UI_Feel *&after);

    bool isVertical() const { return myVertical; }
    int getThickness() const { return myThickness; }
    // The offset of the drag along the axis, clamped by the neighbours.
    int getDelta() const { return myDelta; }

private:
    enum Step
    {
        BEGIN,
        MOVE,
        FINISH
    };
    // Along the bar's axis.
    int along(const RE_Event &event) const;
    int lengthOf(const UI_Feel &feel) const;
    void dragStep(Step step);

    LO_PickBase *myDragLook = nullptr;
    int myDelta = 0;
    int myPressPos = 0;
    int myThickness;
    uint8_t myDrawState = 0;    // 0 the bar, 1 the outline, 2 removing it
    bool myVertical;
    bool myScreenPass = false;
};

#endif
