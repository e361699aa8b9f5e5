#include "COP_BaseReader.h"

#include "COP_Error.h"
#include "COP_Network.h"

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

std::string
text(const char *s)
{
    return s ? s : "";
}

bool
parseLong(const char *s, long &out)
{
    if (!s || !*s)
        return false;
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno || !end || *end)
        return false;
    out = v;
    return true;
}

bool
parseUnsigned(const char *s, unsigned long &out)
{
    if (!s || !*s || *s == '-')
        return false;
    char *end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(s, &end, 10);
    if (errno || !end || *end)
        return false;
    out = v;
    return true;
}

// A slot index read from text must stay below the node layer's slot limit.
bool
slotInRange(long index)
{
    return index >= 0 && index < long(OP_Connections::theSlotLimit);
}

// A value of a declaration's type read from a flag setting's text.
bool
parseTyped(int type, const char *s, UT_Value &out)
{
    if (type == PRM_TYPE_INT)
    {
        long v;
        if (!parseLong(s, v) || v < INT_MIN || v > INT_MAX)
            return false;
        out = UT_Value(int(v));
        return true;
    }
    if (type == PRM_TYPE_FLOAT)
    {
        if (!s || !*s)
            return false;
        char *end = nullptr;
        float v = std::strtof(s, &end);
        if (!end || *end)
            return false;
        out = UT_Value(v);
        return true;
    }
    if (type == PRM_TYPE_STRING)
    {
        out = UT_Value(s ? s : "");
        return true;
    }
    return false;
}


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
        const unsigned char b = static_cast<unsigned char>(c);
        const bool ok = b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                        (b >= '0' && b <= '9') || b == ' ' || b == '-' || b == '_';
        if (!ok)
            c = '_';
    }
    return out;
}

} // namespace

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
        addRecord(record, path, path);
        network->beginBloc(0, "loading");
    }
    myFrames.push_back(frame);
    myGUI.push_back(network ? network->getAddress() : MSG_Address());
    myGUIPresent.push_back(network != nullptr);
}

COP_BaseReader::~COP_BaseReader()
{
    // Blocks a failed read left open are closed as if their text had ended.
    while (myFrames.size() > 1)
        COP_BaseReader::endNode();

    OP_Node *network = getNetwork();
    if (network)
        network->endBloc(0);
    for (const MSG_Address &address : myCloneMasters)
        if (OP_Node *master = OP_Node::lookup(address))
            master->endBloc(0);
    if (!network)
        return;

    finishTree(network);

    for (const Record &record : myRecords)
    {
        if (std::strcmp(pathAt(record.writtenPath), pathAt(record.actualPath)) == 0)
            continue;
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
        std::vector<OP_Node *> children(node->beginChildren(), node->endChildren());
        for (OP_Node *child : children)
            finishTree(child);
    }
    Record *record = findRecord(node);
    if (record && record->fresh)
    {
        record->fresh = false;
        if (OP_ParmGroup *group = node->getParmGroup())
            group->finishLoad();
    }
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
    if (!myRecords.empty() && !(myRecords.back().node.getValue() < record.node.getValue()))
        myRecordsInOrder = false;
    auto add = [this](const UT_CharString &path) {
        const size_t at = myPaths.size();
        if (const char *text = path.buffer())
            myPaths.append(text);
        myPaths.push_back('\0');
        return at;
    };
    record.writtenPath = add(written);
    record.actualPath = written.compare(actual) == 0 ? record.writtenPath : add(actual);
    myRecords.push_back(std::move(record));
}

const char *
COP_BaseReader::mapName(const char *name) const
{
    auto it = myRenames.find(text(name));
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
        parent->getFullPath(written);
        written.append("/");
        written.append(n.c_str());
        parent->beginBloc(1, "loading");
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
            if (node->getName().compare(n.c_str()) != 0)
                myRenames[n] = text(node->getName().buffer());
            if (valid != n)
                error(("Node name " + n + " is not valid, renamed to " +
                       text(node->getName().buffer()))
                          .c_str());
            node->beginBloc(0, "loading");
        }
        else
            error(("No network to load node " + n + "into").c_str());
        parent->endBloc(1);
    }

    Frame frame;
    frame.inputs = inputs;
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
            OP_Node *from = parent->findChild(mapName(source.c_str()));
            if (!from)
            {
                error(("Input " + std::to_string(i + 1) + " of node " + nodeName + " (" +
                       source + ") doesn't exist")
                          .c_str());
                continue;
            }
            if (output >= from->getNumOutputs() ||
                !node->setInput(unsigned(i), from, unsigned(output)))
                error(("Can't connect input " + std::to_string(i + 1) + " of node " +
                       nodeName + " to " + source)
                          .c_str());
        }
        for (const auto &entry : frame.inputMenuValues)
            if (PRM_Base *parm = node->findParm(entry.first))
                loadValue(parm, entry.second);
        if (frame.disable && !node->isDisabled())
            node->setDisabled(true);
    }
    if (node)
        node->endBloc(0);
    myFrames.pop_back();
}

