/*
 * Resolves a parameter reference in two steps: the path items lead from the root to a node, then
 * the name parts, joined with dots, are looked up on that node.
 */
#include "OP_ParmFinder.h"

#include "OP_Node.h"
#include "UT_CharString.h"
#include "UT_Value.h"
#include "XPR_NodeParm.h"

OP_ParmFinder::~OP_ParmFinder() = default;

void
OP_ParmFinder::joinNames(const std::vector<UT_Value> &items, UT_CharString &out)
{
    out.clear();
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (i)
            out.append('.');
        const char *part =
            items[i].getType() == UT_Value::STRING ? items[i].getString() : nullptr;
        // An item that is no text keeps its place: "a", 3, "b" gives "a..b".
        out.append(part ? part : "");
    }
}

PRM_Base *
OP_ParmFinder::findParm(const XPR_NodeParm &ref)
{
    // A root that is no network holds no nodes to look for.
    if (!myRoot || !myRoot->isNetwork())
        return nullptr;
    OP_Node *node = myRoot->findNodeByPathItems(ref.getPath());
    if (!node || ref.getParmNames().empty())
        return nullptr;
    UT_CharString name;
    joinNames(ref.getParmNames(), name);
    return node->findParm(name.buffer());
}
