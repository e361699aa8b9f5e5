#include "OP_TestNetwork.h"

#include "CMD_Manager.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputOutput.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionRename.h"
#include "OP_ActionUndo.h"
#include "OP_NotifyInputOutput.h"
#include "OP_Operator.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OP_Return.h"
#include "OP_ReturnNodeInputOutput.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_StrStream.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_FrameRange.h"
#include "XPR_EvalContext.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Op.h"
#include "OP_CreatorTable.h"
#include "UT_Value.h"
#include "FC_Curve.h"
#include "FC_Expression.h"
#include "PRM_Parm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

static OP_Connections *
opNode(const MSG_Address &address)
{
    return dynamic_cast<OP_Connections *>(OP_Base::lookup(address));
}

OP_TestNetwork::OP_TestNetwork(const char *name, OP_Node *parent, OP_Operator *op)
    : OP_Node(name, parent, op)
{
}

OP_TestNetwork::~OP_TestNetwork()
{
    while (!myChildren.empty())
        destroyChild(myChildren.back().get());
}

OP_Connections *
OP_TestNetwork::createChild(const char *name, OP_Operator *op)
{
    return addChild(new OP_Connections(name, this, op));
}

OP_Connections *
OP_TestNetwork::addChild(OP_Connections *child)
{
    child->setParent(this);
    child->addListener(getAddress());
    myChildren.emplace_back(child);
    if (auto *node = dynamic_cast<OP_Node *>(child))
        myNodes.push_back(node);
    return child;
}

OP_Node *
OP_TestNetwork::createChild(const char *typeName, const char *nodeName)
{
    OP_Node *node = myTable ? myTable->createNode(typeName, this, nodeName) : nullptr;
    if (node)
        addChild(node);
    return node;
}

void
OP_TestNetwork::removeChild(OP_Node *node)
{
    myNodes.erase(std::remove(myNodes.begin(), myNodes.end(), node), myNodes.end());
    for (auto it = myChildren.begin(); it != myChildren.end(); ++it)
        if (it->get() == node)
        {
            it->release();
            myChildren.erase(it);
            break;
        }
    node->removeListener(getAddress());
}

OP_Node *
OP_TestNetwork::findChild(const char *name) const
{
    for (OP_Node *node : myNodes)
        if (name && node->getName().compare(name) == 0)
            return node;
    return nullptr;
}

void
OP_TestNetwork::destroyChild(OP_Connections *child)
{
    for (auto it = myChildren.begin(); it != myChildren.end(); ++it)
        if (it->get() == child)
        {
            std::unique_ptr<OP_Connections> gone = std::move(*it);
            myChildren.erase(it);
            myNodes.erase(std::remove(myNodes.begin(), myNodes.end(), gone.get()),
                          myNodes.end());
            gone.reset();
            return;
        }
}

int
OP_TestNetwork::find(const std::vector<Port> &ports, const OP_Connections *child,
                     unsigned index)
{
    for (size_t j = 0; j < ports.size(); ++j)
        if (ports[j].first == child->getAddress() && ports[j].second == index)
            return int(j);
    return -1;
}

OP_Connections *
OP_TestNetwork::getExportedInput(const OP_Connections *child, unsigned index) const
{
    int j = find(myExportedInputs, child, index);
    return j < 0 ? nullptr : getInput(unsigned(j));
}

const OP_NodeList *
OP_TestNetwork::getExportedOutputList(const OP_Connections *child, unsigned index) const
{
    int j = find(myExportedOutputs, child, index);
    return j < 0 ? nullptr : getOutputList(unsigned(j));
}

