#ifndef IM_PixmathNode_h
#define IM_PixmathNode_h

#include "UT_CharString.h"

// One node of a per-pixel expression's parse tree: a kind (a token code of
// IM_PixmathToken or a character), a text (literals and variable names) and
// four owned children. Deleting a node deletes its whole subtree, without
// recursion, so trees of any depth can be freed.
class IM_PixmathNode
{
public:
    IM_PixmathNode(int kind, IM_PixmathNode *child1 = nullptr, IM_PixmathNode *child2 = nullptr,
                   IM_PixmathNode *child3 = nullptr, IM_PixmathNode *child4 = nullptr);
    IM_PixmathNode(int kind, const char *text);
    ~IM_PixmathNode();

    IM_PixmathNode(const IM_PixmathNode &) = delete;
    IM_PixmathNode &operator=(const IM_PixmathNode &) = delete;

    int getKind() const { return myKind; }
    const UT_CharString &getText() const { return myText; }
    // Child i, from 0 to 3; null when the kind does not use it.
    IM_PixmathNode *getChild(int i) const { return myChildren[i]; }

private:
    int myKind;
    UT_CharString myText;
    IM_PixmathNode *myChildren[4];
};

#endif
