/*
 * start() registers the commands and builds the creators for the dock and its three kinds of
 * child, and stop() takes them down again. The dock's constructor passes theCreator to its base,
 * so start() has to run before a dock is made. Each dock connects one CE_State with the canvas of
 * its work area. Dropped nodes and selection changes go through the curve browser when the dock
 * has one, and otherwise straight to the state or the canvas.
 */
#include "CE_Dock.h"

#include "CE_CurvesFeel.h"
#include "CE_DockAreaCurveBrowser.h"
#include "CE_DockAreaKeypointViewer.h"
#include "CE_DockStripCurveColors.h"
#include "CE_State.h"
#include "CE_WorkArea.h"
#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "SI_Notify.h"
#include "UI_Action.h"

#include <cstring>

namespace {

using Handlers = MSG_Handlers<CE_Dock>;

// The words before the brackets are the type names that start() gives to the child creators, so
// both must change together. The colour strip is not part of this layout.
const char *const theDefaultLayout = "curvebrowser1 = curvebrowser( left, 156, 0 );\n"
                                     "keypointviewer1 = keypointviewer( right, 140, 0, open );\n";

DOCK_DockCreator *theCreator = nullptr;
DOCK_ChildCreator *theBrowser = nullptr;
DOCK_ChildCreator *theColors = nullptr;
// This is the last creator start() makes, so a non-null value means that start() ran to its end.
DOCK_ChildCreator *theKeypoints = nullptr;

// The text is what the command runs, and stop() also compares it to tell whether a registered
// command is one of these.
struct Command
{
    const char *name;
    const char *text;
};
const Command theCommands[] = {
    {"Convert Segment to Constant", "ui_action select_menu constant"},
    {"Convert Segment to Linear", "ui_action select_menu linear"},
    {"Convert Segment to Bezier", "ui_action select_menu bezier"},
    {"Convert Segment to Ease", "ui_action select_menu ease"},
    {"Convert Segment to Ease In", "ui_action select_menu easein"},
    {"Convert Segment to Ease Out", "ui_action select_menu easeout"},
    {"Convert Segment to Quintic", "ui_action select_menu quintic"},
    {"Convert Segment to Cubic", "ui_action select_menu cubic"},
    {"Convert Segment to Expression", "ui_action select_menu expression"},
};

// The result is null for a dock of another kind, and the browser and keypoint makers pass that
// null on to their views.
CE_Dock *
curveDock(DOCK_Dock *dock)
{
    return dynamic_cast<CE_Dock *>(dock);
}

DOCK_Child *
makeBrowser(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new CE_DockAreaCurveBrowser(creator, name, curveDock(dock));
}

DOCK_Child *
makeColors(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new CE_DockStripCurveColors(creator, name, dock);
}

DOCK_Child *
makeKeypoints(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new CE_DockAreaKeypointViewer(creator, name, curveDock(dock));
}

} // namespace

const Handlers CE_Dock::theHandlers = {
    Handlers::onThenBase<&CE_Dock::onGoHome>(UI_Action::getTable(), UI_Action::GO_HOME),
    Handlers::onThenBase<&CE_Dock::onGoCenter>(UI_Action::getTable(), UI_Action::GO_CENTER),
};

bool
CE_Dock::start()
{
    if (theKeypoints)
        return true;
    // An earlier start that failed leaves its dock creator behind while theKeypoints is still
    // null, so a retry replaces it.
    delete theCreator;
    theCreator = new DOCK_DockCreator("Curve Editor", "curveeditor", nullptr, theDefaultLayout);
    CMD_Manager *commands = CMD_Manager::get();
    if (!commands)
        return false;
    // A refused command ends the start before any child creator exists. The commands registered up
    // to then stay until stop() removes them.
    for (const Command &c : theCommands)
        if (!commands->registerCommand(c.name, "", "Curve Editor", 0, c.text, false))
            return false;
    // The last number of the child id differs for each of the three creators: 0, 1 and 2.
    theBrowser = new DOCK_ChildCreator("Curve Browser", "curvebrowser",
                                       DOCK_ChildId(DOCK_TYPE, DOCK_ChildId::KIND_TOOL_AREA, 0),
                                       DOCK_ChildCreator::DOCKABLE |
                                       DOCK_ChildCreator::NOT_TOP_BOTTOM |
                                       DOCK_ChildCreator::CLOSE_BUTTON | DOCK_ChildCreator::TOGGLE |
                                       DOCK_ChildCreator::RESIZABLE | DOCK_ChildCreator::SIDE_LEFT,
                                       &makeBrowser);
    theColors = new DOCK_ChildCreator("Curve Colors", "curve_colors",
                                      DOCK_ChildId(DOCK_TYPE, DOCK_ChildId::KIND_STRIP, 1),
                                      DOCK_ChildCreator::DOCKABLE |
                                      DOCK_ChildCreator::ORIENT_CONTENTS |
                                      DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_LEFT,
                                      &makeColors);
    theKeypoints = new DOCK_ChildCreator("Keypoint Viewer", "keypointviewer",
                                         DOCK_ChildId(DOCK_TYPE, DOCK_ChildId::KIND_TOOL_AREA, 2),
                                         DOCK_ChildCreator::DOCKABLE |
                                         DOCK_ChildCreator::NOT_TOP_BOTTOM |
                                         DOCK_ChildCreator::CLOSE_BUTTON |
                                         DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::RESIZABLE |
                                         DOCK_ChildCreator::SIDE_RIGHT,
                                         &makeKeypoints);
    DOCK_ChildCreator::registerCommands(theBrowser);
    DOCK_ChildCreator::registerCommands(theColors);
    DOCK_ChildCreator::registerCommands(theKeypoints);
    return true;
}

