/*
 * Runs the image viewer that shows nodes: selections, dropped nodes and project messages become
 * changes to the viewer state's buffers, time and play mode. The static start and stop register
 * the strips, tools and overlay creators and take them back, using lists shared by the whole
 * module rather than by one dock. Messages enter a dock through handleMessage and its table, the
 * handlers act on the CIV_State, and a state change returns as a message that adjusts the overlays
 * and redraws the canvas. Overlay creators have to be handed over before start reaches its
 * registration loop, or that run gives them no command.
 */
#include "CIV_Dock.h"

#include "CIV_Commands.h"
#include "CIV_DockStripFigureEdit.h"
#include "CIV_DockStripGrain.h"
#include "CIV_DockStripNode.h"
#include "CIV_DockStripTrack.h"
#include "CIV_GrainOverlay.h"
#include "CIV_HandleTypes.h"
#include "CIV_Notify.h"
#include "CIV_Plugin.h"
#include "CIV_MorphOverlay.h"
#include "CIV_RotoOverlay.h"
#include "CIV_State.h"
#include "CIV_Tools.h"
#include "CIV_TrackOverlay.h"
#include "CMD_Manager.h"
#include "COPUI_Action.h"
#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "DOCK_ChildCreator.h"
#include "IS_ImgGenerator.h"
#include "IV_DockAreaTools.h"
#include "IV_DockScrollArea.h"
#include "IV_DockStripFlipbook.h"
#include "IV_DockStripMain.h"
#include "IV_DockStripWipe.h"
#include "IV_DockWorkArea.h"
#include "IV_Notify.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_Tool.h"
#include "IV_ToolCreator.h"
#include "MSG_Handlers.h"
#include "OP_ActionCreateNode.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_Selection.h"
#include "PJ_Action.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "SI_Notify.h"
#include "UI_ActionSetValue.h"
#include "UI_Value.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"

#include <algorithm>
#include <cstring>

