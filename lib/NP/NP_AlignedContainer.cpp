/*
 * Gives the containers that share one integer value a common width and packs their children
 * against the right edge. Measuring can write as well as read: a container wider than the shared
 * value raises it and announces the change, and valueChanged() then asks for a new layout.
 * Removing or replacing a child starts the shared width again from 0.
 */
#include "NP_AlignedContainer.h"

#include "NP_Base.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

#include <algorithm>

NP_AlignedContainer::NP_AlignedContainer(UI_Value *shared)
    : SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 0, 0, false))
{
    setValue(shared);
}

NP_AlignedContainer::~NP_AlignedContainer()
{
    setValue(nullptr);
}

void
NP_AlignedContainer::measure(int &width, int &height)
{
    width = 0;
    height = 0;
    if (getNumChildren() == 0)
    {
        width = NP_Base::theAnimateWidth;
        height = NP_Base::theAnimateHeight;
        return;
    }
    for (UI_Feel *child : getChildren())
    {
        int w = 0, h = 0;
        child->getNaturalSize(w, h);
        width += w;
        height = std::max(height, h);
    }
}

void
NP_AlignedContainer::getNaturalSize(int &width, int &height)
{
    measure(width, height);
    UI_Value *shared = getValue();
    if (!shared)
        return;
    // With children 40 and 17 wide the own width is 57: a shared 50 is raised to 57, while a
    // shared 80 stays and is returned as the width.
    if (shared->getInt() < width)
    {
        shared->setInt(width);
        shared->changed(this, UI_VALUE_CHANGED);
    }
    else
    {
        width = shared->getInt();
    }
}

void
NP_AlignedContainer::layout()
{
    if (isLayoutValid())
        return;
    const bool previous = beginLayout();
    const int h = getRequestedHeight();
    int x = getRequestedWidth();
    const std::vector<UI_Feel *> &children = getChildren();
    // Walks from the last child back, taking each width off the right edge. In a width of 100,
    // children 40 and 17 wide land at x 43 and 83, and the spare 43 stays at the left.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        UI_Feel *child = *it;
        int w = 0, ch = 0;
        child->getNaturalSize(w, ch);
        x -= w;
        child->setGeometry(x, 0, w, h);
        if (!child->isLayoutValid())
            child->layout();
    }
    endLayout(previous);
}

bool
NP_AlignedContainer::addChild(UI_Feel *feel)
{
    const bool added = SI_Container::addChild(feel);
    setNaturalSize();
    return added;
}

bool
NP_AlignedContainer::insertChild(int index, UI_Feel *feel)
{
    const bool added = SI_Container::insertChild(index, feel);
    setNaturalSize();
    return added;
}

bool
NP_AlignedContainer::removeChild(UI_Feel *feel)
{
    const bool removed = SI_Container::removeChild(feel);
    // Measuring only ever raises the shared value, so without the reset the column would keep the
    // width of a child that has gone.
    resetShared();
    return removed;
}

bool
NP_AlignedContainer::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    const bool replaced = SI_Container::replaceChild(oldFeel, newFeel, keepGeometry);
    resetShared();
    return replaced;
}

void
NP_AlignedContainer::resetShared()
{
    if (UI_Value *shared = getValue())
    {
        shared->setInt(0);
        shared->changed(this, UI_VALUE_CHANGED);
    }
    setNaturalSize();
}

void
NP_AlignedContainer::valueChanged(int reason)
{
    setLayoutValid(false);
    requestLayout();
    SI_Container::valueChanged(reason);
}
