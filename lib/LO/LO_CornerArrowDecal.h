#ifndef LO_CornerArrowDecal_h
#define LO_CornerArrowDecal_h

#include "LO_Look.h"

// A filled triangle pointing into a corner (0 top-left, 1 top-right, 2
// bottom-left, 3 bottom-right); a small stepped mark on interiors below 10
// by 10.
class LO_CornerArrowDecal : public LO_Look
{
public:
    LO_CornerArrowDecal(int direction, LO_Attributes *attributes, unsigned kind);
    ~LO_CornerArrowDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    int getDirection() const { return myDirection; }

private:
    int myDirection;
};

#endif
