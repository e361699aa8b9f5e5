#ifndef LO_RadioDecal_h
#define LO_RadioDecal_h

#include "LO_Look.h"

// The dot of a radio toggle: a circle, and a filled dot while ticked.
class LO_RadioDecal : public LO_Look
{
public:
    LO_RadioDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_RadioDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
