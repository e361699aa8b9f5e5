/*
 * Holds the view state of a node panel and turns named value actions into changes to it. theValues
 * maps each name to its handler: the two mode handlers flip a flag here and notify, the
 * pass-through handler posts a request to the node, and an assigned node is looked up by path and
 * shown. The shared width values are made on demand and live until resetColumns, so a widget must
 * not use one after that.
 */
#include "NP_State.h"

#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COP_Network.h"
#include "NP_NodeDialog.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "SI_Notify.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <cstring>

NP_State::NP_State(COPUI_Environment *environment)
    : myEnvironment(environment),
      myNameValue(new UI_Value("")),
      myTypeValue(new UI_Value("")),
      myPassThroughValue(new UI_Value(0))
{
}

// Deletes the values made here; the node, environment and dialog are borrowed and left alone.
NP_State::~NP_State()
{
    resetColumns();
    delete myNameValue;
    delete myTypeValue;
    delete myPassThroughValue;
}

bool
NP_State::saveState(int level, OS_Stream &os)
{
    // Auto-key and pass-through belong to the node, not to the view.
    return saveBool(level, os, "follow_selection_mode", myFollowSelection, true);
}

void
NP_State::toggleFlag(const UI_ActionToggleValue &action, bool &flag)
{
    // Listeners are told only when toggleBool reports a change, so an action that leaves the flag
    // as it was stays silent.
    bool changed = false;
    toggleBool(action, nullptr, flag, changed);
    if (changed)
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

void
NP_State::onFollowSelectionMode(const UI_ActionToggleValue &action)
{
    toggleFlag(action, myFollowSelection);
}

void
NP_State::onAutoKeyMode(const UI_ActionToggleValue &action)
{
    toggleFlag(action, myAutoKey);
}

void
NP_State::onNodePassThru(const UI_ActionToggleValue &action)
{
    // A node without inputs passes nothing through.
    if (!myNode || myNode->getNumInputs() == 0)
        return;
    // A local copy is toggled; the node itself changes through the posted action. For an enabled
    // node, on goes from false to true and OP_ACTION_DISABLE is posted.
    bool on = myNode->isDisabled();
    if (action.applyToggle(on))
    {
        COPUI_Request(getAddress())
            .post(new OP_Action(getAddress(), on ? OP_ACTION_DISABLE : OP_ACTION_ENABLE),
                  myNode->getAddress());
    }
}

using Values = MSG_Handlers<NP_State>;
const Values NP_State::theValues = {
    Values::on<&NP_State::onAssignedNode>(UI_ValueName::getTable(), UI_ValueName::ASSIGNED_NODE),
    Values::on<&NP_State::onFollowSelectionMode>(UI_ValueName::getTable(),
                                                 UI_ValueName::FOLLOW_SELECTION_MODE),
    Values::on<&NP_State::onAutoKeyMode>(UI_ValueName::getTable(), UI_ValueName::AUTO_KEY_MODE),
    Values::on<&NP_State::onNodePassThru>(UI_ValueName::getTable(), UI_ValueName::NODE_PASS_THRU),
};

void
NP_State::addValueHolders(UI_ValueHolders &holders)
{
    holders.add(theValues, *this);
}

void
NP_State::onAssignedNode(const UI_ActionSetValue &action)
{
    // While the panel follows the selection a path is ignored, so follow selection has to be off
    // before this action arrives.
    if (myFollowSelection)
        return;
    // An empty path, a missing project or an unknown path all end with a null node, which clears
    // the panel.
    const char *path = action.getValues().empty() ? nullptr : action.getValueText(0);
    PJ_Project *project = getProject();
    OP_Node *node = nullptr;
    if (project && project->getNetwork() && path && *path)
        node = project->getNetwork()->findNodeByPath(path);
    if (myDialog)
        myDialog->setNode(node);
    else
        setNode(node);
}

bool
NP_State::saveAssignedNode(int level, OS_Stream &os) const
{
    PJ_Project *project = getProject();
    // Having nothing to write counts as success, so these cases return true.
    if (myFollowSelection || !myNode || !project || !project->getNetwork())
        return true;
    UT_CharString path;
    myNode->getRelativePath(project->getNetwork(), path);
    if (!path.buffer() || !*path.buffer())
        return true;
    return saveString(level, os, "assigned_node", path.buffer(), nullptr);
}

void
NP_State::setNode(OP_Node *node)
{
    // Setting the same node again sends no notice and keeps an auto-key mode the user has toggled
    // since.
    if (node == myNode)
        return;
    myNode = node;
    if (node)
    {
        myNameValue->setString(node->getName().buffer() ? node->getName().buffer() : "");
        myAutoKey = node->getAutoKey();
    }
    else
    {
        // Only the name is cleared; auto-key keeps its last setting until another node is shown.
        myNameValue->setString("");
    }
    // Sent last, so that listeners already find the new node, name and auto-key mode.
    myNameValue->changed(nullptr, 1);
}

PJ_Project *
NP_State::getProject() const
{
    return myEnvironment ? myEnvironment->getProject() : nullptr;
}

UT_Frame
NP_State::getCurrentTime() const
{
    PJ_Project *project = getProject();
    return project ? project->getCurrentSample() : UT_Frame(1.0f);
}

void
NP_State::setCurrentTime(const UT_Frame &time)
{
    if (PJ_Project *project = getProject())
        project->setCurrentSample(time);
}

UI_Value *
NP_State::getLabelWidth(int column)
{
    if (column < 0)
        column = 0;
    // Fills the gap up to the column asked for: with one column present, asking for column 3 adds
    // 1, 2 and 3. The vector holds pointers, so values handed out earlier stay valid as it grows.
    while (int(myColumnWidths.size()) <= column)
        myColumnWidths.push_back(new UI_Value(theLabelWidth));
    return myColumnWidths[size_t(column)];
}

UI_Value *
NP_State::getListAlignValue()
{
    if (!myListAlignValue)
        myListAlignValue = new UI_Value(0);
    return myListAlignValue;
}

UI_Value *
NP_State::getAlignValue()
{
    if (!myAlignValue)
        myAlignValue = new UI_Value(0);
    return myAlignValue;
}

// Pointers handed out before this call are dead afterwards. Clearing the members lets the next
// request make fresh values at their starting widths.
void
NP_State::resetColumns()
{
    for (UI_Value *value : myColumnWidths)
        delete value;
    myColumnWidths.clear();
    delete myListAlignValue;
    myListAlignValue = nullptr;
    delete myAlignValue;
    myAlignValue = nullptr;
}
