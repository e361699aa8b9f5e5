/*
 * Translates bit-depth codes to and from two sets of names by searching two small constant tables,
 * snaps float values onto integer levels, and tests value lists against 0 and 1. Each code needs a
 * row in both tables, because a name lookup that finds no row ends in an internal error. The text
 * lookup instead falls back to the undetermined code.
 */
#include "IM_BitDepth.h"

#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <cstring>

namespace {

struct DepthName
{
    const char *text;
    int depth;
};

const DepthName theTokens[] = {
    {"8_Bit", IM_BitDepth::UINT8},
    {"16_Bit", IM_BitDepth::UINT16},
    {"Float", IM_BitDepth::FLOAT32},
    {"Unknown", IM_BitDepth::UNKNOWN},
};

const DepthName theLabels[] = {
    {"8 bit", IM_BitDepth::UINT8},
    {"16 bit", IM_BitDepth::UINT16},
    {"Float", IM_BitDepth::FLOAT32},
    {"unknown", IM_BitDepth::UNKNOWN},
};

const float theTolerance = 0.00001f;

} // namespace

const char *
IM_BitDepth::getName(int depth)
{
    for (const DepthName &row : theLabels)
        if (row.depth == depth)
            return row.text;
    OSnotReachedPlain(__FILE__, __LINE__, "Unknown bit depth ( %d )\n", depth);
}

const char *
IM_BitDepth::getToken(int depth)
{
    for (const DepthName &row : theTokens)
        if (row.depth == depth)
            return row.text;
    OSnotReachedPlain(__FILE__, __LINE__, "Unknown bit depth ( %d )\n", depth);
}

int
IM_BitDepth::fromName(const char *name)
{
    if (!name)
        return UNKNOWN;
    // The match is exact, case included: "Unknown" is found here, "unknown" only among the labels.
    // "Float" stands in both tables with the same code, so the search order cannot change its
    // result.
    for (const DepthName &row : theTokens)
        if (strcmp(row.text, name) == 0)
            return row.depth;
    for (const DepthName &row : theLabels)
        if (strcmp(row.text, name) == 0)
            return row.depth;
    return UNKNOWN;
}

void
IM_BitDepth::quantizeValues(int depth, std::vector<float> &values)
{
    if (depth == UINT8)
    {
        for (float &v : values)
            v = IMquantizeLevel8(v);
    }
    else if (depth == UINT16)
    {
        for (float &v : values)
            v = IMquantizeLevel16(v);
    }
}

bool
IMisAllZero(const std::vector<float> &values)
{
    // The negated range test makes NaN fail, since its comparisons are false.
    for (float v : values)
        if (!(-theTolerance < v && v < theTolerance))
            return false;
    return true;
}

bool
IMisAllOne(const std::vector<float> &values)
{
    for (float v : values)
    {
        float d = v - 1.0f;
        if (!(-theTolerance < d && d < theTolerance))
            return false;
    }
    return true;
}
