#ifndef EGIO_Editor_h
#define EGIO_Editor_h

#include "COPUI_GroupEditor.h"
#include "MSG_Handlers.h"

class COPUI_IOBrowser;
class COPUI_IOState;
class COPUI_NotifyIOBrowser;
class EGIO_IOList;
class EGIO_State;
class OP_Node;
class UI_Action;

// "Edit Group Input/Output": the exported inputs and outputs of a group in
// two lists over a browser of the group's children, where checking an
// input or output exports it. OK sends the group the unexports, exports
// and moves that make its exports match the lists, in one undo bloc.
class EGIO_Editor : public COPUI_GroupEditor
{
public:
    // Screen -1 is the default screen.
    explicit EGIO_Editor(int screen = -1);
    ~EGIO_Editor() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Loads the lists from the group; a node that is no group network
    // gives empty lists.
    void setNode(OP_Node *node);

    EGIO_IOList *getInputs() const { return myInputs; }
    EGIO_IOList *getOutputs() const { return myOutputs; }
    COPUI_IOState *getBrowserState() const { return myBrowserState; }
    // Posts the changes to the group; nothing without a group.
    void apply() override;

protected:
    void deleteSelected(const UI_Action &action) override;

private:
    void onBrowser(const COPUI_NotifyIOBrowser &note);
    void loadList(bool input);

    static const MSG_Handlers<EGIO_Editor> theHandlers;

    // The base's states, as this editor's types.
    EGIO_State *myState;
    COPUI_IOState *myBrowserState;
    COPUI_IOBrowser *myBrowser = nullptr;
    EGIO_IOList *myInputs = nullptr;
    EGIO_IOList *myOutputs = nullptr;
};

#endif
