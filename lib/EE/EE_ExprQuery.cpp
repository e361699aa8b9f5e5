/*
 * Supplies the rows, sizes and looks of a one-column chooser and turns a release into a write to a
 * string value. The selection is a single row number: setCurrentItem stores it, isItemSelected
 * compares against it and pick reads it. Labels and picks both take their text from the virtual
 * getEntry, so a subclass that overrides the row count and getEntry gets matching display and
 * result.
 */
#include "EE_ExprQuery.h"

#include "LO_Look.h"
#include "SI_Looks.h"
#include "UI_Value.h"

#include <algorithm>

EE_ExprQuery::EE_ExprQuery(UI_Value *value) : myValue(value)
{
    SI_Looks *looks = SI_Looks::get();
    myTitleLook = looks ? looks->getLook(SI_Looks::CHOOSER_CELL) : nullptr;
    myItemLook = looks ? looks->getLook(SI_Looks::CHOOSER_ROW) : nullptr;
    for (LO_Look *look : {myTitleLook, myItemLook})
    {
        if (!look)
            continue;
        int width = 0, height = 0;
        look->getNaturalSize(width, height);
        // Each direction keeps the larger of the two looks: 80 by 20 and 60 by 24 give 80 by 24.
        myWidth = std::max(myWidth, width);
        myHeight = std::max(myHeight, height);
    }
}

EE_ExprQuery::~EE_ExprQuery() = default;

int
EE_ExprQuery::getNumRows()
{
    return 0;
}

int
EE_ExprQuery::getNumColumns(int)
{
    return 1;
}

const char *
EE_ExprQuery::getColumnLabel(int)
{
    return nullptr;
}

int
EE_ExprQuery::getColumnWidth(int, int)
{
    return myWidth;
}

int
EE_ExprQuery::getRowHeight(int, int)
{
    return myHeight;
}

LO_Look *
EE_ExprQuery::getHeaderLook(int)
{
    return myTitleLook;
}

LO_Look *
EE_ExprQuery::getItemLook(int, int)
{
    return myItemLook;
}

const char *
EE_ExprQuery::getItemLabel(int column, int row)
{
    return getEntry(column, row);
}

bool
EE_ExprQuery::isItemSelected(int, int row)
{
    return row == mySelected;
}

void
EE_ExprQuery::setCurrentItem(int, int row)
{
    mySelected = row;
}

int
EE_ExprQuery::itemReleased(int column, RE_Event &)
{
    pick(column);
    return -1;
}

const char *
EE_ExprQuery::getEntry(int, int)
{
    return nullptr;
}

void
EE_ExprQuery::pick(int column)
{
    // The row starts at -1, so a release before any row is set writes nothing.
    if (mySelected < 0 || !myValue)
        return;
    const char *text = getEntry(column, mySelected);
    myValue->setString(text ? text : "");
    // A repeated pick of the same entry changes nothing in the value, and
    // is still news to the browser.
    myValue->changed(nullptr, 1);
}
