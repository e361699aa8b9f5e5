/*
 * Builds the main window's menu bar and acts on the choices that are values instead of commands.
 * start() makes the shared creator and the commands the menus look up, so it has to run before a
 * strip is built. The constructor prepares the strip's values, then buildMenus() hands them to the
 * menu items. A choice made there comes back as an event to recentChanged(), helpTagsChanged() or
 * renderPanelChanged(). A settings message takes the other way, through handleMessage() to
 * onSettingsChanged().
 */
#include "CAP_DockStripMainMenu.h"

#include "CAP_Dock.h"
#include "CMD_Manager.h"
#include "DOCK_LayoutsMenuList.h"
#include "SI_MenuButton.h"
#include "PREF_Notify.h"
#include "RE_Server.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_MenuBar.h"
#include "SI_MenuStrip.h"
#include "UI_Event.h"
#include "UI_Settings.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowManager.h"
#include "UI_WindowReturn.h"
#include "cap_EditMenuStrip.h"
#include "RC_Dock.h"
#include "RC_RenderDialog.h"
#include "cap_FileMenuStrip.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
// Shared by all strips of this kind; null before start() and after stop(), and get() then returns
// null.
DOCK_ChildCreator *theCreator = nullptr;

// The look kind of the menu bar's menus and of the toggle item.
constexpr int theMenuLook = 12;
constexpr int theToggleLook = 13;

// Each row is a command's name and the line it is registered with. start() and stop() both walk
// this table, so a new row needs no other change to be added and removed.
const char *const theCommands[][2] = {
    {"Undo", "op_action undo"},
    {"Redo", "op_action redo"},
    {"Start Render", "op_action renderstart"},
};

CMD_Command *
command(const char *context, const char *name)
{
    CMD_Manager *commands = CMD_Manager::get();
    return commands ? commands->findCommand(context, name) : nullptr;
}
} // namespace

const MSG_Handlers<CAP_DockStripMainMenu> CAP_DockStripMainMenu::theHandlers = {
    MSG_Handlers<CAP_DockStripMainMenu>::onThenBase<&CAP_DockStripMainMenu::onSettingsChanged>(
        PREF_Notify::getTable(), PREF_Notify::GROUP_CHANGE),
};

// May be called again: the creator is made once, and a command whose name is already known is left
// alone. The result speaks for the creator alone, so it is true even when there was no command
// manager.
bool
CAP_DockStripMainMenu::start()
{
    if (!theCreator)
        theCreator = new DOCK_ChildCreator("Main Menu", "mainmenu",
                                           DOCK_ChildId(CAP_Dock::theDockKind,
                                                        DOCK_ChildId::KIND_STRIP, 2),
                                           DOCK_ChildCreator::DOCKABLE |
                                           DOCK_ChildCreator::ORIENT_CONTENTS |
                                           DOCK_ChildCreator::TOGGLE |
                                           DOCK_ChildCreator::NOT_IN_MENU |
                                           DOCK_ChildCreator::SIDE_TOP,
                                           &create);
    if (CMD_Manager *commands = CMD_Manager::get())
        for (const auto &row : theCommands)
            if (!commands->findCommand(nullptr, row[0]))
                commands->registerCommand(row[0], nullptr, 0, row[1], false);
    return theCreator != nullptr;
}

DOCK_ChildCreator *
CAP_DockStripMainMenu::get()
{
    return theCreator;
}

void
CAP_DockStripMainMenu::stop()
{
    if (CMD_Manager *commands = CMD_Manager::get())
        for (const auto &row : theCommands)
            if (commands->findCommand(nullptr, row[0]))
                commands->unregisterCommand(nullptr, row[0]);
    if (theCreator)
    {
        // Needs the creator alive, so it comes before the delete; the null afterwards lets a later
        // start() make a new one.
        DOCK_ChildCreator::unregisterCommands(theCreator);
        delete theCreator;
        theCreator = nullptr;
    }
}

DOCK_Child *
CAP_DockStripMainMenu::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool)
{
    return new CAP_DockStripMainMenu(creator, name, dock);
}