namespace {

typedef MSG_Handlers<CIV_Dock> Handlers;

const char *const theToggleNodeOverlays = "Toggle Node Overlays Mode";

// The table is passed on without a count, so the row of null pointers has to stay last.
const UT_PopupHelpEntry theHelp[] = {
    {"figure_add_spline", "", "<Left> Add spline mode"},
    {"figure_add_ellipse", "", "<Left> Add ellipse mode"},
    {"figure_add_rectangle", "", "<Left> Add rectangle mode"},
    {"figure_edit_points", "", "<Left> Edit points mode, handles are joined"},
    {"figure_edit_broken", "", "<Left> Edit points mode, handles are separate"},
    {"figure_edit_rotate", "", "<Left> Rotate points"},
    {"figure_edit_scale", "", "<Left> Scale points"},
    {"figure_color_auto_increment_toggle", "", "<Left> Spline color auto increment toggle"},
    {"morph_connect", "", "<Left> Connect two shapes"},
    {"morph_edit_connections", "", "<Left> Edit the connections between two shapes"},
    {"morph_view_source", "", "<Left> View source shapes"},
    {"morph_view_target", "", "<Left> View target shapes"},
    {"morph_view_boundary", "", "<Left> View boundary shapes"},
    {"morph_view_connection", "", "<Left> View connections"},
    {"update_images", "", "<Left> Update images"},
    {"viewer_follow_selection", "", "<Left> Viewer follows selection"},
    {"viewer_prev_key", "", "<Left> Prev Keyframe (changes time)"},
    {"viewer_next_key", "", "<Left> Next Keyframe (changes time)"},
    {"viewer_auto_key", "", "<Left> Viewer creates keys automatically"},
    {"viewer_auto_update", "", "<Left> Set update mode for the buffer"},
    {"viewer_update", "", "<Left> Update the image (if needed)"},
    {"viewer_source_select", "", "<Left> Select a source from the node to view"},
    {"viewer_ref_channel_select", "",
     "<Left> Select channel to display\n       for the reference image"},
    {"track_method", "", "<Left> Select tracking method"},
    {"track_channel", "", "<Left> Select tracking channel"},
    {"track_feature", "", "<Left> Show the feature boxes of the track points"},
    {"track_search", "", "<Left> Show the search boxes of the track points"},
    {"track_points", "", "<Left> Show the track points"},
    {"track_path", "", "<Left> Show the paths of the track points"},
    {"track_name", "", "<Left> Show the names of the track points"},
    {"track_position", "", "<Left> Show the positions of the track points"},
    {"track_step_rev", "", "<Left> Track back one frame"},
    {"track_play_rev", "", "<Left> Track backward"},
    {"track_stop", "", "<Left> Stop"},
    {"track_play_fwd", "", "<Left> Track forward"},
    {"track_step_fwd", "", "<Left> Track forward one frame"},
    {nullptr, nullptr, nullptr},
};

// The node overlay types in the order the start registers them, by label.
const char *const theOverlayOrder[] = {"Roto",       "Morph", "Text",     "Track",
                                       "Transform",  "MultiComp", "Corner Pin", "Crop",
                                       "Gradient",   "Grain", "Match Move", "Stabilize"};

// The list is a static inside the function so that it exists from the first call, even one made
// while other files' statics are still being set up. It holds plain pointers and deletes none of
// them; whoever destroys a creator takes it out with removeNodeOverlay first.
std::vector<IV_OverlayCreator *> &
handedOver()
{
    static std::vector<IV_OverlayCreator *> theCreators;
    return theCreators;
}
// The creators that start has given a command, kept apart from the handed-over list so that stop
// undoes these registrations and no others.
std::vector<IV_OverlayCreator *> theRegistered;
bool theStarted = false;
// Whether the start put this viewer's main strip in place of the generic
// one, which the stop then gives back.
bool theMainSwapped = false;

// Null without an environment, so callers need one test for both a missing environment and a
// missing project.
PJ_Project *
projectOf(const COPUI_Environment *environment)
{
    return environment ? environment->getProject() : nullptr;
}

// Null when there is no node or the node has no operator; updateOverlays then leaves the overlays
// as the base class set them.
const char *
typeNameOf(const OP_Node *node)
{
    return node && node->getOperator() ? node->getOperator()->getName().buffer() : nullptr;
}

} // namespace

