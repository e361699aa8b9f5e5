#ifndef LO_CenterRange_h
#define LO_CenterRange_h

#include "LO_Range.h"

// A bar that highlights the span between the two numbers of its value (a
// float or int vector; any other value counts as (0, 0)), with the range's
// end labels over it.
class LO_CenterRange : public LO_Range
{
public:
    LO_CenterRange(LO_Attributes *attributes, unsigned kind);
    ~LO_CenterRange() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
