/*
 * Keeps the buffers of a compositing viewer in step with the nodes they show, and the image
 * generators in step with the buffers. Messages enter through a handler table; the handlers change
 * a buffer record through the same setters that callers use, and a setter passes the change on to
 * the node, the generator and the listeners. Nodes are stored as addresses and looked up again at
 * use, so a lookup may come back empty and is tested. Two kinds of bookkeeping must stay balanced:
 * listening to a node once however many buffers show it, and the environment's count of buffers in
 * update mode 2. A negative buffer index means the current buffer for nodes and auto key, but
 * buffer 0 for update modes and viewer sources.
 */
#include "CIV_State.h"

#include "CIV_Notify.h"
#include "COPUI_Environment.h"
#include "COPUI_ImgSource.h"
#include "COPUI_Notify.h"
#include "COPUI_Request.h"
#include "IM_Context.h"
#include "IS_ImgGenerator.h"
#include "IV_OverlayCreator.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_ActionViewerOutput.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifyReplace.h"
#include "OP_Operator.h"
#include "PJ_Project.h"
#include "PJ_Settings.h"
#include "SI_Notify.h"
#include "UT_ErrorMgr.h"

#include <cstring>

namespace {

typedef MSG_Handlers<CIV_State> Handlers;

const char *const theErrorTable = "CIV";
// The position in this array is the code given to reportError, so a new format belongs at the end,
// and the count in registerErrors must grow with it. Each format takes exactly one string.
const char *const theErrors[] = {
    "Unknown spline main mode %s",
    "Unknown spline edit mode %s",
    "Unknown varaible %s",
    "Unknown auto update mode %s",
    "Could not find node %s",
    "Output %s is not a number in viewer source string",
    "Missing output in viewer source string %s",
    "Unknown source type %s in viewer source string",
};

// Indexed by SourceKind, with the name for SOURCE_NONE last; viewerSourceKind relies on that to
// know where its search ends.
const char *const theKindNames[] = {"input", "output", "user_defined", "none"};

// The update masks of the modes: manual regenerates on nothing by itself,
// continuous also on every step of a drag.
const int theMasks[] = {0, 31, 63};


} // namespace

const MSG_Handlers<CIV_State> CIV_State::theHandlers = {
    Handlers::on<&CIV_State::onViewerOutput>(OP_Action::getTable(), OP_ACTION_VIEWER_OUTPUT),
    Handlers::on<&CIV_State::onNodeDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
    Handlers::on<&CIV_State::onNodeReplaced>(OP_Notify::getTable(), OP_NOTIFY_REPLACE),
    Handlers::on<&CIV_State::onInputOutput>(OP_Notify::getTable(), OP_NOTIFY_INPUT_ADDED),
    Handlers::on<&CIV_State::onInputOutput>(OP_Notify::getTable(), OP_NOTIFY_INPUT_REMOVED),
    Handlers::on<&CIV_State::onInputOutput>(OP_Notify::getTable(), OP_NOTIFY_OUTPUT_ADDED),
    Handlers::on<&CIV_State::onInputOutput>(OP_Notify::getTable(), OP_NOTIFY_OUTPUT_REMOVED),
    Handlers::on<&CIV_State::onAutoKeyChanged>(OP_Notify::getTable(),
                                               OP_NOTIFY_AUTOKEY_CHANGED),
    // The other notices of a shown node are taken and ignored.
    Handlers::endsHere<&CIV_State::fromShownNode>(OP_Notify::getTable()),
    Handlers::onThenBase<&CIV_State::onEnvironmentClose>(COPUI_Notify::getTable(),
                                                         COPUI_Notify::ENVIRONMENT_CLOSE),
};

CIV_State::CIV_State(COPUI_Environment *environment)
    : myEnvironment(environment), myBuffers(size_t(getNumBuffers()))
{
    // The size lookup reads myEnvironment, which the initializer list has already set, so a
    // project's own default size is used here when there is one.
    int width = 0, height = 0;
    getDefaultImageSize(width, height);
    setROI(IM_Region(width, height, 0, 0));
    if (myEnvironment)
    {
        myEnvironment->addListener(getAddress());
        if (PJ_Project *project = myEnvironment->getProject())
            setPlayRange(project->getSampleRange());
    }
}

