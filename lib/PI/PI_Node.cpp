#include "PI_Node.h"

#include "OS_Printf.h"
#include "PI_ContextScope.h"
#include "PI_EvalContext.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PI_PluginNode.h"
#include "UT_FrameRange.h"

#include <cmath>

PI_Node::PI_Node(const char *name, PI_EvalContext *context)
    : myContext(context)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr && name ? mgr->findNode(name) : nullptr;
    if (!myRecord)
        OSprintf("Node Plugin '%s' doesn't exist or is invalid\n", name ? name : "");
}

PI_Node::PI_Node(PI_PluginNode *record, PI_EvalContext *context)
    : myRecord(record), myContext(context)
{
}

PI_Node::~PI_Node()
{
    delete myMetadata;
}

const CPI_NodeInfo *
PI_Node::info() const
{
    return myRecord ? &myRecord->getInfo() : nullptr;
}

void
PI_Node::create()
{
    myData = info() && info()->create ? info()->create() : nullptr;
}

bool
PI_Node::destroy()
{
    if (!info() || !info()->destroy)
        return true;
    return info()->destroy(myData) != 0;
}

void
PI_Node::setMetadata(const PI_Metadata *metadata)
{
    delete myMetadata;
    myMetadata = metadata ? metadata->clone() : nullptr;
}

void
PI_Node::parmChanged(PI_EvalContext *context, const char *name)
{
    if (!info() || !info()->parmChanged)
        return;
    PI_ContextScope scope(context);
    info()->parmChanged(myData, name);
}

void
PI_Node::inputAdded(PI_EvalContext *context, int input)
{
    if (!info() || !info()->inputAdded)
        return;
    PI_ContextScope scope(context);
    info()->inputAdded(myData, input);
}

void
PI_Node::inputChanged(PI_EvalContext *context, int input)
{
    if (!info() || !info()->inputChanged)
        return;
    PI_ContextScope scope(context);
    info()->inputChanged(myData, input);
}

void
PI_Node::inputRemoved(PI_EvalContext *context, int input)
{
    if (!info() || !info()->inputRemoved)
        return;
    PI_ContextScope scope(context);
    info()->inputRemoved(myData, input);
}

int
PI_Node::contextInputs() const
{
    int count = 0;
    if (!myContext || !myContext->getNumInputs(count))
        return 0;
    return count;
}

bool
PI_Node::getInputDesc(CPI_ImageDesc &desc, float frame, int reference, bool userDefined)
{
    if (info() && info()->getInputDesc)
    {
        PI_ContextScope scope(myContext);
        return info()->getInputDesc(myData, &desc, frame, reference, userDefined ? 1 : 0) != 0;
    }
    return contextInputs() > 0 && myContext->getInputDesc(desc, 0, frame);
}

bool
PI_Node::getFullSize(int &width, int &height, float frame, int reference, bool userDefined)
{
    if (info() && info()->getFullSize)
    {
        PI_ContextScope scope(myContext);
        return info()->getFullSize(myData, &width, &height, frame, reference,
                                   userDefined ? 1 : 0) != 0;
    }
    return contextInputs() > 0 && myContext->getInputFullSize(width, height, 0, frame);
}

bool
PI_Node::getFrameRange(int &start, int &end, int reference, bool userDefined)
{
    if (info() && info()->getFrameRange)
    {
        PI_ContextScope scope(myContext);
        return info()->getFrameRange(myData, &start, &end, reference, userDefined ? 1 : 0) != 0;
    }
    UT_FrameRange range;
    if (contextInputs() <= 0 || !myContext->getInputRange(range, 0))
        return false;
    float first = float(range.getStart());
    start = int(std::floor(first + 0.5f));
    end = int(std::floor(first + range.getLength() + 0.5f));
    return true;
}

bool
PI_Node::checkInputs(PI_EvalContext *context, float time)
{
    if (!info() || !info()->checkInputs)
        return true;
    PI_ContextScope scope(context);
    return info()->checkInputs(myData, time) != 0;
}

void *
PI_Node::createOp(PI_EvalOp *opContext, PI_EvalContext *nodeContext, float frame,
                  unsigned char quality, int reference, bool userDefined, float xScale,
                  float yScale)
{
    if (!info() || !info()->createOp)
        return nullptr;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_ContextScope scope(nodeContext);
    if (mgr)
        mgr->pushOpContext(opContext);
    void *op = info()->createOp(myData, frame, quality, reference, userDefined ? 1 : 0, xScale,
                                yScale);
    if (mgr)
        mgr->popOpContext();
    return op;
}

const char *
PI_Node::getInputLabel(int index) const
{
    return info() && info()->getInputLabel ? info()->getInputLabel(myData, index)
                                           : "Input Image";
}

const char *
PI_Node::getOutputLabel(int index) const
{
    return info() && info()->getOutputLabel ? info()->getOutputLabel(myData, index)
                                            : "Output Image";
}

const char *
PI_Node::getViewerOutputLabel(int index) const
{
    return info() && info()->getViewerOutputLabel ? info()->getViewerOutputLabel(myData, index)
                                                  : "Viewer Output";
}

int
PI_Node::getExtraViewerOutputs() const
{
    return info() && info()->getExtraViewerOutputs ? info()->getExtraViewerOutputs(myData) : 0;
}

int
PI_Node::getMinInputs() const
{
    return info() ? info()->minInputs : 1;
}

int
PI_Node::getMaxInputs() const
{
    return info() ? info()->maxInputs : 1;
}

bool
PI_Node::hasVariableInputs() const
{
    return info() && info()->variableInputs != 0;
}