// Maps each message type to its method. Rows made with onThenBase let IV_Dock have the message as
// well, which the generic viewer messages need; rows made with on end there, unless the method
// returns bool. Such a method returns false to let the message go on, as the time steps do when
// the dock has no CIV_State.
const MSG_Handlers<CIV_Dock> CIV_Dock::theHandlers = {
    Handlers::on<&CIV_Dock::onFollowSelectionChanged>(
        CIV_Notify::getTable(), CIV_Notify::FOLLOW_SELECTION_CHANGED),
    Handlers::on<&CIV_Dock::onNodeOverlaysChanged>(
        CIV_Notify::getTable(), CIV_Notify::NODE_OVERLAYS_CHANGED),
    Handlers::onThenBase<&CIV_Dock::onSourceChanged>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED),
    Handlers::onThenBase<&CIV_Dock::onNewSource>(IV_Notify::getTable(), IV_Notify::NEW_SOURCE),
    Handlers::onThenBase<&CIV_Dock::onCurrentTime>(IV_Notify::getTable(), IV_Notify::CURRENT_TIME),
    Handlers::onThenBase<&CIV_Dock::onPlayModeChanged>(
        IV_Notify::getTable(), IV_Notify::PLAY_MODE),
    Handlers::onThenBase<&CIV_Dock::onStateNotify>(SI_Notify::getTable(),
                                                   SI_Notify::STATE_CHANGED),
    Handlers::on<&CIV_Dock::onEnvironmentChange>(COPUI_Notify::getTable(),
                                                 COPUI_Notify::ENVIRONMENT_CHANGE),
    Handlers::on<&CIV_Dock::onEnvironmentClose>(COPUI_Notify::getTable(),
                                                COPUI_Notify::ENVIRONMENT_CLOSE),
    Handlers::on<&CIV_Dock::onSelectionChanged>(
        PJ_Notify::getTable(), PJ_Notify::SELECTION_CHANGED),
    Handlers::on<&CIV_Dock::onUserTimeChanged>(PJ_Notify::getTable(), PJ_Notify::USERTIME_CHANGED),
    Handlers::on<&CIV_Dock::onDefaultFullsizeChanged>(
        PJ_Notify::getTable(), PJ_Notify::DEFAULT_FULLSIZE_CHANGED),
    Handlers::on<&CIV_Dock::onCurrentSampleChanged>(
        PJ_Notify::getTable(), PJ_Notify::CURRENT_SAMPLE_CHANGED),
    // A time set from elsewhere stops the viewer's play and goes on.
    Handlers::onThenBase<&CIV_Dock::onSetCurrentSample>(PJ_Action::getTable(),
                                                        PJ_Action::SET_CURRENT_SAMPLE),
    Handlers::on<&CIV_Dock::onSetCurrentSampleReverse>(PJ_Action::getTable(),
                                                       PJ_Action::SET_CURRENT_SAMPLE_REVERSE),
    Handlers::on<&CIV_Dock::onSetCurrentSampleForward>(PJ_Action::getTable(),
                                                       PJ_Action::SET_CURRENT_SAMPLE_FORWARD),
    Handlers::on<&CIV_Dock::onSetCurrentSampleBegin>(PJ_Action::getTable(),
                                                     PJ_Action::SET_CURRENT_SAMPLE_BEGIN),
    Handlers::on<&CIV_Dock::onSetCurrentSampleEnd>(PJ_Action::getTable(),
                                                   PJ_Action::SET_CURRENT_SAMPLE_END),
    Handlers::on<&CIV_Dock::onPrevAnimationKey>(COPUI_Action::getTable(),
                                                COPUI_Action::PREV_ANIMATION_KEY),
    Handlers::on<&CIV_Dock::onNextAnimationKey>(COPUI_Action::getTable(),
                                                COPUI_Action::NEXT_ANIMATION_KEY),
    Handlers::on<&CIV_Dock::onCreateNode>(OP_Action::getTable(), OP_ACTION_CREATE_NODE),
};

// --- Start and stop ----------------------------------------------------------

