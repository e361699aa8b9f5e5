/*
 * Serves a look-up table's parameter queries from declared defaults and turns down what a table
 * has no use for. getParmValue searches the declaration list, while refusal maps each kind of
 * request to its message. The list pointer is the object's only state of its own, and clones share
 * it.
 */
#include "pilutDefaultContext.h"

#include "PRM_DeclList.h"
#include "UT_Value.h"

namespace
{
const char *const theNoInputs = "LUT plugins don't have inputs!";
const char *const theNoVarLists = "LUT plugins cannot have var lists!";
const char *const theNoSequence = "LUT plugins cannot have a sequence range!";
} // namespace

pilutDefaultContext::pilutDefaultContext(const PRM_DeclList *declarations)
    : myDeclarations(declarations)
{
}

pilutDefaultContext::~pilutDefaultContext() = default;

// The frame is ignored, so a parameter has the same value at every time. A null name, a missing
// list or an unknown name gives false and leaves value unchanged.
bool
pilutDefaultContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &)
{
    if (!name || !myDeclarations)
        return false;
    for (int i = 0; i < myDeclarations->entries(); ++i)
    {
        const PRM_Decl &decl = (*myDeclarations)(i);
        // The first match wins; a later declaration with the same name is never reached.
        if (decl.getName().isTerminated() && decl.getName().compare(name) == 0)
        {
            value = decl.getDefault().getValue();
            return true;
        }
    }
    return false;
}

bool
pilutDefaultContext::canSetParameter(const char *, const UT_Frame &)
{
    return true;
}

bool
pilutDefaultContext::getGlobalFrameRange(int &start, int &end)
{
    // Set before refusing, so a caller that ignores the false answer still reads the range 0 to 0.
    start = end = 0;
    return refuse(GET_GLOBAL_FRAME_RANGE);
}

PI_EvalContext *
pilutDefaultContext::clone() const
{
    // The caller owns the new object, but the declarations are shared and must outlive both
    // contexts.
    return new pilutDefaultContext(myDeclarations);
}

const char *
pilutDefaultContext::refusal(Request request) const
{
    switch (request)
    {
    case SET_PARM_VALUE:
        return "Set parm value should NOT be called here\n";
    case SET_BINARY_PARM:
        return "setBinaryParm should NOT be called here\n";
    case GET_BINARY_PARM:
        return "LUT plugins cannot use binary parameters";
    case SET_SEQUENCE_PARM_RANGE:
    case GET_SEQUENCE_PARM_RANGE:
        return theNoSequence;
    case ENABLE_PARM:
        return "Enable parm can NOT be called here!";
    // These four share one text; requests for an input's description, size or range have their own
    // below.
    case GET_NUM_INPUTS:
    case ADD_INPUT:
    case REMOVE_INPUT:
    case IS_INPUT_CONNECTED:
        return theNoInputs;
    case ADD_VAR_LIST_GROUP:
    case REMOVE_VAR_LIST_GROUP:
    case MOVE_VAR_LIST_GROUP:
    case GET_VAR_LIST_SIZE:
        return theNoVarLists;
    case GET_GLOBAL_FRAME_RANGE:
        return "LUT plugins cannot get the global frame range!";
    case GET_INPUT_DESC:
        return "GetInputDesc cannot be called here!";
    case GET_INPUT_FULL_SIZE:
        return "GetInputFullSize cannot be called here!";
    case GET_INPUT_RANGE:
        return "GetInputRange can NOT be called here!";
    default:
        // A user-set question is answered no without a word.
        return nullptr;
    }
}
