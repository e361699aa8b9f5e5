#include "COP_Over.h"

#include "COP_Table.h"
#include "IM_Over.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"over", "", ""},
    {"over.premultiply_a", "", "Set if the foreground is already premultiplied"},
    {"over.premultiply_b", "", "Set if the background is already premultiplied"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Over::COP_Over(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryComp(name, parent, op, true, true, true, false, 1)
{
}

COP_Over::~COP_Over() = default;

const char *
COP_Over::getInputLabel(unsigned index) const
{
    return index == 0 ? "A/FG Image" : "B/BG Image";
}

IM_Composite *
COP_Over::newCompositeOp()
{
    return new IM_Over;
}

OP_Operator *
COP_Over::define()
{
    PRM_DeclList list;
    COP_BinaryComp::addPremultiplyParms(&list, true, "Premultiply foreground", true, "Premultiply background");
    return new OP_Operator("over", "Over", &list, theHelp, "COP_Over", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Over::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Over(name, parent, op);
}

void
COP_Over::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Over::create, &COP_Over::define, nullptr));
}