bool
CIV_Dock::start()
{
    // Set before the first step that can fail, because a false return leaves the earlier steps in
    // place. stop checks this flag and can then undo a start that got only part of the way.
    theStarted = true;
    UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
    if (!help)
        return false;
    help->addHelpTable(theHelp);
    if (!CIV_State::registerErrors())
        return false;
    // The table stays registered after a stop; a later start keeps it.
    if (!CIV_Commands::isRegistered() && !CIV_Commands::registerTable())
        return false;
    if (!CIV_Notify::registerType())
        return false;
    if (!CIV_DockStripNode::makeCreator() || !CIV_DockStripFigureEdit::makeCreators())
        return false;
    // The generic main strip's commands go before the node strip's come in, so the two sets are
    // not registered together. The flag keeps a second start without a stop between from repeating
    // the exchange, and tells stop whether there is something to give back.
    if (!theMainSwapped)
    {
        DOCK_ChildCreator::unregisterCommands(IV_DockStripMain::getCreator());
        DOCK_ChildCreator::registerCommands(CIV_DockStripNode::getCreator());
        theMainSwapped = true;
    }
    if (!CIV_Tools::start())
        return false;
    // Unlike the steps above, a failure here does not end the start. The overlay is handed over
    // only if both its creator and its strip's creator could be made; otherwise the viewer runs
    // without it. The grain overlay below follows the same rule.
    if (CIV_TrackOverlay::createCreator() && CIV_DockStripTrack::makeCreator())
        addNodeOverlay(CIV_TrackOverlay::getCreator());
    if (CIV_GrainOverlay::createCreator() && CIV_DockStripGrain::makeCreator())
        addNodeOverlay(CIV_GrainOverlay::getCreator());
    // Everything that hands over built-in creators has to run before the loop below, which sees
    // only what is in the list by then.
    CIV_HandleTypes::handOver();
    CIV_RotoOverlay::start();
    if (CIV_MorphOverlay::createCreator())
        addNodeOverlay(CIV_MorphOverlay::getCreator());
    // The node overlay types come first, so a plug-in type of the same name
    // can never take a built-in's command.
    for (const char *label : theOverlayOrder)
        for (IV_OverlayCreator *creator : handedOver())
            if (std::strcmp(creator->getLabel(), label) == 0 &&
                std::find(theRegistered.begin(), theRegistered.end(), creator) ==
                    theRegistered.end())
            {
                // The outer loop runs over the labels, so the table decides the order and not the
                // sequence of hand-overs: Morph is handed over after Track above, yet gets its
                // command first because its label stands second and Track's fourth. The search in
                // theRegistered keeps a repeated start from registering a creator twice. A creator
                // whose label is not in the table gets no command here.
                IV_OverlayCreator::registerCommand(creator);
                theRegistered.push_back(creator);
            }
    CIV_Plugin::start();
    CMD_Manager *commands = CMD_Manager::get();
    // The start also counts as failed when there is no command manager or the toggle command is
    // refused, although everything above stays registered until stop.
    return commands &&
           commands->registerCommand(theToggleNodeOverlays, nullptr, "Image Viewer", 0,
                                     "ui_action toggle_value node_overlays toggle", false);
}

void
CIV_Dock::stop()
{
    // Makes a stop without a start, or a second stop in a row, do nothing.
    if (!theStarted)
        return;
    theStarted = false;
    CMD_Manager *commands = CMD_Manager::get();
    if (commands)
        commands->unregisterCommand(nullptr, theToggleNodeOverlays);
    deleteNodeMenus();
    CIV_Plugin::stop();
    // This loop reads the command name from each creator, so it has to run before the
    // destroyCreator calls further down. The unregister call is made even without a command
    // manager.
    for (IV_OverlayCreator *creator : theRegistered)
    {
        IV_OverlayCreator::unregister(creator);
        if (commands)
            commands->unregisterCommand(nullptr, creator->getCommandName().buffer());
    }
    theRegistered.clear();
    // Each creator leaves the handed-over list before it is destroyed. Left in, it would be a
    // dangling pointer whose label the next start would read. If the creator was never made, the
    // null pointer matches no entry, since addNodeOverlay takes no nulls.
    removeNodeOverlay(CIV_TrackOverlay::getCreator());
    CIV_TrackOverlay::destroyCreator();
    CIV_DockStripTrack::deleteCreator();
    removeNodeOverlay(CIV_GrainOverlay::getCreator());
    CIV_GrainOverlay::destroyCreator();
    CIV_DockStripGrain::deleteCreator();
    CIV_HandleTypes::takeBack();
    // The exchange of start in reverse, done while the node strip's creator still exists; it is
    // deleted near the end of this method. The generic creator may be gone by now, and then its
    // commands are not brought back.
    if (theMainSwapped)
    {
        DOCK_ChildCreator::unregisterCommands(CIV_DockStripNode::getCreator());
        if (IV_DockStripMain::getCreator())
            DOCK_ChildCreator::registerCommands(IV_DockStripMain::getCreator());
        theMainSwapped = false;
    }
    CIV_Tools::stop();
    CIV_RotoOverlay::stop();
    removeNodeOverlay(CIV_MorphOverlay::getCreator());
    CIV_MorphOverlay::destroyCreator();
    CIV_DockStripFigureEdit::deleteCreators();
    CIV_DockStripNode::deleteCreator();
    CIV_Notify::unregisterType();
}

