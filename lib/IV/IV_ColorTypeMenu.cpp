/*
 * Describes the colour types in one table and answers the menu's and the value display's questions
 * from it. The menu index is the position in theTypes, and typeAt checks it for each lookup, so a
 * bad index gives a fallback answer instead of a read past the table.
 */
#include "IV_ColorTypeMenu.h"

#include "UT_Color.h"

namespace {

struct ColorType
{
    const char *label;
    int space;
    bool native;
    bool log;
};

// A row's position is the index callers pass in, so moving a row changes what an index means:
// index 2 is "RGB Log", both native and log.
const ColorType theTypes[] = {
    {"RGB Native", UT_Color::RGB, true, false}, {"RGB Float", UT_Color::RGB, false, false},
    {"RGB Log", UT_Color::RGB, true, true},     {"HSL", 0, false, false},
    {"HSV", 1, false, false},                   {"HWB", 2, false, false},
    {"YIQ", 4, false, false},                   {"YUV", 5, false, false},
};
const int theNumTypes = int(sizeof(theTypes) / sizeof(theTypes[0]));

const ColorType *
typeAt(int index)
{
    // With 8 rows, index 7 gives "YUV", while 8 and -1 give null.
    return index >= 0 && index < theNumTypes ? &theTypes[index] : nullptr;
}

} // namespace

IV_ColorTypeMenu::~IV_ColorTypeMenu() = default;

int
IV_ColorTypeMenu::getNumItems()
{
    return theNumTypes;
}

const char *
IV_ColorTypeMenu::getItemLabel(int index)
{
    const ColorType *type = typeAt(index);
    return type ? type->label : nullptr;
}

int
IV_ColorTypeMenu::getColorSpace(int index)
{
    const ColorType *type = typeAt(index);
    return type ? type->space : int(UT_Color::RGB);
}

bool
IV_ColorTypeMenu::isNative(int index)
{
    const ColorType *type = typeAt(index);
    return type && type->native;
}

bool
IV_ColorTypeMenu::isLog(int index)
{
    const ColorType *type = typeAt(index);
    return type && type->log;
}
