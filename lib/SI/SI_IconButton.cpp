/*
 * Builds an icon look, with or without a label, from the shared look factory and hands it to the
 * standard button.
 */
#include "SI_IconButton.h"

#include "SI_Looks.h"

namespace {

// A free function, because the look is needed as an argument before the base class is constructed.
// Gives null while no SI_Looks exists.
LO_Look *
iconLook(int lookKind, const char *iconSet)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->createIconLook(lookKind, iconSet) : nullptr;
}

LO_Look *
iconLabelLook(int lookKind, const char *label, const char *iconSet, int placement,
              int justification)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->createIconLabelLook(lookKind, label, iconSet, placement, justification)
                 : nullptr;
}

} // namespace

SI_IconButton::SI_IconButton(const char *iconSet, UI_Value *widthValue, int type, int lookKind,
                             int width, int height, int, int)
    : SI_Button(widthValue, type, iconLook(lookKind, iconSet), width, height)
{
}

// Differs from the first constructor only in the look, which joins label and icon by placement and
// justification.
SI_IconButton::SI_IconButton(const char *label, const char *iconSet, UI_Value *widthValue,
                             int placement, int justification, int type, int lookKind, int width,
                             int height)
    : SI_Button(widthValue, type,
                iconLabelLook(lookKind, label, iconSet, placement, justification), width, height)
{
}

SI_IconButton::~SI_IconButton() = default;
