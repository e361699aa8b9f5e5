/*
 * Builds a node tree from the blocks of a project text. beginNode creates a node and pushes a
 * frame, and endNode connects the inputs, loads the values held back and pops the frame. Records
 * keep the path written in the text beside the path the node really got, and the destructor uses
 * them to repair references, so a load is complete only once the reader is destroyed. Nodes are
 * held by address and looked up at each use, so one deleted meanwhile is passed over.
 */
#include "COP_BaseReader.h"

#include "COP_BaseReaderPrivate.h"
#include "COP_Error.h"
#include "COP_Network.h"

#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_Selection.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclChoices.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_LoadFixups.h"
#include "PRM_StaticList.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A node name from project text made addressable the way a name typed by a
// user is: ASCII bytes other than letters, digits, space, '-' and '_' (a
// '/' would read as a path separator) become '_'. Bytes from 0x80 up are
// kept, so that UTF-8 names survive a save and a load.
std::string
addressableName(const std::string &name)
{
    std::string out(name);
    for (char &c : out)
    {
        // Plain char may be signed, and the test for 0x80 and above needs the unsigned value.
        // "a/b.c" becomes "a_b_c", while the bytes of a UTF-8 letter pass unchanged.
        const unsigned char b = static_cast<unsigned char>(c);
        const bool ok = b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                        (b >= '0' && b <= '9') || b == ' ' || b == '-' || b == '_';
        if (!ok)
            c = '_';
    }
    return out;
}

} // namespace

// The begin and end calls are tied to the object's lifetime, so reading is ended on an early
// return or an exception too.
COP_BaseReader::ReadingScope::ReadingScope()
{
    COP_Network::beginReading();
}

COP_BaseReader::ReadingScope::~ReadingScope()
{
    COP_Network::endReading();
}

COP_BaseReader::COP_BaseReader(OP_Node *network)
    : myVersion(FRD_Version::getCurrent())
{
    Frame frame;
    if (network)
    {
        myNetwork = network->getAddress();
        myHasNetwork = true;
        frame.node = network->getAddress();
        frame.hasNode = true;
        Record record;
        record.node = network->getAddress();
        UT_CharString path;
        network->getFullPath(path);
        // The receiving network keeps its name, so its written and actual paths are the same.
        addRecord(record, path, path);
        network->beginBloc(OP_BlocType::PARM, "loading");
    }
    // The bottom frame is pushed even without a network; endNode relies on it and never pops it.
    myFrames.push_back(frame);
    myGUI.push_back(network ? network->getAddress() : MSG_Address());
    myGUIPresent.push_back(network != nullptr);
}

COP_BaseReader::~COP_BaseReader()
{
    // Blocks a failed read left open are closed as if their text had ended.
    while (myFrames.size() > 1)
        COP_BaseReader::endNode();

    // Closes the block the constructor opened. A network deleted during the load gives null here.
    OP_Node *network = getNetwork();
    if (network)
        network->endBloc(OP_BlocType::PARM);
    // Runs before the early return below, so the blocks of the clone masters are closed even when
    // the network is gone.
    for (const MSG_Address &address : myCloneMasters)
        if (OP_Node *master = OP_Node::lookup(address))
            master->endBloc(OP_BlocType::PARM);
    if (!network)
        return;

    finishTree(network);

    // References are rewritten only now, when all nodes have their final names. If
    // "/project1/blur1" was loaded as "/project1/blur2", the loaded parameters that mention the
    // first path are pointed at the second.
    for (const Record &record : myRecords)
    {
        if (std::strcmp(pathAt(record.writtenPath), pathAt(record.actualPath)) == 0)
            continue;
        // Only nodes made by this load are rewritten: a node that was there before may mean the
        // older node of the same name.
        for (const Record &other : myRecords)
            if (other.made)
                if (OP_Node *node = OP_Node::lookup(other.node))
                    if (OP_ParmGroup *group = node->getParmGroup())
                        if (PRM_StaticList *parms = group->getParms())
                            parms->renameReferences(pathAt(record.writtenPath),
                                                    pathAt(record.actualPath), "", "");
    }
    for (const Record &record : myRecords)
    {
        OP_Node *node = OP_Node::lookup(record.node);
        if (!node)
            continue;
        for (const auto &ref : record.refs)
        {
            // A node made by this load has the reference renamed in all its parameters, a node
            // that already existed only in those listed in the record.
            if (record.made)
                node->renameParmRef(pathAt(record.actualPath), ref.first.c_str(),
                                    ref.second.c_str());
            else
                node->renameRefsInParms(record.parms, pathAt(record.actualPath),
                                        ref.first.c_str(), ref.second.c_str());
        }
    }
}

