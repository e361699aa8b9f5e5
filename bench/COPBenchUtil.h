#ifndef COPBenchUtil_h
#define COPBenchUtil_h

// What the node-graph benchmarks share: the node layers started once, with
// three plain node types: "source" (no input), "blur" (one input) and
// "over" (two inputs, a merge).

#include "CMD_Manager.h"
#include "COP_Node.h"
#include "COP_Table.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

class COPBenchPlain : public COP_Node
{
public:
    using COP_Node::COP_Node;
};

inline OP_Node *
COPbenchMakePlain(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COPBenchPlain(name, parent, op);
}

inline bool
COPbenchStart()
{
    if (!UT_ErrorMgr::start() || !MSG_Name::start() || !MSG_Queue::start() ||
        !CMD_Manager::start() || !UT_PopupHelpMgr::start() || !UT_DependencyMgr::start() ||
        !PRM_Creator::start() || !OP_Start::start() || !COP_Node::start())
        return false;
    COP_Table::get()->add(new OP_Creator(
        &COPbenchMakePlain,
        new OP_Operator("source", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0), nullptr));
    COP_Table::get()->add(new OP_Creator(
        &COPbenchMakePlain, new OP_Operator("blur", "Blur", nullptr, nullptr, "", 1, 1, 1, 1, 0),
        nullptr));
    COP_Table::get()->add(new OP_Creator(
        &COPbenchMakePlain,
        new OP_Operator("over", "Over", nullptr, nullptr, "", 2, 2, 1, 1,
                        OP_Operator::FLAG_MERGE),
        nullptr));
    return true;
}

// True once the layers started; they start on the first call.
inline bool
COPbenchStarted()
{
    static const bool done = COPbenchStart();
    return done;
}

#endif
