/*
 * Adds one bump map step after the input, set from a channel, a radius and a sample count. cook
 * reads the parameters, checks the working memory they imply, and then creates the operation,
 * lowering its settings for low-quality contexts. The channel menu is built on demand from the
 * node's current input, so it can follow changes in the wiring.
 */
#include "COP_BumpMap.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_BumpMap.h"
#include "IM_Context.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_ThreadPool.h"
#include "UT_Value.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"bumpmap", "", ""},
    {"bumpmap.channel", "", ""},
    {"bumpmap.radius", "", ""},
    {"bumpmap.samples", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_BumpMap::COP_BumpMap(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_BumpMap::~COP_BumpMap() = default;

EXEC_ProcessNode *
COP_BumpMap::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    // These starting values equal the declared defaults, but a parameter that fails to evaluate
    // ends the cook, so they never stand in for one.
    int channel = 0, samples = 4;
    float radius = 1.0f;
    if (!evalInt("channel", channel, context.getFrame()) ||
        !evalFloat("radius", radius, context.getFrame()) ||
        !evalInt("samples", samples, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Every band of the pool keeps a table of the sample offsets and rows.
    const UT_ThreadPool *pool = IM_Op::getThreadPool();
    // No pool or a single thread counts as one band, so the estimate below is never multiplied by
    // zero.
    const int bands = pool && pool->getNumThreads() > 1 ? pool->getNumThreads() : 1;
    // The product is formed in double so that a huge sample count cannot overflow an int. With 10
    // samples and 8 threads the estimate is 5120 bytes. It comes before the operation is created,
    // so a refusal leaves nothing to release.
    if (!checkWorkBytes(double(samples) * 64.0 * bands, "samples"))
        return nullptr;
    auto *op = new IM_BumpMap;
    op->setChannel(channel);
    op->setRadius(radius, radius);
    op->setSamples(samples);
    op->setInterpolate(true);
    // Low quality replaces the settings made just above, so it uses 3 samples whatever the
    // parameter says. The memory check has already used the parameter's own count.
    if (context.isLowQuality())
    {
        op->setSamples(3);
        op->setInterpolate(false);
    }
    EXEC_ProcessNode *step = addStep(list, op, {input});
    cacheStep(step, context, false);
    return step;
}

void
COP_BumpMap::buildChannelMenu(PRM_NameList &items, const MSG_Address *address, const char *)
{
    // The count stays 0 when there is no address or when it does not lead to a node of this type,
    // and the menu is then built for zero channels.
    int channels = 0;
    if (auto *node = address ? dynamic_cast<COP_BumpMap *>(OP_Node::lookup(*address)) : nullptr)
        channels = node->getInputChannels(0, false);
    COP_ParmStd::addChannelItems(&items, channels);
}

OP_Operator *
COP_BumpMap::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel", "Channel"),
                         *COP_ParmStd::getIntZeroDefault(), &COP_BumpMap::buildChannelMenu, false,
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("radius", "Radius"),
                         *COP_ParmStd::getFloatOneDefault(),
                         PRM_DeclRange(UT_Value(0.5f), UT_Value(5.0f), true, false),
                         PRM_UI_BY_TYPE));
    // The range starts at 3, the same count that cook uses for low quality.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("samples", "Samples"), PRM_DeclDefault(4),
                         PRM_DeclRange(UT_Value(3), UT_Value(10), true, false), PRM_UI_BY_TYPE));
    return new OP_Operator("bumpmap", "Bump Map", &list, theHelp, "COP_BumpMap", 1, 1, 1, 1, 0);
}

OP_Node *
COP_BumpMap::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_BumpMap(name, parent, op);
}

void
COP_BumpMap::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_BumpMap::create, &COP_BumpMap::define, nullptr));
}
