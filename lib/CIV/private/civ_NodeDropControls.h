#ifndef civ_NodeDropControls_h
#define civ_NodeDropControls_h

#include "SI_Container.h"

class CIV_State;
class OP_Node;
class SI_Button;
class SI_Label;
class UI_Value;

// The drop target of the control-overlay buffer (buffer 2): the node whose
// handles the viewer shows, "<Follow>" while it follows the front buffer.
// Only a node whose type has a node overlay is taken; "Clear" follows the
// front buffer again.
class civ_NodeDropControls : public SI_Container
{
public:
    explicit civ_NodeDropControls(CIV_State *state);
    ~civ_NodeDropControls() override;

    void valueChanged(int reason) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    // The container's own hit test, so that a drag finds the target.
    UI_Feel *findFeel(RE_Event &event, int &detail) override;

    // A new source: buffer 2 becomes current while it has a source, and the
    // label shows it.
    void showNewSource();
    // As a drop or "Clear" does.
    void assign(OP_Node *node);
    static bool accepts(const OP_Node *node);

    SI_Label *getLabel() const { return myLabel; }
    SI_Button *getClearButton() const { return myClear; }
    UI_Value *getClearValue() const { return myClearValue; }

private:
    void onClear(class UI_Event *event);

    SI_Label *myLabel;
    SI_Button *myClear;
    UI_Value *myClearValue;
    CIV_State *myState;
};

#endif
