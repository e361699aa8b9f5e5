#include "WS_NodeFindQuery.h"

#include "LO_Look.h"
#include "SI_Looks.h"
#include "UI_Value.h"

#include <algorithm>

WS_NodeFindQuery::WS_NodeFindQuery(UI_Value *value) : myValue(value)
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
        myWidth = std::max(myWidth, width);
        myHeight = std::max(myHeight, height);
    }
}

WS_NodeFindQuery::~WS_NodeFindQuery() = default;

int
WS_NodeFindQuery::getNumRows()
{
    return int(myEntries.size());
}

int
WS_NodeFindQuery::getNumColumns(int)
{
    return 1;
}

const char *
WS_NodeFindQuery::getColumnLabel(int)
{
    return "Search Results : ";
}

int
WS_NodeFindQuery::getColumnWidth(int, int)
{
    return myWidth;
}

int
WS_NodeFindQuery::getRowHeight(int, int)
{
    return myHeight;
}

LO_Look *
WS_NodeFindQuery::getHeaderLook(int)
{
    return myTitleLook;
}

LO_Look *
WS_NodeFindQuery::getItemLook(int, int)
{
    return myItemLook;
}

const char *
WS_NodeFindQuery::getItemLabel(int column, int row)
{
    return getEntry(column, row);
}

bool
WS_NodeFindQuery::isItemSelected(int, int row)
{
    return row == mySelected;
}

void
WS_NodeFindQuery::setCurrentItem(int, int row)
{
    mySelected = row;
}

int
WS_NodeFindQuery::itemReleased(int, RE_Event &)
{
    pick();
    return -1;
}

const char *
WS_NodeFindQuery::getEntry(int, int row) const
{
    if (row < 0 || size_t(row) >= myEntries.size())
        return nullptr;
    return myEntries[size_t(row)].c_str();
}

void
WS_NodeFindQuery::setEntries(const std::vector<std::string> &entries)
{
    myEntries = entries;
    mySelected = -1;
}

void
WS_NodeFindQuery::pick()
{
    if (!myValue)
        return;
    const char *text = getEntry(0, mySelected);
    myValue->setString(text ? text : "");
    // Picking the same name again is still a pick.
    myValue->changed(nullptr, 1);
}
