/*
 * Shows a title feel and a panel of further children that can be folded away. The base container
 * holds the title at index 0 and, only while expanded, myContents; collapsing takes the panel out
 * of the base but keeps it with its children. The child methods hide this split, counting the
 * title as 0 and the panel's first child as 1. Calls qualified with UI_Container:: reach the real
 * child list, the unqualified ones the combined view. A nonzero value asks for the expanded state.
 */
#include "SI_Expandable.h"

#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"

#include <algorithm>

SI_Expandable::SI_Expandable()
    : SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(2, 0, 2, 0, false))
{
    setStretchHorizontal(true);
    setStretchVertical(true);
    setNatural(true, true);
}

SI_Expandable::~SI_Expandable()
{
    // A collapsed panel is in no container, so it must be deleted here; a shown one is left to the
    // base.
    if (myContents && !UI_Container::hasChild(myContents))
        delete myContents;
    myContents = nullptr;
}

UI_Feel *
SI_Expandable::title() const
{
    return UI_Container::getChild(0);
}

void
SI_Expandable::makeContents(int spacing)
{
    if (myContents)
        return;
    myContents = new SI_Container(true, SI_Looks::PANEL, new UI_LayoutVertical(2, 0, spacing, 0,
                                                                               false));
    myContents->setStretchHorizontal(true);
    myContents->setStretchVertical(true);
    myContents->setNatural(true, true);
    setLayoutValidUp(false);
}

// This only sets marks and never clears them; removeChild() and replaceChild() call
// updateChildFlags() instead.
void
SI_Expandable::takeMarks(UI_Feel *feel)
{
    if (!feel)
        return;
    if (feel->isTransparent())
        setDrawOverChildren(true);
    if (feel->isPickRendered() || feel->hasPickChildren())
        setHasPickChildren(true);
}

void
SI_Expandable::willExpand(bool)
{
}

bool
SI_Expandable::isExpanded() const
{
    return myContents && UI_Container::hasChild(myContents);
}

void
SI_Expandable::setExpanded(bool expand)
{
    // Runs before anything changes, and even when there are no contents to show.
    willExpand(expand);
    if (!myContents)
        return;
    bool shown = UI_Container::hasChild(myContents);
    if (expand && !shown)
    {
        UI_Container::addChild(myContents);
        myContents->setOpen(true);
    }
    else if (!expand && shown)
    {
        UI_Container::removeChild(myContents);
        myContents->setOpen(false);
    }
    if (UI_Value *value = getValue())
    {
        int now = value->getInt();
        if ((expand && now == 0) || (!expand && now == 1))
        {
            // Set before changed() is called, so that if the notice leads back here through
            // valueChanged(), the value already agrees and no second notice goes out.
            value->setInt(expand ? 1 : 0);
            value->changed(this, UI_VALUE_CHANGED);
        }
    }
    relayoutTop();
}

void
SI_Expandable::valueChanged(int reason)
{
    if (UI_Value *value = getValue())
        setExpanded(value->getInt() != 0);
    SI_Container::valueChanged(reason);
}

void
SI_Expandable::getNaturalSize(int &width, int &height)
{
    SI_Container::getNaturalSize(width, height);
    height = std::max(height, myMinimumHeight);
}

void
SI_Expandable::setEnabled(bool on)
{
    SI_Container::setEnabled(on);
    // A collapsed panel is not among the base's children, so it is told here and does not reappear
    // later in its old state.
    if (myContents && !UI_Container::hasChild(myContents))
        myContents->setEnabled(on);
}

bool
SI_Expandable::addChild(UI_Feel *feel)
{
    if (!feel)
        return false;
    bool ok;
    if (getNumChildren() == 0)
        ok = UI_Container::addChild(feel);
    else
    {
        makeContents(2);
        ok = myContents->addChild(feel);
        // Reapplies the state, so a value already at 1 expands the panel as soon as it exists.
        setExpanded(isExpanded() || (getValue() && getValue()->getInt() != 0));
    }
    takeMarks(feel);
    return ok;
}

bool
SI_Expandable::insertChild(int index, UI_Feel *feel)
{
    if (!feel)
        return false;
    if (getNumChildren() == 0)
        return addChild(feel);
    makeContents(0);
    bool ok = false;
    if (index <= 0)
    {
        // The new feel takes over as title, and the old title moves down to be the panel's first
        // child.
        UI_Feel *old = title();
        if (old && UI_Container::removeChild(old) && myContents->insertChild(0, old))
            ok = UI_Container::insertChild(0, feel);
    }
    else
    {
        ok = myContents->insertChild(index - 1, feel);
        takeMarks(myContents);
    }
    setExpanded(isExpanded() || (getValue() && getValue()->getInt() != 0));
    takeMarks(feel);
    return ok;
}

bool
SI_Expandable::removeChild(UI_Feel *feel)
{
    bool ok = false;
    if (feel && feel == title())
    {
        if (!myContents)
            return false;
        ok = UI_Container::removeChild(feel);
        if (ok)
        {
            // Removing the title promotes the panel's first child: of A, B, C without A, B becomes
            // the title and C stays in the panel.
            UI_Feel *next = myContents->getChild(0);
            if (next && myContents->removeChild(next))
                UI_Container::insertChild(0, next);
        }
    }
    else
    {
        if (!myContents)
            return false;
        ok = myContents->removeChild(feel);
    }
    if (myContents && myContents->getNumChildren() == 0)
    {
        // Collapsing first takes the panel out of the base, which would otherwise keep a pointer
        // to a deleted feel.
        setExpanded(false);
        delete myContents;
        myContents = nullptr;
        setLayoutValidUp(false);
    }
    updateChildFlags();
    return ok;
}

bool
SI_Expandable::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    bool ok;
    if (oldFeel && oldFeel == title())
        ok = UI_Container::replaceChild(oldFeel, newFeel, keepGeometry);
    else if (!myContents)
        return false;
    else
        ok = myContents->replaceChild(oldFeel, newFeel, keepGeometry);
    updateChildFlags();
    return ok;
}

void
SI_Expandable::removeAllChildren()
{
    if (myContents && !UI_Container::hasChild(myContents))
        delete myContents;
    myContents = nullptr;
    UI_Container::removeAllChildren();
}

bool
SI_Expandable::hasChild(const UI_Feel *feel) const
{
    if (feel && feel == title())
        return true;
    return myContents && myContents->hasChild(feel);
}

UI_Feel *
SI_Expandable::getChild(int index) const
{
    if (index == 0)
        return title();
    return myContents && index > 0 ? myContents->getChild(index - 1) : nullptr;
}

UI_Feel *
SI_Expandable::findChildByAddress(const MSG_Address &address) const
{
    UI_Feel *first = title();
    if (first && first->getAddress() == address)
        return first;
    return myContents ? myContents->findChildByAddress(address) : nullptr;
}

bool
SI_Expandable::findChildIndex(const UI_Feel *feel, int &index) const
{
    if (feel && feel == title())
    {
        index = 0;
        return true;
    }
    int at = 0;
    if (!myContents || !myContents->findChildIndex(feel, at))
        return false;
    index = at + 1;
    return true;
}

int
SI_Expandable::getNumChildren() const
{
    // With a title and a panel of 3, the expanded base has 2 children, less the panel, plus 3,
    // which gives 4; collapsed, 1 plus 3 gives 4 too.
    int own = int(getChildren().size());
    if (isExpanded())
        --own;
    return own + (myContents ? myContents->getNumChildren() : 0);
}
