// A tile opens new windows for its node: a main window placed for the kind
// of view, the view in it, and the node dropped on the view.

#include "WS_Node.h"

#include "COPUI_Request.h"
#include "IM_Context.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "RE_Server.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowManager.h"
#include "WS_Network.h"
#include "WS_NodeWindow.h"

void
WS_Node::getScreenSize(int &width, int &height) const
{
    // Zeroed first, so that without a render server the caller gets 0 x 0 and no leftover values.
    width = height = 0;
    if (RE_Server *server = RE_Server::get())
    {
        width = server->getScreenWidth(getScreen());
        height = server->getScreenHeight(getScreen());
    }
}

void
WS_Node::onNodeView(const UI_ActionSelectMenu &)
{
    int width = 0, height = 0;
    getScreenSize(width, height);
    openViewWindow(WSnodePanelPlacement(width, height));
}

void
WS_Node::onCurveView(const UI_ActionSelectMenu &)
{
    int width = 0, height = 0;
    getScreenSize(width, height);
    openViewWindow(WScurveEditorPlacement(width, height));
}

void
WS_Node::onImageViewer(const UI_ActionSelectMenu &)
{
    if (!myNode)
        return;
    int width = 0, height = 0;
    getScreenSize(width, height);
    // The viewer is placed by the size of the node's image at the current
    // time.
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    // Without a project the size is asked for at a default-constructed frame.
    const UT_Frame frame = project ? project->getCurrentSample() : UT_Frame();
    int imageWidth = 0, imageHeight = 0;
    // The result decides whether the viewer is placed at all; when it is false the two sizes are
    // not used.
    const bool imageKnown = myNode->getFullSize(imageWidth, imageHeight, IM_Context(frame));
    openViewWindow(WSimageViewerPlacement(width, height, imageKnown, imageWidth, imageHeight));
}

void
WS_Node::openViewWindow(const WS_NodeWindowPlacement &place)
{
    UI_WindowManager *manager = UI_WindowManager::get();
    if (!myNode || !manager || !place.view)
        return;
    const int screen = getScreen();
    const COPUI_Request ask(getAddress());
    UI_WindowActionOpen window(getAddress(), UI_WindowAction::WINDOW_OPEN, "mainwindow",
                               nullptr);
    // A negative screen number is not put into the request.
    if (screen >= 0)
        window.setScreen(screen);
    // An unplaced window carries neither location nor size, since the fields of the placement are
    // then just zeros.
    if (place.placed)
    {
        window.setLocation(float(place.x), false, float(place.y), false);
        window.setSize(float(place.width), false, float(place.height), false);
    }
    // The main window has to exist before its view: the address the manager answers with is the
    // one the second request is sent to. Without it there is nothing to put a view in, so the
    // method ends here.
    const MSG_Address made = WSaskForWindow(ask, window, manager->getAddress());
    if (made.isNull())
        return;
    UI_WindowActionOpen view(getAddress(), UI_WindowAction::WINDOW_OPEN, place.view, nullptr);
    const MSG_Address shown = WSaskForWindow(ask, view, made);
    // The cast gives null when no view came back, and the main window then stays open without the
    // node.
    if (UI_Feel *feel = UI_Feel::castFromAddress(shown))
    {
        // This event stands for no real pointer action; it is made here because dropped() takes
        // one, and it carries the tile's address.
        RE_Event drop(getAddress());
        feel->dropped(myNode->getAddress(), drop);
    }
}
