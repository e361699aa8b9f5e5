#ifndef LO_GrabMarkDecal_h
#define LO_GrabMarkDecal_h

#include "LO_Look.h"

// Three engraved grip lines along the longer side of the interior.
class LO_GrabMarkDecal : public LO_Look
{
public:
    LO_GrabMarkDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_GrabMarkDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
