/*
 * Keeps a tree level as two side-by-side columns, expander markers on the left and foldable
 * entries on the right, with a list of integer values between them. Index i names the same entry
 * in both columns and in the list, so insertion and removal touch all three together. Marker and
 * entry share one value, which holds 1 for open and 0 for closed. Layout sizes the entries first,
 * then fits the markers to them, and also creates or drops values as entries gain or lose
 * children. The toggle actions arrive through handleMessage and write those values.
 */
#include "SI_Hierarchy.h"

#include "MSG_Handlers.h"
#include "SI_Expandable.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_Expander.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"

#include <algorithm>

const MSG_Handlers<SI_Hierarchy> SI_Hierarchy::theHandlers = {
    MSG_Handlers<SI_Hierarchy>::on<&SI_Hierarchy::onToggleExpand>(UI_Action::getTable(),
                                                                  UI_Action::TOGGLE_EXPAND),
    MSG_Handlers<SI_Hierarchy>::on<&SI_Hierarchy::onToggleExpandAll>(
        UI_Action::getTable(), UI_Action::TOGGLE_EXPAND_ALL),
};

// The base gets no layout object because layout() below places the two columns itself.
SI_Hierarchy::SI_Hierarchy(int lookKind, int expanderStyle)
    : SI_Container(true, lookKind, nullptr), myExpanderStyle(expanderStyle)
{
    setStretchHorizontal(true);
    setNatural(true, true);
    makeColumns();
}

SI_Hierarchy::~SI_Hierarchy()
{
    myMarkers = nullptr;
    myEntries = nullptr;
    deleteValues();
}

MSG_Message *
SI_Hierarchy::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

void
SI_Hierarchy::makeColumns()
{
    myMarkers = new SI_Container(true, SI_Looks::PANEL, new UI_LayoutVertical(2, 0, 0, 0, false));
    myMarkers->setNatural(true, true);
    myEntries = new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(2, 0, 0, 0, false));
    myEntries->setStretchHorizontal(true);
    myEntries->setNatural(true, true);
    // Called on UI_Container by name, since this class's own addChild takes only SI_Expandable
    // feels and would put them into the entries column.
    UI_Container::addChild(myMarkers);
    UI_Container::addChild(myEntries);
}

void
SI_Hierarchy::deleteValues()
{
    for (UI_Value *value : myValues)
        delete value;
    myValues.clear();
}

// The cast holds because insertChild puts nothing but UI_Expander into this column. Callers may
// pass -1 on an empty level and count on a null result.
UI_Expander *
SI_Hierarchy::marker(int index) const
{
    return myMarkers ? static_cast<UI_Expander *>(myMarkers->getChild(index)) : nullptr;
}

void
SI_Hierarchy::reset()
{
    removeAllChildren();
    makeColumns();
}

bool
SI_Hierarchy::insertChild(int index, UI_Feel *feel)
{
    auto *entry = dynamic_cast<SI_Expandable *>(feel);
    if (!entry || !myMarkers || !myEntries)
        return false;
    int count = int(myValues.size());
    // Out-of-range positions are clamped: with 3 entries, -1 becomes 0 and 9 becomes 3, which
    // appends.
    index = std::max(0, std::min(index, count));
    auto *mark = new UI_Expander(myExpanderStyle, 0, 0);
    int w = 0, h = 0;
    mark->getNaturalSize(w, h);
    // Keeps the entry at least as tall as its marker, because layout later gives the marker the
    // entry's height.
    entry->setMinimumHeight(h);
    auto *value = new UI_Value(0);
    // A marker continues when another entry follows it. Appending therefore changes the former
    // last marker, while inserting earlier changes only the new one, as the marker before it
    // continues already.
    if (index == count)
    {
        if (UI_Expander *last = marker(count - 1))
            last->setContinues(true);
    }
    else
        mark->setContinues(true);
    mark->setValue(value);
    entry->setValue(value);
    bool marked = myMarkers->insertChild(index, mark);
    bool entered = myEntries->insertChild(index, entry);
    // The value list grows only when both columns took their child, since one index must serve all
    // three.
    if (marked && entered)
        myValues.insert(myValues.begin() + index, value);
    else
    {
        mark->setValue(nullptr);
        entry->setValue(nullptr);
        delete value;
        if (marked)
            myMarkers->removeChild(mark);
        delete mark;
    }
    setLayoutValidUp(false);
    return entered;
}

bool
SI_Hierarchy::addChild(UI_Feel *feel)
{
    return insertChild(int(myValues.size()), feel);
}

bool
SI_Hierarchy::removeChild(UI_Feel *feel)
{
    // The index has to be found before anything is taken out, as it also selects the marker and
    // the value.
    int index = 0;
    if (!myEntries || !myEntries->findChildIndex(feel, index))
        return false;
    UI_Expander *mark = marker(index);
    // The slot can be null, because layout drops the value of an entry with nothing to fold.
    // Otherwise both feels let go of the value before it is deleted.
    if (UI_Value *value = myValues[size_t(index)])
    {
        feel->setValue(nullptr);
        if (mark)
            mark->setValue(nullptr);
        delete value;
    }
    myValues.erase(myValues.begin() + index);
    bool removed = false;
    if (mark && myMarkers->removeChild(mark))
    {
        // The marker was made by insertChild and dies here. The entry is only taken out of its
        // column and not deleted.
        delete mark;
        removed = myEntries->removeChild(feel);
    }
    // No connector runs past the last entry.
    if (UI_Expander *last = marker(myMarkers->getNumChildren() - 1))
        last->setContinues(false);
    setLayoutValidUp(false);
    return removed;
}