void
COP_BaseReader::finishTree(OP_Node *node)
{
    if (node->isNetwork())
    {
        // Works on a copy of the child list, so the walk does not depend on the node's own list
        // staying unchanged. Children are finished before their parent.
        std::vector<OP_Node *> children(node->beginChildren(), node->endChildren());
        for (OP_Node *child : children)
            finishTree(child);
    }
    Record *record = findRecord(node);
    if (record && record->fresh)
    {
        // Cleared before the call, so finishLoad runs once for a node.
        record->fresh = false;
        if (OP_ParmGroup *group = node->getParmGroup())
            group->finishLoad();
    }
    // Runs for every node in the tree, including those that were there before the load.
    node->updateParmFlags();
}

OP_Node *
COP_BaseReader::getNetwork() const
{
    return myHasNetwork ? OP_Node::lookup(myNetwork) : nullptr;
}

COP_BaseReader::Frame *
COP_BaseReader::currentFrame()
{
    return myFrames.empty() ? nullptr : &myFrames.back();
}

const COP_BaseReader::Frame *
COP_BaseReader::currentFrame() const
{
    return myFrames.empty() ? nullptr : &myFrames.back();
}

OP_Node *
COP_BaseReader::frameNode(const Frame &frame) const
{
    return frame.hasNode ? OP_Node::lookup(frame.node) : nullptr;
}

OP_Node *
COP_BaseReader::getCurrentNode() const
{
    const Frame *frame = currentFrame();
    return frame ? frameNode(*frame) : nullptr;
}

const char *
COP_BaseReader::getCurrentType() const
{
    OP_Node *node = getCurrentNode();
    // A missing node or operator gives an empty text, never null, so callers can compare the
    // result directly.
    if (!node || !node->getOperator())
        return "";
    const char *name = node->getOperator()->getName().buffer();
    return name ? name : "";
}

PRM_Base *
COP_BaseReader::getCurrentParm() const
{
    const Frame *frame = currentFrame();
    OP_Node *node = frame ? frameNode(*frame) : nullptr;
    // The innermost parameter block counts; one whose name was not found on the node gives null.
    if (!node || frame->parms.empty() || !frame->parms.back().found)
        return nullptr;
    return node->findParm(frame->parms.back().id);
}

int
COP_BaseReader::getParmDepth() const
{
    const Frame *frame = currentFrame();
    return frame ? int(frame->parms.size()) : 0;
}

COP_BaseReader::Record *
COP_BaseReader::findRecord(const OP_Node *node)
{
    const MSG_Address address = node->getAddress();
    // Binary search works only while the records are sorted by address value; once one arrives out
    // of order, this falls back to a linear scan. The pointer returned goes stale when addRecord
    // grows the vector.
    if (!myRecordsInOrder)
    {
        for (Record &record : myRecords)
            if (record.node == address)
                return &record;
        return nullptr;
    }
    auto it = std::lower_bound(myRecords.begin(), myRecords.end(), address.getValue(),
                               [](const Record &record, uint32_t value) {
                                   return record.node.getValue() < value;
                               });
    return it != myRecords.end() && it->node == address ? &*it : nullptr;
}

