#ifndef UT_PICKMODE_H
#define UT_PICKMODE_H

// Sampling modes of the colour pickers: a gathering shape (box or scrub) and
// a combination of the gathered values (average, minimum, maximum).
//
// Every table operation takes two flags that select its table: both set,
// the six shape-and-combination modes; only withShape, the two shapes; only
// withCombination, the three combinations; neither, an empty table.

enum {
    UT_PICK_SHAPE_BOX = 0,
    UT_PICK_SHAPE_SCRUB = 1,
    UT_PICK_SHAPE_NONE = 2
};

enum {
    UT_PICK_COMBINE_AVERAGE = 0,
    UT_PICK_COMBINE_MINIMUM = 1,
    UT_PICK_COMBINE_MAXIMUM = 2,
    UT_PICK_COMBINE_CUSTOM = 3,
    UT_PICK_COMBINE_NONE = 4
};

int UTpickModeCount(bool withShape, bool withCombination);
// Null when index is not below the count.
const char *UTpickModeLabel(int index, bool withShape, bool withCombination);
const char *UTpickModeToken(int index, bool withShape, bool withCombination);
// UT_PICK_SHAPE_NONE when index is not below the count or withShape is clear.
int UTpickModeShape(int index, bool withShape, bool withCombination);
// UT_PICK_COMBINE_NONE when index is not below the count or withCombination
// is clear.
int UTpickModeCombination(int index, bool withShape, bool withCombination);
// Index of the first entry whose token equals token exactly; false and
// index unchanged when there is none or token is null.
bool UTpickModeFind(const char *token, int &index, bool withShape, bool withCombination);

// The shape and combination token tables ("custom" is combination 3).
bool UTpickShapeFromToken(const char *token, int &code);
bool UTpickShapeToken(int code, const char *&token);
bool UTpickCombinationFromToken(const char *token, int &code);
bool UTpickCombinationToken(int code, const char *&token);

#endif
