/*
 * Packs a strip part into one int and unpacks it, working in unsigned arithmetic because the
 * boundary flag occupies the sign bit.
 */
#include "TL_StripPick.h"

int
TL_StripPick::encode(bool boundary, int kind, int offset)
{
    // A boundary start handle at offset 5 becomes 0x90000005.
    unsigned v = (boundary ? BOUNDARY_BIT : 0u) | (unsigned(kind & 7) << 28) |
                 (unsigned(offset < 0 ? 0 : offset) & OFFSET_MASK);
    return int(v);
}

TL_StripPick::Part
TL_StripPick::decode(int value)
{
    const unsigned v = unsigned(value);
    Part part;
    part.boundary = (v & BOUNDARY_BIT) != 0;
    part.kind = int((v >> 28) & 7u);
    part.offset = int(v & OFFSET_MASK);
    return part;
}
