/*
 * A label that skips SI_Label's hit test and uses UI_Feel's directly.
 */
#include "NP_Label.h"

NP_Label::NP_Label(const char *text, int lookKind)
    : SI_Label(text, lookKind), myLookKind(lookKind)
{
}

NP_Label::~NP_Label() = default;

UI_Feel *
NP_Label::findFeel(RE_Event &event, int &detail)
{
    return UI_Feel::findFeel(event, detail);
}
