/*
 * Maps bloc type values to names and back by scanning one small table, so a new type needs a row
 * there as well as its enum value.
 */
#include "OP_BlocType.h"

#include "OS_Printf.h"

#include <cstring>

static const struct
{
    const char *name;
    int value;
} theBlocTypes[] = {
    {"parm", OP_BlocType::PARM},
    {"location", OP_BlocType::LOCATION},
    {"continuous", OP_BlocType::CONTINUOUS},
    {"unknown", OP_BlocType::UNKNOWN},
};

const char *
OP_BlocType::getName(int value)
{
    for (const auto &row : theBlocTypes)
        if (row.value == value)
            return row.name;
    OS_NOT_REACHED_PLAIN("Unknown bloc type ( %d )\n", value);
}

int
OP_BlocType::fromName(const char *text)
{
    if (text)
        for (const auto &row : theBlocTypes)
            if (std::strcmp(row.name, text) == 0)
                return row.value;
    // The text "unknown" gives this value too, so the answer alone does not tell the two apart.
    return UNKNOWN;
}
