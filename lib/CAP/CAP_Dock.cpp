/*
 * Makes and runs the main windows: a cap_TopLevWindow frame around one CAP_Dock, which holds the
 * strips and views. start() and stop() set up and take down the window type, the child kinds and
 * the window commands. The docks hold references to the shell's environment, and its reference
 * count decides whether a window closes at once or saving comes first. File work is an exchange of
 * messages: startFileAction() posts a request to a SI_FileSaveLoad controller, the controller
 * sends back steps such as onSaveTo(), and notifyController() reports how they ended.
 */
#include "CAP_Dock.h"

#include "CAP_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_Manager.h"
#include "COPUI_VonkExtensionList.h"
#include "COP_Network.h"
#include "OS_Printf.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "DOCK_TiledWorkArea.h"
#include "MSG_Name.h"
#include "CMD_Manager.h"
#include "PJ_Manager.h"
#include "RE_Server.h"
#include "PJ_Project.h"
#include "SI_Confirm.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileAction.h"
#include "SI_FileActionPath.h"
#include "SI_FileNotify.h"
#include "SI_FileQuery.h"
#include "SI_FileSaveLoad.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UI_WindowCreator.h"
#include "UI_WindowManager.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_Bzip2Stream.h"
#include "PI_FileStream.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"
#include "UI_Action.h"
#include "OP_Action.h"
#include "PJ_ActionFile.h"
#include "COPUI_Action.h"
#include "cap_ImportingExtensionList.h"
#include "cap_TopLevWindow.h"
#include "CAP_DockStripMainMenu.h"
#include "CAP_DockStripSpinner.h"
#include "CAP_DockStripStatusBar.h"
#include "CAP_DockStripTimeScooter.h"
#include "CAP_DockViewCurveEditor.h"
#include "CAP_DockViewImg.h"
#include "CAP_DockViewNodePanel.h"
#include "CAP_DockViewRenderControl.h"
#include "CAP_ImportFootage.h"
#include "CAP_RetimingDialog.h"
#include "CAP_DockViewTimeline.h"
#include "CAP_DockViewWorksheet.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
DOCK_DockCreator *theDockCreator = nullptr;
UI_WindowCreator *theWindowCreator = nullptr;

const char theLabel[] = "Main Window";
const char theType[] = "mainwindow";
const char theDefaultName[] = "untitled.vonk";
const char theCommandContext[] = "Window";
const char theNewWindow[] = "Add New Window";
const char theNewWindowOnScreen[] = "Add New Window Screen ";

// The tag "main" is the one the dock's constructor passes to setHelpTag(). The table is handed
// over without a count, so the row of null pointers has to stay last.
const UT_PopupHelpEntry theHelp[] = {
    {"main", "VONK_V2.2_Manual.html", ""},
    {"stop", "", "Stop the current cook"},
    {nullptr, nullptr, nullptr},
};

// The first main window's layout: menu and process strip at the top, time
// scooter and status bar at the bottom, the viewer above the node panel and
// the worksheet beside the panel.
const char theDefaultLayout[] =
    "mainwindow1 = mainwindow( 10, 20, 1254, 951 )\n"
    "{\n"
    "  mainmenu1 = mainmenu( top, 0 );\n"
    "  spinner1 = spinner( top, 0 );\n"
    "  timescooter1 = timescooter( bottom, 0 );\n"
    "  statusbar1 = statusbar( bottom, 0 );\n"
    "  imageviewer1 = imageviewer\n"
    "  {\n"
    "    main1 = main( top, 0 );\n"
    "    tools1 = tools( right, 175, 0 );\n"
    "    wipe1 = wipe( bottom, 0 );\n"
    "    flip1 = flipbook( bottom, 0 );\n"
    "  }\n"
    "  nodepanel1 = nodepanel( bottom of imageviewer1, 40 )\n"
    "  {\n"
    "    continuous_update_mode: false;\n"
    "    follow_selection_mode: true;\n"
    "    name1 = name( top, 0 );\n"
    "    controls1 = controls( top, 1 );\n"
    "  }\n"
    "  worksheet1 = worksheet( right of nodepanel1, 70 )\n"
    "  {\n"
    "    spline_color_autoincrement: true;\n"
    "    display_optional_inputs: true;\n"
    "    nodemenu1 = nodemenu( top, 0 );\n"
    "    toolbar1 = toolbar( left, 0 );\n"
    "    navigator1 = navigator( bottomright, 100, 100, open );\n"
    "  }\n"
    "}\n";

