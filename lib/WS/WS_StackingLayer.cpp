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
