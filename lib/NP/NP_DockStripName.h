#ifndef NP_DockStripName_h
#define NP_DockStripName_h

#include "NP_DockChild.h"

class NP_PresetsMenu;
class SI_Label;
class SI_MenuButton;
class SI_TextEditField;
class UI_Event;

// The "Name" strip of the node panel: the type of the node shown, its name
// in a field that renames the node (enabled only while there is a name),
// and the presets menu button, enabled for a node that is not a group.
class NP_DockStripName : public NP_DockChild
{
public:
    NP_DockStripName(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~NP_DockStripName() override;

    SI_Label *getTypeLabel() const { return myType; }
    SI_TextEditField *getNameField() const { return myName; }
    SI_MenuButton *getPresetsButton() const { return myPresets; }
    NP_PresetsMenu *getPresetsMenu() const { return myPresetsMenu; }

    void stateChanged() override;

protected:
    void nameChanged(UI_Event *event);

private:
    SI_Label *myType = nullptr;
    SI_TextEditField *myName = nullptr;
    SI_MenuButton *myPresets = nullptr;
    NP_PresetsMenu *myPresetsMenu = nullptr;
};

#endif
