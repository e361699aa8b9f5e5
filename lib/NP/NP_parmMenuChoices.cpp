/*
 * Holds the token and label pairs of a parameter menu and fills them in one of two ways. By
 * default getNumItems() reads them from the declaration each time, so it has to run before labels
 * or tokens are looked up. After rebuildFromInputs() the entries come from addInputEntries()
 * instead, and getNumItems() only counts them.
 */
#include "NP_parmMenuChoices.h"

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_DeclChoices.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

NP_parmMenuChoices::NP_parmMenuChoices(OP_Node *node, const PRM_DeclChoices *choices,
                                       PRM_Base *parm)
    : myNode(node), myChoices(choices), myParm(parm)
{
}

NP_parmMenuChoices::~NP_parmMenuChoices() = default;

bool
NP_parmMenuChoices::readDeclEntries(std::vector<Entry> &out) const
{
    // Emptied first, so a false result also leaves no entries behind.
    out.clear();
    if (!myChoices)
        return false;
    MSG_Address address;
    if (myNode)
        address = myNode->getAddress();
    UT_CharString path;
    if (myParm)
        myParm->getPath(path, nullptr);
    const PRM_NameList *items = myChoices->getItems(&address, path.buffer());
    if (!items)
        return false;
    for (const PRM_Name &name : *items)
    {
        Entry entry;
        entry.token = name.getName().buffer() ? name.getName().buffer() : "";
        entry.label = name.getLabel().buffer() ? name.getLabel().buffer() : "";
        out.push_back(entry);
    }
    return true;
}

bool
NP_parmMenuChoices::readIntValue(int &out) const
{
    auto *parm = dynamic_cast<PRM_Parm *>(myParm);
    return parm && parm->getInt(out, myTime);
}

int
NP_parmMenuChoices::getNumItems()
{
    // Reading the declaration here would overwrite the entries made from the inputs.
    if (!myBuiltFromInputs)
        readDeclEntries(myEntries);
    return int(myEntries.size());
}

void
NP_parmMenuChoices::rebuildFromInputs(OP_Node *node, PRM_Base *parm)
{
    myBuiltFromInputs = true;
    myNode = node;
    myParm = parm;
    myEntries.clear();
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    // The pushed list is a local, so it must be popped before this method returns.
    if (mgr)
        mgr->pushErrorList(&errors);
    std::vector<Entry> decl;
    readDeclEntries(decl);
    addInputEntries(decl);
    if (mgr)
        mgr->popErrorList();
}

void
NP_parmMenuChoices::addInputEntries(const std::vector<Entry> &)
{
}

bool
NP_parmMenuChoices::inputDesc(int input, IM_ImgDesc &desc) const
{
    // The sign is tested before the cast, which would turn -1 into a huge input number.
    return myNode && input >= 0 && myNode->getInputNode(unsigned(input)) &&
           myNode->getInputInfoClamped(desc, IM_Context(myTime), unsigned(input));
}

const char *
NP_parmMenuChoices::getItemLabel(int index)
{
    if (index < 0 || index >= int(myEntries.size()))
        return nullptr;
    const Entry &entry = myEntries[size_t(index)];
    // The pointer is into the stored entry and lasts only until the entries are next rebuilt or
    // cleared.
    return entry.label.empty() ? entry.token.c_str() : entry.label.c_str();
}

const char *
NP_parmMenuChoices::getToken(int index)
{
    if (index < 0 || index >= int(myEntries.size()))
        return nullptr;
    return myEntries[size_t(index)].token.c_str();
}

void
NP_parmMenuChoices::setContext(OP_Node *node, PRM_Base *parm)
{
    myNode = node;
    myParm = parm;
    // The new entries are read at the next getNumItems(); until then lookups return null.
    myEntries.clear();
}
