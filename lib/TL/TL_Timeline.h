#ifndef TL_Timeline_h
#define TL_Timeline_h

#include "MSG_Address.h"
#include "UI_ScrollFinite.h"

#include <vector>

class COPUI_Environment;
class COPUI_Notify;
class PJ_Notify;
class SI_Notify;
class TL_State;
class TL_Strip;
class TL_TimelineLook;

// The clip editor's canvas: one strip per clip node whose timeline strip
// is on, stacked top to bottom 8 pixels apart in the order of the state's
// node list, over the column grid with the current frame marked. Project
// frame n is column n (TL_Geometry).
//
// Pressing on the current frame's column scrubs the current frame. A strip
// hands its drag over (beginStripDrag); the canvas re-applies the strip's
// edit at every step and, on release, posts one "setparmcurve" per node
// whose edited timing differs from its stored one. A strip dragged more
// than 10 x "Mouse Sensitivity" pixels outside the canvas becomes a
// drag-and-drop of the node's address, which turns back into the canvas's
// drag when it comes back; a drop elsewhere sends no timing.
//
// Drag lists hold node addresses: a node that went meanwhile resolves to
// nothing and is skipped, as is an address without a strip.
class TL_Timeline : public UI_ScrollFinite
{
public:
    enum DragMode
    {
        DRAG_NONE = 0,
        DRAG_STRIPS = 1,
        DRAG_SCRUB = 2
    };
    // The fixed gap between two strips.
    static constexpr int STRIP_GAP = 8;

    TL_Timeline(COPUI_Environment *environment, TL_State *state);
    ~TL_Timeline() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Strips at x 0, the canvas's width, their own heights, 8 apart.
    void layout() override;
    // Children move with the vertical offset only; strips apply the
    // horizontal one when they draw.
    bool buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void buttonRelease(RE_Event &event) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void draw(RE_Render &r) override;
    // The current frame's column to the middle.
    void goCenter() override;
    void autoScrolled(int dx, int dy) override;

    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    TL_State *getState() const { return myState; }
    int getDragMode() const { return myDragMode; }
    int getDragFrame() const { return myDragFrame; }

    // The column of a content x (pointer x + the rounded view offset).
    int getFrameAt(int contentX) const;
    // Columns between the press and the pointer (canvas x).
    float getFrameDelta(int pointerX) const;
    // The first strip showing the node; strips whose node went are passed
    // over.
    TL_Strip *findStrip(const MSG_Address &node) const;
    TL_Strip *getStrip(int index) const;
    // A strip's press becomes the canvas's drag of that node (the event in
    // canvas coordinates).
    void beginStripDrag(RE_Event &event, const MSG_Address &node);

    // "Mouse Sensitivity" of the interface settings (3 without them).
    static int getMouseSensitivity();

    // The strips in step with the state: unchanged nodes keep theirs.
    void updateStrips();
    // The state's thumbnail settings to every strip, then a new layout.
    void updateThumbnails();

private:
    int pitch() const;
    int offsetX() const;
    int currentColumn() const;
    void endDrag(RE_Event &event);
    void dragStrips(RE_Event &event);
    void releaseStrips();
    void startDragAndDrop(RE_Event &event);
    void grab();
    void ungrab();
    std::vector<TL_TimelineLook *> looks() const;

    static const MSG_Handlers<TL_Timeline> theHandlers;
    void onCurrentSample(const PJ_Notify &note);
    void onStateChanged(const SI_Notify &note);
    void onStateDeleted(const SI_Notify &note);
    void onEnvironmentClose(const COPUI_Notify &note);

    COPUI_Environment *myEnvironment;
    TL_State *myState;
    int myDragMode = DRAG_NONE;
    int myDragFrame = 1;
    int myPressX = 0;
    int myPressY = 0;
};

#endif
