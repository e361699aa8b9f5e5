// Host functions through which plug-ins read and set parameter values and
// ask about inputs, variable lists and frame ranges at evaluation time,
// through the calling thread's current evaluation context.

#include "OS_Printf.h"
#include "PI_EvalContext.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <cmath>
#include <cstring>

namespace
{
// Prints nothing itself. Some callers report a missing context and others just return 0, so the
// choice stays with each function.
PI_EvalContext *
context()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    return mgr ? mgr->getContext() : nullptr;
}

bool
emptyName(const char *name)
{
    return !name || !*name;
}

// The context for a getter or setter, or null after the messages.
PI_EvalContext *
valueContext(const char *caller, bool valid)
{
    PI_EvalContext *ctx = context();
    // There is no return here: without a context both this line and the one about invalid parms
    // are printed. The caller tests its own pointers beforehand and passes the outcome as valid,
    // which keeps the two messages in this order.
    if (!ctx)
        OSprintf("%s called when not able to call\n", caller);
    if (!ctx || !valid)
    {
        OSprintf("Invalid parms passed\n");
        return nullptr;
    }
    return ctx;
}

// The shared path of the float, integer and string setters, which differ only in the type held by
// the UT_Value. Returns 1 only when the context accepts the value.
int
setValue(const char *caller, const UT_Value &value, const char *name, float time, int notify)
{
    PI_EvalContext *ctx = valueContext(caller, !emptyName(name));
    if (!ctx)
        return 0;
    if (!ctx->setParmValue(value, name, UT_Frame(time), notify != 0))
    {
        // Reached only with a usable name, since valueContext has already turned away null and
        // empty ones. Time 12 prints as 12.00000.
        OSprintf("Setting parm %s at time %5.5f failed!\n", name, double(time));
        return 0;
    }
    return 1;
}
} // namespace

// Accepts an integer parameter too and widens it, so 3 is read as 3.0. Any other type gives 0
// without a message, and the plug-in's variable keeps its old content.
int
fpiGetFloat(float *value, const char *name, float time)
{
    PI_EvalContext *ctx = valueContext("cpiGetFloat", value && !emptyName(name));
    if (!ctx)
        return 0;
    UT_Value result;
    if (!ctx->getParmValue(result, name, UT_Frame(time)))
        return 0;
    if (result.getType() == UT_Value::FLOAT)
        *value = result.getFloat();
    else if (result.getType() == UT_Value::INT)
        *value = float(result.getInt());
    else
        return 0;
    return 1;
}

// Stricter than fpiGetFloat: a float parameter is refused, not rounded, so 2.0 held as a float
// gives 0 here.
int
fpiGetInteger(int *value, const char *name, float time)
{
    PI_EvalContext *ctx = valueContext("cpiGetInteger", value && !emptyName(name));
    if (!ctx)
        return 0;
    UT_Value result;
    if (!ctx->getParmValue(result, name, UT_Frame(time)) || result.getType() != UT_Value::INT)
        return 0;
    *value = result.getInt();
    return 1;
}

// Accepts only string parameters; numbers are not turned into text. The buffer is written only on
// success, and a text too long for it is cut while the result remains 1.
int
fpiGetString(char *buffer, int size, const char *name, float time)
{
    PI_EvalContext *ctx = valueContext("cpiGetString", buffer && !emptyName(name));
    if (!ctx)
        return 0;
    UT_Value result;
    if (!ctx->getParmValue(result, name, UT_Frame(time)) ||
        result.getType() != UT_Value::STRING)
        return 0;
    // A size below 1 leaves no room, not even for the end.
    if (size < 1)
        return 0;
    // Guards strlen against a value that holds no text. The pointer belongs to result, so the copy
    // must be finished before this function returns.
    const char *text = result.getString() ? result.getString() : "";
    size_t length = std::min(strlen(text), size_t(size - 1));
    memcpy(buffer, text, length);
    buffer[length] = '\0';
    return 1;
}

int
fpiSetFloat(float value, const char *name, float time, int notify)
{
    return setValue("cpiSetFloat", UT_Value(value), name, time, notify);
}

int
fpiSetInteger(int value, const char *name, float time, int notify)
{
    return setValue("cpiSetInteger", UT_Value(value), name, time, notify);
}

// A null value sets the parameter to empty text; a null name, by contrast, is refused in setValue.
int
fpiSetString(const char *value, const char *name, float time, int notify)
{
    return setValue("cpiSetString", UT_Value(value ? value : ""), name, time, notify);
}

// A plain integer read of the parameter "channel_mask" at time 1, so the mask is not followed over
// time. A missing context is reported under the name cpiGetInteger, because the whole check is
// left to that function.
int
fpiGetChannelSelect(int *mask)
{
    return fpiGetInteger(mask, "channel_mask", 1.0f);
}

int
fpiGetSequenceParmRange(int *start, int *end)
{
    PI_EvalContext *ctx = context();
    if (!ctx)
    {
        OSprintf("cpiGetSequenceParmRange called when not able to call\n");
        return 0;
    }
    if (!start || !end)
        return 0;
    return ctx->getSequenceParmRange(*start, *end) ? 1 : 0;
}

// The setter answers 0 without a message when there is no context, although the getter above
// prints one.
int
fpiSetSequenceParmRange(int start, int end)
{
    PI_EvalContext *ctx = context();
    return ctx && ctx->setSequenceParmRange(start, end) ? 1 : 0;
}

