#ifndef TL_StripPick_h
#define TL_StripPick_h

// The 32-bit pick value that names a part of a clip strip: bit 31 marks
// the handles of a segment boundary and the clip's two outer ends, bits 28
// to 30 hold the kind of part and bits 0 to 27 the frame offset from the
// clip's first key.
//
// Kinds: a frame cell (its column), the right half of a gap (the start
// handle of the segment after it; the column after the gap), the left half
// of a gap (the end handle of the segment before it; the column before the
// gap) and the strip area outside the clip (0 before it, the clip's last
// column after it).
class TL_StripPick
{
public:
    enum Kind
    {
        CELL = 0,
        START_HANDLE = 1,
        END_HANDLE = 2,
        OUTSIDE = 4
    };
    static const unsigned BOUNDARY_BIT = 0x80000000u;
    static const unsigned OFFSET_MASK = 0x0fffffffu;

    struct Part
    {
        bool boundary = false;
        int kind = CELL;
        int offset = 0;
    };

    // A negative offset counts as 0, one beyond 28 bits is cut to them.
    static int encode(bool boundary, int kind, int offset);
    static Part decode(int value);
};

#endif
