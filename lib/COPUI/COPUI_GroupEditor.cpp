/*
 * Runs the shared life of a group editing dialog: a handler table turns confirm, cancel and delete
 * actions into method calls, and subclasses supply apply() and deleteSelected(). The constructor
 * makes the dialog a listener of the browser's state, and myListening records that until
 * releaseContents or the destructor takes it back. A subclass adds its contents and then calls
 * finishContents; its destructor hands the feels to releaseContents while both states still exist.
 */
#include "COPUI_GroupEditor.h"

#include "COPUI_GroupState.h"
#include "UI_Action.h"
#include "UI_Container.h"

#include <algorithm>

const MSG_Handlers<COPUI_GroupEditor> COPUI_GroupEditor::theHandlers = {
    MSG_Handlers<COPUI_GroupEditor>::on<&COPUI_GroupEditor::onConfirm>(UI_Action::getTable(),
                                                                       UI_Action::CONFIRM_YES),
    MSG_Handlers<COPUI_GroupEditor>::on<&COPUI_GroupEditor::onCancel>(
        UI_Action::getTable(), UI_Action::CONFIRM_NO, UI_Action::CONFIRM_CANCEL),
    MSG_Handlers<COPUI_GroupEditor>::on<&COPUI_GroupEditor::onDelete>(UI_Action::getTable(),
                                                                      UI_Action::DELETE),
};

COPUI_GroupEditor::COPUI_GroupEditor(const char *title, int screen, COPUI_GroupState *state,
                                     SI_State *browserState)
    : SI_DialogWindow(title, OK | CANCEL, nullptr, screen, true),
      myGroupState(state),
      myBrowserState(browserState)
{
    myBrowserState->addListener(getAddress());
}

COPUI_GroupEditor::~COPUI_GroupEditor()
{
    // False once releaseContents has run, so the listener is not removed a second time.
    if (myListening)
        myBrowserState->removeListener(getAddress());
    delete myBrowserState;
    delete myGroupState;
}

MSG_Message *
COPUI_GroupEditor::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
COPUI_GroupEditor::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    // The minimum works on each side alone: 640 by 620 becomes 700 by 620.
    width = std::max(width, 700);
    height = std::max(height, 500);
}

OP_Node *
COPUI_GroupEditor::getGroup() const
{
    return myGroupState->getNode();
}

void
COPUI_GroupEditor::finishContents()
{
    buildButtonRow();
    int width, height;
    // Measured after the button row is built, so that the row can count in the size.
    getNaturalSize(width, height);
    setSize(width, height);
}

void
COPUI_GroupEditor::releaseContents(std::initializer_list<UI_Feel *> feels)
{
    if (myListening)
        myBrowserState->removeListener(getAddress());
    myListening = false;
    for (UI_Feel *feel : feels)
    {
        // A subclass may pass a feel it never made.
        if (!feel)
            continue;
        // Taken out first, so the parent does not keep a pointer to a deleted child.
        if (auto *parent = dynamic_cast<UI_Container *>(feel->getParent()))
            parent->removeChild(feel);
        delete feel;
    }
}

void
COPUI_GroupEditor::onConfirm(const UI_Action &action)
{
    // A confirmation not yet addressed to the dialog comes back to it
    // through the queue and is applied then.
    if (!action.hasTarget(getAddress()))
    {
        getInterface().postMessage(new UI_Action(getAddress(), UI_Action::CONFIRM_YES),
                                   getAddress());
        return;
    }
    apply();
    setOpen(false);
}

void
COPUI_GroupEditor::onCancel(const UI_Action &)
{
    // Closes without calling apply().
    setOpen(false);
}

void
COPUI_GroupEditor::onDelete(const UI_Action &action)
{
    deleteSelected(action);
}
