/*
 * Turns a cook request into one processing step and describes the node type to the operator table.
 * cook fetches a step for each of the two inputs, evaluates both parameters at the context's
 * frame, then adds one IM_VectorWarp fed by the pair. registerType gives the table the create and
 * define functions. The strings cook evaluates must be the names that define declares.
 */
#include "COP_VectorWarp.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_VectorWarp.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

namespace {

// Keys are the operator name, alone or followed by a dot and a parameter name, so a rename in
// define needs the same change here. The row of nulls marks the end, as no count is passed along.
const UT_PopupHelpEntry theHelp[] = {
    {"vectorwarp", "", ""},
    {"vectorwarp.magnitude", "", "Amount of warp (in pixels)"},
    {"vectorwarp.channel_select", "", "Controls what channels in the image are modified"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_VectorWarp::COP_VectorWarp(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_VectorWarp::~COP_VectorWarp() = default;

EXEC_ProcessNode *
COP_VectorWarp::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // A null step from either input ends the cook without an error being added here.
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    if (!image)
        return nullptr;
    EXEC_ProcessNode *vectors = getInputOp(1, context, list);
    if (!vectors)
        return nullptr;
    float magnitude = 0.0f;
    int select = 31;
    if (!evalFloat("magnitude", magnitude, context.getFrame()) ||
        !evalInt("channel_select", select, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Created only after every check has passed, so no early return has to free it.
    auto *op = new IM_VectorWarp;
    op->setScale(magnitude, magnitude);
    op->setAreaSample(context.isHighQuality());
    op->setChannelMask(select);
    // The order of the braces is the operation's input order: image first, vectors second.
    EXEC_ProcessNode *step = addStep(list, op, {image, vectors});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_VectorWarp::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("magnitude", "Magnitude"),
                         PRM_DeclDefault(1.0f),
                         PRM_DeclRange(UT_Value(0.5f), UT_Value(5.0f), true, false),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel_select", "Channel select"),
                         *COP_ParmStd::getChannelSelectDefault(), PRM_DeclRange(),
                         PRM_UI_RGBA_SELECT));
    return new OP_Operator("vectorwarp", "Vector Warp", &list, theHelp, "COP_VectorWarp", 2, 2,
                           1, 1, 0);
}

OP_Node *
COP_VectorWarp::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_VectorWarp(name, parent, op);
}

void
COP_VectorWarp::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_VectorWarp::create, &COP_VectorWarp::define, nullptr));
}