bool
OP_TestNetwork::applyAction(MSG_Message *msg)
{
    auto *action = static_cast<OP_Action *>(msg);
    switch (action->getType())
    {
    case OP_ACTION_CONNECT:
        if (auto *a = dynamic_cast<OP_ActionInputSet *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
                node->setInput(unsigned(a->getInput()), opNode(a->getSource()),
                               unsigned(a->getOutput()));
        break;
    case OP_ACTION_REMOVE_INPUT:
    case OP_ACTION_REMOVE_OUTPUT:
        if (auto *a = dynamic_cast<OP_ActionInputOutput *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
            {
                if (action->getType() == OP_ACTION_REMOVE_INPUT)
                    node->removeInput(unsigned(a->getIndex()));
                else
                    node->removeOutput(unsigned(a->getIndex()));
            }
        break;
    case OP_ACTION_EXPORT_INPUT:
        // Only a change of the flag is applied, in one undo step with its
        // inverse.
        if (auto *a = dynamic_cast<OP_ActionExport *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
            {
                unsigned i = unsigned(a->getIndex());
                if (node->isInputExported(i) == a->getExported())
                    break;
                MSG_Undo::get()->beginUndo("export input");
                node->exportInput(i, a->getExported());
                MSG_Undo::get()->addUndo(getAddress(),
                                         new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_INPUT,
                                                             a->getNode(), int(i),
                                                             !a->getExported()));
                MSG_Undo::get()->endUndo();
            }
        break;
    case OP_ACTION_EXPORT_OUTPUT:
        if (auto *a = dynamic_cast<OP_ActionExport *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
            {
                unsigned k = unsigned(a->getIndex());
                if (k >= node->getNumOutputs() || node->isOutputExported(k) == a->getExported())
                    break;
                MSG_Undo::get()->beginUndo("export output");
                MSG_Undo::get()->addUndo(getAddress(),
                                         new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_OUTPUT,
                                                             a->getNode(), int(k),
                                                             !a->getExported()));
                MSG_Undo::get()->endUndo();
                MSG_Undo::get()->disable();
                node->exportOutput(k, a->getExported());
                MSG_Undo::get()->enable();
            }
        break;
    case OP_ACTION_DELETE_UNDO:
        if (auto *a = dynamic_cast<OP_ActionUndo *>(msg))
            myDeleteUndo = a->getNodeText().getString() ? a->getNodeText().getString() : "";
        break;
    case OP_ACTION_RENAME:
        if (auto *a = dynamic_cast<OP_ActionRename *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
                node->setName(a->getNewName().buffer());
        break;
    default:
        return false;
    }
    return true;
}

MSG_Message *
OP_TestNetwork::handleMessage(MSG_Message *msg)
{
    if (dynamic_cast<OP_Action *>(msg) && applyAction(msg))
        return nullptr;
    if (auto *q = dynamic_cast<OP_QueryInputSet *>(msg))
    {
        OP_Connections *node = opNode(q->getNode());
        if (node && q->getType() == OP_QUERY_ADD_INPUT &&
            node->insertInput(q->getInput(), opNode(q->getSource()), q->getOutput()))
            return new OP_ReturnNodeInputOutput(getAddress(), OP_RETURN_NODE_INPUT,
                                                q->getInput());
        return nullptr;
    }
    if (auto *q = dynamic_cast<OP_QueryInputOutput *>(msg))
    {
        OP_Connections *node = opNode(q->getNode());
        if (node && q->getType() == OP_QUERY_ADD_OUTPUT && node->insertOutput(q->getIndex()))
            return new OP_ReturnNodeInputOutput(getAddress(), OP_RETURN_NODE_OUTPUT,
                                                q->getIndex());
        return nullptr;
    }
    if (auto *note = dynamic_cast<OP_NotifyInputOutput *>(msg))
    {
        OP_Connections *child = opNode(note->getTarget());
        bool in = note->getType() == OP_NOTIFY_INPUT_EXPORTED;
        if (child && child != this && (in || note->getType() == OP_NOTIFY_OUTPUT_EXPORTED))
        {
            std::vector<Port> &ports = in ? myExportedInputs : myExportedOutputs;
            unsigned i = note->getIndex();
            int j = find(ports, child, i);
            bool exported = in ? child->isInputExported(i) : child->isOutputExported(i);
            if (exported && j < 0)
            {
                ports.emplace_back(child->getAddress(), i);
                MSG_Undo::get()->disable();
                if (in)
                    ensureInput(unsigned(ports.size() - 1));
                else
                    ensureOutput(unsigned(ports.size() - 1));
                MSG_Undo::get()->enable();
            }
            else if (!exported && j >= 0)
                ports.erase(ports.begin() + j);
        }
    }
    return OP_Connections::handleMessage(msg);
}

std::string
OP_TestNetwork::state(bool sorted) const
{
    UT_StrStream os;
    for (const auto &child : myChildren)
    {
        os << child->getName() << "(";
        child->saveInputList(0, os);
        os << ")";
        for (unsigned k = 0; k < child->getNumOutputs(); ++k)
        {
            os << (k ? " " : " ->");
            os << "[";
            std::vector<std::string> names;
            for (const OP_Connections *consumer : *child->getOutputList(k))
                names.push_back(consumer->getName().buffer());
            if (sorted)
                std::sort(names.begin(), names.end());
            for (size_t n = 0; n < names.size(); ++n)
            {
                os << (n ? " " : "");
                os << names[n].c_str();
            }
            os << (child->isOutputExported(k) ? "]*" : "]");
        }
        os << "; ";
    }
    return os.getString() ? os.getString() : "";
}

void
OP_TestNode::setOutOfDate(const UT_FrameRange &range, uint64_t stamp)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g-%g", double(float(range.getStart())),
                  double(float(range.getLast())));
    myOutOfDate.push_back(text);
    OP_Node::setOutOfDate(range, stamp);
}

std::string
OP_TestNode::takeOutOfDate()
{
    std::string all;
    for (size_t i = 0; i < myOutOfDate.size(); ++i)
        all += (i ? ", " : "") + myOutOfDate[i];
    myOutOfDate.clear();
    return all;
}

MSG_Message *
OP_TestRecorder::handleMessage(MSG_Message *msg)
{
    if (auto *note = dynamic_cast<OP_Notify *>(msg))
    {
        std::string text;
        if (myNamed)
            if (OP_Base *node = OP_Base::lookup(msg->getSender()))
                text = std::string(node->getName().buffer()) + ":";
        text += note->getKeyword();
        if (auto *io = dynamic_cast<OP_NotifyInputOutput *>(msg))
            text += " " + std::to_string(io->getIndex());
        myRecords.push_back(text);
    }
    return nullptr;
}

std::string
OP_TestRecorder::take()
{
    std::string all;
    for (size_t i = 0; i < myRecords.size(); ++i)
        all += (i ? ", " : "") + myRecords[i];
    myRecords.clear();
    return all;
}

void
OP_NodeFixture::SetUp()
{
    OP_Fixture::SetUp();
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(UT_DependencyMgr::start());
    ASSERT_TRUE(PRM_Creator::start());
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
OP_NodeFixture::TearDown()
{
    UT_ErrorMgr::get()->popErrorList();
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
    OP_Fixture::TearDown();
}

std::string
OP_NodeFixture::errors()
{
    UT_CharString text;
    myErrors.getMessages(text);
    myErrors.clear();
    return text.buffer() ? text.buffer() : "";
}

void
OP_NodeFixture::dispatch()
{
    MSG_Queue::get()->dispatch(0);
}

namespace {

// Passes input 0's image on, or makes an image of a given descriptor when
// it has no input; it computes nothing.
class TestOp : public IM_Op
{
public:
    TestOp(int inputs, const IM_ImgDesc &made) : myInputs(inputs), myMade(made) {}
    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override
    {
        if (int(inputs.size()) != myInputs)
            return false;
        result = myInputs ? inputs[0] : myMade;
        return true;
    }
    int getNumInputs() const override { return myInputs; }

private:
    int myInputs;
    IM_ImgDesc myMade;
};

} // namespace

EXEC_ProcessNode *
OP_TestNode::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    ++myCooks;
    if (myFailCook)
        return nullptr;
    std::vector<EXEC_ProcessNode *> inputs;
    for (unsigned i = 0; i < getNumInputs(); ++i)
    {
        EXEC_ProcessNode *input = getInputOp(i, context, list);
        if (!input)
            return nullptr;
        inputs.push_back(input);
    }
    auto *op = new TestOp(int(inputs.size()),
                          IM_ImgDesc(IM_Region(myWidth, myHeight), myDepth, 4));
    EXEC_ProcessNode *step = list.addOp(op, inputs);
    IM_Op::decRef(op);
    step->addNotifyAddress(getAddress());
    cacheStep(step, context, true);
    return step;
}

void
OPsetExpression(PRM_Parm *parm, const char *text)
{
    FC_Curve curve(UT_Value::FLOAT);
    curve.setKey(UT_Value(0.0f), 1.0f, FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(0.0f), 100.0f, FC_BaseStatic::SPLIT_AFTER);
    curve.setSegment(0, new FC_Expression(text));
    parm->setCurve(curve, true, true);
}

PRM_Decl
OPsizeDecl()
{
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size"), PRM_DeclDefault(10.0f),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

OP_TestNode *
OPaddTestNode(OP_TestNetwork *net, const char *name, OP_Operator *op)
{
    auto *node = new OP_TestNode(name, net, op);
    net->addChild(node);
    return node;
}

bool
OP_TestNode::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (getNumInputs())
        return OP_Node::computeFullSize(width, height, context);
    width = int(std::floor(myWidth * context.getScaleX() + 0.5f));
    height = int(std::floor(myHeight * context.getScaleY() + 0.5f));
    return true;
}
