/*
 * Lists the parameters of a node that read as numbers, under dotted names. getNumRows gathers them
 * anew: first what depends on the edited parameter, then a walk through the nested lists that
 * skips those, then the extra parameters. getEntry only reads the result, so the count must be
 * asked first.
 */
#include "EE_ExprParmQuery.h"

#include "OP_Node.h"
#include "OP_ParmGroup.h"
#include "PRM_Decl.h"
#include "PRM_ExtraParms.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_ParmDelta.h"
#include "PRM_ParmMaster.h"
#include "PRM_StaticList.h"
#include "UT_DependencyMgr.h"
#include "UT_Frame.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

namespace {

// Whether the parameter reads as a number at frame 1; what fails to read is
// dropped with its errors.
bool
isNumeric(const PRM_Base *parm)
{
    auto *value = dynamic_cast<const PRM_Parm *>(parm);
    if (!value)
        return false;
    UT_QuietErrors quiet;
    UT_Value out;
    if (!value->getValue(out, UT_Frame(1.0f)))
        return false;
    // Strings and undefined results are left out.
    const UT_Value::Type type = out.getType();
    return type == UT_Value::FLOAT || type == UT_Value::INT || type == UT_Value::BOOL;
}

const char *
nameOf(const PRM_Base *parm)
{
    const PRM_Decl *decl = parm ? parm->getDecl() : nullptr;
    return decl ? decl->getName().buffer() : nullptr;
}

} // namespace

EE_ExprParmQuery::EE_ExprParmQuery(UI_Value *value, OP_Node *node, PRM_Base *edited)
    : EE_ExprQuery(value), myNode(node), myEdited(edited)
{
}

EE_ExprParmQuery::~EE_ExprParmQuery() = default;

void
EE_ExprParmQuery::walk(PRM_List *list)
{
    for (unsigned i = 0; i < list->getNumParms(); ++i)
    {
        PRM_Base *parm = list->getParm(i);
        if (!parm)
            continue;
        const char *name = nameOf(parm);
        if (auto *inner = dynamic_cast<PRM_List *>(parm))
        {
            // The stack holds the names of the enclosing lists, so "x" inside a list "t" gets the
            // key "t.x". Each push is matched by a pop once the inner walk returns.
            myStack.emplace_back(name ? name : "");
            walk(inner);
            myStack.pop_back();
            continue;
        }
        // The deltas of the edited master close the list: what follows them
        // is the master's own family.
        if (auto *delta = dynamic_cast<PRM_ParmDelta *>(parm))
            if (myEdited && static_cast<PRM_Base *>(delta->getMaster()) == myEdited)
                return;
        // An expression that reads its own parameter, or one driven by it, would depend on itself.
        if (parm == myEdited || myDependents.count(parm) || !name || !isNumeric(parm))
            continue;
        std::string key;
        for (const std::string &outer : myStack)
            key += outer + ".";
        key += name;
        myParms.emplace(key, parm);
    }
}

// Follows the dependencies from the edited parameter outwards: if it drives b and b drives c, both
// are collected.
void
EE_ExprParmQuery::collectDependents()
{
    myDependents.clear();
    UT_DependencyMgr *mgr = UT_DependencyMgr::get();
    if (!mgr || !myEdited)
        return;
    std::vector<const PRM_Base *> open{myEdited};
    while (!open.empty())
    {
        const PRM_Base *source = open.back();
        open.pop_back();
        UT_DependencyMgr::SlaveSet slaves;
        mgr->getSlaves(source->getDependencyKey(), slaves);
        for (UT_DependencyMgr::Slave *slave : slaves)
        {
            auto *parm = dynamic_cast<const PRM_Base *>(slave);
            // A parameter is queued only when it is new to the set, so a loop of dependencies
            // still comes to an end. Dependents that are not parameters are neither kept nor
            // followed.
            if (parm && parm != myEdited && myDependents.insert(parm).second)
                open.push_back(parm);
        }
    }
}

void
EE_ExprParmQuery::collect()
{
    myParms.clear();
    myStack.clear();
    // Has to come before the walk, which tests each parameter against this set.
    collectDependents();
    OP_ParmGroup *group = myNode ? myNode->getParmGroup() : nullptr;
    if (!group)
        return;
    if (PRM_StaticList *parms = group->getParms())
        walk(parms);
    // Spare and imported parameters, listed without the exclusions above.
    if (PRM_ExtraParms *extras = group->getExtraParms())
    {
        for (unsigned i = 0; i < extras->getNumEntries(); ++i)
        {
            PRM_ExtraParms::Entry *entry = extras->getEntry(i);
            PRM_Base *parm = entry ? entry->getParm() : nullptr;
            const char *name = nameOf(parm);
            if (name && isNumeric(parm))
                myParms.emplace(name, parm);
        }
    }
}

int
EE_ExprParmQuery::getNumRows()
{
    // Gathering again on each count picks up changes to the node, but ends the life of strings
    // given out by getEntry before.
    collect();
    return int(myParms.size());
}

const char *
EE_ExprParmQuery::getColumnLabel(int)
{
    return "Parameters";
}

const char *
EE_ExprParmQuery::getEntry(int, int row)
{
    if (row < 0 || size_t(row) >= myParms.size())
        return "";
    auto it = myParms.begin();
    // The container has no index, so a row is reached by stepping from the start.
    std::advance(it, row);
    return it->first.c_str();
}