bool
COP_BaseReader::findConnectNodes(const char *path, OP_Node *&node, OP_Node *&other)
{
    // At the bottom frame the statement belongs to the node the reader was
    // made on when that node sits in a network: a node (a group, say) that
    // reads its own statements back restores its connections. A reader made
    // on a top network has no node around such a statement.
    node = getCurrentNode();
    if (myFrames.empty() || (myFrames.size() == 1 && !(node && node->getParent())))
    {
        error("Connect statement outside of node");
        return false;
    }
    if (!node)
        return false;
    OP_Node *parent = node->getParent();
    if (!parent)
    {
        error("Can't connect top level node");
        return false;
    }
    other = parent->findNodeByPath(path);
    if (!other)
    {
        error(("Can't find node to connect to (" + text(path) + ")").c_str());
        return false;
    }
    return true;
}

void
COP_BaseReader::connectInput(const char *a, const char *b, const char *c)
{
    long input = 0, output = 0;
    if (!parseLong(c, output))
    {
        error("Output should be a number");
        return;
    }
    if (!parseLong(a, input))
    {
        error("Input should be a number");
        return;
    }
    OP_Node *node = nullptr, *source = nullptr;
    if (!findConnectNodes(b, node, source))
        return;
    if (input < 0)
        input = long(node->getNumInputs());
    if (!slotInRange(input) || output < 0 || output >= long(source->getNumOutputs()) ||
        !node->setInput(unsigned(input), source, unsigned(output)))
        error("Error connecting input");
}

void
COP_BaseReader::connectOutput(const char *a, const char *b, const char *c)
{
    unsigned long output = 0, input = 0;
    if (!parseUnsigned(a, output))
    {
        error("Output should be a number");
        return;
    }
    if (!parseUnsigned(c, input))
    {
        error("Input should be a number");
        return;
    }
    OP_Node *node = nullptr, *destination = nullptr;
    if (!findConnectNodes(b, node, destination))
        return;
    if (output >= node->getNumOutputs() || !slotInRange(long(input)) ||
        !destination->setInput(unsigned(input), node, unsigned(output)))
        error("Error connecting output");
}

void
COP_BaseReader::cloneNode(const char *path)
{
    OP_Node *node = getCurrentNode();
    OP_Node *parent = node ? node->getParent() : nullptr;
    OP_Node *master = nullptr;
    if (parent && parent->isNetwork())
        master = parent->findNodeByPath(path);
    OP_Node *network = getNetwork();
    if (!master && network && network->isNetwork())
        master = network->findNodeByPath(path);
    bool made = false;
    if (!master)
        error(("Couldn't find clone node " + text(path)).c_str());
    else if (node && parent && master != node)
    {
        master->beginBloc(0, "loading");
        myCloneMasters.push_back(master->getAddress());
        made = node->shareParms(master);
    }
    if (!made)
        error(("Couldn't clone node " + text(path)).c_str());
}

void
COP_BaseReader::pushEmptyParm(const char *name)
{
    if (Frame *frame = currentFrame())
    {
        frame->parms.push_back(ParmEntry());
        frame->parms.back().name = text(name);
    }
}

const char *
COP_BaseReader::getCurrentParmName() const
{
    const Frame *frame = currentFrame();
    return frame && !frame->parms.empty() ? frame->parms.back().name.c_str() : "";
}

void
COP_BaseReader::pushNodeFrame(OP_Node *node)
{
    Frame frame;
    if (node)
    {
        frame.node = node->getAddress();
        frame.hasNode = true;
        node->beginBloc(0, "loading");
    }
    myFrames.push_back(frame);
}

