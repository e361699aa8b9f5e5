#include "PI_PluginMgr.h"

#include "OS_Printf.h"
#include "OS_Thread.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_DefaultContext.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Importer.h"
#include "PI_MemoryTracker.h"
#include "PI_Metadata.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginDevice.h"
#include "PI_PluginExpression.h"
#include "PI_PluginFM.h"
#include "PI_PluginFileImporter.h"
#include "PI_PluginImageOp.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginLUT.h"
#include "PI_PluginNode.h"
#include "PI_PluginOverlay.h"
#include "PI_PluginSO.h"
#include "PI_PluginScript.h"
#include "PI_ToolbarInfo.h"
#include "PRM_DeclList.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_String.h"
#include "XPR_Functions.h"
#include "XPR_Plugin.h"

#include <algorithm>
#include <atomic>

namespace
{
// The context stacks of one thread. They belong to the thread and end with
// it, so a later thread never sees what an ended one left behind. Each
// manager has a generation of its own: stacks filled under an earlier
// manager are emptied the first time the thread uses them under a new one.
struct ThreadStacks
{
    uint64_t generation = 0;
    std::vector<PI_EvalContext *> contexts;
    std::vector<PI_EvalOp *> opContexts;
    std::vector<PI_EvalIm *> imContexts;
};

thread_local ThreadStacks theThreadStacks;
} // namespace

//---------------------------------------------------------------------------
// Context stacks of the calling thread.

namespace
{
ThreadStacks &
stacksOf(uint64_t generation)
{
    ThreadStacks &stacks = theThreadStacks;
    if (stacks.generation != generation)
    {
        stacks.contexts.clear();
        stacks.opContexts.clear();
        stacks.imContexts.clear();
        stacks.generation = generation;
    }
    return stacks;
}
} // namespace

void
PI_PluginMgr::pushContext(PI_EvalContext *context)
{
    stacksOf(myGeneration).contexts.push_back(context);
}

void
PI_PluginMgr::popContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    if (!entry.contexts.empty())
        entry.contexts.pop_back();
}

PI_EvalContext *
PI_PluginMgr::getContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    return entry.contexts.empty() ? nullptr : entry.contexts.back();
}

void
PI_PluginMgr::pushOpContext(PI_EvalOp *context)
{
    stacksOf(myGeneration).opContexts.push_back(context);
}

void
PI_PluginMgr::popOpContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    if (!entry.opContexts.empty())
        entry.opContexts.pop_back();
}

PI_EvalOp *
PI_PluginMgr::getOpContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    return entry.opContexts.empty() ? nullptr : entry.opContexts.back();
}

void
PI_PluginMgr::pushImContext(PI_EvalIm *context)
{
    stacksOf(myGeneration).imContexts.push_back(context);
}

void
PI_PluginMgr::popImContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    if (!entry.imContexts.empty())
        entry.imContexts.pop_back();
}

PI_EvalIm *
PI_PluginMgr::getImContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    return entry.imContexts.empty() ? nullptr : entry.imContexts.back();
}
