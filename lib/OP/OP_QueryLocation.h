#ifndef OP_QueryLocation_h
#define OP_QueryLocation_h

// The "location" option of the create and clone queries: the two words
// after word i are the worksheet position. Shared by the two queries, which
// have no common base besides OP_Query.

#include "MSG_WordReader.h"

// Reads X and Y from words i + 1 and i + 2, reporting a missing or
// unreadable number.
inline bool
OPreadQueryLocation(const MSG_WordReader &in, size_t i, float &x, float &y)
{
    if (in.size() - i - 1 < 2)
    {
        in.reportMissing("number", "location");
        return false;
    }
    return in.readFloat(i + 1, x, "X position", "an integer")
        && in.readFloat(i + 2, y, "Y position", "an integer");
}

#endif
