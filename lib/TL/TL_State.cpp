/*
 * Holds what the clip editor's views share: the project's clip nodes, the view offset and scale,
 * and the cell sizes. A scan walks the top network and the networks inside it, listens to them,
 * and makes entries for other nodes that have a sample remap; later notices add and remove
 * entries. An entry owns a strip value whose changes go to the node as a request, and the node's
 * display notice brings the value back in line. STATE_CHANGED tells the views that the list, the
 * cells or the thumbnail display may differ.
 */
#include "TL_State.h"

#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "COPUI_Request.h"
#include "COP_Network.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "PJ_Project.h"
#include "PJ_Settings.h"
#include "SI_Notify.h"
#include "TL_Geometry.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Event.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UI_Value.h"

#include <algorithm>
#include <cmath>

namespace {

typedef MSG_Handlers<TL_State> Handlers;

PJ_Settings *
settingsOf(const COPUI_Environment *environment)
{
    PJ_Project *project = environment ? environment->getProject() : nullptr;
    return project ? project->getSettings() : nullptr;
}

OP_Node *
topOf(const COPUI_Environment *environment)
{
    PJ_Project *project = environment ? environment->getProject() : nullptr;
    return project ? project->getNetwork() : nullptr;
}

} // namespace

const MSG_Handlers<TL_State> TL_State::theHandlers = {
    Handlers::on<&TL_State::onEnvironmentChange>(COPUI_Notify::getTable(),
                                                 COPUI_Notify::ENVIRONMENT_CHANGE),
    Handlers::on<&TL_State::onEnvironmentClose>(COPUI_Notify::getTable(),
                                                COPUI_Notify::ENVIRONMENT_CLOSE),
    Handlers::on<&TL_State::onGone>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
    Handlers::on<&TL_State::onAdded>(OP_Notify::getTable(), OP_NOTIFY_ADDED),
    Handlers::on<&TL_State::onGone>(OP_Notify::getTable(), OP_NOTIFY_REMOVED),
    Handlers::on<&TL_State::onDisplayChanged>(OP_Notify::getTable(),
                                              OP_NOTIFY_DISPLAY_CHANGED),
};

TL_State::TL_State(COPUI_Environment *environment) : myEnvironment(environment)
{
    int w = 0, h = 0;
    if (getProjectThumbnailSize(w, h))
    {
        // Until updateGeometry runs, a cell has the project's thumbnail size itself, with no view
        // scale applied.
        setCellSize(w, h);
        setThumbnailSize(w, h);
    }
    if (myEnvironment)
        myEnvironment->addListener(getAddress());
    rescan();
}

TL_State::~TL_State()
{
    clearNodes();
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    myEnvironment = nullptr;
}

MSG_Message *
TL_State::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_State::handleMessage(msg); });
}

// ------------------------------------------------------------ saved view

bool
TL_State::saveState(int level, OS_Stream &os)
{
    return saveFloat2(level, os, "view_offset", getViewOffsetX(), getViewOffsetY(), 0.0f,
                      0.0f) &&
           saveFloat(level, os, "view_scale_x", getViewScaleX(), 1.0f) &&
           saveBool(level, os, "thumbnail_display", myThumbnailDisplay, false);
}


using Values = MSG_Handlers<TL_State>;
const Values TL_State::theValues = {
    Values::on<&TL_State::onViewOffset>(UI_ValueName::getTable(), UI_ValueName::VIEW_OFFSET),
    Values::on<&TL_State::onViewOffsetX>(UI_ValueName::getTable(), UI_ValueName::VIEW_OFFSET_X),
    Values::on<&TL_State::onViewOffsetY>(UI_ValueName::getTable(), UI_ValueName::VIEW_OFFSET_Y),
    Values::on<&TL_State::onViewScaleX>(UI_ValueName::getTable(), UI_ValueName::VIEW_SCALE_X),
    Values::on<&TL_State::onThumbnailDisplay>(UI_ValueName::getTable(),
                                              UI_ValueName::THUMBNAIL_DISPLAY),
};