// Every further main window: the strips and a viewer.
const char theRestLayout[] =
    "mainwindow1 = mainwindow( 10, 20, 1254, 951 )\n"
    "{\n"
    "  mainmenu1 = mainmenu( top, 0 );\n"
    "  statusbar1 = statusbar( top, 0 );\n"
    "  spinner1 = spinner( top, 0 );\n"
    "  timescooter1 = timescooter( bottom, 0 );\n"
    "  imageviewer1 = imageviewer\n"
    "  {\n"
    "    main1 = main( top, 0 );\n"
    "    tools1 = tools( right, 175, 0 );\n"
    "\twipe1 = wipe( bottom, 0 );\n"
    "\tflip1 = flipbook( bottom, 0 );\n"
    "  }\n"
    "}\n";

// The strips and views of main windows, started in this order.
struct ChildKind
{
    // start reports whether the kind can be used, and get is asked for the creator only after the
    // whole table has started. stop is called on the whole table, also when start() broke off
    // early, so it has to cope with a kind that was never started.
    bool (*start)();
    DOCK_ChildCreator *(*get)();
    void (*stop)();
};
const ChildKind theChildKinds[] = {
    {&CAP_DockStripMainMenu::start, &CAP_DockStripMainMenu::get, &CAP_DockStripMainMenu::stop},
    {&CAP_DockStripSpinner::start, &CAP_DockStripSpinner::get, &CAP_DockStripSpinner::stop},
    {&CAP_DockStripStatusBar::start, &CAP_DockStripStatusBar::get, &CAP_DockStripStatusBar::stop},
    {&CAP_DockStripTimeScooter::start, &CAP_DockStripTimeScooter::get,
     &CAP_DockStripTimeScooter::stop},
    {&CAP_DockViewCurveEditor::start, &CAP_DockViewCurveEditor::get,
     &CAP_DockViewCurveEditor::stop},
    {&CAP_DockViewImg::start, &CAP_DockViewImg::get, &CAP_DockViewImg::stop},
    {&CAP_DockViewNodePanel::start, &CAP_DockViewNodePanel::get, &CAP_DockViewNodePanel::stop},
    {&CAP_DockViewTimeline::start, &CAP_DockViewTimeline::get, &CAP_DockViewTimeline::stop},
    {&CAP_DockViewWorksheet::start, &CAP_DockViewWorksheet::get, &CAP_DockViewWorksheet::stop},
    {&CAP_DockViewRenderControl::start, &CAP_DockViewRenderControl::get,
     &CAP_DockViewRenderControl::stop},
};

// The text of the request for a new main window on the screen, placed as
// the first one is: 0.5% from the top left corner, 98% by 96% of the screen.
UT_CharString
newWindowText(int screen)
{
    UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL, theType,
                             nullptr);
    open.setScreen(screen);
    // The true after each number marks it as a fraction of the screen, not a pixel count. On a
    // screen of 1280 by 1024 the window lands near 6, 5 and is about 1254 by 983.
    open.setLocation(0.005f, true, 0.005f, true);
    open.setSize(0.98f, true, 0.96f, true);
    UT_CharString text("ui_window_action ");
    open.saveToString(text);
    return text;
}

// The names of the window commands: "Add New Window", and with more than
// one screen "Add New Window Screen 1" and on for each screen.
std::vector<std::pair<std::string, int>>
windowCommands()
{
    // Without a render server there is one screen, number 0. Names count from 1 and screens from
    // 0: with two screens and default screen 0 the list is "Add New Window" for 0, "Add New Window
    // Screen 1" for 0 and "Add New Window Screen 2" for 1. start() and stop() both build the list
    // here, so the names registered and unregistered agree as long as the screen count does.
    RE_Server *server = RE_Server::get();
    std::vector<std::pair<std::string, int>> commands;
    commands.emplace_back(theNewWindow, server ? server->getDefaultScreen() : 0);
    const int screens = server ? server->getNumScreens() : 1;
    if (screens > 1)
        for (int i = 1; i <= screens; ++i)
            commands.emplace_back(theNewWindowOnScreen + std::to_string(i), i - 1);
    return commands;
}