// Undoes what the buffers still hold: the listening, the viewed mark of a pinned viewer and the
// update count. This has to come before myEnvironment is cleared, because the count can only be
// given back through it.
CIV_State::~CIV_State()
{
    for (Buffer &buffer : myBuffers)
    {
        if (OP_Node *node = OP_Node::lookup(buffer.node))
        {
            node->removeListener(getAddress());
            // A viewer that follows the selection never told the node it was viewed, so there is
            // nothing to take back.
            if (!myFollowSelection)
                postToNode(buffer.node, OP_ACTION_VIEWER_REMOVE);
        }
        buffer.node = MSG_Address();
        if (buffer.updateMode == 2 && myEnvironment)
            myEnvironment->decrementViewerUpdates();
    }
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    myEnvironment = nullptr;
}

bool
CIV_State::registerErrors()
{
    UT_ErrorMgr::registerErrorTable(theErrorTable, theErrors, 8);
    // Compares pointers, not text: true only if the table hands back the very string registered
    // last, which shows that the whole range was taken.
    return UT_ErrorMgr::getErrorFormat(theErrorTable, 7) == theErrors[7];
}

void
CIV_State::reportError(int code, const char *text)
{
    // A null text becomes an empty string, since each format expects a string argument.
    UT_ErrorMgr::get()->addAbort(theErrorTable, code, text ? text : "");
}

MSG_Message *
CIV_State::handleMessage(MSG_Message *msg)
{
    // The lambda is the way on to the generic viewer state, for messages the table leaves to the
    // base class.
    return theHandlers.handle(*this, msg, [&] { return IV_State::handleMessage(msg); });
}

// --- Buffers -----------------------------------------------------------------

int
CIV_State::nodeIndex(int index) const
{
    return index < 0 ? getCurrentBuffer() : index;
}

int
CIV_State::sourceBufferIndex(int index) const
{
    return index < 0 ? 0 : index;
}

void
CIV_State::postToNode(const MSG_Address &node, int code) const
{
    COPUI_Request(getAddress()).post(new OP_Action(getAddress(), code), node);
}

// An index past the last buffer gives a null address rather than an error, so getBufferNode then
// has no node to find.
MSG_Address
CIV_State::getBufferNodeAddress(int index) const
{
    index = nodeIndex(index);
    if (index >= int(myBuffers.size()))
        return MSG_Address();
    return myBuffers[size_t(index)].node;
}

OP_Node *
CIV_State::getBufferNode(int index) const
{
    return OP_Node::lookup(getBufferNodeAddress(index));
}

