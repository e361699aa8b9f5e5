#include "NP_parmMenuChoices.h"

#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_DeclChoices.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"

NP_parmMenuChoices::NP_parmMenuChoices(OP_Node *node, const PRM_DeclChoices *choices,
                                       PRM_Base *parm)
    : myNode(node), myChoices(choices), myParm(parm)
{
}

NP_parmMenuChoices::~NP_parmMenuChoices() = default;

bool
NP_parmMenuChoices::readDeclEntries(std::vector<Entry> &out) const
{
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
    readDeclEntries(myEntries);
    return int(myEntries.size());
}

const char *
NP_parmMenuChoices::getItemLabel(int index)
{
    if (index < 0 || index >= int(myEntries.size()))
        return nullptr;
    const Entry &entry = myEntries[size_t(index)];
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
    myEntries.clear();
}
