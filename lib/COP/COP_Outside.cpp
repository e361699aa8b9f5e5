#include "COP_Outside.h"

#include "COP_Table.h"
#include "IM_Outside.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"outside", "", ""},
    {"outside.premultiply_a", "", "Specifies whether the foreground is already premultiplied"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Outside::COP_Outside(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryComp(name, parent, op, true, false, false, true, 1)
{
}

COP_Outside::~COP_Outside() = default;

IM_Composite *
COP_Outside::newCompositeOp()
{
    return new IM_Outside;
}

OP_Operator *
COP_Outside::define()
{
    PRM_DeclList list;
    COP_BinaryComp::addPremultiplyParms(&list, true, "Premultiply A Input", false, nullptr);
    return new OP_Operator("outside", "Outside", &list, theHelp, "COP_Outside", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Outside::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Outside(name, parent, op);
}

void
COP_Outside::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Outside::create, &COP_Outside::define, nullptr));
}
