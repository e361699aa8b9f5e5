/*
 * Answers a two-column chooser's questions about the rows of a borrowed list. Control comes in
 * through setCurrentItem, which remembers a row, and itemReleased, which commits it to the
 * selection value; isItemSelected then reads that value back. Setting a list or a selection runs
 * checkSelection, which keeps the selection to a row the list has, or -1.
 */
#include "PREFUI_ChooserQuery.h"

#include "LO_Text.h"
#include "PREFUI_ColorLook.h"
#include "PREF_Value.h"
#include "UT_Color.h"
#include "OS_Printf.h"
#include "PREFUI_EditList.h"
#include "PREFUI_Text.h"
#include "PREF_Template.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>

PREFUI_ChooserQuery::PREFUI_ChooserQuery() = default;

// Only the colour look is owned; the list and the selection value are left to their owners.
PREFUI_ChooserQuery::~PREFUI_ChooserQuery()
{
    delete myColorLook;
}

int
PREFUI_ChooserQuery::getNumRows()
{
    return myList ? myList->getCount() : 0;
}

int
PREFUI_ChooserQuery::getNumColumns(int)
{
    return 2;
}

const char *
PREFUI_ChooserQuery::getColumnLabel(int column)
{
    return column == 0 ? "Preference" : "Value";
}

// Multiplying before dividing keeps the integer result close: a width of 250 gives 150 and 100,
// where 250 / 100 * 60 would give 120.
int
PREFUI_ChooserQuery::getColumnWidth(int column, int chooserWidth)
{
    return column == 0 ? chooserWidth * 60 / 100 : chooserWidth * 40 / 100;
}

int
PREFUI_ChooserQuery::getRowHeight(int, int)
{
    int height = 0;
    // The taller of the two text looks wins, so heights of 14 and 18 give 18; a look that is not
    // an LO_Text is passed over.
    for (int kind : {SI_Looks::CHOOSER_CELL, SI_Looks::CHOOSER_ROW})
        if (auto *text = dynamic_cast<LO_Text *>(SI_Looks::get()->getLook(kind)))
        {
            int w = 0, h = 0;
            text->getNaturalSize(w, h);
            height = std::max(height, h);
        }
    return height > 0 ? height : 16;
}

LO_Look *
PREFUI_ChooserQuery::getHeaderLook(int)
{
    return SI_Looks::get()->getLook(SI_Looks::CHOOSER_CELL);
}

LO_Look *
PREFUI_ChooserQuery::getItemLook(int column, int row)
{
    LO_Look *cell = SI_Looks::get()->getLook(SI_Looks::CHOOSER_ROW);
    if (column != 1 || !myList || row < 0 || row >= myList->getCount() ||
        myList->getType(row) != PREF_Template::COLOR)
        return cell;
    // One look, made on first need, serves the colour cells in turn, so it holds the colour of the
    // last one asked for.
    if (!myColorLook)
        myColorLook = new PREFUI_ColorLook(cell ? cell->getAttributes() : nullptr);
    // Magenta for a text that is no colour.
    UT_Color color(UT_Color::RGB, 1, 0, 1);
    const char *text = myList->getValueText(row);
    // Magenta is set again so that nothing a failed parse may have written to the colour is shown.
    if (!text || !PREF_Value::parseColor(text, color))
        color = UT_Color(UT_Color::RGB, 1, 0, 1);
    myColorLook->setColor(color);
    return myColorLook;
}

void
PREFUI_ChooserQuery::cellText(const PREFUI_EditList &list, int row, UT_CharString &out)
{
    // Emptied first, so the early return and the COLOR case both leave "".
    out = "";
    const char *text = list.getValueText(row);
    int type = list.getType(row);
    if (type > PREF_Template::COLOR)
    {
        OSprintf("row %d got a bad value!\n", row);
        return;
    }
    switch (type)
    {
    case PREF_Template::STRING:
        if (list.getGroupKind() == 4)
            PREFUI_Text::hotKeyDisplay(text, out);
        else
            out = text ? text : "";
        break;
    case PREF_Template::PATH: PREFUI_Text::fileCell(text, out); break;
    case PREF_Template::COLOR: break;
    default: out = text ? text : ""; break;
    }
}

// Column 1's text lives in myText and is overwritten by the next call for that column. A row out
// of range gives null, an empty text "".
const char *
PREFUI_ChooserQuery::getItemLabel(int column, int row)
{
    if (!myList || row < 0 || row >= myList->getCount())
        return nullptr;
    if (column == 0)
        return myList->getName(row);
    cellText(*myList, row, myText);
    return myText.buffer() ? myText.buffer() : "";
}

bool
PREFUI_ChooserQuery::isItemSelected(int column, int row)
{
    return column == 0 && mySelection && row == mySelection->getInt();
}

void
PREFUI_ChooserQuery::setCurrentItem(int, int row)
{
    myRow = row;
}

int
PREFUI_ChooserQuery::itemReleased(int, RE_Event &)
{
    if (myRow >= 0 && mySelection)
    {
        mySelection->setInt(myRow);
        mySelection->changed(nullptr, UI_VALUE_CHANGED);
    }
    return -1;
}

// With 3 rows, a selection of 5 becomes -1 and is announced; a selection already at -1 is not
// announced again. Without a list no row is valid, so a selection set before the list loses its
// row.
void
PREFUI_ChooserQuery::checkSelection()
{
    if (!mySelection)
        return;
    int row = mySelection->getInt();
    if (myList && row >= 0 && row < myList->getCount())
        return;
    myRow = -1;
    if (row != -1)
    {
        mySelection->setInt(-1);
        mySelection->changed(nullptr, UI_VALUE_CHANGED);
    }
}

void
PREFUI_ChooserQuery::setList(PREFUI_EditList *list)
{
    myList = list;
    checkSelection();
}

void
PREFUI_ChooserQuery::setSelection(UI_Value *selection)
{
    mySelection = selection;
    checkSelection();
}
