#include "COP_Plugin.h"

#include "COP_Table.h"
#include "EXEC_ProcessNode.h"
#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_ConstEvalContext.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifyParm.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_SetEvalContext.h"
#include "PI_ContextScope.h"
#include "PI_Node.h"
#include "PI_PluginMgr.h"
#include "PI_PluginNode.h"
#include "PRM_SampleRemap.h"
#include "copplugin_Op.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Requests, curves and callbacks work on frames; plug-ins get whole ones.
float
wholeFrame(float frame)
{
    return std::floor(frame + 0.5f);
}

bool
userDefined(const IM_Context &context)
{
    return context.getReferenceKind() == 2;
}
} // namespace

COP_Plugin::COP_Plugin(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    {
        MSG_UndoDisabled noUndo;
        myContext = createSetEvalContext(false);
        myPluginNode = new PI_Node(op ? op->getName().buffer() : "", myContext);
        if (!myPluginNode->getPlugin())
        {
            delete myPluginNode;
            myPluginNode = nullptr;
        }
        else
        {
            {
                PI_ContextScope scope(myContext);
                myPluginNode->create();
            }
            myPluginNode->parmChanged(myContext, nullptr);
            if (myPluginNode->getMaxInputs() == 0)
                setThumbnail(true);
        }
    }
    if (dynamic_cast<PRM_SampleRemap *>(findParm("sequence_range")))
        setTimeline(true);
}

COP_Plugin::~COP_Plugin()
{
    if (myPluginNode)
    {
        PI_ContextScope scope(myContext);
        myPluginNode->destroy();
    }
    delete myPluginNode;
    delete myContext;
}

OP_Node *
COP_Plugin::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Plugin(name, parent, op);
}

bool
COP_Plugin::registerFunctions()
{
    PI_PluginNode::setNodeCallback(reinterpret_cast<void *>(&COP_Plugin::runNodeCallback));
    return true;
}

bool
COP_Plugin::start()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    COP_Table *table = COP_Table::get();
    if (!mgr || !table)
        return true;
    PI_Table::EntryList names;
    mgr->getNodeEntries(names);
    for (const auto &entry : names)
    {
        PI_PluginNode *record = mgr->findNode(entry.first.buffer());
        if (!record)
            continue;
        bool unlimited = record->hasVariableInputs();
        unsigned flags = unlimited && record->getMinInputs() != 0 ? 2u : 0u;
        auto *op = new OP_Operator(record->getName(), record->getLabel(),
                                   &record->getDeclarations(), nullptr, "",
                                   record->getMinInputs(), record->getMaxInputs(),
                                   record->getMinOutputs(), record->getMaxOutputs(), flags);
        table->add(new OP_Creator(&COP_Plugin::create, op, nullptr));
    }
    return true;
}

void
COP_Plugin::runNodeCallback(const MSG_Address &address, const char *name, float frame)
{
    auto *node = dynamic_cast<COP_Plugin *>(OP_Node::lookup(address));
    if (!node)
        return;
    std::string full = node->getOperator() ? node->getOperator()->getName().buffer() : "";
    full += ".";
    full += name ? name : "";
    std::unique_ptr<OP_SetEvalContext> context(node->createSetEvalContext(false));
    CPI_ButtonFunc function = nullptr;
    if (node->myPluginNode && node->myPluginNode->getPlugin())
        function = node->myPluginNode->getPlugin()->findButton(UT_CharString(full.c_str()));
    PI_ContextScope scope(context.get());
    if (function)
        function(node->getName().buffer(), name ? name : "", wholeFrame(frame),
                 node->myPluginNode->getPrivateData());
}

copplugin_Op *
COP_Plugin::makeEvalOp(const IM_Context &context, EXEC_ProcessList &list)
{
    return new copplugin_Op(this, context, list);
}

void
COP_Plugin::replaceContext()
{
    delete myContext;
    myContext = createSetEvalContext(false);
    if (myPluginNode)
        myPluginNode->setContext(myContext);
}

using COP_PluginHandlers = MSG_Handlers<COP_Plugin>;

const COP_PluginHandlers COP_Plugin::theHandlers = {
    COP_PluginHandlers::onThenBase<&COP_Plugin::onInputAdded>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_ADDED),
    COP_PluginHandlers::onThenBase<&COP_Plugin::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
    COP_PluginHandlers::onThenBase<&COP_Plugin::onInputRemoved>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_REMOVED),
    COP_PluginHandlers::onThenBase<&COP_Plugin::onGroupReplaced>(
        OP_Notify::getTable(), OP_NOTIFY_GROUP_REPLACED),
    COP_PluginHandlers::onThenBase<&COP_Plugin::onChanged>(
        OP_Notify::getTable(), OP_NOTIFY_CHANGED),
};

MSG_Message *
COP_Plugin::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

void
COP_Plugin::onInputAdded(const OP_NotifyInputOutput &io)
{
    if (io.getTarget() != getAddress() || !myPluginNode)
        return;
    std::unique_ptr<OP_SetEvalContext> fresh(createSetEvalContext(false));
    myPluginNode->inputAdded(fresh.get(), int(io.getIndex()));
    fresh.reset(createSetEvalContext(false));
    myPluginNode->inputChanged(fresh.get(), int(io.getIndex()));
}

void
COP_Plugin::onInputChanged(const OP_NotifyInputOutput &io)
{
    if (io.getTarget() != getAddress() || !myPluginNode)
        return;
    std::unique_ptr<OP_SetEvalContext> fresh(createSetEvalContext(false));
    myPluginNode->inputChanged(fresh.get(), int(io.getIndex()));
}

