// The colour text form "NAME c1 c2 c3", and what a colour read from it goes
// through afterwards: showing, reading back, conversion into every space,
// clamping and the arithmetic.

#include "FuzzSupport.h"
#include "UT_Color.h"

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    UT_Color color;
    if (!color.fromString(in.text.c_str()))
        return 0;
    UT_CharString shown;
    color.toString(shown);
    UT_Color again;
    again.fromString(shown.buffer());

    // The selector picks the order of the conversions.
    UT_Color converted(color);
    for (int i = 0; i < 7; ++i)
    {
        converted.setType((in.selector + i * 3) % 7);
        UT_Color clamped(converted);
        clamped.clamp();
    }
    converted += color;
    converted -= again;
    converted.scale(0.5f);
    converted /= 2.0f;
    converted.invert();
    converted.lerp(color, 0.25f);
    (void)(converted == color);
    (void)converted.isClose(color, 0.1f);
    return 0;
}
