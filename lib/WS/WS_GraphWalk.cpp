/*
 * Collects the nodes reachable from a node, breadth first, and decides whether a stub may be
 * dropped on a tile. upstream() and downstream() differ just in the neighbours they hand to the
 * shared walk().
 */
#include "WS_GraphWalk.h"

#include "OP_Node.h"

#include <unordered_set>

namespace {

template <class Next>
std::vector<OP_Node *>
walk(OP_Node *start, Next next)
{
    std::vector<OP_Node *> found;
    if (!start)
        return found;
    // Seeding the set with the start keeps it out of the result even if a cycle leads back to it.
    std::unordered_set<const OP_Node *> seen{start};
    std::vector<OP_Node *> queue{start};
    // Indexing survives the queue growing inside the loop, where push_back can invalidate
    // iterators.
    for (size_t at = 0; at < queue.size(); ++at)
    {
        next(queue[at], [&](OP_Node *n) {
            if (n && seen.insert(n).second)
            {
                found.push_back(n);
                queue.push_back(n);
            }
        });
    }
    return found;
}

} // namespace

std::vector<OP_Node *>
WS_GraphWalk::upstream(OP_Node *node)
{
    return walk(node, [](OP_Node *n, auto visit) {
        for (unsigned i = 0; i < n->getNumInputs(); ++i)
            visit(n->getInputNode(i));
    });
}

std::vector<OP_Node *>
WS_GraphWalk::downstream(OP_Node *node)
{
    return walk(node, [](OP_Node *n, auto visit) {
        for (unsigned o = 0; o < n->getNumOutputs(); ++o)
            for (unsigned p = 0; p < n->getNumOutputConnections(o); ++p)
                visit(n->getOutputNode(o, p));
    });
}

bool
WS_GraphWalk::acceptsDrop(const OP_Node *tileNode, const OP_Node *stubNode)
{
    if (!tileNode || !stubNode || tileNode == stubNode || tileNode->getNumOutputs() == 0)
        return false;
    return !stubNode->reaches(tileNode);
}
