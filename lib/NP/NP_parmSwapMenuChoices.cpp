/*
 * Turns a channel-swap parameter's declaration into the entries that fit its node's inputs. A
 * context change goes to rebuildFromInputs, and addInputEntries appends to myEntries in menu
 * order, with the stored entry last because it is tested against all that came before.
 */
#include "NP_parmSwapMenuChoices.h"

#include "IM_ImgDesc.h"
#include "OP_Node.h"
#include "OP_Operator.h"

NP_parmSwapMenuChoices::NP_parmSwapMenuChoices(OP_Node *node, const PRM_DeclChoices *choices,
                                               PRM_Base *parm, bool singleInput)
    : NP_parmMenuChoices(node, choices, parm), mySingle(singleInput)
{
}

NP_parmSwapMenuChoices::~NP_parmSwapMenuChoices() = default;

void
NP_parmSwapMenuChoices::setContext(OP_Node *node, PRM_Base *parm)
{
    rebuildFromInputs(node, parm);
}

void
NP_parmSwapMenuChoices::addInputEntries(const std::vector<Entry> &decl)
{
    for (size_t i = 0; i < 2 && i < decl.size(); ++i)
        myEntries.push_back(decl[i]);
    int n = 0;
    const int inputs =
        myNode && myNode->getOperator() ? myNode->getOperator()->getMaxInputs() : 0;
    for (int i = 0; i < inputs; ++i)
        if (myNode->getInputNode(unsigned(i)))
            ++n;
    // The single-input variant tries input 0 even when nothing is connected; inputDesc then
    // decides whether it adds entries.
    if (mySingle && n != 1)
        n = 1;
    for (int i = 0; i < n; ++i)
    {
        IM_ImgDesc desc;
        if (!inputDesc(i, desc))
            continue;
        // Input 1 starts at 2 + 11 * 1 = 13, so a four-channel image adds entries 13 to 16 and
        // then 23.
        const int b = 2 + 11 * i;
        const int c = desc.getChannels();
        for (int k = 0; k < c && b + k < int(decl.size()); ++k)
            myEntries.push_back(decl[size_t(b + k)]);
        if (c >= 3 && b + 10 < int(decl.size()))
            myEntries.push_back(decl[size_t(b + 10)]);
    }
    // The stored entry stays visible when no input offers its token.
    int v = 0;
    // An unreadable or out-of-range value adds nothing.
    if (readIntValue(v) && v >= 0 && v < int(decl.size()))
    {
        bool offered = false;
        for (const Entry &entry : myEntries)
            offered = offered || entry.token == decl[size_t(v)].token;
        if (!offered)
            myEntries.push_back(decl[size_t(v)]);
    }
}
