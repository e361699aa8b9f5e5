/*
 * Keeps one anchor and one moving end for the whole program, where start() sets both to the same
 * place, extend() moves the end and getRange() puts them in order for drawing and copying.
 */
#include "UI_TextSelection.h"

#include "UI_TextFeel.h"

UI_TextSelection &
UI_TextSelection::get()
{
    static UI_TextSelection theSelection;
    return theSelection;
}

void
UI_TextSelection::start(UI_TextFeel *owner, int line, int column)
{
    if (myOwner && myOwner != owner)
        myOwner->refresh(UI_REFRESH_POSTED);
    myOwner = owner;
    myAnchorLine = myLine = line;
    myAnchorColumn = myColumn = column;
    myShown = false;
}

bool
UI_TextSelection::extend(int line, int column)
{
    bool moved = line != myLine || column != myColumn;
    myLine = line;
    myColumn = column;
    // Dragging back onto the anchor hides the highlight again.
    myShown = myLine != myAnchorLine || myColumn != myAnchorColumn;
    return moved;
}

void
UI_TextSelection::getRange(int &startLine, int &startColumn, int &endLine, int &endColumn) const
{
    // Selecting backwards from (2, 5) to (1, 3) gives the range (1, 3) to (2, 5).
    bool anchorFirst = myAnchorLine < myLine
                       || (myAnchorLine == myLine && myAnchorColumn <= myColumn);
    startLine = anchorFirst ? myAnchorLine : myLine;
    startColumn = anchorFirst ? myAnchorColumn : myColumn;
    endLine = anchorFirst ? myLine : myAnchorLine;
    endColumn = anchorFirst ? myColumn : myAnchorColumn;
}

void
UI_TextSelection::forget(UI_TextFeel *feel)
{
    // A feel that is not the owner must not clear another feel's selection.
    if (myOwner != feel)
        return;
    myOwner = nullptr;
    myAnchorLine = myAnchorColumn = myLine = myColumn = 0;
    myShown = false;
}

void
UI_TextSelection::reset()
{
    myOwner = nullptr;
    myAnchorLine = myAnchorColumn = myLine = myColumn = 0;
    myShown = false;
    myLastRelease = 0;
    myHasRelease = false;
    myClickCount = 1;
}