// The window manager's flag for the first window of a type.
bool
isFirstWindow(int flags)
{
    return (flags & UI_WindowCreator::OPEN_FIRST) != 0;
}
} // namespace

// The UI_Action file entries are what the user asks for; the SI_FileAction and SI_FileQuery
// entries are the steps and questions a file controller sends back while it carries such a request
// out. A step handler has to end in a notification, or the controller goes on waiting for its
// answer.
const MSG_Handlers<CAP_Dock> CAP_Dock::theHandlers = {
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onSaveBeforeClosing>(SI_FileQuery::getTable(),
                                                               SI_FileQuery::SAVE_BEFORE_CLOSING),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onClose>(SI_FileAction::getTable(),
                                                   SI_FileAction::CLOSE),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onQuit>(SI_FileAction::getTable(),
                                                  SI_FileAction::QUIT),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onSaveTo>(SI_FileAction::getTable(),
                                                    SI_FileAction::SAVE_TO),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onNew>(SI_FileAction::getTable(), SI_FileAction::NEW),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onOpenFrom>(SI_FileAction::getTable(),
                                                      SI_FileAction::OPEN_FROM),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onOpenFromRecent>(SI_FileAction::getTable(),
                                                            SI_FileAction::OPEN_FROM_MRU),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onImportFrom>(SI_FileAction::getTable(),
                                                        SI_FileAction::IMPORT_FROM),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onFileNew>(UI_Action::getTable(), UI_Action::NEW),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onFileOpen>(UI_Action::getTable(), UI_Action::OPEN),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onFileImport>(UI_Action::getTable(),
                                                        UI_Action::IMPORT),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onFileClose>(UI_Action::getTable(), UI_Action::CLOSE),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onFileSave>(UI_Action::getTable(), UI_Action::SAVE),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onFileSaveAs>(UI_Action::getTable(),
                                                        UI_Action::SAVE_AS),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onFileRevert>(UI_Action::getTable(),
                                                        UI_Action::REVERT),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onFileQuit>(UI_Action::getTable(), UI_Action::QUIT),
    // The Edit requests no view took end at the main window.
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onOtherEditAction>(UI_Action::getTable(),
                                                             UI_Action::CUT, UI_Action::PASTE),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onOtherEditAction>(UI_Action::getTable(),
                                                             UI_Action::DELETE),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onOtherEditAction>(UI_Action::getTable(),
                                                             UI_Action::SELECT_ALL),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onConfirmYes>(UI_Action::getTable(),
                                                        UI_Action::CONFIRM_YES),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onConfirmNo>(UI_Action::getTable(),
                                                       UI_Action::CONFIRM_NO),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onConfirmCancel>(UI_Action::getTable(),
                                                           UI_Action::CONFIRM_CANCEL),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onUndo>(OP_Action::getTable(), OP_ACTION_UNDO),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onRedo>(OP_Action::getTable(), OP_ACTION_REDO),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onRenderStart>(OP_Action::getTable(),
                                                         OP_ACTION_RENDER_START),
    // The other node actions end at the project window.
    MSG_Handlers<CAP_Dock>::endsHere(OP_Action::getTable()),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onImportFootage>(COPUI_Action::getTable(),
                                                           COPUI_Action::IMPORT_FOOTAGE),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onRetimeFootage>(COPUI_Action::getTable(),
                                                           COPUI_Action::RETIME_FOOTAGE),
    // The other environment actions go to the environment.
    MSG_Handlers<CAP_Dock>::endsHere<&CAP_Dock::onEnvironmentAction>(COPUI_Action::getTable()),
    MSG_Handlers<CAP_Dock>::on<&CAP_Dock::onMergeCustom>(PJ_Action::getTable(),
                                                         PJ_Action::MERGE_CUSTOM),
    MSG_Handlers<CAP_Dock>::endsHere<&CAP_Dock::onProjectAction>(PJ_Action::getTable()),
};

