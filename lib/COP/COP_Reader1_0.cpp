/*
 * Renames parameters as they open and rewrites their values as they arrive, so that text older
 * than 1.0 can pass on to the 1.2 conversions beneath. beginParm() records which of two old alpha
 * switches was opened, setParmValue() reads that record to choose the value, and endParm() clears
 * it. Statements of newer text, or outside a node, go straight through.
 */
#include "COP_Reader1_0.h"

#include <cmath>
#include <cstring>

namespace {

const FRD_Version theV1_0(1, 0, 0, 0, 0);

bool
is(const char *a, const char *b)
{
    return std::strcmp(a, b) == 0;
}

// Parameters renamed before 1.0; a null new name skips the statement.
struct ParmRule
{
    const char *type;
    const char *name;
    const char *newName;
};

const ParmRule theParmRules[] = {
    {"color", "bg_color", "color"},
    {"roto", "spline_edge_gamma", nullptr},
    {"roto", "spline_transparency", "spline_opacity"},
    {"roto", "invert_alpha", "alpha"},
    {"roto", "clear_alpha", "alpha"},
    {"multicomp", "transparency", "opacity"},
};

// Parameters whose old transparency t is now the opacity 1 - t.
const ParmRule theOpacities[] = {
    {"roto", "spline_opacity", nullptr},
    {"multicomp", "opacity", nullptr},
};

} // namespace

COP_Reader1_0::~COP_Reader1_0() = default;

void
COP_Reader1_0::beginParm(const char *name)
{
    if (name && getVersion() < theV1_0 && getCurrentNode())
    {
        const char *type = getCurrentType();
        for (const ParmRule &rule : theParmRules)
            if (is(type, rule.type) && is(name, rule.name))
            {
                // Both switches open the same "alpha" parameter, so the flag is the only trace
                // left of which one the text named.
                if (is(name, "invert_alpha"))
                    myInvertAlpha = true;
                else if (is(name, "clear_alpha"))
                    myClearAlpha = true;
                if (rule.newName)
                    COP_Reader1_2::beginParm(rule.newName);
                else
                    pushEmptyParm(name);
                return;
            }
    }
    COP_Reader1_2::beginParm(name);
}

void
COP_Reader1_0::endParm()
{
    myInvertAlpha = myClearAlpha = false;
    COP_Reader1_2::endParm();
}

void
COP_Reader1_0::setParmValue(const FRD_Value &value)
{
    if (getVersion() < theV1_0 && getCurrentNode())
    {
        const char *type = getCurrentType();
        const char *p = getCurrentParmName();
        double f;
        for (const ParmRule &rule : theOpacities)
            if (is(type, rule.type) && is(p, rule.name))
            {
                // A transparency of 0.25 is stored as an opacity of 0.75. A value that is not a
                // plain number cannot be inverted, so it is reported and dropped.
                if (leafNumber(value, f))
                    COP_Reader1_2::setParmValue(number(1.0 - f));
                else
                    error("Can't convert animated transparency to opacity (version 1.0)");
                return;
            }
        if (is(type, "roto") && is(p, "alpha") && (myClearAlpha || myInvertAlpha))
        {
            // A switch that is off sets nothing and leaves alpha as it was. A nonzero clear_alpha
            // stores "2"; an invert_alpha of 1 is passed on as it is.
            if (myClearAlpha && leafNumber(value, f) && std::fabs(f) >= 0.00001)
                COP_Reader1_2::setParmValue(FRD_Value("2"));
            else if (myInvertAlpha && leafNumber(value, f) && std::fabs(f - 1.0) < 0.00001)
                COP_Reader1_2::setParmValue(value);
            return;
        }
    }
    COP_Reader1_2::setParmValue(value);
}
