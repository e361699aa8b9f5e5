#ifndef CIV_OverlayObject_h
#define CIV_OverlayObject_h

#include "IV_OverlayObject.h"
#include "MSG_Address.h"

#include <memory>
#include <vector>

class CIV_Notify;
class CIV_State;
class CIV_UndoBloc;
class FC_Curve;
class MSG_Message;
class OP_Node;
class PRM_Id;
class UT_Frame;
class UT_Value;

// The base of the compositing viewer's handle objects. The object edits the
// node the viewer's current buffer shows, found again on every new source
// and held by address; it does not listen to the node. Changes go out as
// requests; a drag is one bloc of type 2 from press to release. While its
// overlay hands it the node the overlay holds (a nudge), the object edits
// that node: its blocs and changes go to it at once, inside the overlay's
// bloc, however they were asked to go.
class CIV_OverlayObject : public IV_OverlayObject
{
public:
    explicit CIV_OverlayObject(IV_State *state);
    // Closes the blocs still open.
    ~CIV_OverlayObject() override;

    // A changed auto key redraws the handles (what may be edited changed).
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Redraws and binds to the node of the current buffer.
    void handleChanged() override;

    // Moves the object by a screen offset; nothing here.
    virtual void nudge(float dx, float dy);
    // nudge, writing through the node.
    void nudgeThrough(OP_Node &node, float dx, float dy);
    // Until it is called with null, the object edits the node given, at
    // once; its blocs opened meanwhile are closed before then.
    void holdNode(OP_Node *node) { myHeld = node; }

    CIV_State *getCivState() const;
    // The node held for the object, else the current buffer's.
    OP_Node *getNode() const;

    void setParm(const PRM_Id &parm, const UT_Value &value, const UT_Frame &time, bool sendNow);
    void setCurve(const PRM_Id &parm, const FC_Curve &curve, bool sendNow);
    bool canSetParm(const PRM_Id &parm) const;

    // As the overlay's: the end closes the last bloc the way it was opened.
    void beginBloc(int blocType, bool sendNow, const char *label);
    void endBloc(int blocType, bool sendNow);
    void beginDragBloc(bool sendNow, const char *label);
    void endDragBloc(bool sendNow);
    bool isDragging() const { return myDragging; }
    // One request to the node, as setParm sends it; nothing for null.
    void deliver(MSG_Message *msg, bool sendNow);

private:
    void bindNode();
    void onCivNotify(const CIV_Notify &note);
    static const MSG_Handlers<CIV_OverlayObject> theHandlers;

    MSG_Address myNode;
    OP_Node *myHeld = nullptr;
    bool myDragging = false;
    std::vector<std::unique_ptr<CIV_UndoBloc>> myBlocs;
};

#endif
