/*
 * Passes the parameters' callbacks on to the node and tracks which parameters hold an expression.
 * Both parmChanged and listChanged call the node first and then bring two lists up to date through
 * keepExpression: myExprParms, which callers can read, and myPlain, which remembers lists found
 * without an expression. staysPlain uses myPlain to spare a full check when entries come or go.
 * Both lists hold bare pointers and own nothing.
 */
#include "OP_ParmOwner.h"

#include "OP_ParmGroup.h"
#include "OP_Parameters.h"
#include "PRM_Base.h"
#include "PRM_Id.h"
#include "PRM_List.h"

#include <algorithm>

OP_ParmOwner::~OP_ParmOwner() = default;

void
OP_ParmOwner::keepExpression(PRM_Base *parm)
{
    auto it = std::find(myExprParms.begin(), myExprParms.end(), parm);
    const bool has = parm && parm->hasExpression();
    if (has)
    {
        // A parameter is kept once, however often it reports a change.
        if (it == myExprParms.end())
            myExprParms.push_back(parm);
    }
    else if (it != myExprParms.end())
        myExprParms.erase(it);
    if (!parm)
        return;
    const auto plain = std::find(myPlain.begin(), myPlain.end(), parm);
    if (!has)
    {
        // Lists only: their check is the one that asks every entry.
        if (plain == myPlain.end() && dynamic_cast<const PRM_List *>(parm))
            myPlain.push_back(parm);
        return;
    }
    // An expression below a list makes the list hold one too.
    myPlain.erase(std::remove_if(myPlain.begin(), myPlain.end(),
                                 [parm](const PRM_Base *list) {
                                     // If lists "a" and "a.b" are both in myPlain, an expression
                                     // in "a.b.c" takes both out, so their next change gets a full
                                     // check.
                                     return list == parm || parm->isUnder(list);
                                 }),
                  myPlain.end());
}

bool
OP_ParmOwner::staysPlain(PRM_Base *parm, int kind, unsigned id) const
{
    if (!parm || std::find(myPlain.begin(), myPlain.end(), parm) == myPlain.end())
        return false;
    // Taking an entry out cannot bring an expression in.
    if (kind == PRM_Base::LIST_ITEM_REMOVED)
        return true;
    // Any other kind of change may touch existing entries, so it needs the full check.
    if (kind != PRM_Base::LIST_ITEM_ADDED)
        return false;
    const PRM_Base *item = parm->findById(PRM_Id(id));
    // Asks the new entry alone, not the thousands beside it. An id that is not found gives false,
    // which leads to the full check.
    return item && !item->hasExpression();
}

void
OP_ParmOwner::parmChanged(PRM_Base *parm, int kind, int detail, const UT_FrameRange &range)
{
    if (!myNode)
        return;
    // During this call myExprParms does not yet reflect the change.
    myNode->parmChanged(parm, kind, detail, range);
    keepExpression(parm);
}

void
OP_ParmOwner::listChanged(PRM_Base *parm, int kind, unsigned arg1, unsigned arg2,
                          unsigned arg3)
{
    if (!myNode)
        return;
    myNode->listChanged(parm, kind, arg1, arg2, arg3);
    // A list of thousands of entries is not asked about every entry for
    // each one added or taken out.
    if (!staysPlain(parm, kind, arg1))
        keepExpression(parm);
}

void
OP_ParmOwner::saveFlagUndo(PRM_Base *parm, unsigned flag, bool state)
{
    if (myNode)
        myNode->saveFlagUndo(parm, flag, state);
}

void
OP_ParmOwner::saveUndo(PRM_Base *parm, int kind, const UT_Frame &time)
{
    if (myNode)
        myNode->saveValueUndo(parm, kind, time);
}

void
OP_ParmOwner::saveListUndo(PRM_Base *parm, int kind, unsigned arg1, unsigned arg2,
                           unsigned arg3)
{
    if (myNode)
        myNode->saveListUndo(parm, kind, arg1, arg2, arg3);
}

void
OP_ParmOwner::parmRenamed(const char *oldName, const char *newName)
{
    // A node without a group has no parameters that could be referred to.
    if (!myNode || !myNode->getParmGroup())
        return;
    UT_CharString path = myNode->getFullPath();
    // The path is given twice because the node stays where it is and only the parameter's name
    // changes.
    myNode->getParmGroup()->notifyDependentsRenamed(path.buffer(), path.buffer(), oldName,
                                                    newName);
}

void
OP_ParmOwner::getNodeName(UT_CharString &out)
{
    // Without a node the caller's text is left as it was.
    if (myNode)
        out = myNode->getName();
}

void
OP_ParmOwner::getNodePath(UT_CharString &out)
{
    if (myNode)
        myNode->getFullPath(out);
}

const char *
OP_ParmOwner::getRootName()
{
    return myNode ? myNode->getProjectName().buffer() : nullptr;
}

PRM_ParmGroup *
OP_ParmOwner::getParmGroup()
{
    return myNode ? myNode->getParmGroup() : nullptr;
}

PRM_ParmFinder *
OP_ParmOwner::createParmFinder()
{
    return myNode ? myNode->createParmFinder() : nullptr;
}

bool
OP_ParmOwner::getAddress(MSG_Address &out)
{
    if (!myNode)
        return false;
    out = myNode->getAddress();
    return true;
}

XPR_EvalContext *
OP_ParmOwner::getExprContext()
{
    return myNode ? myNode->getExprContext() : nullptr;
}
