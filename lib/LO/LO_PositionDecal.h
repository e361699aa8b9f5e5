/*
 * Declares a look that overrides only size and drawing; attributes, kind and state all stay in
 * LO_Look.
 */
#ifndef LO_PositionDecal_h
#define LO_PositionDecal_h

#include "LO_Look.h"

// The cross-hair mark of position controls.
class LO_PositionDecal : public LO_Look
{
public:
    LO_PositionDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_PositionDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
