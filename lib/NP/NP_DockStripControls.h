#ifndef NP_DockStripControls_h
#define NP_DockStripControls_h

#include "NP_DockChild.h"

class SI_Button;
class SI_Container;
class UI_Event;

// The "Controls" strip of the node panel: the key group (previous key,
// auto-key, next key), the extra-parameters button and the pass-through
// toggle. With a node shown the key group and the extra-parameters button
// are enabled and the pass-through button only for a node with inputs;
// without a node all three are disabled. Toggling auto-key sets the
// panel's auto-key mode.
class NP_DockStripControls : public NP_DockChild
{
public:
    NP_DockStripControls(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~NP_DockStripControls() override;

    SI_Container *getKeyGroup() const { return myKeyGroup; }
    SI_Button *getExtraParmsButton() const { return myExtraParms; }
    SI_Button *getPassThroughButton() const { return myPassThrough; }
    UI_Value *getAutoKeyValue() const { return myAutoKey; }

    // Takes the state's node and auto-key mode.
    void stateChanged() override;

protected:
    void autoKeyToggled(UI_Event *event);

private:
    UI_Value *myAutoKey;
    SI_Container *myKeyGroup = nullptr;
    SI_Button *myAutoKeyButton = nullptr;
    SI_Button *myExtraParms = nullptr;
    SI_Button *myPassThrough = nullptr;
};

#endif
