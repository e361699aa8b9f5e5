#ifndef GE_State_h
#define GE_State_h

#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "PRM_Id.h"
#include "SI_State.h"
#include "UT_Frame.h"

class COPUI_Environment;
class FC_AnimCurve;
class FC_Curve;
class OP_Node;
class OP_Notify;
class PRM_AnimCurve;
class PRM_Base;
class UT_Color;
class UT_Value;

// The view state of one gradient editor: the gradient parameter it edits
// (a curve-valued parameter whose channel holds, at each time, a curve of
// colour keys over the positions 0 to 1), the time at which the gradient
// is read and written, the gradient built there, the selected key range
// and the depth of open "color change" blocs. Every change goes to the
// node as one "setparmanimcurve" carrying a changed copy of the channel;
// the node's "changed" notice reloads the gradient unless a bloc is open.
// The node and the parameter are kept by address and id.
class GE_State : public SI_State
{
public:
    explicit GE_State(COPUI_Environment *environment);
    ~GE_State() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Listens to the node (leaving the previous one); a different
    // parameter is taken (none when it is no curve-valued parameter) and
    // the gradient reloaded.
    void setParm(OP_Node *node, PRM_Base *parm);
    // Rebuilds the gradient from the channel at the edit time, then sends
    // the change notification.
    void reload();

    // A key at the position with the colour, or the colour given to the
    // key within the tolerance of it; sent, selected alone.
    void addKey(float position, const float color[4], float tolerance);
    void addKeyRGB(float position, const UT_Color &color, float tolerance);
    // One component c gives (c, c, c, 1), two (c0, c1, 0, 1), three
    // (c0, c1, c2, 1), more the first four; none adds nothing.
    void addKeyColor(float position, const UT_Value &value, float tolerance);
    // Local change only.
    void setKeyColor(int index, const float color[4]);
    // A gradient never loses its last key.
    void deleteSelectedKeys();
    // Stores the gradient into a copy of the channel at the edit time and
    // posts it.
    void sendGradient();
    void beginChange();
    void endChange();
    bool isChanging() const { return myDragDepth > 0; }
    bool isLiveUpdate() const;

    const UT_Frame &getTime() const { return myTime; }
    void setTime(const UT_Frame &time) { myTime = time; }
    OP_Node *getNode() const;
    PRM_AnimCurve *getParm() const;
    const PRM_Id &getParmId() const { return myParm; }
    FC_AnimCurve *getChannel() const;
    const FC_Curve *getGradient() const { return myGradient; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    int getFirst() const { return myFirst; }
    int getLast() const { return myLast; }
    int getNumKeys() const;
    // Exactly one existing key is selected.
    bool hasSingleKey() const;
    void setSelection(int first, int last);
    int getDragDepth() const { return myDragDepth; }
    // The colour of key i as four components (the last repeated when the
    // key has fewer); false for no such key.
    bool getKeyColor(int index, float color[4]) const;

    void notifyChanged();

private:
    // The channel's value at the edit time as the gradient; none when it
    // has none there.
    static FC_Curve *buildAt(const FC_AnimCurve &channel, const UT_Frame &time);
    // Packs the gradient into the channel copy at the edit time.
    bool store(FC_AnimCurve &copy) const;
    void post(const FC_AnimCurve &copy);
    static void colorKey(FC_Curve &gradient, int index, const float color[4]);

    void onNodeChanged(const OP_Notify &notify);
    void onNodeDeleted(const OP_Notify &notify);
    static const MSG_Handlers<GE_State> theHandlers;

    UT_Frame myTime{1.0f};
    MSG_Address myNode;
    PRM_Id myParm;
    FC_Curve *myGradient = nullptr;
    COPUI_Environment *myEnvironment;
    int myFirst = 0;
    int myLast = 0;
    int myDragDepth = 0;
};

#endif
