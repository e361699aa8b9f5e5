#ifndef COPUI_GroupEditor_h
#define COPUI_GroupEditor_h

#include "MSG_Handlers.h"
#include "SI_DialogWindow.h"

#include <initializer_list>

class COPUI_GroupState;
class OP_Node;
class SI_State;
class UI_Action;
class UI_Feel;

// A dialog that edits what a group shows of its children: lists the user
// edits beside a browser of the children, whose state reports checks to
// the dialog. OK applies the lists to the group and closes, Cancel closes;
// "delete" from a list deletes its selected rows. At least 700 by 500.
class COPUI_GroupEditor : public SI_DialogWindow
{
public:
    // Deletes the browser's state, then the editor's.
    ~COPUI_GroupEditor() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void getNaturalSize(int &width, int &height) override;

    OP_Node *getGroup() const;
    // Posts the changes to the group; nothing without a group.
    virtual void apply() = 0;

protected:
    // With OK and Cancel, screen -1 the default one. Both states are
    // owned; the dialog listens to the browser's.
    COPUI_GroupEditor(const char *title, int screen, COPUI_GroupState *state,
                      SI_State *browserState);

    // After the subclass added its contents: the button row, and the
    // natural size.
    void finishContents();
    // The selected rows of the list that sent the request go.
    virtual void deleteSelected(const UI_Action &action) = 0;
    // The dialog stops listening to the browser's state, then each feel is
    // taken out of its parent and deleted. The lists and the browser leave
    // the states when they go, so a subclass's destructor releases them
    // this way before the base deletes the states.
    void releaseContents(std::initializer_list<UI_Feel *> feels);

    COPUI_GroupState *getGroupState() const { return myGroupState; }
    SI_State *browserState() const { return myBrowserState; }

private:
    void onConfirm(const UI_Action &action);
    void onCancel(const UI_Action &action);
    void onDelete(const UI_Action &action);

    static const MSG_Handlers<COPUI_GroupEditor> theHandlers;

    COPUI_GroupState *myGroupState;
    SI_State *myBrowserState;
    bool myListening = true;
};

#endif
