/*
 * Declares a look that overrides sizing and drawing and adds no fields, so nothing is remembered
 * here from one draw to the next.
 */
#ifndef LO_WidthHeightDecal_h
#define LO_WidthHeightDecal_h

#include "LO_Look.h"

// The corner-and-arrow mark of size controls.
class LO_WidthHeightDecal : public LO_Look
{
public:
    LO_WidthHeightDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_WidthHeightDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
