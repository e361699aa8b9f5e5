/*
 * Sets up the clip editor dock type with its browser and tool strip, and runs each open dock.
 * start() creates the program-wide creators and commands, and has to come before the first dock
 * because the constructor passes theDockCreator to its base. An open dock updates its state's
 * geometry when the view scale changes, and answers create-node actions by making the node in the
 * project's top network.
 */
#include "TL_Dock.h"

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_NodeMenuStripNoInputs.h"
#include "COP_Network.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_ActionCreateNode.h"
#include "OP_Query.h"
#include "OP_QueryCreate.h"
#include "PJ_Project.h"
#include "TL_DockAreaSequenceBrowser.h"
#include "TL_DockStripMain.h"
#include "TL_State.h"
#include "TL_WorkArea.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"

#include <cstring>

namespace {

// The names cemain and clipbrowser are the tags given to the child creators in start(); a tag
// changed in one place must change in the other.
const char *const theDefaultLayout = "scale: 1;\n"
                                     "offset: 0;\n"
                                     "cemain1 = cemain( top, 0 );\n"
                                     "clipbrowser1 = clipbrowser( left, 390, 0 );\n";

const UT_PopupHelpEntry theHelp[] = {
    {"timeline.scrollinfinite", "", "<Middle> moves"},
    {"timeline.strip", "",
     "<Left> to select/move\n<Right> options menu\n<Left><Ctrl> split segment\n"
     "<Left><Shift> alternative select/move"},
    {"timeline.framenumbers", "", "Display frame numbers in strip"},
    {"timeline.thumbnails", "", "Display thumbnails in strip"},
    {nullptr, nullptr, nullptr},
};

struct Command
{
    const char *name;
    const char *text;
};

const Command theCommands[] = {
    {"Change To Hold", "ui_action select_menu constant"},
    {"Change To Linear", "ui_action select_menu linear"},
    {"Change To Ease", "ui_action select_menu ease"},
    {"Change To Ease In", "ui_action select_menu easein"},
    {"Change To Ease Out", "ui_action select_menu easeout"},
};

// An editor dock whose window menu lists the kinds that do not dock and
// whose key-menu tap maximizes the pane.
constexpr uint32_t theDockFlags = DOCK_Dock::FLAG_EDITOR | DOCK_Dock::FLAG_LIST_NON_DOCKABLE |
                                  DOCK_Dock::FLAG_TAP_MAXIMIZES;

// Shared by all clip editor docks and freed in stop(). start() makes the three creators, while the
// node menu waits for its first request.
DOCK_DockCreator *theDockCreator = nullptr;
DOCK_ChildCreator *theBrowserCreator = nullptr;
DOCK_ChildCreator *theToolStripCreator = nullptr;
COPUI_NodeMenuStrip *theNodeMenu = nullptr;

DOCK_Child *
makeBrowser(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new TL_DockAreaSequenceBrowser(creator, name, dock);
}

DOCK_Child *
makeToolStrip(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new TL_DockStripMain(creator, name, dock);
}

} // namespace

// Lists the actions this dock handles itself; handleMessage() passes others to the base class.
const MSG_Handlers<TL_Dock> TL_Dock::theHandlers = {
    MSG_Handlers<TL_Dock>::on<&TL_Dock::onCreateNode>(OP_Action::getTable(),
                                                      OP_ACTION_CREATE_NODE),
};

bool
TL_Dock::start()
{
    if (UT_PopupHelpMgr *help = UT_PopupHelpMgr::get())
        help->addHelpTable(theHelp);
    // Each object is made only if absent, so start() can be repeated, and after a failure it
    // resumes with what was already made.
    if (!theDockCreator)
        theDockCreator =
            new DOCK_DockCreator("Clip Editor", "clipeditor", nullptr, theDefaultLayout);
    if (!theDockCreator)
        return false;
    // The commands outlive a stop; a start after it takes them as they
    // are, but a command of the name that runs something else fails it.
    CMD_Manager *commands = CMD_Manager::get();
    if (!commands)
        return false;
    for (const Command &c : theCommands)
    {
        const CMD_Command *known = commands->findCommand("Clip Editor", c.name);
        // Picks one of two failure tests: a known command fails if its text differs, an unknown
        // one if it can't be registered. A known command without text compares as empty.
        if (known ? std::strcmp(known->getCommandText() ? known->getCommandText() : "",
                                c.text) != 0
                  : !commands->registerCommand(c.name, "Clip Editor", "Clip Editor", 0, c.text,
                                               false))
            return false;
    }
    // The browser is kept off the top and bottom and the strip off the left and right, in line
    // with the sides the default layout gives them.
    if (!theBrowserCreator)
        theBrowserCreator = new DOCK_ChildCreator(
            "Clip Browser", "clipbrowser", DOCK_ChildId(DOCK_TYPE, DOCK_ChildId::KIND_TOOL_AREA, 0),
            DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::NOT_TOP_BOTTOM |
            DOCK_ChildCreator::CLOSE_BUTTON | DOCK_ChildCreator::TOGGLE |
            DOCK_ChildCreator::RESIZABLE | DOCK_ChildCreator::SIDE_LEFT, &makeBrowser);
    if (!theToolStripCreator)
        theToolStripCreator = new DOCK_ChildCreator(
            "Main Clip Edit Controls", "cemain", DOCK_ChildId(DOCK_TYPE, DOCK_ChildId::KIND_STRIP,
                                                              1),
            DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::NOT_LEFT_RIGHT |
            DOCK_ChildCreator::ORIENT_CONTENTS | DOCK_ChildCreator::TOGGLE |
            DOCK_ChildCreator::OWN_ROW | DOCK_ChildCreator::SIDE_TOP, &makeToolStrip);
    if (!theToolStripCreator)
        return false;
    // Checking the tag first avoids registering the commands again when they are already there.
    if (!DOCK_ChildCreator::findByTag("clipbrowser"))
        DOCK_ChildCreator::registerCommands(theBrowserCreator);
    if (!DOCK_ChildCreator::findByTag("cemain"))
        DOCK_ChildCreator::registerCommands(theToolStripCreator);
    return true;
}