void
CIV_Dock::addNodeOverlay(IV_OverlayCreator *creator)
{
    // Only collects the creator; its command comes from the next run of start. Null is ignored, so
    // callers can pass the result of a getCreator call without testing it.
    if (creator)
        handedOver().push_back(creator);
}

void
CIV_Dock::removeNodeOverlay(IV_OverlayCreator *creator)
{
    // Removes every entry for this creator, should it have been handed over more than once. A
    // creator that is not in the list changes nothing.
    std::vector<IV_OverlayCreator *> &list = handedOver();
    list.erase(std::remove(list.begin(), list.end(), creator), list.end());
}

// --- Life --------------------------------------------------------------------

CIV_Dock::CIV_Dock(COPUI_Environment *environment, const char *name, DOCK_Dock *owner,
                   CIV_State *state, bool keepLayout)
    : IV_Dock(name, owner, state, new IV_DockWorkArea, nullptr, keepLayout, false),
      myEnvironment(environment), myNodeOverlays(new UI_Value(1)), myPopper(this, 7)
{
    // The dock's own rows come after every other holder of the dock's
    // values, the generic viewer's, the state's and the tools'.
    getValueHolders().addLast(theValues, *this);
    // The generic set-up runs once this dock is whole, so that the tool area
    // its layout opens asks this dock for its tools.
    init(nullptr, state, keepLayout, true, false);
    // The value was created as 1, which stands if there is no state. With a state it takes over
    // the state's setting, so the toggle and the overlays agree from the beginning.
    if (state)
    {
        myNodeOverlays->setInt(state->getNodeOverlays() ? 1 : 0);
        state->applyUpdateMask(state->getCurrentBuffer());
    }
    // From here on the dock receives the environment's messages, and the destructor has to end
    // this again. The state also takes the project's current sample, so a new viewer opens at the
    // project's time and not at its own default.
    if (myEnvironment)
    {
        myEnvironment->addListener(getAddress());
        if (PJ_Project *project = myEnvironment->getProject())
            if (state)
                state->setCurrentTime(project->getCurrentSample());
    }
    // The tool area opened by init may already have asked for these tools, so findTool comes first
    // and only an absent one is made. It is kept with the dock until updateTools takes it for an
    // area. Without a state no tool is made.
    for (IV_ToolCreator *creator : {CIV_Tools::getFrontCreator(), CIV_Tools::getReferenceCreator()})
        if (creator && !findTool(creator->getName()) && state)
            keepTool(creator->create(state));
}

CIV_Dock::~CIV_Dock()
{
    // The dock stops listening and forgets the environment before its children close, so anything
    // their closing sets off in this dock finds no project through projectOf. The overlay value is
    // deleted last, after the children are gone.
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    myEnvironment = nullptr;
    closeAllChildren();
    delete myNodeOverlays;
}

CIV_State *
CIV_Dock::getCivState() const
{
    // Null when the dock has no state or one of another class. The methods here test the result
    // before using it, and new ones must do the same.
    return dynamic_cast<CIV_State *>(getState());
}

MSG_Message *
CIV_Dock::handleMessage(MSG_Message *msg)
{
    // The lambda is the way on to the generic viewer for messages that the table does not take or
    // that it passes along. It holds msg by reference, so it may run only during this call.
    return theHandlers.handle(*this, msg, [&] { return IV_Dock::handleMessage(msg); });
}

void
CIV_Dock::open()
{
    CIV_State *state = getCivState();
    PJ_Project *project = projectOf(myEnvironment);
    // Runs before the base class opens the dock, so the viewer comes up with the selected node in
    // place. The walk goes from the highest address down and skips addresses that are not nodes:
    // of 4, 9 and 12, where 12 is no node, 9 is shown. If none is a node, the buffer keeps what it
    // has, whereas followSelection would empty it.
    if (state && project && state->getFollowSelection() && project->getSelection())
    {
        const auto &selected = project->getSelection()->getAddresses();
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            if (OP_Node *node = OP_Node::lookup(*it))
            {
                showNode(node, -1);
                break;
            }
    }
    IV_Dock::open();
}