CAP_DockStripMainMenu::CAP_DockStripMainMenu(DOCK_ChildCreator *creator, const char *name,
                                             DOCK_Dock *dock)
    : CAP_DockStripMenuBar(creator, name, dock), myHelpTags(0), myRenderPanel(0)
{
    for (UI_Value &recent : myRecent)
    {
        recent.setInt(0);
        // The cast turns a method of this class into the general event method type; that holds
        // because the interest is registered with this very object.
        recent.addInterest(this, static_cast<UI_EventMethod>(&CAP_DockStripMainMenu::recentChanged));
    }
    UI_Settings *settings = UI_Settings::get();
    myHelpTags.setInt(settings && settings->getHelpTagEnable() ? 1 : 0);
    myHelpTags.addInterest(this,
                           static_cast<UI_EventMethod>(&CAP_DockStripMainMenu::helpTagsChanged));
    myRenderPanel.setInt(0);
    myRenderPanel.addInterest(
        this, static_cast<UI_EventMethod>(&CAP_DockStripMainMenu::renderPanelChanged));
    // From here on preference messages reach handleMessage(); the destructor takes the address off
    // again.
    if (settings)
        settings->addListener(getAddress());
    // Comes last because the menu items are given pointers to the values set up above.
    buildMenus();
}

CAP_DockStripMainMenu::~CAP_DockStripMainMenu()
{
    // The settings are fetched anew, since they may be gone by now. The interests below are
    // dropped because their callbacks point into this object.
    if (UI_Settings *settings = UI_Settings::get())
        settings->removeListener(getAddress());
    for (UI_Value &recent : myRecent)
        recent.removeInterest(this);
    myHelpTags.removeInterest(this);
    myRenderPanel.removeInterest(this);
    // The button goes later, with the menu bar: it lets go of the dock's
    // list now, whichever of the two goes first.
    if (myLayoutsButton)
        myLayoutsButton->setValue(nullptr);
}

void
CAP_DockStripMainMenu::buildMenus()
{
    // Without a bar no menu is made and myLayoutsButton stays null, which the destructor checks
    // for.
    SI_MenuBar *bar = getMenuBar();
    if (!bar)
        return;
    CAP_Dock *main = getMainDock();
    const int screen = getScreen();
    bar->addMenu("File", new cap_FileMenuStrip(main, myRecent, screen), theMenuLook, 0);
    bar->addMenu("Edit", new cap_EditMenuStrip(main, screen), theMenuLook, 0);

    auto *views = new SI_MenuStrip(screen);
    views->addItem("Add New Window...", command("Window", "Add New Window"));
    // No server counts as one screen, which gets no extra items. With two screens the loop adds
    // "Add New Window on Screen 1..." and "Add New Window on Screen 2...", tied to the commands
    // "Add New Window Screen 1" and "Add New Window Screen 2"; the names must match the registered
    // ones exactly.
    RE_Server *server = RE_Server::get();
    const int screens = server ? server->getNumScreens() : 1;
    if (screens > 1)
        for (int i = 1; i <= screens; ++i)
        {
            const std::string label = "Add New Window on Screen " + std::to_string(i) + "...";
            const std::string name = "Add New Window Screen " + std::to_string(i);
            views->addItem(label.c_str(), command("Window", name.c_str()));
        }
    views->addSeparator();
    if (DOCK_Dock *dock = getDock())
        dock->buildWindowMenu(views, false, true, nullptr);
    bar->addMenu("Views", views, theMenuLook, 0);

    auto *tools = new SI_MenuStrip(screen);
    if (DOCK_Dock *dock = getDock())
        dock->buildWindowMenu(tools, true, false, nullptr);
    bar->addMenu("Tools", tools, theMenuLook, 0);

    // The dock's own list: choosing an item loads or saves the dock's
    // layout.
    if (DOCK_Dock *dock = getDock())
        myLayoutsButton = bar->addDynMenu("Layouts", dock->getLayoutsMenu(), theMenuLook, 0);

    auto *render = new SI_MenuStrip(screen);
    // Looked up once, while the menu is built: start() must have registered "Start Render" by
    // then.
    render->addItem("Render All", command(nullptr, "Start Render"));
    // Has no command; choosing it changes myRenderPanel, which calls renderPanelChanged().
    render->addItem("Open New Render Panel", nullptr, 0, 0, &myRenderPanel);
    bar->addMenu("Render", render, theMenuLook, 0);

    auto *help = new SI_MenuStrip(screen);
    help->addItem("Help Tags", nullptr, 2, theToggleLook, &myHelpTags);
    help->addItem("About VONK...", command("Window", "About VONK"));
    help->addItem("VONK Manual...", command(nullptr, "Help"));
    bar->addMenu("Help", help, theMenuLook, 0);
}

