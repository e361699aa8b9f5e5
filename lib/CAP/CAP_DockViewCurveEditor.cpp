/*
 * Puts the curve editor into a dockable view and keeps the view's title and pin in step with the
 * editor's CE_State. The view listens to that state: STATE_CHANGED rebuilds the title, and the
 * rebuild also sets the pin from the follow-selection mode. In the other direction, setPinned
 * changes the mode, notifies the state's listeners and then rebuilds the title.
 */
#include "CAP_DockViewCurveEditor.h"

#include "CE_Dock.h"
#include "CE_State.h"
#include "OP_Node.h"
#include "SI_MenuStrip.h"
#include "SI_Notify.h"

#include <string>

namespace
{
// Null when the contents is null or not a CE_Dock, so callers test the result.
CE_Dock *
editorOf(UI_Feel *contents)
{
    return dynamic_cast<CE_Dock *>(contents);
}
} // namespace

const MSG_Handlers<CAP_DockViewCurveEditor> CAP_DockViewCurveEditor::theHandlers = {
    MSG_Handlers<CAP_DockViewCurveEditor>::on<&CAP_DockViewCurveEditor::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
};

CAP_DockViewCurveEditor::CAP_DockViewCurveEditor(DOCK_ChildCreator *creator, const char *name,
                                                 DOCK_Dock *dock, UI_Feel *contents)
    : CAP_DockChildOf(creator, name, dock, contents)
{
    if (CE_Dock *editor = editorOf(getContents()))
        if (CE_State *state = editor->getState())
            state->addListener(getAddress());
}

CAP_DockViewCurveEditor::~CAP_DockViewCurveEditor()
{
    // The state is looked up again through the contents, so the contents must still be reachable
    // when the view is destroyed.
    if (CE_Dock *editor = editorOf(getContents()))
        if (CE_State *state = editor->getState())
            state->removeListener(getAddress());
}

bool
CAP_DockViewCurveEditor::start()
{
    return startKind("Curve Editor", "curveeditor", DOCK_ChildId::KIND_VIEW, 0,
                     DOCK_ChildCreator::OPENABLE | DOCK_ChildCreator::IGNORE_SIZE |
                     DOCK_ChildCreator::DOCK_LOOK | DOCK_ChildCreator::MAXIMIZABLE |
                     DOCK_ChildCreator::PIN_BUTTON, &create);
}

DOCK_Child *
CAP_DockViewCurveEditor::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                                bool restoring)
{
    COPUI_Environment *environment = environmentOf(dock);
    // The editor comes first because the view's constructor registers with its state. The explicit
    // updateTitle gives a title before any STATE_CHANGED arrives.
    auto *editor = new CE_Dock(environment, name, dock, new CE_State(environment), restoring);
    auto *view = new CAP_DockViewCurveEditor(creator, name, dock, editor);
    view->updateTitle();
    return view;
}

MSG_Message *
CAP_DockViewCurveEditor::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CAP_DockChild::handleMessage(msg); });
}

void
CAP_DockViewCurveEditor::onStateChanged(const SI_Notify &)
{
    updateTitle();
}

void
CAP_DockViewCurveEditor::updateTitle()
{
    CE_Dock *editor = editorOf(getContents());
    if (!editor)
        return DOCK_Child::updateTitle();
    UT_CharString name;
    editor->getName(name);
    std::string title = name.buffer() ? name.buffer() : "";
    CE_State *state = editor->getState();
    if (state && !state->isFollowingSelection())
    {
        // An editor named E that is pinned to nodes a and b gets the title "E pinned to a, b".
        title += " pinned to ";
        bool first = true;
        for (OP_Node *node : state->getAssignedNodeList())
        {
            if (!first)
                title += ", ";
            first = false;
            title += node->getName().buffer() ? node->getName().buffer() : "";
        }
    }
    setTitle(title.c_str());
    // The base version is called on purpose: this class's setPinned calls updateTitle, so the two
    // would call each other without end.
    if (state)
        DOCK_Child::setPinned(!state->isFollowingSelection());
}

SI_MenuStrip *
CAP_DockViewCurveEditor::createTitleMenu()
{
    CE_Dock *editor = editorOf(getContents());
    if (!editor)
        return nullptr;
    auto *menu = new SI_MenuStrip(-1);
    editor->buildWindowMenu(menu, true, false, nullptr);
    return menu;
}

void
CAP_DockViewCurveEditor::setPinned(bool pinned)
{
    // The editor's mode first: the title that the pin brings reads it.
    CE_Dock *editor = editorOf(getContents());
    CE_State *state = editor ? editor->getState() : nullptr;
    // Pinned is the opposite of following, so equal flags mean that the two disagree. Pinning a
    // following editor passes the test; pinning it again does not, and no second message goes out.
    if (state && state->isFollowingSelection() == pinned)
    {
        const bool oldFollowing = state->isFollowingSelection();
        state->setFollowingSelection(!pinned);
        state->sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
        editor->followSelectionChanged(oldFollowing);
    }
    DOCK_Child::setPinned(pinned);
    updateTitle();
}