// ---------------------------------------------------------------------------
// The window type

bool
CAP_Dock::start()
{
    if (UT_PopupHelpMgr *help = UT_PopupHelpMgr::get())
        help->addHelpTable(theHelp);
    // Both creators are made once and kept until stop(). The dock creator has to exist before a
    // window is opened, because createWindow() hands it to the new dock.
    if (!theDockCreator)
        theDockCreator = new DOCK_DockCreator(theLabel, theType, &CAP_Dock::createDock,
                                              theDefaultLayout, theRestLayout, 0);
    if (!theWindowCreator)
        theWindowCreator = new UI_WindowCreator(theLabel, theType, &CAP_Dock::createWindow, 0);
    UI_WindowManager *windows = UI_WindowManager::get();
    if (windows)
        windows->registerCreator(theWindowCreator);
    bool children = true;
    // The assignment inside the test is meant: children holds the result of the last kind started,
    // so the first failure ends the loop and leaves it false.
    for (const ChildKind &kind : theChildKinds)
        if (!(children = kind.start()))
            break;
    // Commands are registered in a second pass, so that no child command appears unless every kind
    // has started.
    if (children)
        for (const ChildKind &kind : theChildKinds)
            DOCK_ChildCreator::registerCommands(kind.get());
    if (CMD_Manager *commands = CMD_Manager::get())
        for (const auto &command : windowCommands())
            if (!commands->findCommand(theCommandContext, command.first.c_str()))
                commands->registerCommand(command.first.c_str(), theCommandContext, 0,
                                          newWindowText(command.second).buffer(), false);
    // A missing command manager doesn't make the start fail; only a missing window manager or a
    // child kind that didn't start does.
    return windows != nullptr && children;
}

void
CAP_Dock::stop()
{
    for (const ChildKind &kind : theChildKinds)
        kind.stop();
    if (CMD_Manager *commands = CMD_Manager::get())
        for (const auto &command : windowCommands())
            if (commands->findCommand(theCommandContext, command.first.c_str()))
                commands->unregisterCommand(theCommandContext, command.first.c_str());
    if (theWindowCreator)
    {
        // The creator leaves the window manager before it is deleted, so the manager isn't left
        // holding a dangling pointer.
        if (UI_WindowManager *windows = UI_WindowManager::get())
            windows->unregisterCreator(theWindowCreator);
        delete theWindowCreator;
        theWindowCreator = nullptr;
    }
    delete theDockCreator;
    theDockCreator = nullptr;
}

DOCK_DockCreator *
CAP_Dock::getDockCreator()
{
    return theDockCreator;
}

UI_WindowCreator *
CAP_Dock::getWindowCreator()
{
    return theWindowCreator;
}

UI_TopLevelWindow *
CAP_Dock::createWindow(UI_WindowCreator *creator, const char *name, int screen, int openFlags)
{
    // The name goes to the dock, not to the frame around it. The dock becomes a child of the
    // frame, which is how findTopLevel() later reaches the frame by climbing the parents.
    auto *window = new cap_TopLevWindow(creator, screen);
    window->addChild(new CAP_Dock(name, theDockCreator, openFlags));
    return window;
}

DOCK_Dock *
CAP_Dock::createDock(DOCK_DockCreator *creator, const char *name, int flags)
{
    return new CAP_Dock(name, creator, flags);
}

// ---------------------------------------------------------------------------
// The dock

