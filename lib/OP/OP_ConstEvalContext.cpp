#include "OP_ConstEvalContext.h"

#include "OP_Node.h"
#include "OS_Printf.h"

OP_ConstEvalContext::~OP_ConstEvalContext() = default;

const char *
OP_ConstEvalContext::getProjectName()
{
    return projectNameOf(myNode);
}

bool
OP_ConstEvalContext::setParmValue(const UT_Value &, const char *, const UT_Frame &, bool)
{
    OSprintf("Cannot call setParmValue now\n");
    return false;
}

bool
OP_ConstEvalContext::setBinaryParm(const void *, int64_t, int, const char *)
{
    OSprintf("Cannot setBinary now\n");
    return false;
}

bool
OP_ConstEvalContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &time)
{
    return readParmValue(myList, value, name, time);
}

bool
OP_ConstEvalContext::getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                                   const char *name)
{
    return readBinary(myList, data, size, flag, name);
}

bool
OP_ConstEvalContext::setSequenceParmRange(int, int)
{
    OSprintf("Cannot call setSequenceParmRange now!\n");
    return false;
}

bool
OP_ConstEvalContext::getSequenceParmRange(int &start, int &end)
{
    return readSequenceRange(myNode, start, end);
}

bool
OP_ConstEvalContext::isParmUserSet(const char *name)
{
    return readUserSet(myList, name);
}

bool
OP_ConstEvalContext::enableParm(bool, const char *)
{
    OSprintf("Cannot call enableParm now!\n");
    return false;
}

bool
OP_ConstEvalContext::canSetParameter(const char *, const UT_Frame &)
{
    return false;
}

bool
OP_ConstEvalContext::getNumInputs(int &count)
{
    count = myNode ? int(myNode->getNumConnectedInputs()) : 0;
    return myNode != nullptr;
}

bool
OP_ConstEvalContext::addInput()
{
    OSprintf("Cannot call addInput now!\n");
    return false;
}

bool
OP_ConstEvalContext::removeInput(int)
{
    OSprintf("Cannot call removeInput now!\n");
    return false;
}

bool
OP_ConstEvalContext::addVarListGroup(const char *, const char *)
{
    OSprintf("Cannot add var list groups now!\n");
    return false;
}

bool
OP_ConstEvalContext::removeVarListGroup(const char *, int)
{
    OSprintf("Cannot remove var list groups now!\n");
    return false;
}

bool
OP_ConstEvalContext::moveVarListGroup(const char *, int, int)
{
    OSprintf("Cannot move var list groups now!\n");
    return false;
}

bool
OP_ConstEvalContext::getVarListSize(const char *listName, int &count)
{
    return readVarListSize(myNode, listName, count);
}

bool
OP_ConstEvalContext::isInputConnected(int index)
{
    return readInputConnected(myNode, index);
}

bool
OP_ConstEvalContext::getGlobalFrameRange(int &start, int &end)
{
    return readGlobalFrameRange(myNode, start, end);
}

bool
OP_ConstEvalContext::getInputDesc(CPI_ImageDesc &desc, int index, float time)
{
    return readInputDesc(myNode, desc, index, time);
}

bool
OP_ConstEvalContext::getInputFullSize(int &width, int &height, int index, float time)
{
    return readInputFullSize(myNode, width, height, index, time);
}

bool
OP_ConstEvalContext::getInputRange(UT_FrameRange &range, int index)
{
    return readInputRange(myNode, range, index);
}

PI_EvalContext *
OP_ConstEvalContext::clone() const
{
    return new OP_ConstEvalContext(myList, myNode);
}
