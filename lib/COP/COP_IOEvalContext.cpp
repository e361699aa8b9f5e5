/*
 * Answers a plug-in's parameter reads in two phases, live and closed. While open, a read goes to
 * the group and its result is stored under the name and the frame key. close() takes the project
 * name and frame range from the node and then drops the group pointer, after which reads come from
 * the stored data alone. That null pointer is itself the closed state, so a context built without
 * a group starts out closed.
 */
#include "COP_IOEvalContext.h"

#include "COP_ImageIO.h"
#include "PRM_Base.h"
#include "PRM_List.h"

#include <cmath>

COP_IOEvalContext::COP_IOEvalContext(COP_ImageIO *node, PRM_List *group)
    : OP_EvalContext(group, node), myImageNode(node)
{
}

COP_IOEvalContext::~COP_IOEvalContext()
{
    // This body does not go through close(), so it does not query the node for a project name or
    // range.
    myValues.clear();
    myList = nullptr;
}

int64_t
COP_IOEvalContext::frameKey(const UT_Frame &time)
{
    // An integer key makes the map lookup exact: frame 1.5 becomes 150000, and 1.000004 rounds to
    // 100000, the same key as frame 1.
    return int64_t(std::llround(double(float(time)) * 100000.0));
}

void
COP_IOEvalContext::close()
{
    // A second call must not replace what the first one captured, since the node may be gone by
    // then.
    if (!myList)
        return;
    // What a closed context still answers is taken now, while the node is
    // known to be alive and on this thread.
    const char *project = projectNameOf(myNode);
    myClosedProject = project ? project : "";
    myHasClosedRange = readGlobalFrameRange(myNode, myClosedStart, myClosedEnd);
    myList = nullptr;
}

const char *
COP_IOEvalContext::getProjectName()
{
    // Once closed, the answer is an empty string rather than null when no name was captured.
    if (isClosed())
        return myClosedProject.buffer() ? myClosedProject.buffer() : "";
    return projectNameOf(myNode);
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
        // A parameter that was not read at this frame while the context was open fails here, even
        // if the group holds it.
        if (found == myValues.end())
            return false;
        value = found->second;
        return true;
    }
    // Reading into a local leaves the caller's value untouched on failure.
    UT_Value read;
    if (!readParmValue(myList, read, name, time))
        return false;
    // A repeated read overwrites the stored value, so a closed context answers with the latest
    // one.
    myValues[key] = read;
    value = read;
    return true;
}

bool
COP_IOEvalContext::getBinaryParm(void **, int64_t *, unsigned char *, const char *)
{
    return refuse(GET_BINARY_PARM);
}

bool
COP_IOEvalContext::getSequenceParmRange(int &, int &)
{
    return refuse(GET_SEQUENCE_PARM_RANGE);
}

bool
COP_IOEvalContext::isParmUserSet(const char *name)
{
    // User-set state is not remembered, so a closed context answers false for any name.
    return !isClosed() && readUserSet(myList, name);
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
COP_IOEvalContext::getVarListSize(const char *, int &count)
{
    count = 0;
    return refuse(GET_VAR_LIST_SIZE);
}

bool
COP_IOEvalContext::isInputConnected(int)
{
    return refuse(IS_INPUT_CONNECTED);
}

bool
COP_IOEvalContext::getGlobalFrameRange(int &start, int &end)
{
    if (isClosed())
    {
        // On failure start and end keep the caller's values.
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
    return refuse(GET_INPUT_DESC);
}

bool
COP_IOEvalContext::getInputFullSize(int &, int &, int, float)
{
    return refuse(GET_INPUT_FULL_SIZE);
}

bool
COP_IOEvalContext::getInputRange(UT_FrameRange &, int)
{
    return refuse(GET_INPUT_RANGE);
}

PI_EvalContext *
COP_IOEvalContext::clone() const
{
    // A clone of a closed context is closed too, but lacks the captured project name and frame
    // range.
    return new COP_IOEvalContext(myImageNode, myList);
}

const char *
COP_IOEvalContext::refusal(Request request) const
{
    // The texts also cover setting requests, for which this class overrides no method.
    switch (request)
    {
    case SET_PARM_VALUE:
        return "Cannot call setParmValue now!\n";
    case SET_BINARY_PARM:
        return "Image reader plugins cannot contain binary parameters\n";
    case GET_BINARY_PARM:
        return "Image reader plugins cannot have binary parameters\n";
    case SET_SEQUENCE_PARM_RANGE:
        return "Format plugins cannot set sequence parm range\n";
    case GET_SEQUENCE_PARM_RANGE:
        return "Format plugins cannot get sequence parm range\n";
    case ENABLE_PARM:
        return "Cannot call enableParm now!\n";
    case ADD_INPUT:
        return "Cannot call addInput now!\n";
    case REMOVE_INPUT:
        return "Cannot call removeInput now!\n";
    case ADD_VAR_LIST_GROUP:
    case REMOVE_VAR_LIST_GROUP:
    case MOVE_VAR_LIST_GROUP:
    case GET_VAR_LIST_SIZE:
        return "Image Format plugins cannot contain var lists\n";
    case IS_INPUT_CONNECTED:
        return "Cannot call isInputConnected now!\n";
    case GET_INPUT_DESC:
        return "Cannot call getInputDesc now!\n";
    case GET_INPUT_FULL_SIZE:
        return "Cannot call getInputFullSize now!\n";
    case GET_INPUT_RANGE:
        return "Cannot call getInputRange now!\n";
    default:
        // The requests the context answers.
        return nullptr;
    }
}
