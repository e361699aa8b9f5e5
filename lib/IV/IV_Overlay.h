#ifndef IV_Overlay_h
#define IV_Overlay_h

#include "UI_Container.h"
#include "UT_CharString.h"

class IM_Img;
class IS_ImgSource;
class IV_OverlayCreator;
class IV_State;
class IV_ViewInfo;

// A transparent layer over a viewer's image holding overlay objects. Its
// children are drawn, and pick-drawn, in frame coordinates: 0 to 1 over
// the displayed image from its lower-left corner, y upwards. Every child
// covers the whole overlay. The right button goes to the parent (the
// canvas handles it). The overlay listens to its state while it lives.
class IV_Overlay : public UI_Container
{
public:
    IV_Overlay(IV_State *state, const IV_OverlayCreator *creator);
    ~IV_Overlay() override;

    // Places every child at (0, 0) with the overlay's size and lays it out.
    void layout() override;
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;
    void rightPress(RE_Event &event) override;
    void rightDrag(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    // None: the overlay draws into the canvas's window over the image. A
    // window of its own would hide the image under it from the next blit
    // on and keep what it drew before.
    void createWindow() override;

    // Whether the overlay can work with the source of the viewer's current
    // buffer; the base takes any.
    virtual bool attachSource(IS_ImgSource *source);
    // Moves what the overlay edits one nudge step in a direction of
    // UI_Action (UP ... RIGHT), the large step or the small one; the base has
    // nothing to move.
    virtual void nudgeStep(int direction, bool large);

    void setOverlayName(const char *name) { myName = name; }
    const char *getOverlayName() const { return myName.buffer() ? myName.buffer() : ""; }
    const IV_OverlayCreator *getCreator() const { return myCreator; }
    IV_State *getState() const { return myState; }
    const IV_ViewInfo &getView() const;

    // Gives every feel of the list the rectangle (0, 0, width, height) and
    // lays it out: how overlays cover the canvas and objects their overlay.
    static void coverAll(const std::vector<UI_Feel *> &feels, int width, int height);

private:
    const IV_OverlayCreator *myCreator;
    IV_State *myState;
    UT_CharString myName;
};

#endif
