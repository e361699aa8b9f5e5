#include "NP_parmChannelMenuChoices.h"

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "OP_Node.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <string>

NP_parmChannelMenuChoices::NP_parmChannelMenuChoices(OP_Node *node,
                                                     const PRM_DeclChoices *choices,
                                                     PRM_Base *parm, int input)
    : NP_parmMenuChoices(node, choices, parm), myInput(input)
{
}

NP_parmChannelMenuChoices::~NP_parmChannelMenuChoices() = default;

int
NP_parmChannelMenuChoices::getNumItems()
{
    return int(myEntries.size());
}

void
NP_parmChannelMenuChoices::setContext(OP_Node *node, PRM_Base *parm)
{
    myNode = node;
    myParm = parm;
    myEntries.clear();
    // Errors of making the input's descriptor are not the user's concern
    // here: they go to a list of their own and are dropped.
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (mgr)
        mgr->pushErrorList(&errors);
    std::vector<Entry> decl;
    readDeclEntries(decl);
    IM_ImgDesc desc;
    if (myNode && myInput >= 0 && myNode->getInputNode(unsigned(myInput)) &&
        myNode->getInputInfoClamped(desc, IM_Context(myTime), unsigned(myInput)))
    {
        const int c = desc.getChannels();
        for (int i = 0; i < c && i < int(decl.size()); ++i)
        {
            Entry entry = decl[size_t(i)];
            if (c <= 2)
                entry.label = "Channel " + std::to_string(i + 1);
            myEntries.push_back(entry);
        }
    }
    int v = 0;
    if (readIntValue(v) && v >= int(myEntries.size()) && v < int(decl.size()))
        myEntries.push_back(decl[size_t(v)]);
    if (mgr)
        mgr->popErrorList();
}
