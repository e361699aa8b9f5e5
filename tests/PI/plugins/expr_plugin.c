/* An expression plug-in whose function "sin" takes the place of the
 * built-in one: it answers twice its argument plus one. */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

static int
initExpression(void)
{
    return 1;
}

static int
twicePlusOne(const float *arguments, int count, float *result)
{
    if (count != 1)
        return 0;
    *result = arguments[0] * 2.0f + 1.0f;
    return 1;
}

static const CPI_ExpressionInfo theExpression = {
    "sin", "Replaced Sine", "Tests", "1.0", NULL, NULL,
    initExpression, NULL, twicePlusOne,
    "sin(x): 2x + 1", 1, 1};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterExpression(&theExpression);
}
