/*
 * Answers a plug-in's questions about parameters, inputs, the project and frame ranges from two
 * borrowed pointers, the parameter list and the node. The virtual methods pass the pointer they
 * need to a read helper, which holds the checks and does the work. Because the helpers take the
 * list or node as an argument, a derived class can put the same question to another one. A missing
 * list, node or name or a negative input index ends in false, not in a call through null.
 */
#include "OP_EvalContext.h"

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "OP_Node.h"
#include "OP_ParmStd.h"
#include "PRM_Binary.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_PlaceHolder.h"
#include "PRM_SampleRemap.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <cmath>

namespace {

// Rounds to the nearest frame with halves going up, also below zero: 2.5 gives 3 and -2.5 gives
// -2, where a plain cast would cut towards zero. The sum is made in double because in float
// 0.49999997 + 0.5 would already round to 1.
int
roundFrame(float frame)
{
    return int(std::floor(double(frame) + 0.5));
}

} // namespace

OP_EvalContext::~OP_EvalContext() = default;

PRM_Base *
OP_EvalContext::entry(PRM_List *list, const char *name)
{
    return list && name ? list->findChild(name) : nullptr;
}

// The base is called by its qualified name on purpose: an unqualified call would reach the
// override below, which comes back here with the same null node and would never end.
const char *
OP_EvalContext::projectNameOf(OP_Node *node)
{
    return node ? node->getProjectName().buffer() : PI_EvalContext::getProjectName();
}

bool
OP_EvalContext::readParmValue(PRM_List *list, UT_Value &value, const char *name,
                              const UT_Frame &time)
{
    PRM_Base *found = entry(list, name);
    if (auto *parm = dynamic_cast<PRM_Parm *>(found))
        return parm->getValue(value, time);
    // A place holder has no value to evaluate, so its own name stands as the text, whatever the
    // time. Members of other kinds answer false and leave the value untouched.
    if (auto *holder = dynamic_cast<PRM_PlaceHolder *>(found))
    {
        value = UT_Value(holder->getName() ? holder->getName() : "");
        return true;
    }
    return false;
}

bool
OP_EvalContext::readBinary(PRM_List *list, void **data, int64_t *size, unsigned char *flag,
                           const char *name)
{
    auto *binary = dynamic_cast<PRM_Binary *>(entry(list, name));
    if (!binary || !data || !size || !flag)
        return false;
    // The parameter is read into locals first, so the caller's three variables change only when
    // the read succeeds.
    const void *held = nullptr;
    uint32_t bytes = 0;
    unsigned char heldFlag = 0;
    if (!binary->getBinary(held, bytes, heldFlag))
        return false;
    *data = const_cast<void *>(held);
    *size = int64_t(bytes);
    *flag = heldFlag;
    return true;
}

bool
OP_EvalContext::readSequenceRange(OP_Node *node, int &start, int &end)
{
    // The parameter's name is fixed and looked up through the node, not through the main list. A
    // parameter of that name but of another type fails the cast and counts as missing.
    auto *remap = node ? dynamic_cast<PRM_SampleRemap *>(node->findParm("sequence_range"))
                       : nullptr;
    UT_FrameRange range;
    if (!remap || !remap->getFrameRange(range))
        return false;
    start = roundFrame(range.getStart());
    end = roundFrame(range.getLast());
    return true;
}

bool
OP_EvalContext::readUserSet(PRM_List *list, const char *name)
{
    PRM_Base *found = entry(list, name);
    // An unknown name reads the same as a parameter that the user has not set.
    return found && (found->getFlags() & PRM_Base::FLAG_USER_SET);
}

bool
OP_EvalContext::readVarListSize(OP_Node *node, const char *listName, int &count)
{
    if (!node || !listName)
        return false;
    // Success means only that there was a node and a name to ask with; the count is whatever the
    // node answers for that list.
    count = int(node->getListSize(listName));
    return true;
}

bool
OP_EvalContext::readInputConnected(OP_Node *node, int index)
{
    // The sign is tested before the cast, since -1 would turn into 4294967295 as an unsigned
    // index.
    return node && index >= 0 && node->getInputNode(unsigned(index)) != nullptr;
}

bool
OP_EvalContext::readGlobalFrameRange(OP_Node *node, int &start, int &end)
{
    OP_ParmStd *std = OP_ParmStd::get();
    const char *project = projectNameOf(node);
    // The range is kept per project, so both the shared parameter object and a project name are
    // needed; without them start and end stay as they were.
    const UT_FrameRange *range = std && project ? std->getFrameRange(project) : nullptr;
    if (!range)
        return false;
    start = roundFrame(range->getStart());
    end = roundFrame(range->getLast());
    return true;
}

bool
OP_EvalContext::readInputDesc(OP_Node *node, CPI_ImageDesc &desc, int index, float time)
{
    if (!node || index < 0)
        return false;
    IM_Context context{UT_Frame(time)};
    IM_ImgDesc info;
    // The conversion for the plug-in runs only once the node has filled in the description, and a
    // failure of either step is the answer.
    return node->getInputInfo(info, context, unsigned(index)) && info.toPluginDesc(&desc);
}

bool
OP_EvalContext::readInputFullSize(OP_Node *node, int &width, int &height, int index,
                                  float time)
{
    if (!node || index < 0)
        return false;
    IM_Context context{UT_Frame(time)};
    // The scale is set to 1 by 1 explicitly, so the size asked for does not depend on the scale a
    // new context starts with.
    context.setScale(1.0f, 1.0f);
    return node->getInputFullSize(width, height, context, unsigned(index));
}

bool
OP_EvalContext::readInputRange(OP_Node *node, UT_FrameRange &range, int index)
{
    return node && index >= 0 && node->getInputSampleRange(range, unsigned(index));
}

const char *
OP_EvalContext::getProjectName()
{
    return projectNameOf(myNode);
}

bool
OP_EvalContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &time)
{
    return readParmValue(myList, value, name, time);
}

bool
OP_EvalContext::getBinaryParm(void **data, int64_t *size, unsigned char *flag, const char *name)
{
    return readBinary(myList, data, size, flag, name);
}

// Works from the node alone, so a context made without a parameter list can still answer it.
bool
OP_EvalContext::getSequenceParmRange(int &start, int &end)
{
    return readSequenceRange(myNode, start, end);
}

bool
OP_EvalContext::isParmUserSet(const char *name)
{
    return readUserSet(myList, name);
}

bool
OP_EvalContext::getVarListSize(const char *listName, int &count)
{
    return readVarListSize(myNode, listName, count);
}

bool
OP_EvalContext::isInputConnected(int index)
{
    return readInputConnected(myNode, index);
}

bool
OP_EvalContext::getGlobalFrameRange(int &start, int &end)
{
    return readGlobalFrameRange(myNode, start, end);
}

bool
OP_EvalContext::getInputDesc(CPI_ImageDesc &desc, int index, float time)
{
    return readInputDesc(myNode, desc, index, time);
}

bool
OP_EvalContext::getInputFullSize(int &width, int &height, int index, float time)
{
    return readInputFullSize(myNode, width, height, index, time);
}

// Unlike the description and the full size, the range is asked for without a time.
bool
OP_EvalContext::getInputRange(UT_FrameRange &range, int index)
{
    return readInputRange(myNode, range, index);
}
