/*
 * Mixes two inputs by one animated fraction. cook() evaluates the fraction before it asks for any
 * input, so that at either end it can return the needed input's step directly. Between the ends it
 * joins both steps in an IM_Dissolve, for which checkInputs() requires matching channels.
 */
#include "COP_Dissolve.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_Dissolve.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <cmath>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"dissolve", "", ""},
    {"dissolve.dissolve", "", "Amount (percentage) of first input dissolved into second input"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Dissolve::COP_Dissolve(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_Dissolve::~COP_Dissolve() = default;

const char *
COP_Dissolve::getInputLabel(unsigned index) const
{
    return index == 0 ? "A Image" : "B Image";
}

bool
COP_Dissolve::checkInputs(const IM_Context &context)
{
    // The base class's check comes first, and the channels are compared only if it passes. The
    // fraction plays no part here, so the channels must match even at 0 or 1, where one input is
    // left out.
    return COP_Node::checkInputs(context) && checkSameChannels(context);
}

EXEC_ProcessNode *
COP_Dissolve::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    float mix = 0.5f;
    // The range clamps infinities, not a value that is no number: that one
    // is refused as unusable rather than building nothing without a reason.
    if (!evalFloat("dissolve", mix, context.getFrame()) || std::isnan(mix))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // An input the mix does not need is never cooked.
    EXEC_ProcessNode *a = mix < 1.0f ? getInputOp(0, context, list) : nullptr;
    // At 0.25 both inputs are asked for; at 0 this one is skipped, and at 1 the first is.
    EXEC_ProcessNode *b = mix > 0.0f ? getInputOp(1, context, list) : nullptr;
    // The end cases must come before the null test below, since there the other pointer is null on
    // purpose. The input's own step is returned, with no step added or cached, and it is null if
    // that input failed.
    if (mix <= 0.0f)
        return a;
    if (mix >= 1.0f)
        return b;
    if (!a || !b)
        return nullptr;
    auto *op = new IM_Dissolve;
    op->setMix(mix);
    // The order of the steps matters: A goes first, so that a mix of 0 means A and 1 means B.
    EXEC_ProcessNode *step = addStep(list, op, {a, b});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_Dissolve::define()
{
    PRM_DeclList list;
    // Both ends of the range are enforced, unlike a slider limit that a typed value may pass.
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("dissolve", "Dissolve"),
                         *COP_ParmStd::getFloatHalfDefault(),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                         PRM_UI_BY_TYPE));
    return new OP_Operator("dissolve", "Dissolve", &list, theHelp, "COP_Dissolve", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_Dissolve::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Dissolve(name, parent, op);
}

void
COP_Dissolve::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Dissolve::create, &COP_Dissolve::define, nullptr));
}
