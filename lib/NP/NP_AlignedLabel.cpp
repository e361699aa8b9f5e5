/*
 * Passes a row's text and shared width to the base label.
 */
#include "NP_AlignedLabel.h"

NP_AlignedLabel::NP_AlignedLabel(const char *text, UI_Value *widthValue)
    : SI_AlignedLabel(text, widthValue, 17)
{
}

NP_AlignedLabel::~NP_AlignedLabel() = default;