CAP_Dock::CAP_Dock(const char *name, DOCK_DockCreator *creator, int flags)
    : DOCK_Dock(theDockKind, name, creator, nullptr,
                isFirstWindow(flags) ? FLAG_EDITOR | FLAG_LIST_NON_DOCKABLE
                                     : FLAG_EDITOR | FLAG_LIST_NON_DOCKABLE | FLAG_SECONDARY_MAIN,
                nullptr, new DOCK_TiledWorkArea(nullptr, false))
{
    // The work area is built in the base class's argument list, before there is a dock to give it,
    // so the link back is made here. The cast holds because that same list passes a
    // DOCK_TiledWorkArea.
    static_cast<DOCK_TiledWorkArea *>(getWorkArea())->setDock(this);
    if (name && *name)
        MSG_Name::addName(name, getAddress());
    // The reference taken here is given back in the destructor. With no shell or no COPUI manager
    // myEnvironment stays null; the dock then has no project, and requestClose() closes it without
    // the save step.
    if (CAP_Manager *shell = CAP_Manager::get())
        if (COPUI_Manager *ui = COPUI_Manager::get())
            myEnvironment = ui->refEnvironment(shell->getEnvironment());
    openMainMenu();
    setHelpTag("main");
}

void
CAP_Dock::openMainMenu()
{
    UI_WindowActionOpen open(getAddress(), UI_WindowAction::WINDOW_OPEN_INTERNAL, "mainmenu",
                             nullptr);
    open.setDockSide(UI_WindowAction::TOP);
    // The request is handled on the spot instead of being posted, so it can live on the stack. The
    // reply belongs to the caller and is deleted here; deleting a null reply does nothing.
    delete handleMessage(&open);
}

void
CAP_Dock::closeAllChildren()
{
    // The base class closes the menu strip along with the rest, so the menu is opened anew;
    // without it an emptied main window would offer the user no way on.
    DOCK_Dock::closeAllChildren();
    openMainMenu();
}

CAP_Dock::~CAP_Dock()
{
    // The window's footage import and retiming dialogs go with it.
    CAP_ImportFootage::closeFor(getAddress());
    CAP_RetimingDialog::closeFor(getAddress());
    closeAllChildren();
    if (myEnvironment)
    {
        // The last main window's release deletes the environment, which
        // tells the shell manager.
        COPUI_Environment *environment = myEnvironment;
        // The member is cleared before the release, so that getProject() returns null, not a
        // project about to be deleted, if anything asks the dock during the release.
        myEnvironment = nullptr;
        if (COPUI_Manager *ui = COPUI_Manager::get())
            ui->unrefEnvironment(environment);
    }
    UT_CharString name;
    if (getName(name) && name.length() > 0)
    {
        MSG_Address named;
        // The name is removed only while it still leads to this dock. If another object has since
        // been registered under it, removing it would make that object unreachable by name.
        if (MSG_Name::resolvePath(MSG_WordList{name.buffer()}, named) && named == getAddress())
            MSG_Name::removeName(name.buffer());
    }
    delete myFiles;
    myFiles = nullptr;
    delete myImports;
    myImports = nullptr;
    delete myOverwriteConfirm;
    myOverwriteConfirm = nullptr;
    delete myLossConfirm;
    myLossConfirm = nullptr;
}

MSG_Message *
CAP_Dock::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_Dock::handleMessage(msg); });
}

void
CAP_Dock::open()
{
    DOCK_Dock::open();
    // There are three cases: without an environment the title reads "Untitled", with a project it
    // shows the project's path, and with an environment that has no project the title is left as
    // it is.
    if (!myEnvironment)
        setTitle(nullptr);
    else if (PJ_Project *project = getProject())
        setTitle(project->getFilePath().buffer());
}

PJ_Project *
CAP_Dock::getProject() const
{
    return myEnvironment ? myEnvironment->getProject() : nullptr;
}

UI_TopLevelWindow *
CAP_Dock::findTopLevel() const
{
    // The climb starts at the parent and stops at the nearest top-level window. A dock that isn't
    // in a window yet gets null, and setTitle() then does nothing.
    for (UI_Feel *feel = getParent(); feel; feel = feel->getParent())
        if (auto *window = dynamic_cast<UI_TopLevelWindow *>(feel))
            return window;
    return nullptr;
}

void
CAP_Dock::setTitle(const char *path)
{
    // A null or empty path gives "VONK : Untitled"; "/a/b.vonk" gives "VONK : /a/b.vonk".
    std::string title = "VONK : ";
    title += path && *path ? path : "Untitled";
    if (UI_TopLevelWindow *window = findTopLevel())
        window->setTitle(title.c_str());
}

