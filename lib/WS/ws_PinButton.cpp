#include "ws_PinButton.h"

#include "UI_Value.h"
#include "UT_CharString.h"
#include "WS_Node.h"

namespace {

UT_CharString
labelFor(const char *viewName)
{
    UT_CharString label("Pin to ");
    label.append(viewName ? viewName : "");
    return label;
}

} // namespace

ws_PinButton::ws_PinButton(const char *viewName, const MSG_Address &tile, const MSG_Address &view)
    : SI_Button(labelFor(viewName).buffer(), 2, 12, 0, 0, 0, 2, 1), myOwnValue(new UI_Value(0)),
      myTile(tile), myView(view)
{
    setValue(myOwnValue);
}

ws_PinButton::~ws_PinButton()
{
    setValue(nullptr);
    delete myOwnValue;
}

void
ws_PinButton::valueChanged(int reason)
{
    SI_Button::valueChanged(reason);
    // Binding the value, as the menu is built or taken down, is no choice:
    // it pins nothing.
    if (reason == UI_VALUE_NEW)
        return;
    if (auto *tile = dynamic_cast<WS_Node *>(UI_Object::lookup(myTile)))
        tile->pinTo(myView);
}
