/*
 * Holds the one input state that code reaches through get(): a program-wide state built on first
 * use, unless a Fresh object has put its own in front. The other methods change related fields
 * together, so that a drag, a pick or a modal entry starts and ends in one call. forget() is the
 * call that clears a feel out of the state.
 */
#include "UI_FeelState.h"

#include <algorithm>
#include <initializer_list>

namespace {

UI_FeelState &
programState()
{
    static UI_FeelState theState;
    return theState;
}

UI_FeelState *theCurrent = nullptr;

} // namespace

UI_FeelState &
UI_FeelState::get()
{
    return theCurrent ? *theCurrent : programState();
}

UI_FeelState::Fresh::Fresh() : myState(new UI_FeelState), myPrevious(theCurrent)
{
    theCurrent = myState;
}

// The pointer goes back before the delete, so get() never returns the freed state. Nested Fresh
// objects must end in reverse order of their making, since each restores the state it found.
UI_FeelState::Fresh::~Fresh()
{
    theCurrent = myPrevious;
    delete myState;
}

bool
UI_FeelState::isModal(const UI_Feel *feel) const
{
    return std::find(myModal.begin(), myModal.end(), feel) != myModal.end();
}

void
UI_FeelState::pushModal(UI_Feel *feel)
{
    myModal.push_back(feel);
    myModalEndPending = false;
}

void
UI_FeelState::removeModal(const UI_Feel *feel)
{
    // Takes out every entry for the feel, so one call undoes repeated pushes.
    myModal.erase(std::remove(myModal.begin(), myModal.end(), feel), myModal.end());
}

bool
UI_FeelState::takeWithdrawnEnd(const UI_Feel *feel)
{
    auto it = std::find(myWithdrawnEnds.begin(), myWithdrawnEnds.end(), feel);
    if (it == myWithdrawnEnds.end())
        return false;
    myWithdrawnEnds.erase(it);
    return true;
}

void
UI_FeelState::beginDrag(UI_Feel *source, const MSG_Address &data, UI_DNDDraw *outline,
                        UI_Feel *dragFeel, UI_Feel *root, int acceptCursor, int rejectCursor)
{
    myDragData = data;
    myOutline = outline;
    myDragFeel = dragFeel;
    myDragRoot = root;
    myDragAccept = acceptCursor;
    myDragReject = rejectCursor;
    myDragSource = source;
}

// The drag feel and the target are handed to the caller and cleared even when another feel is the
// source; a second call yields nulls.
void
UI_FeelState::endDragSource(const UI_Feel *source, UI_Feel *&dragFeel, UI_Feel *&target)
{
    if (myDragSource == source)
        myDragSource = nullptr;
    dragFeel = myDragFeel;
    myDragFeel = nullptr;
    target = myDropTarget;
    myDropTarget = nullptr;
}

void
UI_FeelState::resetDrag()
{
    myOutline = nullptr;
    myDragRoot = nullptr;
    myDragAccept = -1;
    myDragReject = -1;
}

void
UI_FeelState::beginPick(UI_Feel *source, const MSG_Address &data, int acceptCursor,
                        int dragCursor, int rejectCursor, int button)
{
    myPickSource = source;
    myPickData = data;
    myPickAccept = acceptCursor;
    myPickDrag = dragCursor;
    myPickReject = rejectCursor;
    myPickButton = button;
}

void
UI_FeelState::endPick()
{
    myPickSource = nullptr;
    myPickButton = RE_Event::NONE;
}

// Compares pointers and never follows them, so the feel may already be partly destroyed.
void
UI_FeelState::forget(const UI_Feel *feel)
{
    for (UI_Feel **field : {&myGrab, &myLock, &myFocus, &myHelpWindow, &myArmed,
                            &myHelpTextFeel, &myDragSource, &myDragFeel, &myDragRoot,
                            &myDropTarget})
        if (*field == feel)
            *field = nullptr;
    removeModal(feel);
    myWithdrawnEnds.erase(std::remove(myWithdrawnEnds.begin(), myWithdrawnEnds.end(), feel),
                          myWithdrawnEnds.end());
    if (myPickSource == feel)
        endPick();
}
