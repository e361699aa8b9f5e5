/*
 * Puts the node parameter panel into a dockable view and ties the view's title and pin to the
 * panel's NP_State. STATE_CHANGED leads to updateTitle, which reads the shown node and the
 * follow-selection mode and sets the pin from that mode. setPinned works the other way: it writes
 * the mode, notifies the state's listeners and refreshes the title.
 */
#include "CAP_DockViewNodePanel.h"

#include "NP_Dock.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "SI_MenuStrip.h"
#include "SI_Notify.h"

#include <string>

namespace
{
// Null when the contents is null or not an NP_Dock, which the callers test for.
NP_Dock *
panelOf(UI_Feel *contents)
{
    return dynamic_cast<NP_Dock *>(contents);
}
} // namespace

const MSG_Handlers<CAP_DockViewNodePanel> CAP_DockViewNodePanel::theHandlers = {
    MSG_Handlers<CAP_DockViewNodePanel>::on<&CAP_DockViewNodePanel::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
};

CAP_DockViewNodePanel::CAP_DockViewNodePanel(DOCK_ChildCreator *creator, const char *name,
                                             DOCK_Dock *dock, UI_Feel *contents)
    : CAP_DockChildOf(creator, name, dock, contents)
{
    // Registration needs both a panel and a state; the destructor repeats the same tests to undo
    // it.
    if (NP_Dock *panel = panelOf(getContents()))
        if (NP_State *state = panel->getState())
            state->addListener(getAddress());
}

CAP_DockViewNodePanel::~CAP_DockViewNodePanel()
{
    if (NP_Dock *panel = panelOf(getContents()))
        if (NP_State *state = panel->getState())
            state->removeListener(getAddress());
}

bool
CAP_DockViewNodePanel::start()
{
    return startKind("Node Panel", "nodepanel", DOCK_ChildId::KIND_VIEW, 3,
                     DOCK_ChildCreator::OPENABLE | DOCK_ChildCreator::IGNORE_SIZE |
                     DOCK_ChildCreator::DOCK_LOOK | DOCK_ChildCreator::MAXIMIZABLE |
                     DOCK_ChildCreator::PIN_BUTTON, &create);
}

DOCK_Child *
CAP_DockViewNodePanel::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring)
{
    COPUI_Environment *environment = environmentOf(dock);
    // The panel is built before the view, which takes it as contents and listens to its state from
    // the constructor on.
    auto *panel = new NP_Dock(environment, name, new NP_State(environment), restoring);
    auto *view = new CAP_DockViewNodePanel(creator, name, dock, panel);
    view->updateTitle();
    return view;
}

MSG_Message *
CAP_DockViewNodePanel::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CAP_DockChild::handleMessage(msg); });
}

void
CAP_DockViewNodePanel::onStateChanged(const SI_Notify &)
{
    updateTitle();
}

void
CAP_DockViewNodePanel::updateTitle()
{
    NP_Dock *panel = panelOf(getContents());
    if (!panel)
        return DOCK_Child::updateTitle();
    UT_CharString name;
    panel->getName(name);
    std::string title = name.buffer() ? name.buffer() : "";
    NP_State *state = panel->getState();
    if (state)
    {
        OP_Node *node = state->getNode();
        // A positive length is required before the name's buffer is appended below without a null
        // test. A panel named P showing node blur reads "P: blur" when following and "P: pinned to
        // blur" when pinned; with no node it reads "P".
        if (node && node->getName().length() > 0)
        {
            title += state->getFollowSelection() ? ": " : ": pinned to ";
            title += node->getName().buffer();
        }
    }
    setTitle(title.c_str());
    // The base call avoids a loop, as this class's setPinned calls updateTitle.
    if (state)
        DOCK_Child::setPinned(!state->getFollowSelection());
}

SI_MenuStrip *
CAP_DockViewNodePanel::createTitleMenu()
{
    NP_Dock *panel = panelOf(getContents());
    if (!panel)
        return nullptr;
    auto *menu = new SI_MenuStrip(-1);
    panel->buildWindowMenu(menu, true, false, nullptr);
    return menu;
}

void
CAP_DockViewNodePanel::setPinned(bool pinned)
{
    // The panel's mode first: the title that the pin brings reads it.
    NP_Dock *panel = panelOf(getContents());
    NP_State *state = panel ? panel->getState() : nullptr;
    // Equal flags mean that mode and pin disagree, because pinned is the opposite of following.
    // When they already agree, the state is left alone and no message is sent.
    if (state && state->getFollowSelection() == pinned)
    {
        state->setFollowSelection(!pinned);
        state->sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
    }
    DOCK_Child::setPinned(pinned);
    updateTitle();
}