void
CIV_Dock::close()
{
    // A popper still open gets a release with a blank event from this dock, so that it does not
    // stay up after the dock has closed.
    if (myPopper.isOpen())
    {
        RE_Event none(getAddress());
        myPopper.release(none);
    }
    IV_Dock::close();
}

// --- Showing nodes -----------------------------------------------------------

void
CIV_Dock::showNode(OP_Node *node, int index)
{
    CIV_State *state = getCivState();
    if (!state)
        return;
    // The node goes in before the generator is fetched, so the update works from the new source.
    // The node may be null, which is how followSelection empties a buffer. An index without a
    // generator gets the node but no update.
    state->setBufferNode(node, index);
    if (IS_ImgGenerator *generator = state->getImageGenerator(index))
        generator->update();
}

void
CIV_Dock::followSelection()
{
    CIV_State *state = getCivState();
    PJ_Project *project = projectOf(myEnvironment);
    if (!state || !project || !state->getFollowSelection())
        return;
    // The last selected node: the one of the highest address, which is the
    // one made last (addresses are handed out in order).
    OP_Node *last = nullptr;
    // The loop stops at the first address that is a node. Without a selection, or with no node in
    // it, last stays null.
    if (OP_Selection *selection = project->getSelection())
    {
        const auto &selected = selection->getAddresses();
        for (auto it = selected.rbegin(); it != selected.rend() && !last; ++it)
            last = OP_Node::lookup(*it);
    }
    // A selection change that leaves the last node the same must not set the buffer and start an
    // update again. A null last differs from a shown node, so clearing the selection also clears
    // buffer 0.
    if (last != state->getBufferNode(0))
        showNode(last, 0);
}

OP_Node *
CIV_Dock::draggedNode(const MSG_Address &data)
{
    // The dragged data can be the address of one node or of a whole selection. A node is tried
    // first; a selection then yields its node of the highest address, the same choice
    // followSelection makes. Null means the data holds no node, and the drag is left to the base
    // class.
    if (OP_Node *node = OP_Node::lookup(data))
        return node;
    if (OP_Selection *selection = OP_Selection::lookup(data))
    {
        const auto &selected = selection->getAddresses();
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            if (OP_Node *node = OP_Node::lookup(*it))
                return node;
    }
    return nullptr;
}

UI_Feel *
CIV_Dock::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    // The same test as in dropped, so the dock accepts during the drag what it can show at the
    // drop. Returning this makes the dock the target.
    if (draggedNode(data))
        return this;
    return IV_Dock::dragOver(data, event, outline);
}

void
CIV_Dock::dropped(const MSG_Address &data, RE_Event &event)
{
    OP_Node *node = draggedNode(data);
    CIV_State *state = getCivState();
    if (!node || !state)
    {
        IV_Dock::dropped(data, event);
        return;
    }
    // Following the selection is turned off along with the drop, because the next selection change
    // would otherwise replace the dropped node in buffer 0.
    showNode(node, 0);
    state->setFollowSelection(false);
}

// --- Messages ----------------------------------------------------------------

void
CIV_Dock::onStateNotify(const SI_Notify &)
{
    // The overlays are adjusted first, so that the immediate redraw below already shows the new
    // set.
    updateOverlays();
    if (IV_DockScrollArea *canvas = getCanvas())
        canvas->refresh(UI_REFRESH_NOW);
}

// The viewer's state takes the project's time steps; without a state they
// go on.

void
CIV_Dock::onSetCurrentSample(const PJ_Action &)
{
    if (CIV_State *state = getCivState())
        state->setPlayMode(IV_State::PLAY_STOPPED);
}

