#ifndef LO_SplitDecal_h
#define LO_SplitDecal_h

#include "LO_Look.h"

// The diagonal mark of split controls, with a small square at each end.
class LO_SplitDecal : public LO_Look
{
public:
    LO_SplitDecal(LO_Attributes *attributes, unsigned kind);
    ~LO_SplitDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
};

#endif
