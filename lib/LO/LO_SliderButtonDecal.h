#ifndef LO_SliderButtonDecal_h
#define LO_SliderButtonDecal_h

#include "LO_Look.h"

// The up and down triangles of a slider's step button, shown only on an
// interior of at least 7 by 10.
class LO_SliderButtonDecal : public LO_Look
{
public:
    LO_SliderButtonDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_SliderButtonDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
