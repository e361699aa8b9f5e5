/*
 * Defines the two-input "subtract" node type and supplies its blend operation. registerType puts a
 * creator holding create and define into the shared table, and newBlendOp gives the COP_BinaryOp
 * base the IM_Subtract to run.
 */
#include "COP_Subtract.h"

#include "COP_Table.h"
#include "IM_Subtract.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"subtract", "", ""},
    {"subtract.premultiply_a", "", "Set if the foreground is already premultiplied"},
    {"subtract.premultiply_b", "", "Set if the background is already premultiplied"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Subtract::COP_Subtract(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryOp(name, parent, op, true)
{
}

COP_Subtract::~COP_Subtract() = default;

IM_BinaryOp *
COP_Subtract::newBlendOp(const IM_Context &)
{
    // Each call makes a fresh operation and keeps no pointer to it, so its release is up to the
    // caller.
    return new IM_Subtract;
}

OP_Operator *
COP_Subtract::define()
{
    PRM_DeclList list;
    COP_BinaryOp::addPremultiplyParms(&list, true, "Premultiply foreground", true,
                                      "Premultiply background");
    return new OP_Operator("subtract", "Subtract", &list, theHelp, "COP_Subtract", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Subtract::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Subtract(name, parent, op);
}

void
COP_Subtract::registerType()
{
    // With no table nothing is allocated, so a call before COP_Table::create or after destroy has
    // no effect.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Subtract::create, &COP_Subtract::define, nullptr));
}
