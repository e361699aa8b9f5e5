#ifndef DC_Converter_h
#define DC_Converter_h

#include "DC_ParmEntry.h"
#include "MSG_Handlers.h"
#include "SI_Container.h"
#include "UI_Value.h"

#include <functional>
#include <map>
#include <string>

class DC_EvalContext;
class OS_Stream;
class PI_LUT;
class PI_PluginLUT;
class UI_ActionSetValue;
class UI_ActionToggleValue;
class UI_Event;
class UI_ValueHolders;

// The parameter panel of one look-up-table plug-in for one viewer buffer:
// one widget per declaration the plug-in made (menus, integer and float
// sliders, file paths), the values behind them, and what the viewer does
// with them: remember, restore, revert, save and load.
//
// Changes the program makes (restore, revert, load, a plug-in setting a
// value) are counted as they are announced, and the widgets' events that
// follow are folded: a batch of changes reaches the panel's listeners as
// one value_change event, after the last of them; a user's edit as one
// event at once.
//
// Saved values are lines "<prefix><plug-in>_<key>: <value>;" with the
// prefix "conversion_" (role 0), "reference_conversion_" (role 1) or, for
// the second and third buffers of a viewer tool, "conversion_b1_" and
// "conversion_b2_"; a menu is written as the token of its item.
class DC_Converter : public SI_Container
{
public:
    typedef std::map<std::string, DC_ParmEntry> ParmMap;

    // The plug-in of the name (an unknown one is reported and gives an
    // empty panel); the role chooses the prefix of the saved lines.
    DC_Converter(const char *lutName, int role);
    DC_Converter(PI_PluginLUT *record, int role);
    ~DC_Converter() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The widgets of the plug-in's declarations; run by the constructors.
    virtual void buildParms();

    void rememberValues();
    // Every value back to what was remembered.
    void restoreValues();
    // False for an unknown key; a different value is set and announced.
    bool setParmValue(const char *key, const UT_Value &value);
    void enableParm(const char *key, bool enable);
    void revertToDefaults();
    // Whether a remembered value differs from its default.
    bool hasChanges() const;
    // The remembered values that differ from their defaults.
    bool saveState(int indent, OS_Stream &os) const;
    // Registers each of the panel's parameter names in the holders, with
    // the owner given (the panel's tool) and the after-hook run after each
    // action a parameter took.
    void addValueHolders(UI_ValueHolders &holders, const void *owner,
                         const std::function<void()> &after);
    // A toggle_value or set_value naming one of the panel's parameters,
    // taken by the holders addValueHolders registers, for a panel outside
    // a tool; false for a name that is not this panel's.
    bool handleToggle(const UI_ActionToggleValue &action);
    bool handleSetValue(const UI_ActionSetValue &action);

    int getNumParms() const { return int(myParms.size()); }
    ParmMap getParms() const { return myParms; }
    const ParmMap &parms() const { return myParms; }
    UI_Feel *findParmFeel(const char *key) const;
    PI_LUT *getLUT() const { return myLUT; }
    DC_EvalContext *getContext() const { return myContext; }
    // The plug-in's name; "" without a plug-in.
    const char *getLutName() const;
    int getRole() const { return myRole; }
    const std::string &getPrefix() const { return myPrefix; }
    int getPendingChanges() const { return myPending; }

    void addListener(const MSG_Address &address) { getInterface().addListener(address); }
    void removeListener(const MSG_Address &address) { getInterface().removeListener(address); }
    bool hasListener(const MSG_Address &address) const
    {
        return getInterface().hasListener(address);
    }

    // The prefix of the saved lines of a role ("" for a role without one).
    static std::string prefixOf(int role);
    // The role of buffer b of a viewer tool: 0 ("conversion_") for the
    // first buffer, and for buffer b >= 1 one whose prefix is
    // "conversion_b<b>_", so that each buffer's page reads its own lines.
    static int toolRole(int buffer);

private:
    void init(int role);
    // Announces a change the program made to the entry's value and counts
    // it when a widget will answer with an event.
    void announce(DC_ParmEntry &entry, UI_Object *source);
    void addMenu(const PRM_Decl &decl, const char *label);
    void addSlider(const PRM_Decl &decl, const char *label, bool integer);
    void addFile(const PRM_Decl &decl, const char *label);
    // A widget's event: counted down, and passed on folded.
    bool onWidgetChange(const UI_Event &event);
    static const MSG_Handlers<DC_Converter> theHandlers;
    // What an action of the parameter's name does: a toggle sets an
    // integer parameter on or off, a set_value reads its value (a menu's
    // item by its token); false for a parameter of another type.
    bool toggleParm(DC_ParmEntry &parm, const UI_ActionToggleValue &action);
    bool setParm(DC_ParmEntry &parm, const UI_ActionSetValue &action);

    PI_LUT *myLUT = nullptr;
    DC_EvalContext *myContext = nullptr;
    ParmMap myParms;
    UI_Value myAlign;
    int myPending = 0;
    int myRole = 0;
    std::string myPrefix;
};

#endif
