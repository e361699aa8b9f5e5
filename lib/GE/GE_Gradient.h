#ifndef GE_Gradient_h
#define GE_Gradient_h

#include "FC_GradientCurve.h"
#include "GE_AbsGradient.h"

class UI_Action;

// The ramp of a gradient editor: the gradient drawn over the feel less a
// strip at the bottom, where each key has a triangular marker (the
// selected ones lighter). The left button selects the run of keys within
// the pick tolerance of the pointer and drags them, never closer than the
// tolerance to a neighbour and never outside 0 to 1; a dropped colour adds
// a key (or recolours the one within the tolerance); delete deletes the
// selected keys. The middle button pans the shown range.
class GE_Gradient : public GE_AbsGradient
{
public:
    static constexpr int BORDER = 4;
    static constexpr int STRIP = 10;

    GE_Gradient();
    ~GE_Gradient() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render &r) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    void gradientChanged() override;

    // The gradient position of a local x, and the pick tolerance T in
    // positions, for the feel's width.
    float positionAt(int x) const;
    float getTolerance() const;
    // The marker x of a position (local).
    int markerX(float position) const;
    int getCursorShown() const { return myCursor; }
    const FC_GradientCurve &getDrawCurve() const { return myDrawCurve; }

private:
    int span() const;
    // Moves the selected keys by the pointer's travel, with the clamps.
    void dragTo(RE_Event &event);
    void updateCursor(RE_Event &event);
    void onDelete(const UI_Action &action);
    static const MSG_Handlers<GE_Gradient> theHandlers;

    FC_GradientCurve myDrawCurve;
    int myCursor = -1;
    float myLastPosition = 0.0f;
};

#endif
