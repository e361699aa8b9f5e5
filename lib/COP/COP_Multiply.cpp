/*
 * Defines a node type that multiplies two pictures: registerType() gives the table a creator
 * holding create() and define(), and newBlendOp() supplies the operation that COP_BinaryOp's
 * cooking is built around.
 */
#include "COP_Multiply.h"

#include "COP_Table.h"
#include "IM_Multiply.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

// The entry of nulls ends the array, which is passed on without a count.
const UT_PopupHelpEntry theHelp[] = {
    {"multiply", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Multiply::COP_Multiply(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryOp(name, parent, op, true)
{
}

COP_Multiply::~COP_Multiply() = default;

IM_BinaryOp *
COP_Multiply::newBlendOp(const IM_Context &)
{
    return new IM_Multiply;
}

OP_Operator *
COP_Multiply::define()
{
    PRM_DeclList list;
    COP_BinaryOp::addPremultiplyParms(&list, true, "Premultiply foreground", true,
                                      "Premultiply background");
    return new OP_Operator("multiply", "Multiply", &list, theHelp, "COP_Multiply", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Multiply::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Multiply(name, parent, op);
}

void
COP_Multiply::registerType()
{
    // Without a table nothing is allocated and the type stays unregistered.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Multiply::create, &COP_Multiply::define, nullptr));
}
