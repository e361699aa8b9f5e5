/*
 * Builds and destroys the nodes of an expression tree and converts values to the type an operation
 * needs. Every constructor derives the shape from the kind once, and a node owns its children
 * until removeChildren lets them go. The conversions report failure through their return value, so
 * callers must check it before using the output.
 */
#include "XPR_ExprNode.h"

#include "XPR_EvalContext.h"
#include "XPR_ExprNodePrivate.h"
#include "XPR_Function.h"
#include "XPR_Functions.h"
#include "XPR_NodeParm.h"

#include "UT_CharString.h"
#include "UT_String.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// --- Construction --------------------------------------------------------

XPR_ExprNode::Shape
XPR_ExprNode::getShape(int kind)
{
    // The first test that holds wins, so VARIABLE is compared only for kinds that are neither leaf
    // nor binary.
    if (isLeaf(kind))
        return LEAF_SHAPE;
    if (isBinary(kind))
        return BINARY_SHAPE;
    return kind == VARIABLE ? VARIABLE_SHAPE : OTHER_SHAPE;
}

XPR_ExprNode::XPR_ExprNode(int kind) : myKind(kind), myShape(getShape(kind)) {}

XPR_ExprNode::XPR_ExprNode(int kind, XPR_ExprNode *child)
    : myKind(kind), myShape(getShape(kind))
{
    // A null child is stored too and keeps its position; the destructor skips it.
    myChildren.push_back(child);
}

XPR_ExprNode::XPR_ExprNode(int kind, XPR_ExprNode *child0, XPR_ExprNode *child1)
    : myKind(kind), myShape(getShape(kind))
{
    myChildren.push_back(child0);
    myChildren.push_back(child1);
}

XPR_ExprNode::XPR_ExprNode(int kind, XPR_ExprNode *child0, XPR_ExprNode *child1,
                           XPR_ExprNode *child2)
    : myKind(kind), myShape(getShape(kind))
{
    myChildren.push_back(child0);
    myChildren.push_back(child1);
    myChildren.push_back(child2);
}

XPR_ExprNode::XPR_ExprNode(int kind, const char *text)
    : myKind(kind), myShape(getShape(kind)), myValue(text)
{
}

XPR_ExprNode::XPR_ExprNode(int kind, int value)
    : myKind(kind), myShape(getShape(kind)), myValue(value)
{
}

XPR_ExprNode::XPR_ExprNode(int kind, float value)
    : myKind(kind), myShape(getShape(kind)), myValue(value)
{
}

XPR_ExprNode::~XPR_ExprNode()
{
    // Without recursion, so that even a very deep tree cannot exhaust the
    // stack: the subtrees are detached onto a work list and deleted once
    // they have no children left.
    std::vector<XPR_ExprNode *> work;
    // For a root with child A and grandchild B, the list holds A, then B once A is popped. A node
    // must have only one parent, or it would be deleted twice.
    for (XPR_ExprNode *c : myChildren)
        if (c)
            work.push_back(c);
    myChildren.clear();
    while (!work.empty())
    {
        XPR_ExprNode *n = work.back();
        work.pop_back();
        for (XPR_ExprNode *c : n->myChildren)
            if (c)
                work.push_back(c);
        // Clearing first means the nested destructor finds no children, so calls never go deeper
        // than one level.
        n->myChildren.clear();
        delete n;
    }
}

void
XPR_ExprNode::addChild(XPR_ExprNode *child)
{
    // Ownership passes to this node, which deletes the child in its destructor.
    myChildren.push_back(child);
}

void
XPR_ExprNode::removeChildren()
{
    // The children are forgotten, not deleted; whoever calls this must already hold them or they
    // leak.
    myChildren.clear();
}

// --- Conversions ---------------------------------------------------------

bool
XPR_ExprNode::getFloat(const UT_Value &value, float &out)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT: out = value.getFloat(); return true;
    // Integers beyond 2^24 may round: 16777217 becomes 16777216.
    case UT_Value::INT: out = float(value.getInt()); return true;
    case UT_Value::BOOL: out = value.getBool() ? 1.0f : 0.0f; return true;
    case UT_Value::STRING: return UTparseFloat(value.getString(), &out);
    default: return false;
    }
}

bool
XPR_ExprNode::getInt(const UT_Value &value, int &out)
{
    // A FLOAT is refused even when whole, so 2.0 returns false and is never silently truncated.
    switch (value.getType())
    {
    case UT_Value::INT: out = value.getInt(); return true;
    case UT_Value::BOOL: out = value.getBool() ? 1 : 0; return true;
    case UT_Value::STRING: return UTparseInt(value.getString(), &out);
    default: return false;
    }
}

bool
XPR_ExprNode::getBool(const UT_Value &value, bool &out)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT:
    {
        float f = value.getFloat();
        // Values strictly within 0.00001 of zero are false, so 0.000005 is false. NaN fails both
        // comparisons and therefore counts as true.
        out = !(f > -0.00001f && f < 0.00001f);
        return true;
    }
    case UT_Value::INT: out = value.getInt() != 0; return true;
    case UT_Value::BOOL: out = value.getBool(); return true;
    default: return false;
    }
}

bool
XPR_ExprNode::getString(const UT_Value &value, UT_CharString &out)
{
    // Numbers are not formatted as text; any other type returns false and leaves the output
    // unchanged.
    if (value.getType() != UT_Value::STRING)
        return false;
    out = value.getString();
    return true;
}
