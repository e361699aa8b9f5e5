#include "COP_NodeLayoutHorizontal.h"

#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Operator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

bool
near(float a, float b)
{
    return std::fabs(a - b) < 0.00001f;
}

bool
takesInputs(const OP_Node *node)
{
    return node->getMaxInputs() != 0;
}

bool
isMerge(const OP_Node *node)
{
    return node->getOperator() && node->getOperator()->hasFlags(OP_Operator::FLAG_MERGE);
}

// The node feeding the input when it lies in the same network: the layout
// places nodes of one worksheet only.
OP_Node *
inputOf(const OP_Node *node, unsigned i)
{
    OP_Node *source = node->getInputNode(i);
    return source && source->getParent() == node->getParent() ? source : nullptr;
}

// The node feeding the first connected input slot, or null.
OP_Node *
firstInput(const OP_Node *node)
{
    for (unsigned i = 0; i < node->getNumInputs(); ++i)
        if (OP_Node *p = inputOf(node, i))
            return p;
    return nullptr;
}

// Every connected input of the node in its network is fed by p.
bool
fedOnlyBy(const OP_Node *node, const OP_Node *p)
{
    for (unsigned i = 0; i < node->getNumInputs(); ++i)
        if (OP_Node *source = inputOf(node, i); source && source != p)
            return false;
    return true;
}

bool
anyInput(const OP_Node *node)
{
    for (unsigned i = 0; i < node->getNumInputs(); ++i)
        if (inputOf(node, i))
            return true;
    return false;
}

unsigned
connectionCount(const OP_Node *node)
{
    unsigned count = 0;
    for (unsigned k = 0; k < node->getNumOutputs(); ++k)
        count += node->getNumOutputConnections(k);
    return count;
}

// Input 0 is missing, or its source fans out.
bool
fansOut(const OP_Node *node)
{
    OP_Node *p0 = inputOf(node, 0);
    return !p0 || p0->getNumOutputs() > 1 || p0->getNumOutputConnections(0) > 1;
}

std::vector<OP_Node *>
children(OP_Node *network)
{
    std::vector<OP_Node *> out;
    if (network->isNetwork())
        for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
            out.push_back(*it);
    return out;
}

// The rows being worked out, so that two unplaced consumers of one input
// do not ask each other for ever: the nodes in asking order, and how often
// each is among them.
std::vector<const OP_Node *> theRowStack;
std::unordered_map<const OP_Node *, unsigned> theRowAsked;

void
askRow(const OP_Node *node)
{
    theRowStack.push_back(node);
    ++theRowAsked[node];
}

void
unaskRows(size_t size)
{
    while (theRowStack.size() > size)
    {
        auto it = theRowAsked.find(theRowStack.back());
        if (--it->second == 0)
            theRowAsked.erase(it);
        theRowStack.pop_back();
    }
}

bool
rowAsked(const OP_Node *node)
{
    return theRowAsked.count(node) != 0;
}

// How many consumers one placement may look at while it tries the orders
// of chains through nodes with further inputs. Trying orders is
// exponential in the number of such nodes; far beyond what the fan-outs
// of hand-made networks need, the rest of the placement works each row
// out once, as asked first, and reuses it.
const unsigned long theRowSearchLimit = 1ul << 15;
unsigned long theRowsLookedAt = 0;
// The rows worked out once the limit was passed; NaN while one is being
// worked out.
std::unordered_map<const OP_Node *, float> theRowsKnown;

} // namespace

COP_NodeLayoutHorizontal::~COP_NodeLayoutHorizontal()
{
    myIndex.clear();
}

void
COP_NodeLayoutHorizontal::readChildren(OP_Node *network, const OP_Node *skip, bool bounds)
{
    // One pass over the children: on a large network reading them costs
    // more than anything done with what is read.
    myIndex.clear();
    bool any = false;
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    if (network->isNetwork())
        for (auto it = network->beginChildren(), end = network->endChildren(); it != end; ++it)
        {
            const OP_Node *child = *it;
            if (!child->hasPosition() || child == myLeaving)
                continue;
            float x = child->getX(), y = child->getY();
            float w = child->getWidth(), h = child->getHeight();
            if (child != skip)
                myIndex.add(x, y, w, h);
            float x1 = x + w, y1 = y + h;
            if (!any)
            {
                minX = x;
                maxX = x1;
                minY = y;
                maxY = y1;
                any = true;
                continue;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x1);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y1);
        }
    myIndex.build();
    if (bounds)
    {
        myMinX = minX;
        myMaxX = maxX;
        myMinY = minY;
        myMaxY = maxY;
        myAnyPlaced = any;
    }
}

