#ifndef UIBenchFillLook_h
#define UIBenchFillLook_h

// The look the toolkit benchmarks give their feels: it fills its rectangle
// in one colour, so a redraw costs one fill per feel.

#include "LO_Look.h"
#include "RE_Render.h"
#include "UT_Color.h"

class UIBenchFillLook : public LO_Look
{
public:
    UIBenchFillLook() : LO_Look(nullptr, KIND_FILL) {}
    void draw(RE_Render *r, int x, int y, int width, int height, void *) override
    {
        r->setColor(UT_Color(UT_Color::RGB, 0.2f, 0.4f, 0.6f));
        r->fillRectI(x, y, width - 1, height - 1);
    }
};

#endif
