#include "WS_StackingLayer.h"

#include "SI_Looks.h"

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