// Swaps the node of one buffer in a fixed order: forget the old node, release it, attach the new
// one, then reset the viewer source to the new node's default, and last give the generator a
// matching source and context. A null node empties the buffer. An index past the last buffer does
// nothing.
void
CIV_State::setBufferNode(OP_Node *node, int index)
{
    index = nodeIndex(index);
    if (index >= int(myBuffers.size()))
        return;
    Buffer &buffer = myBuffers[size_t(index)];
    const MSG_Address old = buffer.node;
    // Cleared before shownElsewhere is asked, so that this buffer does not count as another one
    // showing the old node. With the old node in buffers 0 and 1, emptying 0 still finds it in 1
    // and keeps listening.
    buffer.node = MSG_Address();
    // The state listens to a node once, however many buffers show it.
    auto shownElsewhere = [&](const MSG_Address &address) {
        for (const Buffer &other : myBuffers)
            if (!address.isNull() && other.node == address)
                return true;
        return false;
    };
    if (OP_Node *was = OP_Node::lookup(old))
    {
        if (!shownElsewhere(old))
            was->removeListener(getAddress());
        // Unlike the listening, this goes out once per buffer, matching the add that was posted
        // when the buffer took the node.
        if (!myFollowSelection)
            postToNode(old, OP_ACTION_VIEWER_REMOVE);
    }
    int kind = SOURCE_NONE, sourceIndex = 0;
    if (node)
    {
        if (!myFollowSelection)
            postToNode(node->getAddress(), OP_ACTION_VIEWER_ADD);
        // Asked while buffer.node is still null; after the assignment below, the buffer would find
        // itself and the state would never start listening.
        if (!shownElsewhere(node->getAddress()))
            node->addListener(getAddress());
        buffer.node = node->getAddress();
        // The node's flag wins over the buffer's, and listeners hear of it only if the two differ.
        if (node->getAutoKey() != buffer.autoKey)
        {
            buffer.autoKey = node->getAutoKey();
            sendCivNotify(CIV_Notify::AUTO_KEY_CHANGED, index);
        }
        node->getViewerDefault(sourceIndex, kind);
    }
    else
    {
        if (buffer.autoKey)
        {
            buffer.autoKey = false;
            sendCivNotify(CIV_Notify::AUTO_KEY_CHANGED, index);
        }
        // An emptied front buffer cannot stay pinned. The buffer's address is already null here,
        // so the remove actions sent by setFollowSelection concern only the nodes of the other
        // buffers.
        if (index == 0 && !myFollowSelection)
            setFollowSelection(true);
    }
    // Sent without a state notice, and with the flag off, so a source held for the previous node
    // does not carry over to this one.
    setViewerSource(kind, sourceIndex, false, false, index);
    if (IS_ImgGenerator *generator = getImageGenerator(index))
    {
        COPUI_ImgSource *source = nullptr;
        if (node)
        {
            source = new COPUI_ImgSource(node);
            source->setKeepMany(true);
        }
        generator->setSource(source);
        IM_Context context = generator->getContext();
        context.setReferenceKind(kind);
        context.setReferenceIndex(sourceIndex);
        generator->setContext(context);
    }
    setBufferName(node ? node->getName().buffer() : nullptr, index);
}

void
CIV_State::setImageGenerator(IS_ImgGenerator *generator, int index)
{
    IV_State::setImageGenerator(generator, index);
    // Runs after the base class has stored the generator, because applyUpdateMask fetches it again
    // by index.
    applyUpdateMask(index);
}

void
CIV_State::getDefaultImageSize(int &width, int &height) const
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (project && project->getSettings())
    {
        project->getSettings()->getDefaultFullSize(width, height);
        return;
    }
    IV_State::getDefaultImageSize(width, height);
}

// --- Follow selection, auto key, update modes -------------------------------

void
CIV_State::setFollowSelection(bool on)
{
    if (on == myFollowSelection)
        return;
    myFollowSelection = on;
    // Following means the nodes are no longer marked as viewed, pinning marks them again. The
    // posts go out per buffer, so a node shown in two buffers gets two, as it does from
    // setBufferNode.
    for (const Buffer &buffer : myBuffers)
        if (OP_Node::lookup(buffer.node))
            postToNode(buffer.node, on ? OP_ACTION_VIEWER_REMOVE : OP_ACTION_VIEWER_ADD);
    // The value -1 stands for the viewer as a whole instead of a buffer.
    sendCivNotify(CIV_Notify::FOLLOW_SELECTION_CHANGED, -1);
}

bool
CIV_State::getAutoKey(int index) const
{
    index = nodeIndex(index);
    return index < int(myBuffers.size()) && myBuffers[size_t(index)].autoKey;
}

void
CIV_State::setAutoKey(bool on, int index)
{
    index = nodeIndex(index);
    if (index >= int(myBuffers.size()) || myBuffers[size_t(index)].autoKey == on)
        return;
    // Stored before the node is told, so an auto-key notice coming back from the node finds this
    // buffer already in agreement and onAutoKeyChanged sends no second notice for it.
    myBuffers[size_t(index)].autoKey = on;
    if (OP_Node *node = getBufferNode(index))
        node->setAutoKey(on);
    sendCivNotify(CIV_Notify::AUTO_KEY_CHANGED, index);
}

