#ifndef LO_MicroDeleteDecal_h
#define LO_MicroDeleteDecal_h

#include "LO_Look.h"

// A small one-pixel cross over the whole interior.
class LO_MicroDeleteDecal : public LO_Look
{
public:
    LO_MicroDeleteDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_MicroDeleteDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
