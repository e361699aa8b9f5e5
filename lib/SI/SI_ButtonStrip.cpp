/*
 * Builds buttons for a strip so that they share a default look kind and, if wanted, one width.
 * Each add method resolves the look kind, constructs the button with or without the strip's width
 * group, then passes it to adoptButton, which binds value and command before the base strip takes
 * it as a child. A refused button is deleted on the spot and the caller gets null.
 */
#include "SI_ButtonStrip.h"

#include "SI_Button.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

namespace {

int
stripKind(int lookKind, int type)
{
    if (lookKind != SI_Looks::NONE)
        return lookKind;
    return type == UI_Button::TOGGLE ? SI_Looks::INSET_TOGGLE : SI_Looks::INSET_BUTTON;
}

LO_Look *
stripLook(int lookKind)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(lookKind) : nullptr;
}

} // namespace

// The width group starts at 0, so the first label joining it sets the width.
SI_ButtonStrip::SI_ButtonStrip(int behavior, UI_Layout *layout, int lookKind, bool equalWidths)
    : UI_ButtonStrip(behavior, layout ? layout : new UI_LayoutHorizontal(0, 0, 1, 0, false),
                     stripLook(lookKind)),
      myWidthValue(new UI_Value(0)), myEqualWidths(equalWidths)
{
}

SI_ButtonStrip::~SI_ButtonStrip()
{
    // This body runs before the base class is torn down, so the child buttons still exist when
    // their group goes.
    delete myWidthValue;
    myWidthValue = nullptr;
}

bool
SI_ButtonStrip::adoptButton(SI_Button *button, CMD_Command *command, UI_Value *value)
{
    button->setValue(value);
    button->setCommand(command);
    return UI_ButtonStrip::addChild(button);
}

SI_Button *
SI_ButtonStrip::addButton(const char *label, CMD_Command *command, int type, int lookKind,
                          UI_Value *value, int width, int height)
{
    int kind = stripKind(lookKind, type);
    int justification = type == UI_Button::SELECT || type == UI_Button::RADIO ? 0 : 1;
    SI_Button *button =
        myEqualWidths
            ? new SI_Button(label, myWidthValue, type, kind, justification, width, height, 2, 1)
            : new SI_Button(label, type, kind, justification, width, height, 2, 1);
    if (!adoptButton(button, command, value))
    {
        delete button;
        return nullptr;
    }
    return button;
}

SI_IconButton *
SI_ButtonStrip::addIconButton(const char *iconSet, CMD_Command *command, int type,
                              int lookKind, UI_Value *value, int width, int height)
{
    // With a null group the icon button keeps its own width.
    auto *button = new SI_IconButton(iconSet, myEqualWidths ? myWidthValue : nullptr, type,
                                     stripKind(lookKind, type), width, height, 2, 1);
    if (!adoptButton(button, command, value))
    {
        delete button;
        return nullptr;
    }
    return button;
}

SI_Button *
SI_ButtonStrip::getButton(int index) const
{
    // A null child casts to null as well.
    return dynamic_cast<SI_Button *>(getChild(index));
}
