/*
 * Puts the worksheet into a dockable view whose title carries the path of the network on display.
 * The view listens to the worksheet's WS_State, and STATE_CHANGED leads to updateTitle, which
 * reads the path afresh. Nothing here touches a pin.
 */
#include "CAP_DockViewWorksheet.h"

#include "SI_MenuStrip.h"
#include "SI_Notify.h"
#include "WS_Dock.h"
#include "WS_State.h"
#include "cap_WSState.h"

#include <string>

namespace
{
// Null when the contents is null or not a WS_Dock, so the result is tested before use.
WS_Dock *
worksheetOf(UI_Feel *contents)
{
    return dynamic_cast<WS_Dock *>(contents);
}
} // namespace

const MSG_Handlers<CAP_DockViewWorksheet> CAP_DockViewWorksheet::theHandlers = {
    MSG_Handlers<CAP_DockViewWorksheet>::on<&CAP_DockViewWorksheet::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
};

CAP_DockViewWorksheet::CAP_DockViewWorksheet(DOCK_ChildCreator *creator, const char *name,
                                             DOCK_Dock *dock, UI_Feel *contents)
    : CAP_DockChildOf(creator, name, dock, contents)
{
    if (WS_Dock *worksheet = worksheetOf(getContents()))
        if (WS_State *state = worksheet->getState())
            state->addListener(getAddress());
}

CAP_DockViewWorksheet::~CAP_DockViewWorksheet()
{
    // Mirrors the constructor: the same lookup and tests, so that a listener that was added is
    // also removed.
    if (WS_Dock *worksheet = worksheetOf(getContents()))
        if (WS_State *state = worksheet->getState())
            state->removeListener(getAddress());
}

bool
CAP_DockViewWorksheet::start()
{
    return startKind("Worksheet", "worksheet", DOCK_ChildId::KIND_VIEW, 9,
                     DOCK_ChildCreator::OPENABLE | DOCK_ChildCreator::IGNORE_SIZE |
                     DOCK_ChildCreator::DOCK_LOOK | DOCK_ChildCreator::MAXIMIZABLE, &create);
}

DOCK_Child *
CAP_DockViewWorksheet::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring)
{
    // This state is a cap_WSState made from the dock, not from the environment. The worksheet must
    // exist before the view, whose constructor listens to its state.
    auto *worksheet = new WS_Dock(environmentOf(dock), name, new cap_WSState(dock), restoring);
    auto *view = new CAP_DockViewWorksheet(creator, name, dock, worksheet);
    view->updateTitle();
    return view;
}

MSG_Message *
CAP_DockViewWorksheet::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CAP_DockChild::handleMessage(msg); });
}

void
CAP_DockViewWorksheet::onStateChanged(const SI_Notify &)
{
    updateTitle();
}

void
CAP_DockViewWorksheet::updateTitle()
{
    WS_Dock *worksheet = worksheetOf(getContents());
    if (!worksheet)
        return DOCK_Child::updateTitle();
    UT_CharString name;
    worksheet->getName(name);
    std::string title = name.buffer() ? name.buffer() : "";
    // A worksheet named W on network /a/b gives "W: /a/b"; without a state the title is "W" alone.
    if (WS_State *state = worksheet->getState())
    {
        title += ": ";
        title += state->getNetworkPath();
    }
    setTitle(title.c_str());
}

SI_MenuStrip *
CAP_DockViewWorksheet::createTitleMenu()
{
    WS_Dock *worksheet = worksheetOf(getContents());
    if (!worksheet)
        return nullptr;
    // A new menu is made on every call and handed to the caller.
    auto *menu = new SI_MenuStrip(-1);
    worksheet->buildWindowMenu(menu, true, false, nullptr);
    return menu;
}