// ---------------------------------------------------------------------------
// Closing

void
CAP_Dock::requestQuit()
{
    startFileAction(SI_FileAction::START_QUIT);
}

void
CAP_Dock::requestClose()
{
    // While another main window holds the environment this one just goes;
    // the last one asks about saving first.
    if (!myEnvironment || myEnvironment->getRefCount() >= 2)
        closeThisWindow();
    else
        startFileAction(SI_FileAction::START_CLOSE);
}

void
CAP_Dock::closeChild(const UI_WindowActionTarget &request)
{
    DOCK_Dock::closeChild(request);
    // Only a secondary main window closes itself when it runs out of views, and only after a
    // request that names a target. Strips don't count as views here, while a view without a
    // creator does: closing the viewer of a window that otherwise holds only a menu and a status
    // bar closes that window.
    if (request.getTarget().isNull() || !(getFlags() & FLAG_SECONDARY_MAIN))
        return;
    for (DOCK_Child *view : getViews())
    {
        const DOCK_ChildCreator *creator = view ? view->getCreator() : nullptr;
        if (view && view->isOpen() &&
            (!creator || creator->getId().getKind() != DOCK_ChildId::KIND_STRIP))
            return;
    }
    // The last main window keeps its menu bar, from which the user goes on.
    if (!myEnvironment || myEnvironment->getRefCount() >= 2)
        closeThisWindow();
}

void
CAP_Dock::closeThisWindow()
{
    // The close is posted, not carried out here, so the dock isn't deleted while one of its own
    // methods is still running.
    if (UI_WindowManager *windows = UI_WindowManager::get())
        getInterface().postMessage(
            new UI_WindowActionTarget(getAddress(), UI_WindowAction::WINDOW_CLOSE, getAddress()),
            windows->getAddress());
}

void
CAP_Dock::makeControllers()
{
    // The controllers are made on the first file action and belong to the dock, whose destructor
    // deletes them. Until then both pointers are null, which is why onSaveBeforeClosing() and
    // notifyController() test them.
    if (!myFiles)
        myFiles = new SI_FileSaveLoad("Vonk", new COPUI_VonkExtensionList(), nullptr, true,
                                      getAddress(), this);
    if (!myImports)
        myImports = new SI_FileSaveLoad("Project", new cap_ImportingExtensionList(), nullptr,
                                        true, getAddress(), this);
}

void
CAP_Dock::startFileAction(int kind)
{
    makeControllers();
    PJ_Project *project = getProject();
    // Without a project the request carries empty strings and a false save-as flag, so a file
    // action can still be started. START_IMPORT goes to the import controller and every other kind
    // to myFiles.
    auto *action = new SI_FileActionPath(
        getAddress(), kind, project ? project->getFilePath().buffer() : "", theDefaultName,
        project ? project->getFileManager().buffer() : "", project && project->isSaveAs());
    SI_FileSaveLoad *controller = kind == SI_FileAction::START_IMPORT ? myImports : myFiles;
    getInterface().postMessage(action, controller->getAddress());
}

void
CAP_Dock::answering(const SI_FileAction &action)
{
    // Remembers which controller sent the step, so that notifyController() can answer that one. It
    // has to be called before the notification, which clears the address again.
    myAnswering = action.getSender();
}

void
CAP_Dock::notifyController(int kind)
{
    // A save asked for before an import is the import controller's step:
    // it goes on to the import once it hears that the save is done.
    SI_FileSaveLoad *controller = myFiles;
    if (myImports && (kind == SI_FileNotify::DONE_IMPORT ||
                      (!myAnswering.isNull() && myAnswering == myImports->getAddress())))
        controller = myImports;
    // The address serves one answer only. Left in place, it could send a later notification to the
    // import controller by mistake.
    myAnswering = MSG_Address();
    if (controller)
        getInterface().postMessage(new SI_FileNotify(getAddress(), kind),
                                   controller->getAddress());
}

