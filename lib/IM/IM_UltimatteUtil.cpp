#include "IM_UltimatteUtil.h"

const int IM_UltimatteUtil::theRoles[3][3] = {
    {0, 2, 1}, // red backing: blue, then green
    {1, 0, 2}, // green backing: red, then blue
    {2, 0, 1}, // blue backing: red, then green
};