void
TL_Dock::stop()
{
    // The commands are withdrawn while their creators still exist, since the creators are deleted
    // next.
    DOCK_ChildCreator::unregisterCommands(theBrowserCreator);
    DOCK_ChildCreator::unregisterCommands(theToolStripCreator);
    delete theBrowserCreator;
    delete theToolStripCreator;
    delete theNodeMenu;
    delete theDockCreator;
    // Cleared pointers make the getters answer null, let start() build everything again and make a
    // second round of deletes harmless.
    theBrowserCreator = nullptr;
    theToolStripCreator = nullptr;
    theNodeMenu = nullptr;
    theDockCreator = nullptr;
}

DOCK_DockCreator *
TL_Dock::getCreator()
{
    return theDockCreator;
}

DOCK_ChildCreator *
TL_Dock::getBrowserCreator()
{
    return theBrowserCreator;
}

DOCK_ChildCreator *
TL_Dock::getToolStripCreator()
{
    return theToolStripCreator;
}

const char *
TL_Dock::getDefaultLayout()
{
    return theDefaultLayout;
}

COPUI_NodeMenuStrip *
TL_Dock::getNodeMenu(int screen)
{
    // One menu serves every caller, so the screen matters only on the call that creates it; later
    // calls get the same menu whatever screen they pass.
    if (!theNodeMenu)
        theNodeMenu = new COPUI_NodeMenuStripNoInputs(true, true, screen);
    return theNodeMenu;
}

TL_Dock::TL_Dock(COPUI_Environment *environment, const char *name, TL_State *state,
                 bool keepLayout)
    : DOCK_Dock(DOCK_TYPE, name, theDockCreator, nullptr, theDockFlags, state,
                new TL_WorkArea(environment, state)),
      myEnvironment(environment),
      myState(state)
{
    if (myState)
    {
        // The value now holds a pointer to this dock, so the destructor has to withdraw it.
        if (UI_Value *scale = myState->getViewScaleValue())
            scale->addInterest(this, static_cast<UI_EventMethod>(&TL_Dock::scaleChanged));
        int w = 0, h = 0;
        // Cells start at exactly the project's thumbnail size; if there is none, the state keeps
        // the sizes it has.
        if (myState->getProjectThumbnailSize(w, h))
        {
            myState->setCellSize(w, h);
            myState->setThumbnailSize(w, h);
        }
        myState->setGap(16);
    }
    // With keepLayout set, the default browser and tool strip arrangement is not applied.
    if (!keepLayout)
        restoreDefaultLayout();
}

TL_Dock::~TL_Dock()
{
    // Without this the scale value, which belongs to the state, could call a deleted dock on its
    // next change.
    if (myState)
        if (UI_Value *scale = myState->getViewScaleValue())
            scale->removeInterest(this);
}

TL_WorkArea *
TL_Dock::getWorkArea() const
{
    // Null if the base holds a work area of some other type.
    return dynamic_cast<TL_WorkArea *>(DOCK_Dock::getWorkArea());
}

MSG_Message *
TL_Dock::handleMessage(MSG_Message *msg)
{
    // The lambda is the fallback for a message that has no entry in theHandlers.
    return theHandlers.handle(*this, msg, [&] { return DOCK_Dock::handleMessage(msg); });
}

void
TL_Dock::scaleChanged(UI_Event *)
{
    // The event carries nothing needed here; the state works out its geometry from its own values.
    if (myState)
        myState->updateGeometry();
}

// The node is made in the project's top network and becomes the
// selection; without a project the action is taken and does nothing.
void
TL_Dock::onCreateNode(const OP_ActionCreateNode &action)
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    COP_Network *top = project ? project->getNetwork() : nullptr;
    if (!top)
        return;
    OP_QueryCreate query(getAddress(), OP_QUERY_CREATE);
    query.setNodeType(action.getNodeTypeName().buffer());
    // myEnvironment needs no check of its own here, since a network was found through it.
    myEnvironment->sendAndSelect(query, top->getAddress());
}

void
TL_Dock::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    // The base contexts come first in the list and "Node View" is added after them, so the node
    // view's hot keys apply in this dock too.
    DOCK_Dock::getHotKeyContexts(list);
    list.push_back(UT_CharString("Node View"));
}
