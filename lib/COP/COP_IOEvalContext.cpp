#include "COP_IOEvalContext.h"

#include "COP_ImageIO.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_List.h"

#include <cmath>

namespace {

const char *const theVarListRefusal = "Image Format plugins cannot contain var lists\n";

} // namespace

COP_IOEvalContext::COP_IOEvalContext(COP_ImageIO *node, PRM_List *group)
    : OP_EvalContext(group, node), myImageNode(node)
{
}

COP_IOEvalContext::~COP_IOEvalContext()
{
    myValues.clear();
    myList = nullptr;
}

int64_t
COP_IOEvalContext::frameKey(const UT_Frame &time)
{
    return int64_t(std::llround(double(float(time)) * 100000.0));
}

void
COP_IOEvalContext::close()
{
    if (!myList)
        return;
    // What a closed context still answers is taken now, while the node is
    // known to be alive and on this thread.
    const char *project = projectNameOf(myNode);
    myClosedProject = project ? project : "";
    myHasClosedRange = readGlobalFrameRange(myNode, myClosedStart, myClosedEnd);
    myList = nullptr;
}

bool
COP_IOEvalContext::refuse(const char *text) const
{
    OSprintf("%s", text);
    return false;
}

const char *
COP_IOEvalContext::getProjectName()
{
    if (isClosed())
        return myClosedProject.buffer() ? myClosedProject.buffer() : "";
    return projectNameOf(myNode);
}

bool
COP_IOEvalContext::setParmValue(const UT_Value &, const char *, const UT_Frame &, bool)
{
    return refuse("Cannot call setParmValue now!\n");
}

bool
COP_IOEvalContext::setBinaryParm(const void *, int64_t, int, const char *)
{
    return refuse("Image reader plugins cannot contain binary parameters\n");
}

bool
COP_IOEvalContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &time)
{
    if (!name)
        return false;
    const std::pair<std::string, int64_t> key(name, frameKey(time));
    if (isClosed())
    {
        auto found = myValues.find(key);
        if (found == myValues.end())
            return false;
        value = found->second;
        return true;
    }
    UT_Value read;
    if (!readParmValue(myList, read, name, time))
        return false;
    myValues[key] = read;
    value = read;
    return true;
}

bool
COP_IOEvalContext::getBinaryParm(void **, int64_t *, unsigned char *, const char *)
{
    return refuse("Image reader plugins cannot have binary parameters\n");
}

bool
COP_IOEvalContext::setSequenceParmRange(int, int)
{
    return refuse("Format plugins cannot set sequence parm range\n");
}

bool
COP_IOEvalContext::getSequenceParmRange(int &, int &)
{
    return refuse("Format plugins cannot get sequence parm range\n");
}

bool
COP_IOEvalContext::isParmUserSet(const char *name)
{
    return !isClosed() && readUserSet(myList, name);
}

bool
COP_IOEvalContext::enableParm(bool, const char *)
{
    return refuse("Cannot call enableParm now!\n");
}

bool
COP_IOEvalContext::canSetParameter(const char *, const UT_Frame &)
{
    return true;
}

bool
COP_IOEvalContext::getNumInputs(int &count)
{
    count = 0;
    return true;
}

bool
COP_IOEvalContext::addInput()
{
    return refuse("Cannot call addInput now!\n");
}

bool
COP_IOEvalContext::removeInput(int)
{
    return refuse("Cannot call removeInput now!\n");
}

bool
COP_IOEvalContext::addVarListGroup(const char *, const char *)
{
    return refuse(theVarListRefusal);
}

bool
COP_IOEvalContext::removeVarListGroup(const char *, int)
{
    return refuse(theVarListRefusal);
}

bool
COP_IOEvalContext::moveVarListGroup(const char *, int, int)
{
    return refuse(theVarListRefusal);
}

bool
COP_IOEvalContext::getVarListSize(const char *, int &count)
{
    count = 0;
    return refuse(theVarListRefusal);
}

bool
COP_IOEvalContext::isInputConnected(int)
{
    return refuse("Cannot call isInputConnected now!\n");
}

bool
COP_IOEvalContext::getGlobalFrameRange(int &start, int &end)
{
    if (isClosed())
    {
        if (!myHasClosedRange)
            return false;
        start = myClosedStart;
        end = myClosedEnd;
        return true;
    }
    return readGlobalFrameRange(myNode, start, end);
}

bool
COP_IOEvalContext::getInputDesc(CPI_ImageDesc &, int, float)
{
    return refuse("Cannot call getInputDesc now!\n");
}

bool
COP_IOEvalContext::getInputFullSize(int &, int &, int, float)
{
    return refuse("Cannot call getInputFullSize now!\n");
}

bool
COP_IOEvalContext::getInputRange(UT_FrameRange &, int)
{
    return refuse("Cannot call getInputRange now!\n");
}

PI_EvalContext *
COP_IOEvalContext::clone() const
{
    return new COP_IOEvalContext(myImageNode, myList);
}
