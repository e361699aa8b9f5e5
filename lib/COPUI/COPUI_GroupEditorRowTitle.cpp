/*
 * Makes a row's title the handle for selecting and dragging the row: the row's address becomes the
 * drag text, and a press goes to the row's select() with the state of Shift and Ctrl. A title may
 * have no row; its drag text is then empty, it gets no selected flag, and presses do nothing.
 */
#include "COPUI_GroupEditorRowTitle.h"

#include "COPUI_GroupEditorRow.h"
#include "RE_Event.h"
#include "UI_Value.h"
#include "UT_CharString.h"


namespace {

// What a drag of the title carries: the row's address.
UT_CharString
dragTextOf(const COPUI_GroupEditorRow *row)
{
    UT_CharString text;
    if (row)
        row->getAddress().getName(text);
    return text;
}

} // namespace

COPUI_GroupEditorRowTitle::COPUI_GroupEditorRowTitle(COPUI_GroupEditorRow *row, UI_Value *text,
                                                     bool editable)
    : SI_TextTitle(dragTextOf(row).buffer(), row ? row->getSelectedValue() : nullptr, editable),
      myRow(row)
{
    if (text)
        setValue(text);
}

COPUI_GroupEditorRowTitle::~COPUI_GroupEditorRowTitle()
{
    // The selected flag belongs to the row, so the title lets go of it here.
    setWatchedValue(nullptr);
}

void
COPUI_GroupEditorRowTitle::titlePressed(RE_Event &event)
{
    if (myRow)
        myRow->select((event.getState() & RE_Event::SHIFT_KEY) != 0,
                      (event.getState() & RE_Event::CTRL_KEY) != 0);
}

void
COPUI_GroupEditorRowTitle::getNaturalSize(int &width, int &height)
{
    SI_TextTitle::getNaturalSize(width, height);
    // Applied after the base has set both sizes, so only the width is adjusted.
    widenToText(width);
}
