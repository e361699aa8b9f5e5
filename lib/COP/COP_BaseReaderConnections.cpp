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

} // namespace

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
        refuseStatement();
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
    {
        error(("Couldn't find clone node " + text(path)).c_str());
        refuseStatement();
    }
    else if (node && parent && master != node)
    {
        master->beginBloc(OP_BlocType::PARM, "loading");
        myCloneMasters.push_back(master->getAddress());
        made = node->shareParms(master);
    }
    if (!made)
        error(("Couldn't clone node " + text(path)).c_str());
}
