#ifndef UI_FeelState_h
#define UI_FeelState_h

#include "MSG_Address.h"
#include "RE_Event.h"

#include <deque>
#include <vector>

class UI_DNDDraw;
class UI_Feel;
class UI_Value;

// The input state the feels of a program share: grab, keyboard lock, focus,
// the modal queue, the button down, help tags, drag and drop, and pick mode.
// Main thread only. The program's feels use the current state (get); a test
// makes a fresh one current for a while (Fresh), so that nothing another
// test left behind reaches it. A feel being deleted takes itself out of
// every field (forget), so the fields never name a freed feel.
class UI_FeelState
{
public:
    UI_FeelState() = default;
    UI_FeelState(const UI_FeelState &) = delete;
    UI_FeelState &operator=(const UI_FeelState &) = delete;

    // The current state.
    static UI_FeelState &get();

    // A fresh state, current from its making to its end; then the one
    // current before is again.
    class Fresh
    {
    public:
        Fresh();
        ~Fresh();
        Fresh(const Fresh &) = delete;
        Fresh &operator=(const Fresh &) = delete;
        UI_FeelState &state() { return *myState; }

    private:
        UI_FeelState *myState;
        UI_FeelState *myPrevious;
    };

    // The feel that holds the pointer grab, the keyboard lock, the focus.
    UI_Feel *getGrab() const { return myGrab; }
    void setGrab(UI_Feel *feel) { myGrab = feel; }
    UI_Feel *getLock() const { return myLock; }
    void setLock(UI_Feel *feel) { myLock = feel; }
    UI_Feel *getFocus() const { return myFocus; }
    void setFocus(UI_Feel *feel) { myFocus = feel; }

    // The modal queue: its front is the modal feel. A feel's end of modal
    // state is posted once (pending until it arrives).
    UI_Feel *getModal() const { return myModal.empty() ? nullptr : myModal.front(); }
    bool isModal(const UI_Feel *feel) const;
    void pushModal(UI_Feel *feel);
    void removeModal(const UI_Feel *feel);
    bool isModalEndPending() const { return myModalEndPending; }
    void setModalEndPending(bool on) { myModalEndPending = on; }
    // An end of modal asked for and withdrawn before its notice came
    // through (the feel took the keyboard lock again): one entry per
    // notice still on its way, which then leaves the feel modal.
    void withdrawModalEnd(const UI_Feel *feel) { myWithdrawnEnds.push_back(feel); }
    // Whether the notice for the feel is one that was withdrawn; it is
    // then no longer counted.
    bool takeWithdrawnEnd(const UI_Feel *feel);

    // The press whose button is down (RE_Event::NONE for none).
    int getButton() const { return myButton; }
    void setButton(int type) { myButton = type; }

    // Help tags: the timer that shows the armed feel's tag, the tag's
    // window and where it shows, and the feel whose help text the shared
    // value shows.
    int getHelpTimer() const { return myHelpTimer; }
    void setHelpTimer(int id) { myHelpTimer = id; }
    UI_Feel *getHelpWindow() const { return myHelpWindow; }
    void setHelpWindow(UI_Feel *window) { myHelpWindow = window; }
    UI_Feel *getArmed() const { return myArmed; }
    void setArmed(UI_Feel *feel) { myArmed = feel; }
    UI_Feel *getHelpTextFeel() const { return myHelpTextFeel; }
    void setHelpTextFeel(UI_Feel *feel) { myHelpTextFeel = feel; }
    int getHelpX() const { return myHelpX; }
    int getHelpY() const { return myHelpY; }
    void setHelpPosition(int x, int y)
    {
        myHelpX = x;
        myHelpY = y;
    }
    UI_Value *getHelpTextValue() const { return myHelpTextValue; }
    // A note (what a command did) shown in the help-text value: it stays
    // until another feel's help text replaces it, not cleared by a leave.
    bool isNoteShown() const { return myNoteShown; }
    void setNoteShown(bool on) { myNoteShown = on; }
    void setHelpTextValue(UI_Value *value) { myHelpTextValue = value; }

    // Drag and drop: the source, its data, the outline drawn, the feel
    // dragged along (or the root searched for targets), the target under
    // the pointer and both cursors.
    void beginDrag(UI_Feel *source, const MSG_Address &data, UI_DNDDraw *outline,
                   UI_Feel *dragFeel, UI_Feel *root, int acceptCursor, int rejectCursor);
    // The source ends its drag: the source, the dragged feel (returned, the
    // caller deletes it) and the target (returned) go.
    void endDragSource(const UI_Feel *source, UI_Feel *&dragFeel, UI_Feel *&target);
    // The outline, the root and both cursors back to none.
    void resetDrag();
    UI_Feel *getDragSource() const { return myDragSource; }
    const MSG_Address &getDragData() const { return myDragData; }
    UI_DNDDraw *getOutline() const { return myOutline; }
    UI_Feel *getDragFeel() const { return myDragFeel; }
    UI_Feel *getDragRoot() const { return myDragRoot; }
    UI_Feel *getDropTarget() const { return myDropTarget; }
    void setDropTarget(UI_Feel *feel) { myDropTarget = feel; }
    int getDragAccept() const { return myDragAccept; }
    int getDragReject() const { return myDragReject; }

    // Pick mode: the source, its data, the cursors (accepting, dragging,
    // rejecting) and the press that began it.
    void beginPick(UI_Feel *source, const MSG_Address &data, int acceptCursor, int dragCursor,
                   int rejectCursor, int button);
    void endPick();
    UI_Feel *getPickSource() const { return myPickSource; }
    const MSG_Address &getPickData() const { return myPickData; }
    int getPickAccept() const { return myPickAccept; }
    int getPickDrag() const { return myPickDrag; }
    int getPickReject() const { return myPickReject; }
    int getPickButton() const { return myPickButton; }

    // Every field that names the feel lets it go.
    void forget(const UI_Feel *feel);

private:
    UI_Feel *myGrab = nullptr;
    UI_Feel *myLock = nullptr;
    UI_Feel *myFocus = nullptr;
    std::deque<UI_Feel *> myModal;
    bool myModalEndPending = false;
    std::vector<const UI_Feel *> myWithdrawnEnds;
    int myButton = RE_Event::NONE;

    int myHelpTimer = 0;
    UI_Feel *myHelpWindow = nullptr;
    UI_Feel *myArmed = nullptr;
    UI_Feel *myHelpTextFeel = nullptr;
    bool myNoteShown = false;
    int myHelpX = 0, myHelpY = 0;
    UI_Value *myHelpTextValue = nullptr;

    UI_Feel *myDragSource = nullptr;
    MSG_Address myDragData;
    UI_DNDDraw *myOutline = nullptr;
    UI_Feel *myDragFeel = nullptr;
    UI_Feel *myDragRoot = nullptr;
    UI_Feel *myDropTarget = nullptr;
    int myDragAccept = 23, myDragReject = 24;

    UI_Feel *myPickSource = nullptr;
    MSG_Address myPickData;
    int myPickAccept = 23, myPickDrag = 23, myPickReject = 24;
    int myPickButton = RE_Event::NONE;
};

#endif
