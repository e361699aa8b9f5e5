#ifndef LO_GrooveRange_h
#define LO_GrooveRange_h

#include "LO_Range.h"

// A slider track: an engraved groove, the range's end labels below it and
// seven tick marks. The value is not drawn.
class LO_GrooveRange : public LO_Range
{
public:
    LO_GrooveRange(LO_Attributes *attributes, unsigned kind);
    ~LO_GrooveRange() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