void
TL_State::addValueHolders(UI_ValueHolders &holders)
{
    holders.add(theValues, *this);
}

void
TL_State::onThumbnailDisplay(const UI_ActionToggleValue &action)
{
    bool changed = false;
    toggleBool(action, nullptr, myThumbnailDisplay, changed);
    if (changed)
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

void
TL_State::onViewOffset(const UI_ActionSetValue &action)
{
    bool changed = false;
    // Starting from the current values means that whatever the action leaves alone is written back
    // as it was, and setViewValue then ignores it. The changed flag is not consulted, since
    // setViewValue compares for itself.
    float x = getViewOffsetX(), y = getViewOffsetY();
    setFloat2(action, nullptr, x, y, changed);
    setViewValue(myOffsetX, x);
    setViewValue(myOffsetY, y);
}

void
TL_State::onViewOffsetX(const UI_ActionSetValue &action)
{
    bool changed = false;
    float x = getViewOffsetX();
    setFloat(action, nullptr, x, changed);
    setViewValue(myOffsetX, x);
}

void
TL_State::onViewOffsetY(const UI_ActionSetValue &action)
{
    bool changed = false;
    float y = getViewOffsetY();
    setFloat(action, nullptr, y, changed);
    setViewValue(myOffsetY, y);
}

void
TL_State::onViewScaleX(const UI_ActionSetValue &action)
{
    bool changed = false;
    float scale = getViewScaleX();
    setFloat(action, nullptr, scale, changed);
    setViewValue(myScale, scale);
}

// Differences below 0.00001 count as none, so a step from 0.5 to 0.500001 is dropped and nobody is
// told of it. Without a value object the new number is lost, and the getters go on answering 0 for
// an offset and 1 for the scale.
bool
TL_State::setViewValue(UI_Value *value, float v)
{
    if (!value || std::fabs(value->getFloat() - v) < 0.00001f)
        return false;
    value->setFloat(v);
    value->changed(this, UI_VALUE_CHANGED);
    return true;
}

// ---------------------------------------------------------------- values

float
TL_State::getViewOffsetX() const
{
    return myOffsetX ? myOffsetX->getFloat() : 0.0f;
}

float
TL_State::getViewOffsetY() const
{
    return myOffsetY ? myOffsetY->getFloat() : 0.0f;
}

float
TL_State::getViewScaleX() const
{
    return myScale ? myScale->getFloat() : 1.0f;
}

// A cell of 22 with a gap of 1 gives 23. The lower limit keeps the result usable as a divisor
// whatever cell size the settings give.
int
TL_State::getPitch() const
{
    return std::max(1, myCellWidth + myGap);
}

void
TL_State::setThumbnailDisplay(bool on)
{
    // Setting the present value announces nothing, which ends the exchange with the tool strip,
    // whose toggle and this flag follow each other.
    if (on == myThumbnailDisplay)
        return;
    myThumbnailDisplay = on;
    sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

bool
TL_State::getProjectThumbnailSize(int &width, int &height) const
{
    const PJ_Settings *settings = settingsOf(myEnvironment);
    if (!settings)
        return false;
    settings->getThumbnailSize(width, height);
    return true;
}

void
TL_State::updateGeometry()
{
    const PJ_Settings *settings = settingsOf(myEnvironment);
    if (!settings)
        return;
    int tx = 0, ty = 0;
    settings->getThumbnailSize(tx, ty);
    std::vector<float> factors;
    for (unsigned i = 0; i < settings->getNumThumbnailScaleFactors(); ++i)
        factors.push_back(settings->getThumbnailScaleFactor(i));
    const TL_Geometry::Cells now = TL_Geometry::fromScale(getViewScaleX(), tx, ty, factors);
    TL_Geometry::Cells was;
    was.width = myCellWidth;
    was.height = myCellHeight;
    was.gap = myGap;
    was.thumbWidth = myThumbWidth;
    was.thumbHeight = myThumbHeight;
    // The clip browser rebuilds on the notice, so it is sent only for a real difference. A scale
    // going from 1 to 2 stops here, because fromScale limits both to 1 and the cells come out
    // equal.
    if (now == was)
        return;
    setCellSize(now.width, now.height);
    setThumbnailSize(now.thumbWidth, now.thumbHeight);
    setGap(now.gap);
    sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

// ----------------------------------------------------------------- nodes

int
TL_State::findEntry(const MSG_Address &node) const
{
    for (size_t i = 0; i < myEntries.size(); ++i)
        if (myEntries[i].address == node)
            return int(i);
    return -1;
}

UI_Value *
TL_State::getStripValue(const MSG_Address &node) const
{
    const int i = findEntry(node);
    return i < 0 ? nullptr : myEntries[size_t(i)].strip;
}

bool
TL_State::isClipNode(const OP_Node *node) const
{
    // An entry alone is not enough: a listed node that no longer has a sample remap does not
    // count.
    return node && const_cast<OP_Node *>(node)->getSampleRemap() &&
           findEntry(node->getAddress()) >= 0;
}

void
TL_State::listenTo(OP_Node *network)
{
    const MSG_Address &a = network->getAddress();
    if (std::find(myNetworks.begin(), myNetworks.end(), a) != myNetworks.end())
        return;
    network->addListener(getAddress());
    // The address is kept, not the pointer, so that a lookup can tell later whether the network
    // still exists.
    myNetworks.push_back(a);
}

void
TL_State::rescan()
{
    if (OP_Node *top = topOf(myEnvironment))
        scanNetwork(top);
}

void
TL_State::scanNetwork(OP_Node *network)
{
    if (!network || !network->isNetwork())
        return;
    listenTo(network);
    for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
    {
        OP_Node *child = *it;
        if (!child)
            continue;
        // Nested networks are walked where they stand, so clip A, a network with clips B and C,
        // then clip D give the entries A, B, C, D. A network is never an entry itself, even with a
        // sample remap.
        if (child->isNetwork())
            scanNetwork(child);
        else if (child->getSampleRemap())
            addNode(child);
    }
}

bool
TL_State::addNode(OP_Node *node)
{
    if (!node || findEntry(node->getAddress()) >= 0)
        return false;
    auto *strip = new UI_Value(node->isTimeline() ? 1 : 0);
    // The value already has the node's flag when the interest is added, so a new entry posts no
    // request.
    strip->addInterest(this, static_cast<UI_EventMethod>(&TL_State::stripChanged));
    node->addListener(getAddress());
    myEntries.push_back({node, node->getAddress(), strip});
    return true;
}

bool
TL_State::removeNode(const MSG_Address &node)
{
    const int i = findEntry(node);
    if (i < 0)
        return false;
    // A copy, because erasing destroys the element while its strip and address are still needed.
    // The node argument may refer into that element as well, as it does in clearNodes, so it must
    // not be read after the erase.
    Entry entry = myEntries[size_t(i)];
    myEntries.erase(myEntries.begin() + i);
    entry.strip->removeInterest(this);
    // Looked up by address, since the stored pointer may belong to a node that is gone.
    if (OP_Node *n = OP_Node::lookup(entry.address))
        n->removeListener(getAddress());
    delete entry.strip;
    return true;
}

void
TL_State::clearNodes()
{
    for (const MSG_Address &a : myNetworks)
        if (OP_Node *network = OP_Node::lookup(a))
            network->removeListener(getAddress());
    myNetworks.clear();
    while (!myEntries.empty())
        removeNode(myEntries.back().address);
}

// A switch of the strip toggle goes to the node as a request, so that it
// is undone as any node change is.
void
TL_State::stripChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    for (const Entry &entry : myEntries)
        if (entry.strip == event->getValue())
        {
            // The node's flag is not touched here; only the request goes out, and the flag's new
            // state returns through onDisplayChanged.
            const int code = entry.strip->getInt() == 1 ? OP_ACTION_TIMELINE_STRIP_ON
                                                        : OP_ACTION_TIMELINE_STRIP_OFF;
            COPUI_Request(getAddress()).post(new OP_Action(getAddress(), code), entry.address);
            return;
        }
}

void
TL_State::setDragNode(const MSG_Address &node)
{
    if (myDragNodes.empty())
        myDragNodes.push_back(node);
    else
        myDragNodes.front() = node;
}

bool
TL_State::getFirstDragNode(MSG_Address &node) const
{
    // A node set by setDragNode is handed out only while a drag is active; otherwise the argument
    // stays as it was.
    if (!myDragActive || myDragNodes.empty())
        return false;
    node = myDragNodes.front();
    return true;
}

// ---------------------------------------------------------- notifications

void
TL_State::onEnvironmentChange(const COPUI_Notify &)
{
    int w = 0, h = 0;
    if (getProjectThumbnailSize(w, h))
        setCellSize(w, h);
    // Clearing comes first because rescan skips nodes that are already listed, and entries of
    // nodes no longer in the project would stay.
    clearNodes();
    rescan();
    sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

// The views hear of the emptied list, so that none keeps showing a node
// of the closed project.
void
TL_State::onEnvironmentClose(const COPUI_Notify &)
{
    const bool had = !myEntries.empty();
    clearNodes();
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    // With no environment the settings and the top network come back null, so later geometry
    // updates and scans do nothing.
    myEnvironment = nullptr;
    if (had)
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

void
TL_State::onGone(const OP_NotifyTarget &note)
{
    const MSG_Address &target = note.getTarget();
    if (std::find(myNetworks.begin(), myNetworks.end(), target) != myNetworks.end())
    {
        // The nodes inside a group that goes are deleted with it without
        // telling anyone; their entries go now, while they can be found.
        if (dropNetwork(target))
            sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
        return;
    }
    if (removeNode(target))
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

bool
TL_State::dropNetwork(const MSG_Address &address)
{
    auto it = std::find(myNetworks.begin(), myNetworks.end(), address);
    // Erased before the children are visited, because the nested calls change myNetworks too and
    // would invalidate the iterator. The address is used again below, so callers must not pass a
    // reference into myNetworks.
    if (it != myNetworks.end())
        myNetworks.erase(it);
    OP_Node *network = OP_Node::lookup(address);
    if (!network)
        return false;
    network->removeListener(getAddress());
    if (!network->isNetwork())
        return false;
    bool dropped = false;
    for (auto c = network->beginChildren(); c != network->endChildren(); ++c)
    {
        if (!*c)
            continue;
        // The call stands left of the || so that it runs for each child even when an earlier one
        // has already set dropped.
        if ((*c)->isNetwork())
            dropped = dropNetwork((*c)->getAddress()) || dropped;
        else
            dropped = removeNode((*c)->getAddress()) || dropped;
    }
    return dropped;
}

void
TL_State::onAdded(const OP_NotifyTarget &note)
{
    OP_Node *node = OP_Node::lookup(note.getTarget());
    if (!node)
        return;
    // A network makes no entry, so no notice is sent for it; for a node already listed addNode
    // returns false and nothing is sent either.
    if (node->isNetwork())
        listenTo(node);
    else if (node->getSampleRemap() && addNode(node))
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

// The strip value follows the node's flag; the announcement comes from
// the state, so it does not come back as a request.
void
TL_State::onDisplayChanged(const OP_NotifyTarget &note)
{
    const int i = findEntry(note.getSender());
    if (i < 0)
        return;
    const Entry &entry = myEntries[size_t(i)];
    const int flag = entry.node->isTimeline() ? 1 : 0;
    if (entry.strip->getInt() != flag)
    {
        entry.strip->setInt(flag);
        entry.strip->changed(this, UI_VALUE_CHANGED);
    }
    // Sent even when the strip already matches, as after a change that began at the strip, because
    // the clip browser refreshes its entries' open marks from the node's flag on this notice.
    sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}
