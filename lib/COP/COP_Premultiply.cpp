/*
 * Adds one premultiply step to the process list for an input that carries an alpha channel.
 * checkInputs turns down images without one, and cook fetches input 0, appends the operation that
 * createOp supplies and caches the step.
 */
#include "COP_Premultiply.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "IM_Premultiply.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"premultiply", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Premultiply::COP_Premultiply(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_Premultiply::~COP_Premultiply() = default;

bool
COP_Premultiply::checkInputs(const IM_Context &context)
{
    // The common check runs first because the channel count below needs a connected input.
    if (!COP_Node::checkInputs(context))
        return false;
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, 0))
        return false;
    // Three channels are refused and four pass, since the operation needs an alpha to multiply by.
    if (desc.getChannels() <= 3)
    {
        addError(COP_Error::CHANNELS_AT_LEAST, "A", 4);
        return false;
    }
    return true;
}

EXEC_ProcessNode *
COP_Premultiply::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    EXEC_ProcessNode *step = addStep(list, createOp(), {input});
    cacheStep(step, context, false);
    return step;
}

// Virtual, so a derived node can swap the operation and keep the check and the cook.
IM_Op *
COP_Premultiply::createOp() const
{
    return new IM_Premultiply;
}

OP_Operator *
COP_Premultiply::define()
{
    return new OP_Operator("premultiply", "Premultiply", nullptr, theHelp, "COP_Premultiply", 1,
                           1, 1, 1, 0);
}

OP_Node *
COP_Premultiply::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Premultiply(name, parent, op);
}

void
COP_Premultiply::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Premultiply::create, &COP_Premultiply::define, nullptr));
}
