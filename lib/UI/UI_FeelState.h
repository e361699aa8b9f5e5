#ifndef UI_FeelState_h
#define UI_FeelState_h

#include "MSG_Address.h"
#include "RE_Event.h"

#include <algorithm>
#include <deque>

class UI_DNDDraw;
class UI_Feel;
class UI_Value;

// The input state the feels of the program share: grab, keyboard lock,
// focus, the modal queue, the button down, help tags, drag and drop, and
// pick mode. Main thread only. A feel being deleted takes itself out of
// every field, so the fields never name a freed feel.
struct UI_FeelState
{
    UI_Feel *myGrab = nullptr;
    UI_Feel *myLock = nullptr;
    UI_Feel *myFocus = nullptr;
    std::deque<UI_Feel *> myModal;
    bool myModalEndPending = false;
    int myButton = RE_Event::NONE;

    // Help tags.
    int myHelpTimer = 0;
    UI_Feel *myHelpWindow = nullptr;
    UI_Feel *myArmed = nullptr;
    UI_Feel *myHelpTextFeel = nullptr;
    int myHelpX = 0, myHelpY = 0;
    UI_Value *myHelpTextValue = nullptr;

    // Drag and drop.
    UI_Feel *myDragSource = nullptr;
    MSG_Address myDragData;
    UI_DNDDraw *myOutline = nullptr;
    UI_Feel *myDragFeel = nullptr;
    UI_Feel *myDragRoot = nullptr;
    UI_Feel *myDropTarget = nullptr;
    int myDragAccept = 23, myDragReject = 24;

    // Pick mode.
    UI_Feel *myPickSource = nullptr;
    MSG_Address myPickData;
    int myPickAccept = 23, myPickDrag = 23, myPickReject = 24;
    int myPickButton = RE_Event::NONE;

    bool isModal(const UI_Feel *feel) const
    {
        return std::find(myModal.begin(), myModal.end(), feel) != myModal.end();
    }

    static UI_FeelState &get();
};

#endif
