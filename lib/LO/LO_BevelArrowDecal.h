#ifndef LO_BevelArrowDecal_h
#define LO_BevelArrowDecal_h

#include "LO_Look.h"

// A triangle pointing up (0), down (1), left (2) or right (3), raised by a
// light edge and a shaded base line.
class LO_BevelArrowDecal : public LO_Look
{
public:
    LO_BevelArrowDecal(int direction, LO_Attributes *attributes, unsigned kind);
    ~LO_BevelArrowDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    void setDirection(int direction) { myDirection = direction; }
    int getDirection() const { return myDirection; }

private:
    int myDirection;
};

#endif