void
COP_BaseReader::addRecord(Record &record, const UT_CharString &written,
                          const UT_CharString &actual)
{
    // An address equal to or below the last one ends the sorted state for good: after 5 and 9,
    // adding 7 clears the flag.
    if (!myRecords.empty() && !(myRecords.back().node.getValue() < record.node.getValue()))
        myRecordsInOrder = false;
    auto add = [this](const UT_CharString &path) {
        // All paths share one buffer, each ended by a zero byte, and records keep offsets because
        // growing the buffer may move it. "/p/a" at offset 0 takes five bytes, so the next path
        // starts at 5.
        const size_t at = myPaths.size();
        if (const char *text = path.buffer())
            myPaths.append(text);
        myPaths.push_back('\0');
        return at;
    };
    record.writtenPath = add(written);
    // An unchanged path is stored once and both offsets point to it.
    record.actualPath = written.compare(actual) == 0 ? record.writtenPath : add(actual);
    myRecords.push_back(std::move(record));
}

const char *
COP_BaseReader::mapName(const char *name) const
{
    auto it = myRenames.find(text(name));
    // Without a rename the caller's own pointer comes back, otherwise one into the map.
    return it == myRenames.end() ? name : it->second.c_str();
}

void
COP_BaseReader::beginNode(const char *name, const char *type, const FRD_Value &inputs)
{
    std::string n = text(name), t = text(type);
    OP_Node *parent = getCurrentNode();
    OP_Node *node = nullptr;
    UT_CharString written;
    if (myFrames.empty())
    {
        error("No project to load into!");
        error(("Couldn't create node " + n + " of type " + t).c_str());
    }
    else if (!parent)
        error(("Couldn't create node " + n + " of type " + t).c_str());
    else
    {
        // The written path uses the name exactly as in the text, before any clean-up, because
        // references in the text use that spelling.
        parent->getFullPath(written);
        written.append("/");
        written.append(n.c_str());
        parent->beginBloc(OP_BlocType::LOCATION, "loading");
        // Only networks hold children; a node block inside a plain node's
        // block makes nothing.
        const std::string valid = addressableName(n);
        if (parent->isNetwork())
        {
            // What the creation reports (an unknown type) names the line of
            // the node block, as every other load message does.
            UT_ErrorList made;
            UT_ErrorMgr::get()->pushErrorList(&made);
            node = parent->createChild(t.c_str(), valid.c_str());
            UT_ErrorMgr::get()->popErrorList();
            UT_ErrorList others;
            for (int i = 0; i < made.getNumErrors(); ++i)
            {
                // Errors of severity ABORT and up are reported anew through error(); milder ones
                // are copied, since the originals belong to the local list, and passed on as they
                // are.
                const UT_Error *e = made.getError(i);
                if (e->getSeverity() < UT_Error::ABORT)
                {
                    others.addError(new UT_Error(*e));
                    continue;
                }
                UT_CharString message;
                e->getMessage(message);
                error(message.buffer() ? message.buffer() : "");
            }
            UT_ErrorMgr::get()->addErrors(others);
        }
        if (node)
        {
            // The name can differ because it was cleaned or because the network chose another;
            // later inputs that use the written name are translated by mapName.
            if (node->getName().compare(n.c_str()) != 0)
                myRenames[n] = text(node->getName().buffer());
            if (valid != n)
                error(("Node name " + n + " is not valid, renamed to " +
                       text(node->getName().buffer()))
                          .c_str());
            // Stays open until endNode, so that the whole block of the node is loaded inside it.
            node->beginBloc(OP_BlocType::PARM, "loading");
        }
        else
            error(("No network to load node " + n + " into").c_str());
        parent->endBloc(OP_BlocType::LOCATION);
    }

    Frame frame;
    frame.inputs = inputs;
    // A node that a real network could not create leaves its name and type in the frame.
    if (!node && parent && parent->isNetwork())
    {
        frame.keep = true;
        frame.name = n;
        frame.type = t;
    }
    if (node)
    {
        frame.node = node->getAddress();
        frame.hasNode = true;
        Record record;
        record.node = node->getAddress();
        record.made = true;
        record.fresh = true;
        UT_CharString actual;
        node->getFullPath(actual);
        addRecord(record, written, actual);
    }
    // A frame is pushed even when no node was made, otherwise the matching endNode would close the
    // enclosing block.
    myFrames.push_back(frame);
}