MSG_Message *
CAP_Dock::onSaveBeforeClosing(const SI_FileQuery &)
{
    PJ_Project *project = getProject();
    // Null means that nothing has to be saved first; otherwise the reply is the save request to
    // run before going on.
    if (!project || !(project->isNetworkChanged() || project->isModified()))
        return nullptr;
    const bool lastHolder = myEnvironment && myEnvironment->getRefCount() <= 1;
    // A changed project is saved first if this is the last window on it, or if the file controller
    // is making a new project or quitting. With two windows open the count is 2, so closing one
    // asks for no save, but quitting from either does.
    if (!(lastHolder || (myFiles && (myFiles->isNew() || myFiles->isQuit()))))
        return nullptr;
    return new SI_FileActionPath(getAddress(), SI_FileAction::START_SAVE,
                                 project->getFilePath().buffer(), theDefaultName,
                                 project->getFileManager().buffer(), project->isSaveAs());
}

void
CAP_Dock::onClose(const SI_FileAction &action)
{
    answering(action);
    // The controller hears that the step is done before the close is posted, since the close leads
    // to this dock and its controllers being deleted.
    notifyController(SI_FileNotify::DONE_CLOSE);
    closeThisWindow();
}

void
CAP_Dock::onQuit(const SI_FileAction &action)
{
    answering(action);
    notifyController(SI_FileNotify::DONE_QUIT);
    if (UI_WindowManager *windows = UI_WindowManager::get())
        getInterface().postMessage(
            new UI_WindowActionTarget(getAddress(), UI_WindowAction::WINDOW_CLOSE, MSG_Address()),
            windows->getAddress());
}