void
COP_Plugin::onInputRemoved(const OP_NotifyInputOutput &io)
{
    if (io.getTarget() != getAddress())
        return;
    if (myPluginNode)
    {
        std::unique_ptr<OP_SetEvalContext> fresh(createSetEvalContext(false));
        myPluginNode->inputRemoved(fresh.get(), int(io.getIndex()));
    }
    replaceContext();
}

void
COP_Plugin::onChanged(const OP_NotifyParm &parm)
{
    if (parm.getSender() == getAddress() && findParm(parm.getParmId()) && myPluginNode &&
        getParmGroup())
    {
        UT_CharString name;
        getParmGroup()->getPathOfId(parm.getParmId(), name, nullptr);
        std::unique_ptr<OP_SetEvalContext> fresh(createSetEvalContext(false));
        myPluginNode->parmChanged(fresh.get(), name.buffer());
    }
}

const char *
COP_Plugin::getInputLabel(unsigned index) const
{
    if (!myPluginNode)
        return COP_Node::getInputLabel(index);
    return myPluginNode->getInputLabel(int(index));
}

const char *
COP_Plugin::getOutputLabel(unsigned index) const
{
    if (!myPluginNode)
        return "Output Image";
    return myPluginNode->getOutputLabel(int(index));
}

PRM_SampleRemap *
COP_Plugin::getSampleRemap()
{
    return dynamic_cast<PRM_SampleRemap *>(findParm("sequence_range"));
}

int
COP_Plugin::getNumViewerOutputs() const
{
    int count = COP_Node::getNumViewerOutputs();
    return myPluginNode ? count + myPluginNode->getExtraViewerOutputs() : count;
}

void
COP_Plugin::getViewerOutputLabel(int index, UT_CharString &out) const
{
    if (index < COP_Node::getNumViewerOutputs() || !myPluginNode)
        COP_Node::getViewerOutputLabel(index, out);
    else
        out = myPluginNode->getViewerOutputLabel(index);
}

bool
COP_Plugin::tooFewInputs() const
{
    return int(getNumConnectedInputs()) < myPluginNode->getMinInputs();
}

bool
COP_Plugin::checkInputs(const IM_Context &context)
{
    if (!myPluginNode || !COP_Node::checkInputs(context))
        return false;
    std::unique_ptr<OP_ConstEvalContext> readOnly(createConstEvalContext());
    return myPluginNode->checkInputs(readOnly.get(), wholeFrame(context.getFrame()));
}

EXEC_ProcessNode *
COP_Plugin::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    if (!myPluginNode)
        return nullptr;
    std::unique_ptr<OP_ConstEvalContext> readOnly(createConstEvalContext());
    std::unique_ptr<copplugin_Op> opContext(makeEvalOp(context, list));
    int quality = context.getQuality();
    unsigned char code = quality == 2 ? 2 : quality == 1 ? 1 : 0;
    void *made = myPluginNode->createOp(opContext.get(), readOnly.get(),
                                        wholeFrame(context.getFrame()), code,
                                        context.getReferenceIndex(), userDefined(context),
                                        context.getScaleX(), context.getScaleY());
    opContext.reset();
    readOnly.reset();
    auto *step = static_cast<EXEC_ProcessNode *>(made);
    if (step && !step->getCacheList())
        cacheStep(step, context, false);
    return step;
}

bool
COP_Plugin::computeInfo(IM_ImgDesc &desc, const IM_Context &context)
{
    if (!myPluginNode)
        return false;
    if (isDisabled() || context.getReferenceKind() == 0)
        return COP_Node::computeInfo(desc, context);
    if (tooFewInputs())
        return false;
    CPI_ImageDesc record = {};
    desc.toPluginDesc(&record);
    if (!myPluginNode->getInputDesc(record, wholeFrame(context.getFrame()),
                                    context.getReferenceIndex(), userDefined(context)))
        return false;
    // The node's answer must describe an image the engine can hold.
    if (record.channels > 0 &&
        !IM_ImgDesc::checkChannels(record.channels, "Channel count of plug-in node"))
        return false;
    desc.fromPluginDesc(&record);
    return true;
}

bool
COP_Plugin::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (!myPluginNode)
        return false;
    if (isDisabled() || context.getReferenceKind() == 0)
    {
        IM_Context unscaled(context);
        unscaled.setScale(1.0f, 1.0f);
        return COP_Node::computeFullSize(width, height, unscaled);
    }
    if (tooFewInputs())
        return false;
    int w = 0, h = 0;
    if (!myPluginNode->getFullSize(w, h, wholeFrame(context.getFrame()),
                                   context.getReferenceIndex(), userDefined(context)))
        return false;
    width = int(std::floor(float(w) * context.getScaleX() + 0.5f));
    height = int(std::floor(float(h) * context.getScaleY() + 0.5f));
    return true;
}

bool
COP_Plugin::computeSampleRange(UT_FrameRange &range, int kind, int index)
{
    if (!myPluginNode)
        return false;
    if (isDisabled() || kind == 0)
        return COP_Node::computeSampleRange(range, kind, index);
    if (tooFewInputs())
        return false;
    int start = 0, end = 0;
    if (PRM_SampleRemap *remap = getSampleRemap())
    {
        UT_FrameRange remapped;
        if (remap->getFrameRange(remapped))
        {
            start = int(float(remapped.getStart()) + 1.0f);
            end = start + int(remapped.getLength());
        }
    }
    range = UT_FrameRange(UT_Frame(float(start)), float(end - start));
    if (myPluginNode->getFrameRange(start, end, index, kind == 2))
        range = UT_FrameRange(UT_Frame(float(start)), float(end - start));
    return true;
}