void
COP_NodeLayoutHorizontal::keepPlaced(const OP_Node *node)
{
    if (!node->hasPosition())
    {
        myKept = false;
        return;
    }
    float x = node->getX(), y = node->getY();
    float w = node->getWidth(), h = node->getHeight();
    myIndex.add(x, y, w, h);
    if (!myAnyPlaced)
    {
        myMinX = x;
        myMaxX = x + w;
        myMinY = y;
        myMaxY = y + h;
        myAnyPlaced = true;
        return;
    }
    myMinX = std::min(myMinX, x);
    myMaxX = std::max(myMaxX, x + w);
    myMinY = std::min(myMinY, y);
    myMaxY = std::max(myMaxY, y + h);
}

void
COP_NodeLayoutHorizontal::beginBatch()
{
    myBatch = true;
    myKept = false;
}

void
COP_NodeLayoutHorizontal::endBatch()
{
    myBatch = false;
    myKept = false;
}

float
COP_NodeLayoutHorizontal::inputsRight(const OP_Node *node) const
{
    if (node->hasPosition())
        return node->getX();
    if (!takesInputs(node))
        return myMinX;
    if (!anyInput(node))
        return myMinX + 1.0f;
    float r = -FLT_MAX;
    for (unsigned i = 0; i < node->getNumInputs(); ++i)
        if (OP_Node *p = inputOf(node, i))
            r = std::max(r, inputsRight(p) + p->getWidth());
    if (isMerge(node) || fansOut(node))
        r += 0.5f;
    return r;
}

// The row of a node after its inputs. Where the node's first input p feeds
// others, the node goes below the lowest of them; an other without a place
// is first given its own row the same way, with the nodes asked about on
// the way left out, so the rows form a chain through the others, ending at
// a placed node's row or, with none left to ask, at p's row. Each step of
// a chain adds the height of a node and one free row, so the lowest chain
// passes every node it can reach. An unplaced other fed by p alone leads
// nowhere but back to p's others: it joins the lowest chain wherever that
// passes p, so all of them are added at once instead of trying each order
// (a fan-out of n such nodes costs n steps, not n factorial). Only the
// others fed by further nodes as well are asked one by one, each order in
// turn, up to the search limit above.
float
COP_NodeLayoutHorizontal::inputsRow(const OP_Node *node) const
{
    if (node->hasPosition())
        return node->getY();
    if (!takesInputs(node) && !anyInput(node))
        return myMaxY + 1.0f;
    OP_Node *p = firstInput(node);
    if (!p)
        return -FLT_MAX;
    if (theRowStack.empty())
    {
        theRowsLookedAt = 0;
        theRowsKnown.clear();
    }
    if (theRowsLookedAt > theRowSearchLimit)
    {
        auto known = theRowsKnown.find(node);
        if (known != theRowsKnown.end())
            // A chain back to a row being worked out adds nothing.
            return std::isnan(known->second) ? -FLT_MAX : known->second;
        theRowsKnown[node] = std::nanf("");
    }
    const size_t mark = theRowStack.size();
    askRow(node);
    const float result = inputsRow(p);
    float row = result;
    if (connectionCount(p) > 1 && near(p->getY(), result))
    {
        float best = -FLT_MAX;
        float chain = 0.0f;
        bool found = false;
        std::vector<OP_Node *> joined, others;
        std::unordered_set<const OP_Node *> seen;
        for (unsigned k = 0; k < p->getNumOutputs(); ++k)
            for (unsigned j = 0; j < p->getNumOutputConnections(k); ++j)
            {
                ++theRowsLookedAt;
                OP_Node *q = p->getOutputNode(k, j);
                if (!q || q == node || q->getParent() != p->getParent() || rowAsked(q))
                    continue;
                found = true;
                if (q->hasPosition())
                    best = std::max(best, q->getY() + q->getHeight() + 1.0f);
                else if (!seen.insert(q).second)
                    continue;
                else if (fedOnlyBy(q, p))
                {
                    joined.push_back(q);
                    chain += q->getHeight() + 1.0f;
                }
                else
                    others.push_back(q);
            }
        if (found)
        {
            for (const OP_Node *q : joined)
                askRow(q);
            for (const OP_Node *q : others)
                best = std::max(best, inputsRow(q) + q->getHeight() + 1.0f);
            // Nothing but nodes fed by p alone: the chain ends on p's row.
            if (best == -FLT_MAX && others.empty())
                best = result;
            row = best + chain;
        }
    }
    unaskRows(mark);
    if (theRowsLookedAt > theRowSearchLimit)
        theRowsKnown[node] = row;
    return row;
}

