#ifndef PRM_ParmPrivate_h
#define PRM_ParmPrivate_h

// The helpers the parameter's source files share: the default time, whole
// number reading, menu item lookup and the evaluation context scope.

#include "PRM_Name.h"
#include "UT_Frame.h"
#include "UT_String.h"
#include "XPR_EvalContext.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

const UT_Frame theFrameOne(1.0f);

// What is wrong with a float that no int stands for, as the messages give
// it after the parameter and the node.
inline std::string
noWholeNumberProblem(float value)
{
    if (std::isnan(value))
        return "is not a finite number";
    // Whole numbers of up to 18 digits in full, others as floats.
    return std::string("is out of range (") +
           (std::fabs(value) < 1e18f ? std::to_string(int64_t(value)) : UTfloatToText(value)) +
           ")";
}

// The integer an integer parameter's stored float stands for, rounded half
// up (truncated when truncate); false for NaN, an infinity or a value
// beyond the int range, which no int can stand for.
inline bool
wholeNumber(float value, int &out, bool truncate = false)
{
    double r = truncate ? std::trunc(double(value)) : std::floor(double(value) + 0.5);
    if (!(r >= double(INT_MIN) && r <= double(INT_MAX)))
        return false;
    out = int(r);
    return true;
}

// Pushes a context for its lifetime (nothing for null).
class ContextPush
{
public:
    explicit ContextPush(XPR_EvalContext *context) : myContext(context)
    {
        if (myContext)
            XPR_EvalContext::push(myContext);
    }
    ~ContextPush()
    {
        if (myContext)
            XPR_EvalContext::pop();
    }
    ContextPush(const ContextPush &) = delete;
    ContextPush &operator=(const ContextPush &) = delete;

private:
    XPR_EvalContext *myContext;
};

// The index of the first item whose name equals the text, exactly or
// ignoring case; -1 when none does.
inline int
findItem(const PRM_NameList *items, const char *text, bool ignoreCase)
{
    if (!items || !text)
        return -1;
    for (size_t i = 0; i < items->size(); ++i)
    {
        const char *name = (*items)[i].getName().buffer();
        if (!name)
            name = "";
        if (ignoreCase ? strcasecmp(name, text) == 0 : std::strcmp(name, text) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

#endif
