#include "WS_StackingLayer.h"

#include "SI_Looks.h"

#include <algorithm>
#include <iterator>

WS_StackingLayer::WS_StackingLayer() : SI_Container(true, SI_Looks::NONE, nullptr)
{
}

WS_StackingLayer::~WS_StackingLayer() = default;

void
WS_StackingLayer::layout()
{
    for (UI_Feel *child : getChildren())
        if (child && !child->isLayoutValid())
            child->layout();
    setLayoutValid(true);
}

void
WS_StackingLayer::setBulk(bool on)
{
    myBulk = on;
    if (!on && myFlagsStale)
    {
        myFlagsStale = false;
        SI_Container::updateChildFlags();
    }
}

void
WS_StackingLayer::updateChildFlags()
{
    if (myBulk)
    {
        myFlagsStale = true;
        return;
    }
    SI_Container::updateChildFlags();
}

bool
WS_StackingLayer::removeChild(UI_Feel *feel)
{
    std::vector<UI_Feel *> &children = getChildren();
    auto it = std::find(children.rbegin(), children.rend(), feel);
    if (!feel || it == children.rend())
        return false;
    children.erase(std::next(it).base());
    if (feel->getParent() == this)
        feel->setParent(nullptr);
    setLayoutValidUp(false);
    updateChildFlags();
    return true;
}
