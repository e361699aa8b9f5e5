#ifndef CIV_CopOverlay_h
#define CIV_CopOverlay_h

#include "IV_Overlay.h"
#include "MSG_Address.h"
#include "MSG_Handlers.h"

#include <memory>
#include <vector>

class CIV_State;
class CIV_UndoBloc;
class MSG_Message;
class OP_Node;
class OP_Notify;
class OP_NotifyBloc;
class PRM_Id;
class UI_Action;
class UI_ActionDirection;
class UT_Frame;
class UT_Value;

// The overlay of one node type in the compositing viewer: a layer of handle
// objects bound to the node the viewer's current buffer shows, when that
// node is of the overlay's type (the overlay's name is the type's name).
// Edits reach the node only as requests, inside undo blocs named after the
// edit. The node is held by address: once it is deleted the overlay stops
// listening to it and edits nothing. A nudge holds the node it found for
// the whole edit and hands it to its handle objects, so that every change
// is made on that node at once, inside the overlay's "nudge" bloc.
class CIV_CopOverlay : public IV_Overlay
{
public:
    CIV_CopOverlay(IV_State *state, const IV_OverlayCreator *creator);
    // Closes the blocs still open and stops listening to the node.
    ~CIV_CopOverlay() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Binds to the node of the current buffer; false without one or for a
    // node of another type (the viewer then closes the overlay).
    bool attachSource(IS_ImgSource *source) override;

    // Moves the handles by a screen offset: every handle object's nudge,
    // through the node, inside one "nudge" bloc on it.
    virtual void nudge(float dx, float dy);
    // The settings' nudge step in a direction, through nudge.
    void nudgeStep(int direction, bool large) override;
    // The bound node changed; nothing here.
    virtual void nodeChanged();

    CIV_State *getCivState() const;
    // The node held for an edit, else the bound one.
    OP_Node *getNode() const;
    // As the handle objects': until null is given, the overlay edits the
    // node at once; blocs opened meanwhile are closed before then.
    void holdNode(OP_Node *node) { myHeld = node; }
    const MSG_Address &getNodeAddress() const { return myNode; }
    bool isInBloc() const { return myInBloc; }

    void setParm(const PRM_Id &parm, const UT_Value &value, const UT_Frame &time, bool sendNow);
    // One request to the node, as setParm sends it; nothing for null.
    void deliver(MSG_Message *msg, bool sendNow);
    // Opens a bloc; endBloc closes the last one opened, the way it was
    // opened. An end without a begin does nothing.
    void beginBloc(int blocType, bool sendNow, const char *label);
    void endBloc(int blocType, bool sendNow);

private:
    void unbind();

    static const MSG_Handlers<CIV_CopOverlay> theHandlers;
    bool fromNode(const OP_Notify &note) const;
    bool onBlocBegin(const OP_NotifyBloc &note);
    bool onBlocEnd(const OP_NotifyBloc &note);
    bool onNodeDeleted(const OP_Notify &note);
    bool onGroupReplaced(const OP_Notify &note);
    bool onOtherNodeNotice(const OP_Notify &note);
    bool onCut(const UI_Action &action);
    bool onCopy(const UI_Action &action);
    bool onPaste(const UI_Action &action);
    bool onDelete(const UI_Action &action);
    void onNudge(const UI_ActionDirection &action);

    MSG_Address myNode;
    OP_Node *myHeld = nullptr;
    bool myInBloc = false;
    std::vector<std::unique_ptr<CIV_UndoBloc>> myBlocs;
};

#endif