void
CAP_Dock::onSaveTo(const SI_FileActionPath &action)
{
    answering(action);
    PJ_Project *project = getProject();
    if (!project)
    {
        notifyController(SI_FileNotify::CANCEL_SAVE);
        return;
    }
    // When either question is put to the user, the handler returns with nothing written and the
    // project unchanged by the steps below.
    if (askOverwriteChanged(action) || askBeforeLosing(action))
        return;
    // The agreement is read and cleared at once, so it covers this save only; the next save has to
    // ask again.
    const bool agreedToLose = myLossAgreed;
    myLossAgreed = false;
    const std::string path = action.getPath();
    const std::string oldPath = project->getFilePath().buffer() ? project->getFilePath().buffer() : "";
    const std::string oldManager =
        project->getFileManager().buffer() ? project->getFileManager().buffer() : "";
    UT_ErrorList errors;
    // Errors raised while saving gather in the local list, for the message at the end. There must
    // be no return before popErrorList(), or the manager would keep a pointer to a list that has
    // gone out of scope.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    // An empty file manager in the request keeps the project's own. If that is empty too,
    // "filemanager" is used for the write.
    if (*action.getFileManager())
        project->setFileManager(action.getFileManager());
    const std::string manager =
        project->getFileManager().buffer() && project->getFileManager().length() > 0
            ? project->getFileManager().buffer()
            : "filemanager";

    // The project text and the window section are made in memory and
    // compressed for "cvonk"; the file stream then writes them to a new
    // file that replaces the old one only when all of it went out, so a
    // failed save leaves the old file.
    std::string why;
    UT_StrStream text;
    bool saved = project->saveToStream(&text, path.c_str()) && saveWindows(text);
    UT_StrStream bytes;
    if (saved && PJ_Project::isCompressedPath(path.c_str(), manager.c_str()))
    {
        UT_Bzip2Stream bzip;
        saved = bzip.open(&bytes, UT_Bzip2Stream::WRITE, 0x10000);
        if (saved)
        {
            const int64_t size = text.getSize();
            saved = bzip.write(text.getString(), size) == size;
            // The error is read after close(), so that a failure while the stream is being
            // finished also fails the save.
            bzip.close();
            saved = saved && !bzip.getError();
        }
        if (!saved && bzip.getError())
            why = bzip.getError();
    }
    // The compressed stream has content only if the path called for compression; otherwise the
    // plain text is written.
    UT_StrStream &outBytes = bytes.getSize() > 0 ? bytes : text;
    if (saved)
    {
        PI_FileStream file;
        saved = file.openWrite(path.c_str(), manager.c_str());
        if (saved)
        {
            const int64_t size = outBytes.getSize();
            saved = file.write(outBytes.getString(), size) == size;
        }
        if (!saved && file.getError())
            why = file.getError();
        // close() stands on the left so that it runs even after a failed write. It can fail by
        // itself, and its error is used only if the write gave no reason.
        saved = file.close() && saved;
        if (!saved && why.empty() && file.getError())
            why = file.getError();
    }
    UT_ErrorMgr::get()->popErrorList();
    if (saved)
    {
        if (agreedToLose && project->getNetwork())
            project->getNetwork()->agreeKeptLosses();
        std::string layout;
        // The layout is fetched once and serves both the forgetting and the description below. The
        // forgetting comes first, so that parts the user agreed to lose aren't reported as kept.
        windowLayout(layout);
        // What the user agreed to lose is gone from the file now.
        if (agreedToLose)
        {
            project->getKeptWindows().forgetLosses(layout);
            project->forgetKeptLosses();
        }
        project->markSaved();
        project->noteDiskStamp();
        // A project that loaded with errors carries what it could not read
        // back into the file; the save says so, once.
        std::string said = "Saved " + path;
        std::vector<std::string> kept;
        if (COP_Network *network = project->getNetwork())
            network->describeKeptText(kept);
        project->getKeptWindows().describeKept(layout, kept);
        project->describeKeptText(kept);
        // Two kept parts "a" and "b" give "Saved x.vonk with the parts it could not read, kept as
        // they were: a, b". With none, the text stays "Saved x.vonk" and goes to the status line
        // only, not to the console.
        for (size_t i = 0; i < kept.size(); ++i)
            said += (i ? ", " : " with the parts it could not read, kept as they were: ") + kept[i];
        if (!kept.empty())
            OSprintf("%s\n", said.c_str());
        if (UI_Value *status = UI_Feel::getHelpTextValue())
        {
            status->setString(said.c_str());
            status->changed(nullptr, UI_VALUE_CHANGED);
        }
        setTitle(path.c_str());
        notifyController(SI_FileNotify::DONE_SAVE);
        return;
    }
    // The project keeps its file.
    project->setFilePath(oldPath.c_str());
    // Takes back the setFileManager() made before the write, so a failed save under another name
    // or manager doesn't change where the project belongs.
    project->setFileManager(oldManager.c_str());
    UT_CharString messages;
    errors.getMessages(messages);
    // The gathered messages come first, then the reason from the stream, then the general text.
    // With only "disk full" known for "/a/b.vonk", the dialog shows "Error saving Vonk project
    // file '/a/b.vonk':" and "disk full" on the next line.
    std::string shown = messages.buffer() && messages.length() > 0 ? messages.buffer() : why;
    if (shown.empty())
        shown = "Unknown error saving";
    // The message names the file that was not written.
    if (shown.find(path) == std::string::npos)
        shown = "Error saving Vonk project file '" + path + "':\n" + shown;
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showError(getScreen(), shown.c_str());
    notifyController(SI_FileNotify::CANCEL_SAVE);
}

bool
CAP_Dock::windowLayout(std::string &out) const
{
    UI_WindowManager *windows = UI_WindowManager::get();
    UT_CharString entries;
    const bool written = windows && windows->writeWindows(0, entries, true);
    // The output is replaced in every case, also on failure, and is empty if there is no window
    // manager. Callers tell a failure from an empty layout by the return value.
    out = entries.buffer() ? entries.buffer() : "";
    return written;
}

bool
CAP_Dock::saveWindows(OS_Stream &os)
{
    os << "\n%% Windows\n\n";
    std::string entries;
    const bool written = windowLayout(entries);
    // Window entries that were kept from loading are merged into the current layout before it is
    // written, so they aren't dropped from the file.
    if (PJ_Project *project = getProject())
        project->getKeptWindows().insertInto(entries, nullptr);
    if (!entries.empty())
        os.write(entries.data(), int64_t(entries.size()));
    // The heading is written even when there are no entries. A layout that couldn't be made fails
    // the save just as a stream error does, and onSaveTo() then never opens the file.
    return written && !os.getError();
}
