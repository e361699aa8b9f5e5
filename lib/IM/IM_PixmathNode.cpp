#include "IM_PixmathNode.h"

#include <vector>

IM_PixmathNode::IM_PixmathNode(int kind, IM_PixmathNode *child1, IM_PixmathNode *child2,
                               IM_PixmathNode *child3, IM_PixmathNode *child4)
    : myKind(kind), myChildren{child1, child2, child3, child4}
{
}

IM_PixmathNode::IM_PixmathNode(int kind, const char *text)
    : myKind(kind), myText(text), myChildren{nullptr, nullptr, nullptr, nullptr}
{
}

IM_PixmathNode::~IM_PixmathNode()
{
    // The subtree is taken apart with an explicit stack: every node is
    // stripped of its children before it is deleted, so no destructor
    // recurses.
    std::vector<IM_PixmathNode *> pending;
    for (IM_PixmathNode *&child : myChildren)
    {
        if (child)
            pending.push_back(child);
        child = nullptr;
    }
    while (!pending.empty())
    {
        IM_PixmathNode *node = pending.back();
        pending.pop_back();
        for (IM_PixmathNode *&child : node->myChildren)
        {
            if (child)
                pending.push_back(child);
            child = nullptr;
        }
        delete node;
    }
}
