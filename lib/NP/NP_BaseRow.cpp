#include "NP_BaseRow.h"

#include "NP_AlignedContainer.h"
#include "NP_AlignedLabel.h"
#include "SI_ValueSlider.h"
#include "UI_LayoutHorizontal.h"

NP_BaseRow::NP_BaseRow() : SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 0, 0, false))
{
}

NP_BaseRow::~NP_BaseRow() = default;

bool
NP_BaseRow::addChild(UI_Feel *feel)
{
    if (!dynamic_cast<NP_AlignedContainer *>(feel))
        return SI_Container::addChild(feel);
    // A row that stretches with no stretching child spreads its children
    // over the width; one child that takes the extra keeps them together.
    // The aligned container places its children from its right edge, so
    // taking the extra itself it keeps the key column at the row's end.
    bool stretches = false;
    UI_Feel *last = nullptr;
    for (int i = 0; i < getNumChildren(); ++i)
    {
        UI_Feel *child = getChild(i);
        stretches = stretches || child->isStretchHorizontal();
        if (!dynamic_cast<NP_AlignedLabel *>(child))
            last = child;
    }
    if (!stretches)
    {
        if (dynamic_cast<SI_ValueSlider *>(last))
            last->setStretchHorizontal(true);
        else
            feel->setStretchHorizontal(true);
    }
    setStretchHorizontal(true);
    return SI_Container::addChild(feel);
}