bool
SI_Hierarchy::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    if (!myEntries)
        return false;
    bool ok = myEntries->replaceChild(oldFeel, newFeel, keepGeometry);
    setLayoutValidUp(false);
    return ok;
}

void
SI_Hierarchy::removeAllChildren()
{
    // The pointers are cleared first, so the child operations find no columns from here on. The
    // base version is called by name, as a plain call would recurse, and the values go after the
    // feels that refer to them.
    myMarkers = nullptr;
    myEntries = nullptr;
    UI_Container::removeAllChildren();
    deleteValues();
}

bool
SI_Hierarchy::hasChild(const UI_Feel *feel) const
{
    return myEntries && myEntries->hasChild(feel);
}

UI_Feel *
SI_Hierarchy::getChild(int index) const
{
    return myEntries ? myEntries->getChild(index) : nullptr;
}

UI_Feel *
SI_Hierarchy::findChildByAddress(const MSG_Address &address) const
{
    return myEntries ? myEntries->findChildByAddress(address) : nullptr;
}

bool
SI_Hierarchy::findChildIndex(const UI_Feel *feel, int &index) const
{
    return myEntries && myEntries->findChildIndex(feel, index);
}

// Counts slots, including null ones, so entries without a value are counted too.
int
SI_Hierarchy::getNumChildren() const
{
    return int(myValues.size());
}

// Later entries are not looked at: values null, 0, 1 give false, so a toggle then unfolds
// everything.
bool
SI_Hierarchy::anyExpanded() const
{
    for (UI_Value *value : myValues)
        if (value)
            return value->getInt() != 0;
    return false;
}

void
SI_Hierarchy::setAllExpanded(bool expand)
{
    for (UI_Value *value : myValues)
        if (value)
        {
            value->setInt(expand ? 1 : 0);
            // Announced even when the number stays the same, with this level as the sender.
            value->changed(this, UI_VALUE_CHANGED);
        }
}

void
SI_Hierarchy::onToggleExpand(const UI_Action &)
{
    setAllExpanded(!anyExpanded());
}

void
SI_Hierarchy::onToggleExpandAll(const UI_Action &)
{
    // Read once before the loop, so every level gets the same state even if the levels differed.
    // This level is among its parent's children and is covered by the loop; levels nested deeper
    // are not visited.
    bool expand = !anyExpanded();
    auto *parent = dynamic_cast<UI_Container *>(getParent());
    if (!parent)
    {
        setAllExpanded(expand);
        return;
    }
    for (int i = 0; i < parent->getNumChildren(); ++i)
        if (auto *level = dynamic_cast<SI_Hierarchy *>(parent->getChild(i)))
            level->setAllExpanded(expand);
}

void
SI_Hierarchy::layout()
{
    if (isLayoutValid())
        return;
    // The result must go back to endLayout, so no return may come between the two calls.
    bool previous = beginLayout();
    if (myMarkers && myEntries)
    {
        myEntries->setSize(1, 1);
        // Run for the column's width only; the marker positions and heights are set again in the
        // loop below.
        myMarkers->layout();
        int markersWidth = myMarkers->getRequestedWidth();
        myEntries->setPosition(markersWidth, myEntries->getRequestedY());
        // The entries get what the markers leave: a level 300 wide with markers 20 wide puts them
        // at x 20 with width 280.
        myEntries->setSize(getRequestedWidth() - markersWidth, myEntries->getRequestedHeight());
        myEntries->layout();
        myMarkers->setSize(markersWidth, myEntries->getRequestedHeight());
        int y = 0;
        for (int i = 0; i < int(myValues.size()); ++i)
        {
            auto *entry = static_cast<SI_Expandable *>(myEntries->getChild(i));
            UI_Expander *mark = marker(i);
            if (!entry || !mark)
                continue;
            UI_Value *&value = myValues[size_t(i)];
            // One child or none means nothing to fold. The value is deleted but its slot stays as
            // null, which keeps the indexes in step.
            if (value && entry->getNumChildren() < 2)
            {
                entry->setValue(nullptr);
                mark->setValue(nullptr);
                delete value;
                value = nullptr;
            }
            else if (!value && entry->getNumChildren() > 1)
            {
                // A value made late starts from the entry's present state, so gaining a second
                // child does not fold or unfold it.
                value = new UI_Value(entry->isExpanded() ? 1 : 0);
                mark->setValue(value);
                entry->setValue(value);
            }
            // Markers are stacked by entry height: entries 24 and 100 high put the first three
            // markers at y 0, 24 and 124.
            mark->setSize(mark->getRequestedWidth(), entry->getRequestedHeight());
            mark->setPosition(mark->getRequestedX(), y);
            mark->setLayoutValid(true);
            y += mark->getRequestedHeight();
        }
        myMarkers->setLayoutValid(true);
    }
    if (getRequestedWidth() < 1 || getRequestedHeight() < 1)
        setNaturalSize();
    endLayout(previous);
}

void
SI_Hierarchy::getNaturalSize(int &width, int &height)
{
    width = height = 0;
    if (!myMarkers || !myEntries)
        return;
    int mw = 0, mh = 0, ew = 0, eh = 0;
    myMarkers->getNaturalSize(mw, mh);
    myEntries->getNaturalSize(ew, eh);
    width = mw + ew;
    // The markers' own height is left out, because layout stretches them to the entries.
    height = eh;
}
