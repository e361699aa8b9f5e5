#ifndef DC_ParmMenu_h
#define DC_ParmMenu_h

#include "SI_OptionMenuButton.h"
#include "UT_CharString.h"
#include "UT_Value.h"

class DC_ParmMenuChoices;
class PI_EvalContext;
class PI_ParmBase;
class PI_Plugin;

// The option menu of a plug-in's menu parameter. A final or dragging
// change of its choice tells the plug-in (its host's parameter-changed
// call under the context, with the plug-in record made current when one
// is given) and then posts a value_change event to the menu's listeners.
class DC_ParmMenu : public SI_OptionMenuButton
{
public:
    // Nothing but the strings is owned; the choices are the menu's value.
    DC_ParmMenu(PI_ParmBase *host, PI_EvalContext *context, PI_Plugin *record,
                const char *name, const char *label, DC_ParmMenuChoices *choices,
                const UT_Value &def);
    ~DC_ParmMenu() override;

    void valueChanged(int reason) override;
    // Back to the default item, announced; true when it changed.
    bool revertToDefault();

    // The parameter's name (the feel itself has none).
    const char *getParmName() const { return myName.buffer() ? myName.buffer() : ""; }
    const UT_Value &getDefault() const { return myDefault; }

private:
    PI_ParmBase *myHost;
    PI_EvalContext *myContext;
    PI_Plugin *myRecord;
    UT_CharString myName;
    UT_CharString myLabel;
    UT_Value myDefault;
};

#endif