MSG_Message *
CAP_DockStripMainMenu::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg,
                              [&] { return CAP_DockStripMenuBar::handleMessage(msg); });
}

void
CAP_DockStripMainMenu::onSettingsChanged(const PREF_Notify &)
{
    UI_Settings *settings = UI_Settings::get();
    if (!settings)
        return;
    // Compared first so that the two directions come to rest. If the preference goes from off to
    // on, the value goes from 0 to 1 and is announced; helpTagsChanged() then finds the preference
    // already on and writes nothing.
    const int on = settings->getHelpTagEnable() ? 1 : 0;
    if (myHelpTags.getInt() != on)
    {
        myHelpTags.setInt(on);
        myHelpTags.changed(this, UI_VALUE_CHANGED);
    }
}

void
CAP_DockStripMainMenu::recentChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    // The value's address tells which entry was chosen, and its index is also the index in the
    // list of recent files. The bound must stay the size of myRecent. With two recent files, an
    // event from entry 2 or 3 opens nothing.
    for (int i = 0; i < 4; ++i)
        if (event->getValue() == &myRecent[i])
        {
            SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
            CAP_Dock *main = getMainDock();
            if (prefs && main && i < prefs->getNumRecentFiles())
                main->openRecent(prefs->getRecentFile(i));
            return;
        }
}

void
CAP_DockStripMainMenu::helpTagsChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    UI_Settings *settings = UI_Settings::get();
    const bool on = myHelpTags.getInt() != 0;
    if (settings && settings->getHelpTagEnable() != on)
        UI_Settings::setHelpTagEnable(on);
}

// Works in two queries: the first opens an empty main window, the second asks that window for the
// render control. A failure in between returns early and leaves open what was opened so far.
void
CAP_DockStripMainMenu::renderPanelChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    // A new main window in the middle third of this screen, with the
    // render control as its only view.
    RE_Server *server = RE_Server::get();
    UI_WindowManager *windows = UI_WindowManager::get();
    if (!server || !windows)
        return;
    const int screen = getScreen();
    const int w = server->getScreenWidth(screen), h = server->getScreenHeight(screen);
    // On a screen of 1920 by 1080 the window is placed at 640, 360 and is 640 by 360 large.
    UI_WindowActionOpen open(getAddress(), UI_WindowAction::WINDOW_OPEN, "mainwindow", nullptr);
    open.setScreen(screen);
    open.setLocation(float(w / 3), false, float(h / 3), false);
    open.setSize(float(w / 3), false, float(h / 3), false);
    open.setNoDefaultLayout(true);
    auto opened = getInterface().query(open, windows->getAddress());
    if (!opened || opened->getNumWindows() != 1)
        return;
    // Sent to the new window, not to the window manager, so the view opens inside it.
    UI_WindowActionOpen view(getAddress(), UI_WindowAction::WINDOW_OPEN, "rendercontrol", nullptr);
    auto listed = getInterface().query(view, opened->getWindow(0));
    // The window is as wide as the render control's rows, as far as the
    // screen allows: its third of the screen cuts off the end of a row.
    UI_Feel *top = UI_Feel::castFromAddress(opened->getWindow(0));
    // The size has to be set on the outermost element, so this climbs until there is no parent.
    while (top && top->getParent())
        top = top->getParent();
    auto *control = listed && listed->getNumWindows() == 1
                        ? dynamic_cast<RC_Dock *>(UI_Feel::castFromAddress(listed->getWindow(0)))
                        : nullptr;
    if (!top || !control || !control->getDialog())
        return;
    // The left edge is at a third of the screen, so w - w / 3 is the room up to the right edge. On
    // a screen 1920 wide, a window of 640 that lacks 200 becomes 840; one that lacks 900 would
    // need 1540 and stops at 1280.
    const int missing = control->getDialog()->getMissingWidth();
    const int width = std::min(top->getRequestedWidth() + missing, w - w / 3);
    // The window is widened but never narrowed; nothing missing leaves it as it is.
    if (width > top->getRequestedWidth())
    {
        top->setSize(width, top->getRequestedHeight());
        top->layout();
    }
}
