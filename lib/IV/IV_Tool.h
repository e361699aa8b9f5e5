#ifndef IV_Tool_h
#define IV_Tool_h

#include "SI_Container.h"

#include <string>

class IV_Notify;
class IV_State;
class IV_ToolCreator;
class OS_Stream;
class UI_ActionSetValue;
class UI_ActionToggleValue;
class UI_Value;
class UI_ValueHolders;

// A panel of the viewer's tool area: a flat vertical container that listens
// to its viewer state, and keeps whether its
// title is expanded in the viewer's saved state under "<name>_expanded"
// (written only when it differs from the creator's default). A derived
// tool that saves or reads keys of its own calls these first. Each kind of
// tool takes the viewer notices it acts on in its own table; whatever they
// leave of the state's notices ends at the tool rather than going up to the
// tool area.
class IV_Tool : public SI_Container
{
public:
    IV_Tool(IV_ToolCreator *creator, IV_State *state);
    ~IV_Tool() override;

    // Whether there is anything to save; false without an expand value.
    virtual bool hasChanges();
    // True, writing nothing, without an expand value or at the default.
    virtual bool save(int indent, OS_Stream &os);
    // Registers the tool's named values in the holders, everything it and
    // its panels hold under the tool as owner: the base's is the expanded
    // key, whose toggle opens or closes the tool. A derived tool adds its
    // own after the base's. The tool area registers its tools in its dock's
    // holders while they are in the area.
    virtual void addValueHolders(UI_ValueHolders &holders);
    // A toggle_value or set_value of one of the tool's names, taken by the
    // holders addValueHolders registers, for a tool outside a tool area.
    bool handleToggle(const UI_ActionToggleValue &action);
    bool handleSetValue(const UI_ActionSetValue &action);

    // The value of the title that holds the tool; not owned.
    void setExpandValue(UI_Value *value) { myExpandValue = value; }
    UI_Value *getExpandValue() const { return myExpandValue; }
    IV_ToolCreator *getCreator() const { return myCreator; }
    IV_State *getState() const { return myState; }
    // The creator's name and "_expanded".
    std::string getExpandedKey() const;

private:
    bool isExpanded() const;
    bool toggleExpanded(const UI_ActionToggleValue &action);

    IV_State *myState;
    UI_Value *myExpandValue = nullptr;
    IV_ToolCreator *myCreator;
};

#endif
