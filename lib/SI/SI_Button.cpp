#include "SI_Button.h"

#include "LO_Text.h"
#include "SI_InsetLayout.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_Value.h"

namespace {

int
defaultKind(int lookKind, int type)
{
    if (lookKind != SI_Looks::NONE)
        return lookKind;
    return type == UI_Button::TOGGLE ? SI_Looks::TOGGLE : SI_Looks::BUTTON;
}

} // namespace

SI_Button::SI_Button(const char *label, int type, int lookKind, int justification, int width,
                     int height, int marginX, int marginY)
    : UI_Button(type, nullptr, width, height)
{
    makeLook(label, type, lookKind, justification, marginX, marginY);
}

SI_Button::SI_Button(const char *label, UI_Value *widthValue, int type, int lookKind,
                     int justification, int width, int height, int marginX, int marginY)
    : UI_Button(type, nullptr, width, height), myWidthValue(widthValue)
{
    makeLook(label, type, lookKind, justification, marginX, marginY);
    updateWidthValue();
}

SI_Button::SI_Button(UI_Value *widthValue, int type, LO_Look *look, int width, int height)
    : UI_Button(type, look, width, height), myWidthValue(widthValue)
{
    updateWidthValue();
}

SI_Button::~SI_Button() = default;

void
SI_Button::makeLook(const char *label, int type, int lookKind, int justification, int marginX,
                    int marginY)
{
    int kind = defaultKind(lookKind, type);
    LO_Look *look = nullptr;
    if (SI_Looks *looks = SI_Looks::get())
        look = label ? looks->createTextLook(kind, label, justification) : looks->getLook(kind);
    setLook(look);
    if (auto *text = dynamic_cast<LO_Text *>(look))
        text->setMargins(marginX, marginY);
}

void
SI_Button::setText(const char *label)
{
    if (auto *text = dynamic_cast<LO_Text *>(getLook()))
        text->setText(label);
}

void
SI_Button::updateWidthValue()
{
    auto *text = dynamic_cast<LO_Text *>(getLook());
    if (!myWidthValue || !text)
        return;
    int width = 0, height = 0;
    text->getNaturalSize(width, height);
    SI_InsetLayout::raiseWidthGroup(myWidthValue, this, width);
}

void
SI_Button::applyWidthGroup(UI_Value *group, int &width)
{
    SI_InsetLayout::applyWidthGroup(group, this, width);
}

void
SI_Button::getNaturalSize(int &width, int &height)
{
    UI_Button::getNaturalSize(width, height);
    applyWidthGroup(myWidthValue, width);
}
