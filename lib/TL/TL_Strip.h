#ifndef TL_Strip_h
#define TL_Strip_h

#include "FC_SampleRemap.h"
#include "MSG_Address.h"
#include "TL_StripEdit.h"
#include "SI_ThumbnailContainer.h"

class OP_Node;
class OP_Notify;
class OP_NotifyParm;
class SI_MenuStrip;
class TL_State;
class TL_StripLook;
class TL_Timeline;
class UI_ActionSelectMenu;
class UI_ActionToggleValue;
class UI_MenuPopper;

// One clip node's row on the timeline: a copy of the node's timing curve
// that an edit changes while the stored curve stays as it is, drawn as one
// cell per frame the clip covers with the gaps between them as handles.
//
// The strip is pick-rendered: every cell, gap half and the area beside the
// clip carry a pick value (TL_StripPick), and a press decodes the value
// under the pointer into an edit (TL_StripEdit): a cell moves the clip, a
// boundary's halves trim the segment before or after it (Shift keeps the
// trimmed edge's source frames at the segment's rate), Ctrl inside the
// clip splits a segment and Ctrl beside it or on a boundary inserts a hold.
// A drag beyond the mouse sensitivity hands over to the canvas, which
// re-applies the edit with the total column delta at every step and sends
// the edited curve to the node on release. Splits, inserted holds and
// interpolation changes go to the node at once.
//
// The node is held by its address; a node that went, or lost its timing
// parameter, gets nothing sent.
class TL_Strip : public SI_ThumbnailContainer
{
public:
    // The least height of a strip.
    static constexpr int HEIGHT = 24;

    TL_Strip(TL_Timeline *canvas, OP_Node *node);
    ~TL_Strip() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void getNaturalSize(int &width, int &height) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;
    // The thumbnail row over the clip's columns and its part in the
    // canvas's view, so that only visible cells' thumbnails are made.
    void updateAreas() override;
    // Draws the strip (the look calls it).
    void drawStrip(RE_Render &r);

    // The shown node, or null when it went.
    OP_Node *getNode() const;
    const MSG_Address &getNodeAddress() const { return myNode; }
    TL_Timeline *getTimeline() const { return myCanvas; }
    TL_State *getState() const;
    // One line of the strip font above the cells.
    virtual int getStripHeight() const;

    // The press's edit again from the stored curve, by the column delta.
    virtual void applyEdit(float delta);
    const TL_StripEdit::Edit &getEdit() const { return myEdit; }
    // The curve as edited (the stored one before any edit).
    const FC_SampleRemap &getEditedCurve() const { return myEdited; }
    const FC_SampleRemap &getStoredCurve() const { return myStored; }
    // Both copies from the node's curve again.
    void updateFromNode();
    // The edited curve to the node at once ("setparmcurve"); false when
    // nothing went.
    bool sendCurve();

    // The segment of the last right press (0 before any).
    unsigned getMenuSegment() const { return myMenuSegment; }
    // "Linear", "Hold", "Ease", "Ease in" and "Ease out", each bound to
    // its clip editor command; built on first use.
    SI_MenuStrip *getInterpolationMenu();

    // The thumbnail size and switch of the state: the generator makes
    // thumbnails of that size; they show only at the project's full
    // thumbnail size (or larger) with the switch on.
    virtual void takeThumbnailSettings(int width, int height, bool display);
    // One thumbnail per frame of the node's image.
    void rebuildThumbnails();
    TL_StripLook *getStripLook() const { return myLook; }
    bool showsThumbnails() const { return myThumbnails; }
    bool showsFrameNumbers() const { return myFrameNumbers; }

    // The canvas's geometry from its state: columns first to last (the
    // output frames the curve covers); false without keys.
    bool getColumns(int &first, int &last) const;

private:
    static const MSG_Handlers<TL_Strip> theHandlers;
    // The node's notices redraw the strip; out of date, with new
    // thumbnails.
    void onDeleted(const OP_Notify &note);
    void onNameChanged(const OP_Notify &note);
    void onOutOfDate(const OP_Notify &note);
    void onParmChanged(const OP_NotifyParm &note);
    void onSelectMenu(const UI_ActionSelectMenu &action);
    // A toggle_value runs the row of its name (theValues).
    bool onToggle(const UI_ActionToggleValue &action);
    void onThumbnailDisplay(const UI_ActionToggleValue &action);
    void onFrameNumDisplay(const UI_ActionToggleValue &action);
    static const MSG_Handlers<TL_Strip> theValues;
    // The segment menu's choices, a row of the value names each
    // (theSegmentKinds), Kind the interpolation the row's name names.
    template <int Kind>
    void onSegmentKind(const UI_ActionSelectMenu &)
    {
        setMenuSegmentInterp(Kind);
    }
    void setMenuSegmentInterp(int kind);
    static const MSG_Handlers<TL_Strip> theSegmentKinds;

    void drawGap(RE_Render &r, int x, int y, int g, int h, int offset, bool inClip, bool next,
                 bool boundary, bool picking);

    TL_Timeline *myCanvas;
    TL_StripLook *myLook;
    MSG_Address myNode;
    FC_SampleRemap myStored;
    FC_SampleRemap myEdited;
    TL_StripEdit::Edit myEdit;
    UI_MenuPopper *myPopper = nullptr;
    SI_MenuStrip *myMenu = nullptr;
    unsigned myMenuSegment = 0;
    bool myThumbnails = false;
    bool myThumbnailSwitch = true;
    bool myFrameNumbers = false;
    bool myPressed = false;
    int myPressX = 0, myPressY = 0;
};

#endif
