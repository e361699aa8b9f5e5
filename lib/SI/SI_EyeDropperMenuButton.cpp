#include "SI_EyeDropperMenuButton.h"

#include "si_EyeDropperMenu.h"

SI_EyeDropperMenuButton::SI_EyeDropperMenuButton(int lookKind, bool offerArea,
                                                 bool offerStatistic)
    : SI_OptionMenuButton(new si_EyeDropperMenu(offerArea, offerStatistic), lookKind)
{
    setHelpTag("colorpicking_menu");
}

SI_EyeDropperMenuButton::~SI_EyeDropperMenuButton()
{
    UI_Value *menu = getValue();
    setValue(nullptr);
    delete menu;
}

int
SI_EyeDropperMenuButton::areaKind() const
{
    auto *menu = dynamic_cast<si_EyeDropperMenu *>(getValue());
    return menu ? menu->areaKind() : 2;
}

int
SI_EyeDropperMenuButton::statistic() const
{
    auto *menu = dynamic_cast<si_EyeDropperMenu *>(getValue());
    return menu ? menu->statistic() : 4;
}

int
SI_EyeDropperMenuButton::itemCount() const
{
    auto *menu = dynamic_cast<si_EyeDropperMenu *>(getValue());
    return menu ? menu->getNumItems() : 0;
}

int
SI_EyeDropperMenuButton::selectedIndex() const
{
    UI_Value *value = getValue();
    return value ? value->getInt() : 0;
}

void
SI_EyeDropperMenuButton::select(int index)
{
    UI_Value *value = getValue();
    if (!value || value->getInt() == index)
        return;
    value->setInt(index);
    value->changed(nullptr, UI_VALUE_CHANGED);
}
