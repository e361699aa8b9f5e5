// The text edit's own history of the edit in progress: the steps that the
// keys of "Undo" and "Redo" walk while the field holds the focus, before
// those keys reach the project's undo list.

#include "UI_TextEdit.h"

#include "CMD_Command.h"
#include "RE_Event.h"
#include "UI_HotKeyMgr.h"
#include "UI_TextSelection.h"

#include <algorithm>
#include <cstring>

UI_TextEdit::Snapshot
UI_TextEdit::snapshot() const
{
    Snapshot state;
    state.lines = myLines;
    state.line = myCursorLine;
    state.column = myCursorColumn;
    return state;
}

void
UI_TextEdit::restore(const Snapshot &state)
{
    myLines = state.lines;
    linesChanged();
    const int last = std::max(getNumLines() - 1, 0);
    const int line = std::clamp(state.line, 0, last);
    const char *text = getNumLines() ? getLine(line) : "";
    moveCursor(line, std::clamp(state.column, 0, int(std::strlen(text ? text : ""))));
    updateScrollBars();
    // A selection shown here named text that has gone.
    if (UI_TextSelection::get().getOwner() == this)
        UI_TextSelection::get().start(this, myCursorLine, myCursorColumn);
    myLastEdit = EditKind::NONE;
    myRedrawState = 0;
    updateDisplay();
}

void
UI_TextEdit::rememberEdit(const Snapshot &before, EditKind kind)
{
    // Only an edit in progress has a history: a key that ended the edit
    // (Tab to the next field) left nothing to walk back.
    if (getFocusFeel() != this)
        return;
    if (before.lines.size() == myLines.size() &&
        std::equal(before.lines.begin(), before.lines.end(), myLines.begin(),
                   [](const UT_CharString &a, const UT_CharString &b) {
                       return std::strcmp(a.buffer() ? a.buffer() : "",
                                          b.buffer() ? b.buffer() : "") == 0;
                   }))
        return;
    // A character typed where the last typed one left the caret joins its
    // step; anything else begins a step of its own.
    const bool joins = kind == EditKind::TYPING && myLastEdit == EditKind::TYPING &&
                       !myUndo.empty() && before.line == myLastLine &&
                       before.column == myLastColumn;
    if (!joins)
        myUndo.push_back(before);
    myRedo.clear();
    myLastEdit = kind;
    myLastLine = myCursorLine;
    myLastColumn = myCursorColumn;
}

void
UI_TextEdit::forgetHistory()
{
    myUndo.clear();
    myRedo.clear();
    myLastEdit = EditKind::NONE;
    myLastLine = myLastColumn = -1;
}

bool
UI_TextEdit::undoTyping()
{
    if (myUndo.empty())
        return false;
    myRedo.push_back(snapshot());
    Snapshot back = myUndo.back();
    myUndo.pop_back();
    restore(back);
    return true;
}

bool
UI_TextEdit::redoTyping()
{
    if (myRedo.empty())
        return false;
    myUndo.push_back(snapshot());
    Snapshot forward = myRedo.back();
    myRedo.pop_back();
    restore(forward);
    return true;
}

bool
UI_TextEdit::historyKey(const RE_Event &event)
{
    UI_HotKeyMgr *keys = UI_HotKeyMgr::get();
    const CMD_Command *command = keys ? keys->findCommand(event, this) : nullptr;
    const char *name = command ? command->getName() : nullptr;
    if (!name)
        return false;
    if (std::strcmp(name, "Undo") == 0)
        return undoTyping();
    if (std::strcmp(name, "Redo") != 0)
        return false;
    if (redoTyping())
        return true;
    // Nothing of the field's to redo while its edit is in progress: the
    // project's redo would reload the field and lose what was typed.
    if (!myUndo.empty())
    {
        ringBell();
        return true;
    }
    return false;
}
