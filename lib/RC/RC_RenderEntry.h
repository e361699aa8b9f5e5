#ifndef RC_RenderEntry_h
#define RC_RenderEntry_h

#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "SI_Container.h"
#include "UI_Value.h"

class COPUI_Environment;
class COP_ImageOut;
class NP_NodeDialog;
class NP_State;
class OP_Notify;
class RC_EntryTitle;
class SI_Button;
class SI_Expandable;
class SI_Hierarchy;
class UI_Event;

// One image output node in the render control: a folding section whose
// title row holds the render-on toggle and the node's name, and whose
// contents is the node's whole parameter panel. The toggle disables the
// node when unchecked and enables it when checked; refresh brings it back
// in step with the node, which the entry also listens to, so that a node
// disabled or enabled elsewhere sets the toggle. The entry keeps the node
// by address, so that a node that went is never touched.
class RC_RenderEntry : public SI_Container
{
public:
    // The dialog is told of title presses (by address).
    RC_RenderEntry(COP_ImageOut *node, COPUI_Environment *environment,
                   const MSG_Address &dialog);
    ~RC_RenderEntry() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // The entry of that address, or none.
    static RC_RenderEntry *lookup(const MSG_Address &address);

    // The render-on value := the node is not disabled; redraws.
    void refresh();
    using SI_Container::refresh;
    bool isSelected() const { return mySelected.getInt() != 0; }
    // Sets or clears the selected value, telling its listeners when it
    // changes.
    void setSelected(bool on);
    // A press on the title: the dialog applies the selection rules.
    void select(bool add, bool toggle);

    // The node; none when it went.
    COP_ImageOut *getNode() const;
    const MSG_Address &getNodeAddress() const { return myNode; }
    UI_Value &getRenderOnValue() { return myRenderOn; }
    UI_Value &getSelectedValue() { return mySelected; }
    SI_Button *getToggle() const { return myToggle; }
    RC_EntryTitle *getTitle() const { return myTitle; }
    NP_NodeDialog *getPanel() const { return myPanel; }
    SI_Expandable *getSection() const { return mySection; }

private:
    static const MSG_Handlers<RC_RenderEntry> theHandlers;
    void onNodeEnabled(const OP_Notify &note);
    void renderOnChanged(UI_Event *event);
    void nameChanged(UI_Event *event);

    MSG_Address myNode;
    MSG_Address myDialog;
    UI_Value myRenderOn;
    UI_Value mySelected;
    NP_State *myState = nullptr;
    NP_NodeDialog *myPanel = nullptr;
    RC_EntryTitle *myTitle = nullptr;
    SI_Button *myToggle = nullptr;
    SI_Expandable *mySection = nullptr;
    SI_Hierarchy *myItem = nullptr;
};

#endif
