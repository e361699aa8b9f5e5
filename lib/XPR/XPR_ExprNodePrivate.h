#ifndef XPR_ExprNodePrivate_h
#define XPR_ExprNodePrivate_h

// The node tests and the text reading the expression tree's source files share.

#include "XPR_ExprNode.h"

#include "UT_Value.h"

namespace {

// The reading of a string value's text, never null.
inline const char *textOf(const UT_Value &v)
{
    const char *s = v.getString();
    return s ? s : "";
}

inline bool isLeaf(int kind)
{
    return kind >= XPR_ExprNode::NAME && kind <= XPR_ExprNode::REAL;
}

inline bool isBinary(int kind)
{
    switch (kind)
    {
    case '+': case '-': case '*': case '/': case '%': case '^':
    case '<': case '>':
    case XPR_ExprNode::LE: case XPR_ExprNode::GE:
    case XPR_ExprNode::EQ: case XPR_ExprNode::NE:
    case XPR_ExprNode::AND: case XPR_ExprNode::OR:
        return true;
    default:
        return false;
    }
}

} // namespace

#endif