int
fpiGetBinary(void **data, int64_t *size, unsigned char *flag, const char *name)
{
    PI_EvalContext *ctx = context();
    if (!ctx)
    {
        OSprintf("cpiGetBinary called when not able to call\n");
        return 0;
    }
    if (emptyName(name))
        return 0;
    // Only the name has been tested by now; the data, size and flag pointers are handed to the
    // context without a null check.
    return ctx->getBinaryParm(data, size, flag, name) ? 1 : 0;
}

int
fpiSetBinary(const void *data, int64_t size, int flag, const char *name)
{
    PI_EvalContext *ctx = context();
    // Any non-zero flag is stored as 1, so larger numbers do not survive a round trip. The name is
    // passed on untested here, unlike in fpiGetBinary.
    return ctx && ctx->setBinaryParm(data, size, flag ? 1 : 0, name) ? 1 : 0;
}

// The answer 0 covers both a parameter the user has not set and a call that could not be made;
// only the printed messages separate them. Without a context both messages appear.
int
fpiIsParmUserSet(const char *name)
{
    PI_EvalContext *ctx = context();
    if (!ctx)
        OSprintf("cpiIsParmUserSet called when not able to call\n");
    if (!ctx || emptyName(name))
    {
        OSprintf("Invalid parms passed to cpiIsParmUserSet!\n");
        return 0;
    }
    return ctx->isParmUserSet(name) ? 1 : 0;
}

void
fpiEnableParameter(const char *name, int enable)
{
    PI_EvalContext *ctx = context();
    if (!ctx)
        OSprintf("cpiEnableParameter called when not able to call\n");
    if (!ctx || emptyName(name))
    {
        OSprintf("Invalid parms passed to cpiEnableParameter!\n");
        return;
    }
    ctx->enableParm(enable != 0, name);
}

int
fpiCanSetParameter(const char *name, float time)
{
    PI_EvalContext *ctx = context();
    if (!ctx)
    {
        OSprintf("cpiCanSetParameter called when not able to call!");
        return 0;
    }
    return ctx->canSetParameter(name, UT_Frame(time)) ? 1 : 0;
}

int
fpiGetNumInputs(int *count)
{
    PI_EvalContext *ctx = context();
    if (!ctx || !count)
        return 1;
    return ctx->getNumInputs(*count) ? 1 : 0;
}

int
fpiAddInput(void)
{
    PI_EvalContext *ctx = context();
    return ctx && ctx->addInput() ? 1 : 0;
}

int
fpiRemoveInput(int index)
{
    PI_EvalContext *ctx = context();
    return ctx && ctx->removeInput(index) ? 1 : 0;
}

int
fpiAddVarListGroup(const char *listName, const char *second)
{
    PI_EvalContext *ctx = context();
    return ctx && ctx->addVarListGroup(listName, second) ? 1 : 0;
}

int
fpiRemoveVarListGroup(const char *listName, int index)
{
    PI_EvalContext *ctx = context();
    return ctx && ctx->removeVarListGroup(listName, index) ? 1 : 0;
}

int
fpiMoveVarListGroup(const char *listName, int from, int to)
{
    PI_EvalContext *ctx = context();
    return ctx && ctx->moveVarListGroup(listName, from, to) ? 1 : 0;
}

// The list name is not tested here, only the count pointer, because that is what gets
// dereferenced. On 0 without a context the count is left as it was.
int
fpiGetVarListSize(const char *listName, int *count)
{
    PI_EvalContext *ctx = context();
    // A null count has nowhere to go.
    return ctx && count && ctx->getVarListSize(listName, *count) ? 1 : 0;
}

int
fpiIsInputConnected(int index)
{
    PI_EvalContext *ctx = context();
    return ctx && ctx->isInputConnected(index) ? 1 : 0;
}

int
fpiGetGlobalFrameRange(int *start, int *end)
{
    PI_EvalContext *ctx = context();
    // The order matters: the pointers are tested before they are dereferenced for the call, and
    // the chain stops at the first failure.
    return ctx && start && end && ctx->getGlobalFrameRange(*start, *end) ? 1 : 0;
}

// The time goes on as a plain float here, not as a UT_Frame as in the parameter functions. A
// missing context and a null desc print the same message.
int
fpiGetInputContext(CPI_ImageDesc *desc, int index, float time)
{
    PI_EvalContext *ctx = context();
    if (!ctx || !desc)
    {
        OSprintf("Trying to use a NULL input context!\n");
        return 0;
    }
    return ctx->getInputDesc(*desc, index, time) ? 1 : 0;
}

int
fpiGetInputFullSize(int *width, int *height, int index, float time)
{
    PI_EvalContext *ctx = context();
    if (!ctx || !width || !height)
    {
        OSprintf("Trying to use a NULL x or y value!\n");
        return 0;
    }
    return ctx->getInputFullSize(*width, *height, index, time) ? 1 : 0;
}

// Turns the context's start and length into whole first and last frames, both inclusive. Start 1
// with length 24 gives 1 and 24, since the last frame is start + length - 1. When the context has
// no range, both variables are left unchanged.
int
fpiGetInputRange(int *start, int *end, int index)
{
    PI_EvalContext *ctx = context();
    if (!ctx || !start || !end)
    {
        OSprintf("Trying to use a NULL start or end value!\n");
        return 0;
    }
    UT_FrameRange range;
    if (!ctx->getInputRange(range, index))
        return 0;
    // Both ends are rounded to the nearest frame from the unrounded start: start 0.6 with length
    // 10 gives floor(1.1) = 1 and floor(10.1) = 10. The floor is needed for negative frames: -2
    // gives floor(-1.5) = -2, while a bare cast to int would cut it to -1.
    float first = float(range.getStart());
    *start = int(std::floor(first + 0.5f));
    *end = int(std::floor(first + range.getLength() - 1.0f + 0.5f));
    return 1;
}