bool
COP_BaseReader::getNodeName(UT_CharString &name)
{
    OP_Node *node = getCurrentNode();
    if (!node)
        return false;
    name = node->getName();
    return true;
}

void
COP_BaseReader::disableNode()
{
    if (OP_Node *node = getCurrentNode())
    {
        node->setDisabled(true);
        // A node whose input slots come from its input list has none yet:
        // the mark is applied again once the inputs are connected.
        myFrames.back().disable = true;
    }
}

void
COP_BaseReader::endNode()
{
    // The bottom frame is the reader's own network: only node blocks end.
    if (myFrames.size() <= 1)
        return;
    Frame &frame = myFrames.back();
    OP_Node *node = frameNode(frame);
    OP_Node *parent = node ? node->getParent() : nullptr;
    if (node && parent)
    {
        std::string nodeName = text(node->getName().buffer());
        // The position in the list is the input slot. Child 0 of an item names the source and
        // child 1 the output number; a missing number means output 0, and an unreadable one is
        // reported and then also taken as 0.
        for (int i = 0; i < frame.inputs.getNumChildren(); ++i)
        {
            const FRD_Value &item = frame.inputs.getChild(i);
            unsigned long output = 0;
            if (item.getNumChildren() > 1 && !item.getChild(1).toUnsigned(output))
            {
                error(("Input should have a number (" + text(item.getChild(1).getCText()))
                          .c_str());
                output = 0;
            }
            if (item.getNumChildren() == 0 || !*item.getChild(0).getCText())
            {
                // An empty item disconnects the slot; a slot that does not
                // exist has nothing to disconnect.
                if (unsigned(i) < node->getNumInputs() && node->getInput(unsigned(i)))
                    node->setInput(unsigned(i), nullptr, 0);
                continue;
            }
            std::string source = item.getChild(0).getCText();
            // Sources are looked up among the siblings by their real name: if the text's "blur1"
            // became "blur2", the plain name would connect to a different node.
            OP_Node *from = parent->findChild(mapName(source.c_str()));
            if (!from)
            {
                // The source may not exist yet, so the item is kept along with its slot; when
                // pasting, nothing is reported.
                keepInput(*node, *parent, unsigned(i), item);
                if (myPasting)
                    continue;
                error(("Input " + std::to_string(i + 1) + " of node " + nodeName + " (" +
                       source + ") doesn't exist")
                          .c_str());
                continue;
            }
            // The output number is tested before setInput is called, so an output the source lacks
            // is reported and never connected.
            if (output >= from->getNumOutputs() ||
                !node->setInput(unsigned(i), from, unsigned(output)))
                error(("Can't connect input " + std::to_string(i + 1) + " of node " +
                       nodeName + " to " + source)
                          .c_str());
        }
        // These values are loaded only after the inputs are connected.
        for (const auto &entry : frame.inputMenuValues)
            if (PRM_Base *parm = node->findParm(entry.first))
                loadValue(parm, entry.second);
        if (frame.disable && !node->isDisabled())
            node->setDisabled(true);
    }
    if (node)
        node->endBloc(OP_BlocType::PARM);
    // The name is copied out now because frame refers into myFrames and is gone after pop_back.
    std::string ended = node && node->getName().buffer() ? node->getName().buffer() : "";
    if (frame.keep)
        ended = frame.name;
    myFrames.pop_back();
    // The size test at the top guarantees an enclosing frame here. A block without a name leaves
    // lastChild as it was.
    if (!ended.empty())
        myFrames.back().lastChild = ended;
}
