/*
 * Composites two images with IM_Under, leaving the cooking and premultiply handling to
 * COP_BinaryComp. This class only chooses the operation, names the inputs and declares the
 * operator.
 */
#include "COP_Under.h"

#include "COP_Table.h"
#include "IM_Under.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"under", "", ""},
    {"under.premultiply_a", "", "Set if the foreground is already premultiplied"},
    {"under.premultiply_b", "", "Set if the background is already premultiplied"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Under::COP_Under(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_BinaryComp(name, parent, op, true, true, false, true, 0)
{
}

COP_Under::~COP_Under() = default;

const char *
COP_Under::getInputLabel(unsigned index) const
{
    return index == 0 ? "A/BG Image" : "B/FG Image";
}

// The choice of operation is what sets this node apart from other binary composites.
IM_Composite *
COP_Under::newCompositeOp()
{
    return new IM_Under;
}

OP_Operator *
COP_Under::define()
{
    PRM_DeclList list;
    // The background label comes first because input 0 is the background here, as in
    // getInputLabel. Both options default to on.
    COP_BinaryComp::addPremultiplyParms(&list, true, "Premultiply background", true, "Premultiply foreground");
    // Declared with FLAG_MERGE, which marks the operator as a merge.
    return new OP_Operator("under", "Under", &list, theHelp, "COP_Under", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Under::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Under(name, parent, op);
}

void
COP_Under::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Under::create, &COP_Under::define, nullptr));
}