bool
COP_NodeLayoutHorizontal::placeFromOutputs(OP_Node *node)
{
    for (unsigned k = 0; k < node->getNumOutputs(); ++k)
    {
        if (node->getNumOutputConnections(k) == 0)
            continue;
        OP_Node *c = node->getOutputNode(k, 0);
        if (!c)
            continue;
        unsigned count = c->getNumInputs();
        unsigned j = count;
        for (unsigned i = 0; i < count; ++i)
            if (c->getInputNode(i) == node)
            {
                j = i;
                break;
            }
        float y = j == 0 || count == 0
                      ? c->getY()
                      : c->getY() + 1.0f + float(j) * (c->getHeight() / float(count));
        moveNode(node, c->getX() - (node->getWidth() + 0.5f), y);
        return true;
    }
    return false;
}

void
COP_NodeLayoutHorizontal::placeNode(OP_Node *network, OP_Node *node)
{
    if (!network || !node)
        return;
    node->beginBloc(OP_BlocType::LOCATION, nullptr);
    bool search = true;
    // The index holds the tiles of every placed child but this node: this
    // node's moves leave the others where they are.
    bool indexed = false;
    if (!node->hasPosition())
    {
        // A node without a place is in neither the index nor the bounds.
        if (!myKept)
            readChildren(network, node, true);
        myKept = myBatch;
        indexed = true;
        bool takes = takesInputs(node);
        if (takes && anyInput(node))
            moveNode(node, inputsRight(node) + 0.5f, inputsRow(node));
        else if (!placeFromOutputs(node))
        {
            moveNode(node, takes ? myMinX + 1.5f : myMinX, myMaxY + 1.0f);
            search = false;
        }
    }
    if (search)
    {
        if (!indexed)
        {
            readChildren(network, node, false);
            myKept = false; // the index lacks the node
        }
        searchFreeBox(node);
        sharedInputCheck(network, node);
    }
    if (myKept)
        keepPlaced(node);
    node->endBloc(OP_BlocType::LOCATION);
}

void
COP_NodeLayoutHorizontal::resolveOverlap(OP_Node *network, OP_Node *node)
{
    if (!network || !node)
        return;
    // Another node moves: what a batch kept no longer holds.
    myKept = false;
    readChildren(network, node, false);
    searchFreeBox(node);
}

void
COP_NodeLayoutHorizontal::searchFreeBox(OP_Node *node)
{
    float x = node->getX(), y = node->getY();
    float w = node->getWidth(), h = node->getHeight();
    // A tile without width would never leave a blocked column.
    float step = w > 0.0f ? 2.0f * w : 2.0f;
    for (int n = 5;; n += 4)
    {
        int f = 0;
        for (int i = 0; i < n; ++i)
        {
            f = i % 2 == 0 ? i : -i;
            y += 2.0f * h * float(f);
            if (!myIndex.touches(x, y, x + w, y + h))
            {
                moveNode(node, x, y);
                return;
            }
        }
        y += 2.0f * h * float(-(f / 2));
        x += step;
    }
}