void
CE_Dock::stop()
{
    // Only the commands this start registered: one of the names that runs
    // something else is someone else's.
    if (CMD_Manager *commands = CMD_Manager::get())
        for (const Command &c : theCommands)
            if (const CMD_Command *known = commands->findCommand("", c.name))
                if (known->getCommandText() && std::strcmp(known->getCommandText(), c.text) == 0)
                    commands->unregisterCommand("", c.name);
    // Each creator's commands are unregistered while it still exists. Clearing the pointers,
    // theKeypoints above all, lets a later start() build everything again.
    for (DOCK_ChildCreator **creator : {&theBrowser, &theColors, &theKeypoints})
    {
        if (*creator)
            DOCK_ChildCreator::unregisterCommands(*creator);
        delete *creator;
        *creator = nullptr;
    }
    delete theCreator;
    theCreator = nullptr;
}

DOCK_DockCreator *
CE_Dock::getDockCreator()
{
    return theCreator;
}

DOCK_ChildCreator *
CE_Dock::getBrowserCreator()
{
    return theBrowser;
}

DOCK_ChildCreator *
CE_Dock::getColorsCreator()
{
    return theColors;
}

DOCK_ChildCreator *
CE_Dock::getKeypointCreator()
{
    return theKeypoints;
}

const char *
CE_Dock::getDefaultLayoutText()
{
    return theDefaultLayout;
}

// The work area is created within the call to the base constructor, so the member has to fetch it
// back through getWorkArea(). The static cast holds because the object was made as a CE_WorkArea
// right there.
CE_Dock::CE_Dock(COPUI_Environment *environment, const char *name, UI_Object *parent,
                 CE_State *state, bool restored)
    : DOCK_Dock(DOCK_TYPE, name, theCreator, parent, 21, state,
                new CE_WorkArea(true, environment, state)),
      myEnvironment(environment),
      myWorkArea(static_cast<CE_WorkArea *>(getWorkArea()))
{
    // The state learns its canvas before the default layout is restored, so it is already set when
    // that layout creates the child views.
    if (state)
        state->setCanvas(myWorkArea->getCanvas());
    if (!restored)
        restoreDefaultLayout();
}

CE_Dock::~CE_Dock()
{
    // The views go with the dock's base, after this part of it.
    if (myBrowser)
        myBrowser->forgetCurveDock();
    if (myKeypoints)
        myKeypoints->forgetCurveDock();
    myBrowser = nullptr;
    myKeypoints = nullptr;
}

// The result is null when the dock has no state or one of another type, which is why the methods
// here test it before use.
CE_State *
CE_Dock::getState() const
{
    return dynamic_cast<CE_State *>(DOCK_Dock::getState());
}

// The base class handler is passed in as a callable, so the table decides whether and when it
// runs.
MSG_Message *
CE_Dock::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_Dock::handleMessage(msg); });
}

void
CE_Dock::onGoCenter(const UI_Action &)
{
    myWorkArea->fitCurves();
}

void
CE_Dock::onGoHome(const UI_Action &)
{
    if (CE_State *state = getState())
    {
        // This home window is fixed and does not depend on the curves. The value range takes its
        // top first, hence 2 before -2.
        state->getViewport().setTimeRange(-5.0f, 100.0f);
        state->getViewport().setValueRange(2.0f, -2.0f);
    }
    refresh(UI_REFRESH_POSTED);
}

void
CE_Dock::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    DOCK_Dock::getHotKeyContexts(list);
    list.emplace_back("Node View");
}

UI_Feel *
CE_Dock::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    // Anything that is not a node is left to the base class, and dropped() makes the same
    // distinction, so the two must accept the same data.
    if (OP_Node::lookup(data))
        return this;
    return DOCK_Dock::dragOver(data, event, outline);
}

void
CE_Dock::dropped(const MSG_Address &data, RE_Event &event)
{
    OP_Node *node = OP_Node::lookup(data);
    if (!node)
    {
        DOCK_Dock::dropped(data, event);
        return;
    }
    CE_State *state = getState();
    // The node goes to one receiver only: the browser if there is one, else the state directly.
    if (myBrowser)
        myBrowser->addNode(node);
    else if (state)
        state->assignNode(node, nullptr);
    if (state)
    {
        // Following is switched off so that the next change of selection does not replace the
        // dropped node; followSelectionChanged() returns early while it is off.
        state->setFollowingSelection(false);
        state->sendNotify(state->getAddress(), SI_Notify::STATE_CHANGED);
    }
}

bool
CE_Dock::saveChildren(int indent, UT_CharString &out, int flags)
{
    CE_State *state = getState();
    // The flag is true only during the base class's save, and only for non-zero flags. The result
    // is kept in a variable so that the flag is reset after a failed save too.
    if (state)
        state->setWritingProject(flags != 0);
    const bool ok = DOCK_Dock::saveChildren(indent, out, flags);
    if (state)
        state->setWritingProject(false);
    return ok;
}

void
CE_Dock::followSelectionChanged(bool oldFollowing)
{
    CE_State *state = getState();
    // Work is done only on the change from not following to following. If it was already on, or is
    // off now, the shown curves stay as they are.
    if (oldFollowing || !state || !state->isFollowingSelection())
        return;
    if (myBrowser)
    {
        myBrowser->followSelection();
        return;
    }
    // Without a browser the canvas is given the project's selection directly, and a missing
    // environment, project or selection leaves it unchanged.
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (project && project->getSelection())
        myWorkArea->getCanvas()->keepSelectedNodes(*project->getSelection());
}
