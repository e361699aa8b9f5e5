/*
 * Opens the editor windows and the node panel for a worksheet's group network. The three editors
 * go through slots, which get the network and the dock's screen, while the panel is built by two
 * window requests in a row: a main window first, then a node panel inside it. The network is
 * handed to that panel as a drop.
 */
#include "WS_DockEditors.h"

#include "COPUI_Request.h"
#include "NP_EditorOpeners.h"
#include "NP_EditorSlot.h"
#include "OP_Node.h"
#include "RE_Event.h"
#include "RE_Server.h"
#include "UI_Feel.h"
#include "UI_Value.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowManager.h"
#include "WS_CustomNameEditor.h"
#include "WS_Dock.h"
#include "WS_NodeWindow.h"

namespace {

UI_Object *
openCustomNames(OP_Node *, UI_Value *openValue, int screen)
{
    auto *editor = new WS_CustomNameEditor(screen);
    editor->setValue(openValue);
    editor->open();
    return editor;
}

} // namespace

NP_EditorSlot &
WS_DockEditors::customNames()
{
    static NP_EditorSlot slot;
    // The static initializer installs the opener and the raise function once, at the first call;
    // the comma expression only gives it a value to store.
    static const bool installed = (slot.setOpener(&openCustomNames, &NPraiseEditor), true);
    (void)installed;
    return slot;
}

void
WS_DockEditors::openExtraParmsEditor(WS_Dock &dock, OP_Node *network)
{
    NP_EditorSlot::extraParms().open(network, dock.getScreen());
}

void
WS_DockEditors::openGroupIOEditor(WS_Dock &dock, OP_Node *network)
{
    NP_EditorSlot::groupIO().open(network, dock.getScreen());
}

void
WS_DockEditors::openCustomNameEditor(WS_Dock &dock, OP_Node *network)
{
    customNames().open(network, dock.getScreen());
}

void
WS_DockEditors::closeAll()
{
    customNames().closeAll();
}

void
WS_DockEditors::openGroupNodePanel(WS_Dock &dock, OP_Node *network)
{
    UI_WindowManager *manager = UI_WindowManager::get();
    if (!network || !manager)
        return;
    const int screen = dock.getScreen();
    int width = 0, height = 0;
    if (RE_Server *server = RE_Server::get())
    {
        width = server->getScreenWidth(screen);
        height = server->getScreenHeight(screen);
    }
    const COPUI_Request request(dock.getAddress());
    UI_WindowActionOpen window(dock.getAddress(), UI_WindowAction::WINDOW_OPEN, "mainwindow",
                               nullptr);
    // A negative screen number is left out of the request.
    if (screen >= 0)
        window.setScreen(screen);
    // Integer thirds: a screen 1200 high gives location 800 and height 400. Without a server both
    // sizes stay 0.
    window.setLocation(0.0f, false, float(height / 3 * 2), false);
    window.setSize(float(width / 3), false, float(height / 3), false);
    window.setNoDefaultLayout(true);
    const MSG_Address made = WSaskForWindow(request, window, manager->getAddress());
    if (made.isNull())
        return;
    UI_WindowActionOpen panel(dock.getAddress(), UI_WindowAction::WINDOW_OPEN, "nodepanel",
                              nullptr);
    // The panel request goes to the window just made, so it can't be sent before that window's
    // address is known.
    const MSG_Address shown = WSaskForWindow(request, panel, made);
    if (UI_Feel *feel = UI_Feel::castFromAddress(shown))
    {
        RE_Event drop(dock.getAddress());
        feel->dropped(network->getAddress(), drop);
    }
}