bool
CIV_Dock::onSetCurrentSampleReverse(const PJ_Action &)
{
    CIV_State *state = getCivState();
    if (state)
        state->setPlayMode(IV_State::PLAY_BACKWARD_ONE);
    return state != nullptr;
}

bool
CIV_Dock::onSetCurrentSampleForward(const PJ_Action &)
{
    CIV_State *state = getCivState();
    if (state)
        state->setPlayMode(IV_State::PLAY_FORWARD_ONE);
    return state != nullptr;
}

bool
CIV_Dock::onSetCurrentSampleBegin(const PJ_Action &)
{
    return stopAtPlayRangeEnd(false);
}

bool
CIV_Dock::onSetCurrentSampleEnd(const PJ_Action &)
{
    return stopAtPlayRangeEnd(true);
}

bool
CIV_Dock::stopAtPlayRangeEnd(bool last)
{
    CIV_State *state = getCivState();
    if (!state)
        return false;
    // Play is stopped before the time is set; a viewer still playing would move on from the frame
    // just chosen. For a range of frames 1 to 24, the begin message goes to 1 and the end message
    // to 24.
    state->setPlayMode(IV_State::PLAY_STOPPED);
    const UT_FrameRange &range = state->getPlayRange();
    // The range's last frame, not the first one after it.
    state->setCurrentTime(last ? range.getLast() : range.getStart());
    return true;
}

void
CIV_Dock::onPrevAnimationKey(const COPUI_Action &)
{
    keyStep(false);
}

void
CIV_Dock::onNextAnimationKey(const COPUI_Action &)
{
    keyStep(true);
}

void
CIV_Dock::prevKey()
{
    keyStep(false);
}

void
CIV_Dock::nextKey()
{
    keyStep(true);
}

void
CIV_Dock::keyStep(bool forward)
{
    // Serves both the animation key messages and the prevKey and nextKey calls. The node comes
    // from the viewer's state, but the time is read from and written to the project, so the jump
    // moves the project's time and not just this viewer's. Without a node or a project nothing
    // moves.
    CIV_State *state = getCivState();
    PJ_Project *project = projectOf(myEnvironment);
    OP_Node *node = state ? state->getBufferNode(-1) : nullptr;
    if (!node || !project)
        return;
    const UT_Frame now = project->getCurrentSample();
    project->setCurrentSample(forward ? node->getNextKeyFrame(now) : node->getPrevKeyFrame(now));
}

void
CIV_Dock::onCreateNode(const OP_ActionCreateNode &action)
{
    // Modifier 2 puts the new node in place of another. All other values go to createNodeAfter,
    // whose flag is true for 1 alone, so an unknown modifier acts like 0.
    if (action.getModifier() == 2)
        createNodeReplacing(action.getNodeTypeName().buffer());
    else
        createNodeAfter(action.getNodeTypeName().buffer(), action.getModifier() == 1);
}

// --- Buffers -----------------------------------------------------------------

void
CIV_Dock::updateIfPending(int index)
{
    CIV_State *state = getCivState();
    IS_ImgGenerator *generator = state ? state->getImageGenerator(index) : nullptr;
    // The generator is forced only when changes are waiting, so asking again for an image that is
    // up to date costs nothing. A missing state or generator is passed over silently.
    if (generator && generator->hasPendingChanges())
        generator->forceUpdate();
}

using Values = MSG_Handlers<CIV_Dock>;
// Ties the two update values to their buffers, 0 for the foreground and 1 for the background. The
// constructor adds this table as the last holder, so the rows here see a value after the holders
// added earlier.
const Values CIV_Dock::theValues = {
    Values::on<&CIV_Dock::onUpdateFgnd>(UI_ValueName::getTable(), UI_ValueName::UPDATE_FGND),
    Values::on<&CIV_Dock::onUpdateBkgd>(UI_ValueName::getTable(), UI_ValueName::UPDATE_BKGD),
};

