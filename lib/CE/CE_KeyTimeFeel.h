#ifndef CE_KeyTimeFeel_h
#define CE_KeyTimeFeel_h

#include "CE_AbsCurve.h"
#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "UT_CharString.h"

#include <cstdint>
#include <vector>

class CE_State;
class FC_BaseStatic;
class OP_Node;
class OP_Notify;
class PRM_Base;
class SI_Button;
class SI_MenuStrip;
class UI_Action;
class UI_ActionSelectMenu;
class UI_MenuPopper;

// A curve feel that shows when a whole value changes rather than the value
// itself: the keys of a curve whose keys hold whole curves or shapes,
// drawn as points on the diagonal (frame, frame). The user moves key times
// in whole frames, inserts keys with Ctrl, deletes keys and changes the
// interpolation between keys through the segment menu; key values cannot
// be typed in. Every release of a press sends the curve.
//
// The kinds of curves it shows (curve-valued parameters, shapes) give the
// key arithmetic of their own curve type through the hooks below.
class CE_KeyTimeFeel : public CE_AbsCurve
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

    CE_KeyTimeFeel(CE_State *state, int colorIndex);
    ~CE_KeyTimeFeel() override;

    // Binds the feel to a parameter of a node and loads its curve.
    void setParm(OP_Node *node, uint32_t parm);
    void reloadFromNode();
    // A key at the frame rounded to a whole frame holding what the curve
    // has there; it becomes the only selected key. Returns its index.
    int insertKeyAt(float frame);
    // Converts a segment to the interpolation of the kind code.
    void setSegmentInterp(int index, int kind);

    void moveSelected(float dtime, float dvalue) override;
    void deleteSelected() override;
    void clearSelection() override;
    void selectInBox(int xa, int ya, int xb, int yb) override;
    void saveDragCopy() override;
    void commitIfSelected() override;
    bool isKeySelected(int index) const override;
    void toggleKeySelection(int index);
    void selectKey(int index, bool on);
    int getNumKeys() const override;
    // (time, time) of key i; (0, 0) without keys.
    void getKey(int index, float &time, float &value) const override;
    // Only the time; the value is not used.
    void setKey(int index, float time, float value) override;
    void deleteKey(int index) override;
    const FC_Interp *getSegmentInterp(int index) const override;
    float getConstantValue() const override { return 0.0f; }
    const char *getCurveName() const override { return myName.buffer() ? myName.buffer() : ""; }
    // The time clamped to the keys' times; 0 without keys.
    bool evaluate(float time, float &value) const override;
    bool hasKeyValues() const override { return false; }

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;

    const MSG_Address &getNodeAddress() const { return myNode; }
    uint32_t getParmAddress() const { return myParm; }
    int getDragMode() const { return myDragMode; }
    int getMenuSegment() const { return myMenuSegment; }
    SI_MenuStrip *getSegmentMenu() const { return myMenu; }
    // Whether the segment menu's entry of the label exists and is enabled.
    bool isMenuEntryEnabled(const char *label) const;

    // The segment menu of the key-time feels and of the animated curve
    // feel: its rows in order (a null label is a separator), and whether a
    // row is enabled for a curve of numKeys keys, with or without a copied
    // curve to paste.
    struct MenuRow
    {
        const char *label;
        const char *command;
        int kind;
    };
    static const MenuRow theMenu[];
    static const int theMenuSize;
    static bool isMenuRowEnabled(int row, int numKeys, bool hasCopied);

protected:
    // The curve's segments.
    virtual FC_BaseStatic &getSegments() = 0;
    virtual const FC_BaseStatic &getSegments() const = 0;
    virtual unsigned keyCount() const = 0;
    virtual float keyTime(unsigned index) const = 0;
    // Moves a key, never past its neighbours.
    virtual void moveKeyTime(unsigned index, float time) = 0;
    // The key times of the drag copy, when it has as many keys.
    virtual void restoreTimes() = 0;
    virtual void copyToDrag() = 0;
    // A key at the time (replacing one there) holding what the curve has
    // there; its index.
    virtual unsigned insertKeyTime(float time) = 0;
    virtual void removeKeyIndex(unsigned index) = 0;
    // Copies the parameter's curve when the node has a parameter of the
    // feel's kind at the address; the parameter or none.
    virtual PRM_Base *loadCurve(OP_Node *node) = 0;

    OP_Node *getNode() const;
    CE_State *getState() const { return myState; }
    void notifyState();

    // The selection flags follow the key count (new ones clear).
    void resizeSelection();

private:
    void readName();
    void toCurve(RE_Event &event, float &frame, float &value) const;
    bool holdsGrab() const;
    void dragHandle(float df, float dv);
    void openSegmentMenu(RE_Event &event);
    void destroySegmentMenu();

    // "expression" and unknown words go on to the toolkit.
    bool onSelectMenu(const UI_ActionSelectMenu &action);
    // Copy, paste and cut are taken and do nothing.
    void onTaken(const UI_Action &action);
    void onNodeChanged(const OP_Notify &notify);
    void onNodeDeleted(const OP_Notify &notify);
    void onNodeRenamed(const OP_Notify &notify);
    static const MSG_Handlers<CE_KeyTimeFeel> theHandlers;

    CE_State *myState;
    int myPicked = 0;
    float myPressFrame = 0.0f;
    float myPressValue = 0.0f;
    float myHandleStart1 = 0.0f;
    float myHandleStart2 = 0.0f;
    int myDragMode = DRAG_NONE;
    int myMenuSegment = 0;
    bool myMoved = false;
    MSG_Address myNode;
    uint32_t myParm = 0;
    UT_CharString myName;
    UI_MenuPopper *myPopper = nullptr;
    SI_MenuStrip *myMenu = nullptr;
    std::vector<SI_Button *> myItems;
    std::vector<char> mySelected;
    bool myListening = false;
};

#endif