void
COP_BaseReader::pushParm(PRM_Base *parm, const char *name)
{
    Frame *frame = currentFrame();
    if (!frame)
        return;
    ParmEntry entry;
    entry.name = text(name);
    if (parm)
    {
        entry.id = parm->getId();
        entry.found = true;
    }
    frame->parms.push_back(entry);
}

void
COP_BaseReader::pushEmptyFrame()
{
    myFrames.push_back(Frame());
}

void
COP_BaseReader::beginParm(const char *name)
{
    Frame *frame = currentFrame();
    if (!frame)
    {
        error(("Can't have parameter " + text(name) + " at top level in file").c_str());
        return;
    }
    OP_Node *node = frameNode(*frame);
    if (!node || (!frame->parms.empty() && !frame->parms.back().found) || !name || !*name)
    {
        pushEmptyParm(name);
        return;
    }
    PRM_Base *parm = nullptr;
    if (!frame->parms.empty())
    {
        PRM_Base *top = node->findParm(frame->parms.back().id);
        if (dynamic_cast<PRM_List *>(top))
        {
            const char *dot = std::strrchr(name, '.');
            const char *last = dot ? dot + 1 : name;
            parm = top->findChild(last);
            if (!parm)
                parm = top->findByName(last);
        }
    }
    else
        parm = node->findParm(name);

    if (parm)
    {
        parm->setFlag(PRM_Base::FLAG_USER_SET, true);
        pushParm(parm, name);
    }
    else
    {
        error(("Couldn't find parameter " + text(name) + " for node " +
               text(node->getName().buffer()))
                  .c_str());
        pushEmptyParm(name);
    }
}

void
COP_BaseReader::endParm()
{
    Frame *frame = currentFrame();
    if (frame && !frame->parms.empty())
        frame->parms.pop_back();
}

bool
COP_BaseReader::refusedValue(const UT_ErrorList &reports)
{
    for (int i = 0; i < reports.getNumErrors(); ++i)
    {
        const UT_Error *report = reports.getError(i);
        if (report->getCode() == COP_Error::REFUSED_VALUE &&
            std::strcmp(report->getType().buffer() ? report->getType().buffer() : "",
                        COP_Error::getTypeName()) == 0)
            return true;
    }
    return false;
}

bool
COP_BaseReader::loadValue(PRM_Base *parm, const FRD_Value &value, const char *name)
{
    OP_Node *node = getCurrentNode();
    if (!node || !parm)
        return false;
    PRM_LoadFixups fixups;
    if (!parm->load(value, &fixups))
    {
        if (const char *problem = fixups.getRefusal())
        {
            UT_CharString path;
            if (!name)
                parm->getPath(path, nullptr);
            error(("Parameter " + (name ? text(name) : text(path.buffer())) + " of node " +
                   text(node->getName().buffer()) + " " + problem)
                      .c_str(),
                  COP_Error::getTypeName(), COP_Error::REFUSED_VALUE);
        }
        else
            error("Couldn't load parameter");
        return false;
    }
    if (fixups.getNumRenames() || fixups.getNumCreated())
        if (Record *record = findRecord(node))
        {
            for (unsigned i = 0; i < fixups.getNumRenames(); ++i)
            {
                UT_CharString from, to;
                fixups.getRename(i, from, to);
                record->refs[text(from.buffer())] = text(to.buffer());
            }
            for (unsigned i = 0; i < fixups.getNumCreated(); ++i)
                record->parms.push_back(PRM_Id(*fixups.getCreated(i)));
        }
    return true;
}

void
COP_BaseReader::setParmValue(const FRD_Value &value)
{
    const Frame *frame = currentFrame();
    OP_Node *node = getCurrentNode();
    if (!frame || !node || frame->parms.empty() || !frame->parms.back().found)
        return;
    PRM_Base *parm = node->findParm(frame->parms.back().id);
    if (!parm)
    {
        error("Couldn't set parameter");
        return;
    }
    auto *menu = dynamic_cast<PRM_Parm *>(parm);
    const PRM_DeclChoices *choices =
        menu && menu->hasMenu() && menu->getDecl() ? menu->getDecl()->getChoices() : nullptr;
    if (choices && choices->getBuilder() && frame->inputs.getNumChildren() > 0)
    {
        currentFrame()->inputMenuValues.emplace_back(parm->getId(), value);
        return;
    }
    // The parameter as the text names it, for the messages.
    std::string name;
    for (const ParmEntry &entry : frame->parms)
        name += (name.empty() ? "" : ".") + entry.name;
    loadValue(parm, value, name.c_str());
}

