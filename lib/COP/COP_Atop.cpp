/*
 * Supplies the "atop" node type. registerType passes create and define to the operator table;
 * define describes the two premultiply parameters and the operator, create makes a node, and the
 * node's newCompositeOp provides the compositing class that the inherited two-input code works
 * with.
 */
#include "COP_Atop.h"

#include "COP_Table.h"
#include "IM_Atop.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

// The keys start with the operator name "atop" from define, so a rename concerns both. The null
// row ends the table, as no length is passed along.
const UT_PopupHelpEntry theHelp[] = {
    {"atop", "", ""},
    {"atop.premultiply_a", "", "Set if the foreground is already premultiplied"},
    {"atop.premultiply_b", "", "Set if the background is already premultiplied"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Atop::COP_Atop(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryComp(name, parent, op, true, true, true, true, 1)
{
}

COP_Atop::~COP_Atop() = default;

IM_Composite *
COP_Atop::newCompositeOp()
{
    return new IM_Atop;
}

OP_Operator *
COP_Atop::define()
{
    PRM_DeclList list;
    COP_BinaryComp::addPremultiplyParms(&list, true, "Premultiply A Input", true,
                                        "Premultiply B Input");
    return new OP_Operator("atop", "Atop", &list, theHelp, "COP_Atop", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Atop::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Atop(name, parent, op);
}

void
COP_Atop::registerType()
{
    // A missing table means the type is not registered; the creator is allocated only when there
    // is a table to take it.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Atop::create, &COP_Atop::define, nullptr));
}
