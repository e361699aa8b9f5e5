/*
 * Supplies the operation, help and registration for a node that otherwise behaves as
 * COP_Premultiply, whose cook asks createOp for the operation to run.
 */
#include "COP_UnPremultiply.h"

#include "COP_Table.h"
#include "IM_UnPremultiply.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"unpremultiply", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_UnPremultiply::COP_UnPremultiply(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Premultiply(name, parent, op)
{
}

COP_UnPremultiply::~COP_UnPremultiply() = default;

// Returns a new operation on each call, with no parameters to set.
IM_Op *
COP_UnPremultiply::createOp() const
{
    return new IM_UnPremultiply;
}

OP_Operator *
COP_UnPremultiply::define()
{
    // The null parameter list means that this operator declares no parameters of its own.
    return new OP_Operator("unpremultiply", "UnPremultiply", nullptr, theHelp, "COP_UnPremultiply",
                           1, 1, 1, 1, 0);
}

OP_Node *
COP_UnPremultiply::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_UnPremultiply(name, parent, op);
}

void
COP_UnPremultiply::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_UnPremultiply::create, &COP_UnPremultiply::define, nullptr));
}