void
COP_BaseReader::setParmFlags(const FRD_Value &flags)
{
    const Frame *frame = currentFrame();
    OP_Node *node = getCurrentNode();
    if (!frame || !node || frame->parms.empty())
        return;
    if (flags.getNumChildren() != 3)
    {
        error("Flag string is not valid");
        return;
    }
    PRM_Base *parm = getCurrentParm();
    if (!parm)
        return;
    for (int k = 0; k < 2; ++k)
    {
        const FRD_Value &words = flags.getChild(k);
        for (int i = 0; i < words.getNumChildren(); ++i)
        {
            unsigned value = 0;
            const char *word = words.getChild(i).getCText();
            if (PRM_Base::getFlagValue(word, value))
                parm->setFlag(value, k == 0);
            else
                error(("Unknown flag " + text(word)).c_str());
        }
    }
    const FRD_Value &settings = flags.getChild(2);
    if (!settings.getNumChildren())
        return;
    const PRM_Decl *decl = parm->getDecl();
    bool change = false;
    UT_Value lo, hi;
    bool hasRange = decl && decl->getRange();
    if (hasRange)
    {
        lo = decl->getRange()->getMin();
        hi = decl->getRange()->getMax();
    }
    bool rangeChanged = false;
    PRM_DeclDefault def = decl ? decl->getDefault() : PRM_DeclDefault();
    for (int i = 0; i < settings.getNumChildren(); ++i)
    {
        const FRD_Value &setting = settings.getChild(i);
        const char *name = setting.getNumChildren() > 0 ? setting.getChild(0).getCText() : "";
        const char *value = setting.getNumChildren() > 1 ? setting.getChild(1).getCText() : "";
        UT_Value parsed;
        if (std::strcmp(name, "default") == 0)
        {
            if (decl && parseTyped(decl->getBaseType(), value, parsed))
            {
                def = PRM_DeclDefault(parsed, def.getCompare());
                change = true;
            }
        }
        else if (std::strcmp(name, "min") == 0 || std::strcmp(name, "max") == 0)
        {
            if (decl && parseTyped(decl->getBaseType(), value, parsed))
            {
                (name[1] == 'i' ? lo : hi) = parsed;
                rangeChanged = change = true;
            }
        }
        else
            error("Unknown flag value");
    }
    // Declarations of a node type are shared by every node of the type;
    // only a spare parameter's own declaration takes the new settings.
    if (!change || !decl || !(decl->getFlags() & PRM_FLAG_SPARE))
        return;
    PRM_DeclRange range;
    if (rangeChanged || hasRange)
        range = PRM_DeclRange(lo, hi);
    PRM_Decl changed(decl->getBaseType(), decl->getFlags(), decl->getCount(),
                       PRM_Name(decl->getName().buffer(), decl->getLabel().buffer()), def,
                       range, decl->getUserType());
    node->modifySpareParm(parm->getId(), changed);
}

void
COP_BaseReader::addSpareParm(const char *type, const char *name)
{
    OP_Node *node = getCurrentNode();
    if (!node)
        return;
    std::string t = text(type);
    PRM_Decl decl;
    if (t == "integer")
        decl = PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE | PRM_FLAG_SPARE, PRM_Name(name),
                        PRM_DeclDefault(0), PRM_DeclRange(UT_Value(0), UT_Value(100)),
                        PRM_UI_BY_TYPE);
    else if (t == "float")
        decl = PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_SPARE, PRM_Name(name),
                        PRM_DeclDefault(0.0f), PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)),
                        PRM_UI_BY_TYPE);
    else if (t == "string")
        decl = PRM_Decl(PRM_TYPE_STRING, PRM_FLAG_SPARE, PRM_Name(name), PRM_DeclDefault(""),
                        PRM_DeclRange(), PRM_UI_BY_TYPE);
    else
    {
        error(("Unknown spare parameter type: " + t).c_str());
        return;
    }
    node->addSpareParm(decl, name);
}

OP_Node *
COP_BaseReader::findExportChild(const char *name, const char *notGroup)
{
    OP_Node *node = getCurrentNode();
    if (!node || !node->isNetwork())
    {
        error(notGroup);
        return nullptr;
    }
    OP_Node *child = node->findChild(name);
    if (!child)
        error("No such node");
    return child;
}

