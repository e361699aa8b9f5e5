#ifndef EPLE_Editor_h
#define EPLE_Editor_h

#include "COPUI_GroupEditor.h"
#include "MSG_Handlers.h"

class COPUI_NotifyParmBrowser;
class COPUI_ParmBrowser;
class COPUI_ParmState;
class EPLE_ParmList;
class EPLE_ParmSpare;
class EPLE_State;
class OP_Node;
class UI_Action;
class UI_Event;
class UI_Value;

// "Edit Parameters": the extra parameters of a group as a list of spare
// and imported entries beside a browser of the group's children's
// parameters, where checking a parameter imports it. OK sends the group the
// smallest set of changes that makes its extra parameters match the list,
// in one undo bloc.
class EPLE_Editor : public COPUI_GroupEditor
{
public:
    // Screen -1 is the default screen.
    explicit EPLE_Editor(int screen = -1);
    ~EPLE_Editor() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Loads the list from the group's extra parameters.
    void setNode(OP_Node *node);

    EPLE_ParmList *getList() const { return myList; }
    COPUI_ParmState *getBrowserState() const { return myBrowserState; }
    EPLE_State *getState() const { return myState; }
    UI_Value *getAddValue() const { return myAdd; }
    // What "Add New Parameters" does: a new float spare, last.
    EPLE_ParmSpare *addSpare();
    // Posts the changes to the group; nothing without a group.
    void apply() override;

protected:
    void deleteSelected(const UI_Action &action) override;

private:
    void onBrowser(const COPUI_NotifyParmBrowser &note);
    void addPressed(UI_Event *event);
    void relayout();

    static const MSG_Handlers<EPLE_Editor> theHandlers;

    // The base's states, as this editor's types.
    EPLE_State *myState;
    COPUI_ParmState *myBrowserState;
    UI_Value *myAdd;
    COPUI_ParmBrowser *myBrowser = nullptr;
    EPLE_ParmList *myList = nullptr;
};

#endif
