#ifndef CE_ParmCurveFeel_h
#define CE_ParmCurveFeel_h

#include "CE_AbsCurve.h"
#include "CE_CurveFeelKeys.h"
#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "UT_CharString.h"

#include <cstdint>
#include <vector>

class CE_State;
class OP_Node;
class OP_Notify;
class SI_Button;
class SI_MenuStrip;
class UI_MenuPopper;

// What every curve feel of a node's parameter has: the editor state, the
// node and parameter it is bound to (by address and id, listening to the
// node), the parameter's name, the key selection, the state of a pointer
// press, and its segment menu.
class CE_ParmCurveFeel : public CE_AbsCurve
{
public:
    enum DragMode
    {
        DRAG_NONE = 0,
        DRAG_LINE = 1,
        DRAG_KEY = 2,
        DRAG_MENU = 3,
        DRAG_HANDLE1 = 5,
        DRAG_HANDLE2 = 6
    };

    // A curve look of the colour index on the state's viewport.
    CE_ParmCurveFeel(CE_State *state, int colorIndex);
    ~CE_ParmCurveFeel() override;

    // Binds the feel to a parameter of a node, loads it and listens to the
    // node.
    void setParm(OP_Node *node, uint32_t parm);
    virtual void reloadFromNode() = 0;

    const char *getCurveName() const override { return myName.buffer() ? myName.buffer() : ""; }
    bool isKeySelected(int index) const override { return CEisKeySelected(mySelected, index); }
    void toggleKeySelection(int index) { CEtoggleKeySelected(mySelected, index); }
    void selectKey(int index, bool on) { CEsetKeySelected(mySelected, index, on); }

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void rightRelease(RE_Event &event) override;

    const MSG_Address &getNodeAddress() const { return myNode; }
    uint32_t getParmAddress() const { return myParm; }
    int getDragMode() const { return myDragMode; }
    int getMenuSegment() const { return myMenuSegment; }
    SI_MenuStrip *getSegmentMenu() const { return myMenu; }

protected:
    OP_Node *getNode() const;
    CE_State *getState() const { return myState; }
    void notifyState();
    // The parameter's path as the name.
    void readName();
    // The bound node is about to change.
    virtual void nodeChanging() {}
    void toCurve(RE_Event &event, float &frame, float &value) const;
    bool holdsGrab() const;
    // Opens the menu of the rows at the pointer for the segment, each
    // entry enabled by the rule (a row index in, enabled out).
    template <class Rule>
    void popupSegmentMenu(RE_Event &event, const CE_SegmentMenuRow *rows, int count,
                          int segment, Rule enabled)
    {
        if (!myMenu)
            myMenu = CEmakeSegmentMenu(rows, count, myItems);
        for (int i = 0; i < count; ++i)
            enableItem(i, enabled(i));
        popupMenu(event, segment);
    }
    bool isEntryEnabled(const CE_SegmentMenuRow *rows, int count, const char *label) const
    {
        return CEisSegmentEntryEnabled(rows, count, myItems, label);
    }
    // A press on a tangent handle of key index: where its drag starts.
    void startHandleDrag(int kind, int index);
    // The handle drag of the press on the curve's segment.
    void dragHandle(FC_Interp *segment, float df, float dv);

    std::vector<char> mySelected;
    int myPicked = 0;
    float myPressFrame = 0.0f;
    float myPressValue = 0.0f;
    float myHandleStart1 = 0.0f;
    float myHandleStart2 = 0.0f;
    int myDragMode = DRAG_NONE;
    int myMenuSegment = 0;
    bool myMoved = false;

private:
    void enableItem(int row, bool on);
    void popupMenu(RE_Event &event, int segment);
    void onNodeDeleted(const OP_Notify &notify);
    void onNodeRenamed(const OP_Notify &notify);
    static const MSG_Handlers<CE_ParmCurveFeel> theHandlers;

    CE_State *myState;
    MSG_Address myNode;
    uint32_t myParm = 0;
    UT_CharString myName;
    UI_MenuPopper *myPopper = nullptr;
    SI_MenuStrip *myMenu = nullptr;
    std::vector<SI_Button *> myItems;
    bool myListening = false;
};

#endif
