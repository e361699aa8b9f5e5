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
    // Takes a toggle of the expanded key, opening or closing the tool.
    virtual bool handleToggle(const UI_ActionToggleValue &action);
    virtual bool handleSetValue(const UI_ActionSetValue &action);

    // The value of the title that holds the tool; not owned.
    void setExpandValue(UI_Value *value) { myExpandValue = value; }
    UI_Value *getExpandValue() const { return myExpandValue; }
    IV_ToolCreator *getCreator() const { return myCreator; }
    IV_State *getState() const { return myState; }
    // The creator's name and "_expanded".
    std::string getExpandedKey() const;

private:
    bool isExpanded() const;

    IV_State *myState;
    UI_Value *myExpandValue = nullptr;
    IV_ToolCreator *myCreator;
};

#endif