void
COP_BaseReader::exportInput(const char *name, int index)
{
    OP_Node *child = findExportChild(name, "Inputs can only be specified in group nodes");
    if (!child)
        return;
    if (index < 0 || unsigned(index) >= child->getNumInputs())
    {
        error("The node doesn't have that many inputs");
        return;
    }
    if (child->isInputExported(unsigned(index)))
    {
        error("Input is already exported");
        return;
    }
    child->exportInput(unsigned(index), true);
}

void
COP_BaseReader::exportOutput(const char *name, int index)
{
    OP_Node *child = findExportChild(name, "Outputs can only be specified in group nodes");
    if (!child)
        return;
    if (index < 0 || unsigned(index) >= child->getNumOutputs())
    {
        error("The node doesn't have that many inputs");
        return;
    }
    if (child->isOutputExported(unsigned(index)))
    {
        error("Output is already exported");
        return;
    }
    child->exportOutput(unsigned(index), true);
}

void
COP_BaseReader::importParm(const char *name, const char *parm, const char *newName)
{
    OP_Node *node = getCurrentNode();
    if (!node || !node->isNetwork())
    {
        error("Import only works inside of group nodes");
        return;
    }
    OP_Node *child = node->findChild(name);
    if (!child)
    {
        error("Couldn't find node to import from");
        return;
    }
    PRM_Base *source = child->findParm(parm);
    if (!source)
    {
        error("Couldn't find parameter to import");
        return;
    }
    node->importParm(child, source->getId(), newName);
}

OP_Node *
COP_BaseReader::guiTop(bool &present) const
{
    present = !myGUI.empty() && myGUIPresent.back();
    return present ? OP_Node::lookup(myGUI.back()) : nullptr;
}

void
COP_BaseReader::beginNodeDisplay(const char *name)
{
    if (myGUI.empty())
    {
        error("No network to find node");
        return;
    }
    bool present;
    OP_Node *top = guiTop(present);
    OP_Node *node = nullptr;
    if (top)
    {
        if (top->isNetwork())
            node = top->findNodeByPath(mapName(name));
        if (!node)
            error(("Node " + text(name) + " not found").c_str());
    }
    myGUI.push_back(node ? node->getAddress() : MSG_Address());
    myGUIPresent.push_back(node != nullptr);
}

void
COP_BaseReader::endNodeDisplay()
{
    // The bottom entry is the reader's network.
    if (myGUI.size() > 1)
    {
        myGUI.pop_back();
        myGUIPresent.pop_back();
    }
}

void
COP_BaseReader::setNodePosition(float x, float y)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setXY(x, y);
}

void
COP_BaseReader::setNodeSize(float width, float height)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setSize(width, height);
}

void
COP_BaseReader::setThumbnail(bool on)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setThumbnail(on);
}

void
COP_BaseReader::setIcon(bool on)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setIcon(on);
}

void
COP_BaseReader::setTimeline(bool on)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setTimeline(on);
}

void
COP_BaseReader::setAutoKey(bool on)
{
    bool present;
    if (OP_Node *node = guiTop(present))
        node->setAutoKey(on);
}

void
COP_BaseReader::addUnderlay(const char *caption, float x, float y, float width, float height,
                            unsigned long color)
{
    bool present;
    OP_Node *node = guiTop(present);
    if (!node)
        return;
    OP_QueryAddUnderlay query(node->getAddress(), 10);
    query.setText(caption ? caption : "");
    query.setOffset(x, y);
    query.setSize(width, height);
    query.setColorIndex(unsigned(color));
    MSG_Message *reply = node->handleMessage(&query);
    if (reply && reply != &query)
        delete reply;
}

void
COP_BaseReader::addSelected(const char *)
{
}

void
COP_BaseReader::setTimeRange(float, float)
{
}

void
COP_BaseReader::setCurrentTime(float)
{
}

bool
COP_BaseReader::checkVersion(const FRD_Version &version)
{
    myVersion = version;
    if (version != FRD_Version::getCurrent())
        myVersionDiffers = true;
    return !(FRD_Version::getCurrent() < version);
}

void
COP_BaseReader::selectCreatedNodes(OP_Selection &selection) const
{
    for (const Record &record : myRecords)
        if (record.made && OP_Node::lookup(record.node))
            selection.add(record.node);
}
