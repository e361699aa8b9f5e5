#ifndef TL_Strip_h
#define TL_Strip_h

#include "FC_SampleRemap.h"
#include "MSG_Address.h"
#include "UI_Feel.h"

class OP_Node;
class OP_Notify;
class TL_Timeline;

// One clip node's row on the timeline: a copy of the node's timing curve
// that an edit changes while the stored curve stays as it is, drawn as a
// bar over the frames it covers. A press and a drag beyond the mouse
// sensitivity hand the drag to the canvas, which re-applies the edit with
// the total column displacement at every step and sends the edited curve
// to the node on release.
//
// This strip moves the whole clip. The node is held by its address; a
// node that went leaves the strip without one.
class TL_Strip : public UI_Feel
{
public:
    static const int HEIGHT = 24;

    TL_Strip(TL_Timeline *canvas, OP_Node *node);
    ~TL_Strip() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void getNaturalSize(int &width, int &height) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // The shown node, or null when it went.
    OP_Node *getNode() const;
    const MSG_Address &getNodeAddress() const { return myNode; }
    // The strip's own height in the canvas.
    virtual int getStripHeight() const { return HEIGHT; }

    // The edit again from the stored curve, by the column delta.
    virtual void applyEdit(float delta);
    // The curve as edited (the stored one before any edit).
    const FC_SampleRemap &getEditedCurve() const { return myEdited; }
    const FC_SampleRemap &getStoredCurve() const { return myStored; }
    // Both copies from the node's curve again.
    void updateFromNode();

    // The thumbnail size and switch of the state; thumbnails show only at
    // the project's full thumbnail size with the switch on.
    virtual void takeThumbnailSettings(int width, int height, bool display);
    bool showsThumbnails() const { return myThumbnails; }

    // The canvas's geometry from its state: columns first to last (the
    // output frames the curve covers); false without keys.
    bool getColumns(int &first, int &last) const;

private:
    static const MSG_Handlers<TL_Strip> theHandlers;
    void onNodeChanged(const OP_Notify &note);

    TL_Timeline *myCanvas;
    MSG_Address myNode;
    FC_SampleRemap myStored;
    FC_SampleRemap myEdited;
    bool myThumbnails = false;
    bool myPressed = false;
    int myPressX = 0, myPressY = 0;
};

#endif
