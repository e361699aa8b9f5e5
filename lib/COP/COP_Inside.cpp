/*
 * Supplies the "inside" operator by plugging an IM_Inside operation into the shared two-input
 * compositing node. COP_BinaryComp does the rest of the work and gets the operation from
 * newCompositeOp, while define adds the one premultiply parameter, for input A.
 */
#include "COP_Inside.h"

#include "COP_Table.h"
#include "IM_Inside.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"inside", "", ""},
    {"inside.premultiply_a", "", "Set if the foreground is already premultiplied"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Inside::COP_Inside(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryComp(name, parent, op, true, false, false, true, 1)
{
}

COP_Inside::~COP_Inside() = default;

IM_Composite *
COP_Inside::newCompositeOp()
{
    // Each call makes a fresh object and the node keeps no pointer to it, so nothing is shared
    // between calls.
    return new IM_Inside;
}

OP_Operator *
COP_Inside::define()
{
    PRM_DeclList list;
    COP_BinaryComp::addPremultiplyParms(&list, true, "Premultiply A Input", false, nullptr);
    return new OP_Operator("inside", "Inside", &list, theHelp, "COP_Inside", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Inside::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Inside(name, parent, op);
}

void
COP_Inside::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Inside::create, &COP_Inside::define, nullptr));
}
