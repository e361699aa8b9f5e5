/*
 * Passes changes of a menu's choice to the plug-in and the listeners, and can put the default item
 * back.
 */
#include "DC_ParmMenu.h"

#include "DC_ParmChange.h"
#include "UI_Value.h"
#include "DC_ParmMenuChoices.h"
#include "SI_Looks.h"

DC_ParmMenu::DC_ParmMenu(PI_ParmBase *host, PI_EvalContext *context, PI_Plugin *record,
                         const char *name, const char *label, DC_ParmMenuChoices *choices,
                         const UT_Value &def)
    : SI_OptionMenuButton(choices, SI_Looks::OPTION_MENU_BUTTON), myHost(host),
      myContext(context), myRecord(record), myName(name), myLabel(label), myDefault(def)
{
}

DC_ParmMenu::~DC_ParmMenu() = default;

void
DC_ParmMenu::valueChanged(int reason)
{
    // Changes for other reasons, or without a host, go to the base class only.
    if ((reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE) && myHost)
        DCtellParmChanged(this, myHost, myContext, myRecord, getParmName(), reason);
    SI_OptionMenuButton::valueChanged(reason);
}

bool
DC_ParmMenu::revertToDefault()
{
    UI_Value *value = getValue();
    // A float default is cut to a whole item number, so 2.7 means item 2.
    const int def = myDefault.getType() == UT_Value::FLOAT ? int(myDefault.getFloat())
                                                            : myDefault.getInt();
    // A menu already on its default is left without an announcement.
    if (!value || value->getInt() == def)
        return false;
    value->setInt(def);
    value->changed(nullptr, UI_VALUE_CHANGED);
    return true;
}
