/*
 * Supplies COP_BinaryOp with the difference operation and registers the node type; the handling of
 * the two inputs is inherited.
 */
#include "COP_Diff.h"

#include "COP_Table.h"
#include "IM_Diff.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"diff", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Diff::COP_Diff(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryOp(name, parent, op, false)
{
}

COP_Diff::~COP_Diff() = default;

// Makes a new operation on each call. The context is ignored, as there are no parameters to
// evaluate at its frame.
IM_BinaryOp *
COP_Diff::newBlendOp(const IM_Context &)
{
    return new IM_Diff;
}

OP_Operator *
COP_Diff::define()
{
    // The list stays empty because the node declares no parameters of its own.
    PRM_DeclList list;
    return new OP_Operator("difference", "Difference", &list, theHelp, "COP_Diff", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Diff::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Diff(name, parent, op);
}

void
COP_Diff::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Diff::create, &COP_Diff::define, nullptr));
}
