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
ws_PinButton::setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason)
{
    SI_Button::setValueAndNotify(newValue, event, reason);
    // Only choosing the item pins; building the menu, binding the value
    // and taking the menu down do not.
    if (auto *tile = dynamic_cast<WS_Node *>(UI_Object::lookup(myTile)))
        tile->pinTo(myView);
}
