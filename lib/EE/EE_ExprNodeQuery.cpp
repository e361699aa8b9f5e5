/*
 * Flattens a tree of nodes into sorted paths that start below the given network. The first
 * getNumRows with a usable network walks the tree, and getEntry reads the stored result, so nodes
 * added later do not appear.
 */
#include "EE_ExprNodeQuery.h"

#include "OP_Node.h"

#include <algorithm>

EE_ExprNodeQuery::EE_ExprNodeQuery(UI_Value *value, OP_Node *network)
    : EE_ExprQuery(value), myNetwork(network)
{
}

EE_ExprNodeQuery::~EE_ExprNodeQuery() = default;

void
EE_ExprNodeQuery::collect(OP_Node *network, const std::string &parent)
{
    for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
    {
        OP_Node *child = *it;
        if (!child)
            continue;
        // Under "grp", a child "blur" becomes "grp/blur". At the top the parent is empty, so no
        // path begins with a slash.
        std::string path(parent);
        if (!parent.empty())
            path += "/";
        if (const char *name = child->getName().buffer())
            path += name;
        if (child->isNetwork())
            collect(child, path);
        myPaths.push_back(path);
    }
}

int
EE_ExprNodeQuery::getNumRows()
{
    if (!myCollected && myNetwork && myNetwork->isNetwork())
    {
        myCollected = true;
        collect(myNetwork, std::string());
        std::sort(myPaths.begin(), myPaths.end());
    }
    return int(myPaths.size());
}

const char *
EE_ExprNodeQuery::getColumnLabel(int)
{
    return "Nodes";
}

const char *
EE_ExprNodeQuery::getEntry(int, int row)
{
    return row >= 0 && size_t(row) < myPaths.size() ? myPaths[size_t(row)].c_str() : "";
}
