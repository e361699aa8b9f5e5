#include "NP_VarListTitle.h"

#include "NP_List.h"
#include "RE_Event.h"
#include "UI_Event.h"

NP_VarListTitle::NP_VarListTitle(const char *text, UI_Value *selected, NP_List *layer)
    : SI_TextTitle(text, nullptr, selected, false),
      myLayer(layer ? layer->getAddress() : MSG_Address())
{
}

NP_VarListTitle::NP_VarListTitle(UI_Value *name, UI_Value *selected, NP_List *layer)
    : SI_TextTitle(nullptr, selected, true),
      myLayer(layer ? layer->getAddress() : MSG_Address())
{
    setValue(name);
    // The text shown is taken from the value when it changes: once now, so
    // that the title shows the name the layer has.
    valueChanged(UI_VALUE_CHANGED);
}

NP_VarListTitle::~NP_VarListTitle()
{
    // The name value belongs to the layer's widget.
    setValue(nullptr);
}

void
NP_VarListTitle::titlePressed(RE_Event &event)
{
    if (auto *layer = dynamic_cast<NP_List *>(NP_Base::lookup(myLayer)))
        layer->selectEntry(event.isShiftDown(), event.isCtrlDown());
}

void
NP_VarListTitle::getNaturalSize(int &width, int &height)
{
    SI_TextTitle::getNaturalSize(width, height);
    widenToText(width);
}