void
COP_NodeLayoutHorizontal::sharedInputCheck(OP_Node *network, OP_Node *node)
{
    for (unsigned i = 0; i < node->getNumInputs(); ++i)
    {
        // Only a source on this worksheet is moved.
        OP_Node *p = inputOf(node, i);
        if (!p || p->getParent() != network || connectionCount(p) <= 1)
            continue;
        float r = inputsRight(p) + p->getWidth();
        for (unsigned k = 0; k < p->getNumOutputs(); ++k)
            for (unsigned j = 0; j < p->getNumOutputConnections(k); ++j)
            {
                OP_Node *q = p->getOutputNode(k, j);
                if (q && q != node && near(inputsRight(q), r))
                    resolveOverlap(network, p);
            }
    }
}

// ---------------------------------------------------------------- whole layout

void
COP_NodeLayoutHorizontal::layoutAll(OP_Node *network)
{
    if (!network)
        return;
    // Every node moves: nothing a batch kept holds any more.
    myKept = false;
    myMinX = 0.0f;
    myMaxY = 0.0f;
    std::vector<OP_Node *> nodes = children(network);
    for (OP_Node *node : nodes)
    {
        node->beginBloc(OP_BlocType::LOCATION, nullptr);
        moveNode(node, 0.0f, 0.0f);
    }
    float maxX = 0.0f;
    for (OP_Node *node : nodes)
    {
        if (near(node->getX(), 0.0f))
            assignColumn(node);
        maxX = std::max(maxX, node->getX());
    }
    std::vector<float> columns(size_t(std::floor(maxX + 0.5f)) + 1, 1.0f);
    for (OP_Node *node : nodes)
        if (near(node->getY(), 0.0f) && connectionCount(node) == 0)
            placeRows(node, columns);
    for (OP_Node *node : nodes)
        node->endBloc(OP_BlocType::LOCATION);
}

void
COP_NodeLayoutHorizontal::assignColumn(OP_Node *node)
{
    float x = 0.0f;
    if (takesInputs(node))
    {
        if (!anyInput(node))
            x = 1.0f;
        else
        {
            float c = 0.0f;
            for (unsigned i = 0; i < node->getNumInputs(); ++i)
                if (OP_Node *p = inputOf(node, i))
                {
                    if (near(p->getX(), 0.0f))
                        assignColumn(p);
                    c = std::max(c, p->getX());
                }
            x = c + (isMerge(node) || fansOut(node) ? 1.5f : 1.0f);
        }
    }
    moveNode(node, x, node->getY());
    myMinX = std::min(myMinX, x);
}

void
COP_NodeLayoutHorizontal::writeColumn(std::vector<float> &columns, float x, float value)
{
    size_t index = size_t(std::max(0.0f, std::floor(x + 0.5f)));
    if (index >= columns.size())
        columns.resize(index + 1, 1.0f);
    columns[index] = value;
    myMaxY = std::max(myMaxY, value);
}

void
COP_NodeLayoutHorizontal::placeRows(OP_Node *node, std::vector<float> &columns)
{
    float col = node->getX();
    size_t index = size_t(std::max(0.0f, std::floor(col + 0.5f)));
    if (index >= columns.size())
        columns.resize(index + 1, 1.0f);
    if (!anyInput(node))
    {
        float next = columns[index];
        moveNode(node, col, next);
        writeColumn(columns, col, next + node->getHeight() + 1.0f);
        return;
    }
    for (unsigned i = 0; i < node->getNumInputs(); ++i)
        if (OP_Node *p = inputOf(node, i))
            if (near(p->getY(), 0.0f))
                placeRows(p, columns);
    float lo, hi;
    OP_Node *p0 = inputOf(node, 0);
    if (isMerge(node) || !p0)
    {
        lo = FLT_MAX;
        hi = -FLT_MAX;
        for (unsigned i = 0; i < node->getNumInputs(); ++i)
            if (OP_Node *p = inputOf(node, i))
            {
                lo = std::min(lo, p->getY());
                hi = std::max(hi, p->getY() + 1.0f);
            }
    }
    else
    {
        lo = p0->getY();
        hi = lo + 1.0f;
    }
    float y = std::floor((hi - lo) * 0.5f + lo + 0.5f);
    y = std::max(y, columns[index]);
    moveNode(node, col, y);
    writeColumn(columns, col, y + node->getHeight() + 1.0f);
}
