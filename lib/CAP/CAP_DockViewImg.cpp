/*
 * Puts the compositing viewer into a dockable view whose title lists the nodes in its first three
 * buffers. The view listens to the viewer's CIV_State, and STATE_CHANGED rebuilds the title and
 * sets the pin from the follow-selection mode. setPinned writes that mode first and then rebuilds
 * the title itself. Update brackets are passed straight to the viewer.
 */
#include "CAP_DockViewImg.h"

#include "CIV_Dock.h"
#include "CIV_State.h"
#include "OP_Node.h"
#include "SI_MenuStrip.h"
#include "SI_Notify.h"

#include <string>

namespace
{
// Null when the contents is null or not a CIV_Dock; the callers then skip the viewer's part.
CIV_Dock *
viewerOf(UI_Feel *contents)
{
    return dynamic_cast<CIV_Dock *>(contents);
}
} // namespace

const MSG_Handlers<CAP_DockViewImg> CAP_DockViewImg::theHandlers = {
    MSG_Handlers<CAP_DockViewImg>::on<&CAP_DockViewImg::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
};

CAP_DockViewImg::CAP_DockViewImg(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                                 UI_Feel *contents)
    : CAP_DockChildOf(creator, name, dock, contents)
{
    if (CIV_Dock *viewer = viewerOf(getContents()))
        if (CIV_State *state = viewer->getCivState())
            state->addListener(getAddress());
}

CAP_DockViewImg::~CAP_DockViewImg()
{
    // Undoes the constructor's registration under the same two tests, so that the state does not
    // keep the address of a view that is gone.
    if (CIV_Dock *viewer = viewerOf(getContents()))
        if (CIV_State *state = viewer->getCivState())
            state->removeListener(getAddress());
}

bool
CAP_DockViewImg::start()
{
    return startKind("Image Viewer", "imageviewer", DOCK_ChildId::KIND_VIEW, 1,
                     DOCK_ChildCreator::OPENABLE | DOCK_ChildCreator::IGNORE_SIZE |
                     DOCK_ChildCreator::DOCK_LOOK | DOCK_ChildCreator::MAXIMIZABLE |
                     DOCK_ChildCreator::PIN_BUTTON, &create);
}

DOCK_Child *
CAP_DockViewImg::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                        bool restoring)
{
    COPUI_Environment *environment = environmentOf(dock);
    // The viewer and its state must exist before the view, whose constructor adds itself as a
    // listener.
    auto *viewer = new CIV_Dock(environment, name, dock, new CIV_State(environment), restoring);
    auto *view = new CAP_DockViewImg(creator, name, dock, viewer);
    view->updateTitle();
    return view;
}

MSG_Message *
CAP_DockViewImg::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CAP_DockChild::handleMessage(msg); });
}

void
CAP_DockViewImg::onStateChanged(const SI_Notify &)
{
    updateTitle();
}

void
CAP_DockViewImg::updateTitle()
{
    CIV_Dock *viewer = viewerOf(getContents());
    if (!viewer)
        return DOCK_Child::updateTitle();
    UT_CharString name;
    viewer->getName(name);
    std::string title = name.buffer() ? name.buffer() : "";
    CIV_State *state = viewer->getCivState();
    if (state)
    {
        // Front, reference and control-overlay buffers, each only when it
        // shows a node.
        static const char *const thePinned[] = {"F: pinned to ", "R: pinned to ",
                                                "O: pinned to "};
        title += "  ";
        bool first = true;
        for (int i = 0; i < 3; ++i)
        {
            // An empty buffer is skipped, but the index still counts it, so later buffers keep
            // their own letters.
            OP_Node *node = state->getBufferNode(i);
            if (!node)
                continue;
            if (!first)
                title += " ";
            first = false;
            // Follow mode changes the label of buffer 0 alone. With a viewer named V that follows
            // the selection, node a in buffer 0 and node c in buffer 2, the title is "V  F: a O:
            // pinned to c".
            title += i == 0 && state->getFollowSelection() ? "F: " : thePinned[i];
            title += node->getName().buffer() ? node->getName().buffer() : "";
        }
    }
    setTitle(title.c_str());
    // Goes to the base class directly, since this class's setPinned would call updateTitle again
    // and never end.
    if (state)
        DOCK_Child::setPinned(!state->getFollowSelection());
}

SI_MenuStrip *
CAP_DockViewImg::createTitleMenu()
{
    CIV_Dock *viewer = viewerOf(getContents());
    if (!viewer)
        return nullptr;
    auto *menu = new SI_MenuStrip(-1);
    viewer->buildWindowMenu(menu, true, true, nullptr);
    return menu;
}

// The viewer's mode is written only when it disagrees with the pin: following while pinned is
// asked for, or not following while unpinned is.
void
CAP_DockViewImg::setPinned(bool pinned)
{
    // The viewer's mode first: the title that the pin brings reads it.
    if (CIV_Dock *viewer = viewerOf(getContents()))
        if (CIV_State *state = viewer->getCivState())
            if (state->getFollowSelection() == pinned)
                state->setFollowSelection(!pinned);
    DOCK_Child::setPinned(pinned);
    updateTitle();
}

void
CAP_DockViewImg::beginUpdate()
{
    // The same cast and test guard both brackets, so a view without a viewer ignores them.
    if (CIV_Dock *viewer = viewerOf(getContents()))
        viewer->beginUpdate();
}

void
CAP_DockViewImg::endUpdate()
{
    if (CIV_Dock *viewer = viewerOf(getContents()))
        viewer->endUpdate();
}