int
CIV_State::getAutoUpdateMode(int index) const
{
    index = sourceBufferIndex(index);
    return index < int(myBuffers.size()) ? myBuffers[size_t(index)].updateMode : 1;
}

void
CIV_State::setAutoUpdateMode(int mode, int index)
{
    index = sourceBufferIndex(index);
    if (index >= int(myBuffers.size()))
        return;
    Buffer &buffer = myBuffers[size_t(index)];
    // Needed for the count below as well as for speed: setting mode 2 twice must not count the
    // buffer twice.
    if (buffer.updateMode == mode)
        return;
    if (myEnvironment)
    {
        // Only entering or leaving mode 2 touches the count. Going 1 to 2 adds one, 2 to 0 takes
        // one away, and 0 to 1 leaves it alone.
        if (buffer.updateMode == 2)
            myEnvironment->decrementViewerUpdates();
        if (mode == 2)
            myEnvironment->incrementViewerUpdates();
    }
    buffer.updateMode = mode;
    // Reads the mode back from the buffer, so it has to follow the assignment.
    applyUpdateMask(index);
    sendCivNotify(CIV_Notify::AUTO_UPDATE_MODE_CHANGED, index);
}

void
CIV_State::applyUpdateMask(int index)
{
    index = sourceBufferIndex(index);
    IS_ImgGenerator *generator = getImageGenerator(index);
    if (!generator || index >= int(myBuffers.size()))
        return;
    const int mode = myBuffers[size_t(index)].updateMode;
    // The mode indexes theMasks; one outside 0 to 2 leaves the generator's mask as it was.
    if (mode >= 0 && mode < 3)
        generator->setChangeMask(theMasks[mode]);
}

bool
CIV_State::isContinuousUpdate() const
{
    // Asks the count shared through the environment, not this state's own buffers, and is false
    // once the environment has closed.
    return myEnvironment && myEnvironment->hasViewerUpdates();
}

// --- Viewer sources -----------------------------------------------------------

int
CIV_State::getViewerSourceKind(int index) const
{
    index = sourceBufferIndex(index);
    return index < int(myBuffers.size()) ? myBuffers[size_t(index)].sourceKind : SOURCE_NONE;
}

int
CIV_State::getViewerSourceIndex(int index) const
{
    index = sourceBufferIndex(index);
    return index < int(myBuffers.size()) ? myBuffers[size_t(index)].sourceIndex : 0;
}

bool
CIV_State::getViewerSourceFlag(int index) const
{
    index = sourceBufferIndex(index);
    return index < int(myBuffers.size()) && myBuffers[size_t(index)].sourceFlag;
}

