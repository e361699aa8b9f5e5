/*
 * Translates between the row numbers of picking modes, their labels and tokens, and their shape
 * and combination codes. The mode functions let the two flags select one of three constant tables,
 * then index that table or search its tokens. The four token functions work on two separate code
 * tables instead, and these include custom, which no mode row has. Returned strings are literals,
 * so callers must not free them.
 */
#include "UT_PickMode.h"

#include <cstring>

namespace {

struct PickMode {
    const char *label;
    const char *token;
    int shape;
    int combination;
};

// Row order is the public index, and it differs from the code order: scrub rows come first
// although scrub is code 1. Index 4 is box_min, shape 0 and combination 1.
const PickMode theBoth[] = {
    { "Scrub/Avg", "scrub_avg", 1, 0 },
    { "Scrub/Min", "scrub_min", 1, 1 },
    { "Scrub/Max", "scrub_max", 1, 2 },
    { "Box/Avg", "box_avg", 0, 0 },
    { "Box/Min", "box_min", 0, 1 },
    { "Box/Max", "box_max", 0, 2 },
};

// Combination 4 is UT_PICK_COMBINE_NONE, as these rows fix only a shape.
const PickMode theShapes[] = {
    { "Scrub", "scrub", 1, 4 },
    { "Box", "box", 0, 4 },
};

// Shape 2 is UT_PICK_SHAPE_NONE, as these rows fix only a combination.
const PickMode theCombinations[] = {
    { "Average", "average", 2, 0 },
    { "Minimum", "minimum", 2, 1 },
    { "Maximum", "maximum", 2, 2 },
};

struct TokenCode {
    const char *token;
    int code;
};

const TokenCode theShapeTokens[] = {
    { "box", 0 },
    { "scrub", 1 },
};

const TokenCode theCombinationTokens[] = {
    { "average", 0 },
    { "minimum", 1 },
    { "maximum", 2 },
    { "custom", 3 },
};

const PickMode *table(bool withShape, bool withCombination, int &count)
{
    if (withShape && withCombination) {
        count = int(sizeof theBoth / sizeof theBoth[0]);
        return theBoth;
    }
    if (withShape) {
        count = int(sizeof theShapes / sizeof theShapes[0]);
        return theShapes;
    }
    if (withCombination) {
        count = int(sizeof theCombinations / sizeof theCombinations[0]);
        return theCombinations;
    }
    // A zero count makes entry() refuse every index and the search loop run no turns, so the null
    // table is never read.
    count = 0;
    return nullptr;
}

const PickMode *entry(int index, bool withShape, bool withCombination)
{
    int count;
    const PickMode *t = table(withShape, withCombination, count);
    if (index < 0 || index >= count)
        return nullptr;
    return &t[index];
}

// The array size is deduced from the argument, so a row added to a table is searched without
// further change. On failure code keeps its old value.
template <size_t N>
bool fromToken(const TokenCode (&tokens)[N], const char *token, int &code)
{
    if (!token)
        return false;
    for (const TokenCode &t : tokens)
        if (std::strcmp(t.token, token) == 0) {
            code = t.code;
            return true;
        }
    return false;
}

template <size_t N>
bool toToken(const TokenCode (&tokens)[N], int code, const char *&token)
{
    for (const TokenCode &t : tokens)
        if (t.code == code) {
            token = t.token;
            return true;
        }
    return false;
}

} // namespace

int UTpickModeCount(bool withShape, bool withCombination)
{
    int count;
    table(withShape, withCombination, count);
    return count;
}

const char *UTpickModeLabel(int index, bool withShape, bool withCombination)
{
    const PickMode *e = entry(index, withShape, withCombination);
    return e ? e->label : nullptr;
}

const char *UTpickModeToken(int index, bool withShape, bool withCombination)
{
    const PickMode *e = entry(index, withShape, withCombination);
    return e ? e->token : nullptr;
}

int UTpickModeShape(int index, bool withShape, bool withCombination)
{
    const PickMode *e = entry(index, withShape, withCombination);
    // The row number is not the shape code: with only withShape set, index 0 is Scrub and gives 1.
    return (e && withShape) ? e->shape : UT_PICK_SHAPE_NONE;
}

int UTpickModeCombination(int index, bool withShape, bool withCombination)
{
    const PickMode *e = entry(index, withShape, withCombination);
    return (e && withCombination) ? e->combination : UT_PICK_COMBINE_NONE;
}

bool UTpickModeFind(const char *token, int &index, bool withShape, bool withCombination)
{
    if (!token)
        return false;
    int count;
    const PickMode *t = table(withShape, withCombination, count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(t[i].token, token) == 0) {
            // The index holds only for the same pair of flags: box is row 1 among the shapes,
            // while box_avg is row 3 of the full table.
            index = i;
            return true;
        }
    return false;
}

bool UTpickShapeFromToken(const char *token, int &code)
{
    return fromToken(theShapeTokens, token, code);
}

bool UTpickShapeToken(int code, const char *&token)
{
    return toToken(theShapeTokens, code, token);
}

bool UTpickCombinationFromToken(const char *token, int &code)
{
    return fromToken(theCombinationTokens, token, code);
}

bool UTpickCombinationToken(int code, const char *&token)
{
    return toToken(theCombinationTokens, code, token);
}
