/*
 * Feeds a one-column chooser with either plain names or sequences, as myCompressed selects, and
 * writes the released row's text into a shared value. setList() and setSequences() measure the
 * column and find the row that matches the value. Each release also queues the number of the
 * listing it was made in, which takePick() later compares with the current one.
 */
#include "si_FB_ChooserQuery.h"

#include "LO_Text.h"
#include "SI_Looks.h"
#include "UI_Value.h"

#include <algorithm>
#include <cstring>

namespace {

// Null when there are no looks or the look of this kind is not a text look; the other methods
// allow for that.
LO_Text *
sharedTextLook(int kind)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? dynamic_cast<LO_Text *>(looks->getLook(kind)) : nullptr;
}

void
release(LO_Text *look)
{
    // A shared look belongs to others and must survive this object, so only an unshared one is
    // deleted.
    if (look && !look->hasKindFlag(LO_Look::KIND_SHARED))
        delete look;
}

int
measure(LO_Text *look, const char *text)
{
    int width = 0, height = 0;
    look->measureText(width, height, text ? text : "");
    return width;
}

bool
same(const char *a, const char *b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

} // namespace

si_FB_ChooserQuery::si_FB_ChooserQuery(bool directoryList, UI_Value *value)
    : myDirectoryList(directoryList), myValue(value),
      myTitleLook(sharedTextLook(SI_Looks::CHOOSER_CELL)),
      myItemLook(sharedTextLook(SI_Looks::CHOOSER_ROW))
{
    // Until a list is set, the cell size is the larger of the two looks' natural sizes in each
    // direction.
    if (myItemLook)
        myItemLook->getNaturalSize(myColumnWidth, myRowHeight);
    if (myTitleLook)
    {
        int width = 0, height = 0;
        myTitleLook->getNaturalSize(width, height);
        myColumnWidth = std::max(myColumnWidth, width);
        myRowHeight = std::max(myRowHeight, height);
    }
}

si_FB_ChooserQuery::~si_FB_ChooserQuery()
{
    // The lists and the value are borrowed, so they are only forgotten here.
    myNames = nullptr;
    mySequences = nullptr;
    myValue = nullptr;
    release(myTitleLook);
    release(myItemLook);
}

int
si_FB_ChooserQuery::getNumRows()
{
    if (myCompressed)
        return mySequences ? int(mySequences->size()) : 0;
    return myNames ? int(myNames->size()) : 0;
}

int
si_FB_ChooserQuery::getNumColumns(int)
{
    return 1;
}

const char *
si_FB_ChooserQuery::getColumnLabel(int)
{
    return myDirectoryList ? "Directory" : "File";
}

int
si_FB_ChooserQuery::getColumnWidth(int, int)
{
    return myColumnWidth;
}

int
si_FB_ChooserQuery::getRowHeight(int, int)
{
    return myRowHeight;
}

LO_Look *
si_FB_ChooserQuery::getHeaderLook(int)
{
    return myTitleLook;
}

LO_Look *
si_FB_ChooserQuery::getItemLook(int, int)
{
    return myItemLook;
}

// Null means the row is outside the list in use, including the -1 of no current row; a row without
// text answers an empty string.
const char *
si_FB_ChooserQuery::rowText(int row) const
{
    if (row < 0)
        return nullptr;
    if (myCompressed)
    {
        if (!mySequences || size_t(row) >= mySequences->size())
            return nullptr;
        const UT_CharString &name = (*mySequences)[size_t(row)].name;
        return name.buffer() ? name.buffer() : "";
    }
    if (!myNames || size_t(row) >= myNames->size())
        return nullptr;
    const UT_CharString &name = (*myNames)[size_t(row)];
    return name.buffer() ? name.buffer() : "";
}

const char *
si_FB_ChooserQuery::getItemLabel(int, int row)
{
    return rowText(row);
}

bool
si_FB_ChooserQuery::isItemSelected(int, int row)
{
    return row == myCurrent;
}

void
si_FB_ChooserQuery::setCurrentItem(int, int row)
{
    myCurrent = row;
}

int
si_FB_ChooserQuery::itemReleased(int, RE_Event &)
{
    if (myCurrent == -1 || !myValue)
        return -1;
    const char *text = rowText(myCurrent);
    myValue->setString(text ? text : "");
    // Queued before the value announces its change, so that a listener calling takePick() during
    // changed() finds this pick.
    myPendingPicks.push_back(myListing);
    myValue->changed(nullptr, 1);
    return -1;
}

si_FB_ChooserQuery::Pick
si_FB_ChooserQuery::takePick()
{
    // An empty queue means the value changed without a release here.
    if (myPendingPicks.empty())
        return PICK_SET;
    int listing = myPendingPicks.front();
    myPendingPicks.pop_front();
    // A pick queued in listing 4 is stale once setList() has moved on to 5.
    return listing == myListing ? PICK_CLICK : PICK_STALE;
}

const char *
si_FB_ChooserQuery::valueText() const
{
    return myValue ? myValue->getString() : nullptr;
}

void
si_FB_ChooserQuery::measureTitle(int &width)
{
    if (myTitleLook)
        width = std::max(width, measure(myTitleLook, getColumnLabel(0)));
}

void
si_FB_ChooserQuery::setList(const NameList *names)
{
    // Only the pointer is kept, so the list must outlive its use here or be replaced by another
    // call.
    myNames = names;
    myCurrent = -1;
    // Makes the picks still queued from the former list stale.
    myListing++;
    int width = 0;
    if (myNames && myItemLook)
    {
        const char *value = valueText();
        for (size_t i = 0; i < myNames->size(); ++i)
        {
            const char *name = (*myNames)[i].buffer();
            width = std::max(width, measure(myItemLook, name));
            // A directory list gets no current row from the value here. Among equal file names the
            // last one wins, as the loop runs on to measure every name.
            if (!myDirectoryList && value && same(name, value))
                myCurrent = int(i);
        }
    }
    measureTitle(width);
    myColumnWidth = width;
}

void
si_FB_ChooserQuery::setSequences(const SequenceList *sequences)
{
    mySequences = sequences;
    // Outside compressed mode the pointer is stored, but the width and current row still belong to
    // the plain names.
    if (!myCompressed || !mySequences || !myItemLook)
        return;
    myCurrent = -1;
    int width = 0;
    const char *value = valueText();
    for (size_t i = 0; i < mySequences->size(); ++i)
    {
        const char *name = (*mySequences)[i].name.buffer();
        width = std::max(width, measure(myItemLook, name));
        if (value && same(name, value))
            myCurrent = int(i);
    }
    measureTitle(width);
    myColumnWidth = width;
}

void
si_FB_ChooserQuery::syncCurrent()
{
    if (!myValue)
    {
        myCurrent = -1;
        return;
    }
    const char *value = valueText();
    const char *current = rowText(myCurrent);
    // Keeping a row that still matches stops the selection from jumping between duplicates; the
    // scan below would settle on the last of them.
    if (current && same(current, value))
        return;
    myCurrent = -1;
    int rows = getNumRows();
    for (int i = 0; i < rows; ++i)
        if (same(rowText(i), value))
            myCurrent = i;
}