void
CIV_State::setViewerSource(int kind, int sourceIndex, bool flag, bool notify, int index)
{
    index = sourceBufferIndex(index);
    if (index >= int(myBuffers.size()))
        return;
    Buffer &buffer = myBuffers[size_t(index)];
    // Compared before the fields are overwritten. The flag is stored but does not count as a
    // change, so altering it alone sends no notice.
    bool changed = buffer.sourceKind != kind || buffer.sourceIndex != sourceIndex;
    buffer.sourceKind = kind;
    buffer.sourceIndex = sourceIndex;
    buffer.sourceFlag = flag;
    if (IS_ImgGenerator *generator = getImageGenerator(index))
    {
        IM_Context context = generator->getContext();
        // The generator's context is checked on its own, since it can differ from the buffer even
        // when the buffer's fields did not change. It is set only on a difference.
        if (context.getReferenceKind() != kind || context.getReferenceIndex() != sourceIndex)
        {
            context.setReferenceKind(kind);
            context.setReferenceIndex(sourceIndex);
            generator->setContext(context);
            changed = true;
        }
    }
    if (notify && changed)
        sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

UT_CharString
CIV_State::viewerSourceToString(int kind, int index)
{
    // Takes SOURCE_NONE as well as kinds out of range, so "none" never gets a number. Otherwise
    // the index is shown counting from one: kind 1 with index 0 gives "output_1".
    if (kind < 0 || kind >= SOURCE_NONE)
        return UT_CharString(theKindNames[SOURCE_NONE]);
    UT_CharString text(theKindNames[kind]);
    text.append("_");
    text.append(std::to_string(index + 1).c_str());
    return text;
}

bool
CIV_State::viewerSourceKind(const char *name, int &kind)
{
    // A null name ends the loop at once; on failure kind keeps the caller's value.
    for (int i = 0; name && i <= SOURCE_NONE; ++i)
        if (std::strcmp(name, theKindNames[i]) == 0)
        {
            kind = i;
            return true;
        }
    return false;
}

int
CIV_State::sourceCount(const OP_Node *node)
{
    if (!node)
        return 0;
    return int(node->getNumInputs()) + int(node->getNumOutputs()) + node->getNumViewerOutputs();
}

// Numbers the sources in one row: inputs, then outputs, then extra viewer outputs. On a node with
// 2 inputs and 1 output, output 0 is position 2 and user-defined 0 is position 3. SOURCE_NONE maps
// to 0.
int
CIV_State::sourcePosition(const OP_Node *node, int kind, int index)
{
    const int inputs = node ? int(node->getNumInputs()) : 0;
    const int outputs = node ? int(node->getNumOutputs()) : 0;
    switch (kind)
    {
    case SOURCE_INPUT:
        return index;
    case SOURCE_OUTPUT:
        return inputs + index;
    case SOURCE_USER_DEFINED:
        return inputs + outputs + index;
    default:
        return 0;
    }
}

// The inverse of sourcePosition: with 2 inputs and 1 output, position 3 gives user-defined 0. It
// does not check the range; updateViewerSource brings the position within the node's count first.
void
CIV_State::sourceFromPosition(const OP_Node *node, int position, int &kind, int &index)
{
    const int inputs = node ? int(node->getNumInputs()) : 0;
    const int outputs = node ? int(node->getNumOutputs()) : 0;
    if (position < inputs)
    {
        kind = SOURCE_INPUT;
        index = position;
    }
    else if (position < inputs + outputs)
    {
        kind = SOURCE_OUTPUT;
        index = position - inputs;
    }
    else
    {
        kind = SOURCE_USER_DEFINED;
        index = position - inputs - outputs;
    }
}

void
CIV_State::updateViewerSource(const MSG_Address &address)
{
    for (int i = 0; i < int(myBuffers.size()); ++i)
    {
        if (myBuffers[size_t(i)].node != address)
            continue;
        OP_Node *node = OP_Node::lookup(address);
        const int total = sourceCount(node);
        if (!node || total == 0)
            return;
        const Buffer &buffer = myBuffers[size_t(i)];
        // Computed with the node's present counts. If a node with 2 inputs and 1 output loses an
        // input while input 1 is shown, position 1 now falls on output 0, and the viewer moves
        // there. A buffer without a source gets position 0, the first source.
        int position = sourcePosition(node, buffer.sourceKind, buffer.sourceIndex);
        // Wraps round at either end: below the first source goes to the last, past the last goes
        // to the first.
        if (position < 0)
            position = total - 1;
        else if (position >= total)
            position = 0;
        int kind = 0, index = 0;
        sourceFromPosition(node, position, kind, index);
        if (kind != buffer.sourceKind || index != buffer.sourceIndex)
            setViewerSource(kind, index, buffer.sourceFlag, true, i);
        return;
    }
}

// --- Node overlays -----------------------------------------------------------

void
CIV_State::setNodeOverlays(bool on)
{
    if (on == myNodeOverlays)
        return;
    myNodeOverlays = on;
    sendCivNotify(CIV_Notify::NODE_OVERLAYS_CHANGED, -1);
}

bool
CIV_State::hasNodeOverlay() const
{
    OP_Node *node = getBufferNode(-1);
    return myNodeOverlays && node && node->getOperator() &&
           IV_OverlayCreator::find(node->getOperator()->getName().buffer()) != nullptr;
}

// --- Notices -----------------------------------------------------------------

void
CIV_State::sendCivNotify(int kind, int index)
{
    CIV_Notify note(getAddress(), kind);
    // The notice lives on the stack, so a listener must not keep a pointer to it after the call.
    note.setValue(index);
    getInterface().sendToListeners(&note);
}

bool
CIV_State::fromShownNode(const MSG_Message &msg) const
{
    for (const Buffer &buffer : myBuffers)
        if (!buffer.node.isNull() && buffer.node == msg.getSender())
            return true;
    return false;
}

void
CIV_State::onViewerOutput(const OP_ActionViewerOutput &action)
{
    // Applies to the front buffer only, and a set source flag holds the current source against
    // such requests.
    if (myNodeOverlays && !getViewerSourceFlag(0))
        setViewerSource(action.getOutput(), action.getOption(), false, true, 0);
}

void
CIV_State::onNodeDeleted(const OP_Notify &note)
{
    const MSG_Address gone = note.getSender();
    for (int i = 0; i < int(myBuffers.size()); ++i)
        if (!gone.isNull() && myBuffers[size_t(i)].node == gone)
        {
            // The node's listeners go with it; the buffer forgets it
            // without a word to it.
            myBuffers[size_t(i)].node = MSG_Address();
            setBufferNode(nullptr, i);
        }
}

void
CIV_State::onNodeReplaced(const OP_NotifyReplace &note)
{
    // If the replacement cannot be found, this is null and the buffers are emptied just as for a
    // deleted node.
    OP_Node *replacement = OP_Node::lookup(note.getReplacement());
    for (int i = 0; i < int(myBuffers.size()); ++i)
        if (myBuffers[size_t(i)].node == note.getSender())
            setBufferNode(replacement, i);
}

void
CIV_State::onInputOutput(const OP_NotifyInputOutput &note)
{
    // The kind of notice does not matter, as the position is worked out afresh from the node's
    // counts.
    updateViewerSource(note.getSender());
}

void
CIV_State::onAutoKeyChanged(const OP_Notify &)
{
    for (int i = 0; i < int(myBuffers.size()); ++i)
        if (OP_Node *node = getBufferNode(i))
            if (node->getAutoKey() != myBuffers[size_t(i)].autoKey)
            {
                // Written directly instead of through setAutoKey, which would send the value back
                // to the node it came from.
                myBuffers[size_t(i)].autoKey = node->getAutoKey();
                sendCivNotify(CIV_Notify::AUTO_KEY_CHANGED, i);
            }
}

void
CIV_State::onEnvironmentClose(const COPUI_Notify &)
{
    if (!myEnvironment)
        return;
    // The counts go with the environment.
    myEnvironment->removeListener(getAddress());
    // From here on, mode changes and the destructor skip the update count because they test this
    // pointer.
    myEnvironment = nullptr;
}

// --- Information line --------------------------------------------------------

bool
CIV_State::getInfoText(const UT_Frame &time, UT_CharString &out)
{
    const int64_t key = time.getGridKey();
    auto found = myInfoCache.find(key);
    if (found != myInfoCache.end())
    {
        out = found->second;
        return true;
    }
    IS_ImgGenerator *generator = getImageGenerator(-1);
    auto *source = generator ? dynamic_cast<COPUI_ImgSource *>(generator->getSource()) : nullptr;
    // The node the generator really draws from is preferred; the buffer's node serves when there
    // is no generator or its source is of another type.
    OP_Node *node = source ? source->getNode() : getBufferNode(-1);
    // Failure is not cached, so a later call at the same time tries again.
    if (!node)
        return false;
    UT_CharString text;
    if (myEnvironment)
        myEnvironment->describeNode(IM_Context(time), node, text);
    else
        text = node->getName();
    // The key is the time alone, neither node nor buffer, so an entry is returned until
    // clearInfoCache drops it.
    myInfoCache[key] = text;
    out = text;
    return true;
}

void
CIV_State::clearInfoCache()
{
    myInfoCache.clear();
}