// A non-zero value brings the buffer's pending changes in.
void
CIV_Dock::onUpdateFgnd(const UI_ActionSetValue &action)
{
    // Starts at 0, so an action that leaves the variable untouched counts as no request. A value
    // of 1 updates buffer 0, and setting the value back to 0 does nothing.
    int value = 0;
    action.applyValue(value, 0);
    if (value != 0)
        updateIfPending(0);
}

void
CIV_Dock::onUpdateBkgd(const UI_ActionSetValue &action)
{
    // Works as onUpdateFgnd does, but for buffer 1.
    int value = 0;
    action.applyValue(value, 0);
    if (value != 0)
        updateIfPending(1);
}

// --- Overlays ----------------------------------------------------------------

void
CIV_Dock::updateOverlays()
{
    // The base class does its own overlay work first; the code below then adds or hides only the
    // overlays that belong to the type of the shown node.
    IV_Dock::updateOverlays();
    CIV_State *state = getCivState();
    IV_DockScrollArea *canvas = getCanvas();
    const char *type = typeNameOf(state ? state->getBufferNode(-1) : nullptr);
    if (!state || !canvas || !type)
        return;
    if (state->getNodeOverlays())
    {
        // This runs at every state change, so findOverlay has to rule out an overlay that is
        // already there, or copies would pile up. A node type without a creator of that name adds
        // nothing.
        if (IV_OverlayCreator *creator = IV_OverlayCreator::find(type))
            if (!findOverlay(creator))
                showOverlay(creator);
        return;
    }
    // With node overlays off, the matching overlays are collected first and hidden afterwards,
    // because hiding one may change the canvas's list of children while the loop is still going
    // through it. Overlays with other names stay as they are.
    std::vector<IV_Overlay *> named;
    for (UI_Feel *child : canvas->getChildren())
        if (auto *overlay = dynamic_cast<IV_Overlay *>(child))
            if (std::strcmp(overlay->getOverlayName(), type) == 0)
                named.push_back(overlay);
    for (auto it = named.rbegin(); it != named.rend(); ++it)
        hideOverlay(*it);
}

// --- Text, contexts, tools ---------------------------------------------------

const char *
CIV_Dock::getHelpText() const
{
    // The text is built anew at each call in a member, so the returned pointer outlives this
    // method. It holds until the next call, and a caller that needs the text longer has to copy
    // it. The result is an empty string, not null, when there is no state or no text.
    myHelpText = "";
    if (CIV_State *state = getCivState())
        state->getInfoText(state->getCurrentTime(), myHelpText);
    return myHelpText.buffer() ? myHelpText.buffer() : "";
}

void
CIV_Dock::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    IV_Dock::getHotKeyContexts(list);
    list.push_back(UT_CharString("Node View"));
    list.push_back(UT_CharString("Parameter Editing"));
}

void
CIV_Dock::updateTools(IV_DockAreaTools *area)
{
    if (!area)
        return;
    IV_State *state = getState();
    // The outer loop runs over the names, so the color display comes before the color picker
    // whatever the order of the generic list. Generic tools with other names are not added.
    for (const char *name : {"colordisplay", "colorpicker"})
        for (IV_ToolCreator *creator : IV_Dock::getToolCreators())
            if (std::strcmp(creator->getName(), name) == 0)
            {
                // A tool the dock already keeps is handed to the area before a new one is
                // considered, so there is no second copy and the tool's settings carry over.
                IV_Tool *tool = takeTool(name);
                area->addTool(tool ? tool : creator->create(state), false);
            }
    for (IV_ToolCreator *creator : {CIV_Tools::getFrontCreator(), CIV_Tools::getReferenceCreator(),
                                    CIV_Tools::getBufferCreator()})
    {
        // A creator is null when CIV_Tools has not made it; the area then goes without that tool
        // and the order of the others stays front, reference, buffer.
        if (!creator)
            continue;
        IV_Tool *tool = takeTool(creator->getName());
        area->addTool(tool ? tool : creator->create(state), false);
    }
}
