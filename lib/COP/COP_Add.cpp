/*
 * Supplies the "add" node type: registerType gives the operator table the create and define
 * functions, define describes the parameters and the operator, and newBlendOp hands the inherited
 * two-input processing its arithmetic.
 */
#include "COP_Add.h"

#include "COP_Table.h"
#include "IM_Add.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

// Keys begin with the operator name given in define, so the two change together. The table is
// passed without a length; the null row ends it.
const UT_PopupHelpEntry theHelp[] = {
    {"add", "", ""},
    {"add.premultiply_a", "", "Multiply foreground by its alpha before composite"},
    {"add.premultiply_b", "", "Multiply background by its alpha before composite"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Add::COP_Add(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryOp(name, parent, op, true)
{
}

COP_Add::~COP_Add() = default;

IM_BinaryOp *
COP_Add::newBlendOp(const IM_Context &)
{
    return new IM_Add;
}

OP_Operator *
COP_Add::define()
{
    PRM_DeclList list;
    COP_BinaryOp::addPremultiplyParms(&list, true, "Premultiply foreground", true,
                                      "Premultiply background");
    return new OP_Operator("add", "Add", &list, theHelp, "COP_Add", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Add::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Add(name, parent, op);
}

void
COP_Add::registerType()
{
    // Without an operator table nothing is allocated and the type stays unregistered.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Add::create, &COP_Add::define, nullptr));
}
