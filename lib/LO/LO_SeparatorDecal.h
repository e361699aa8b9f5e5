#ifndef LO_SeparatorDecal_h
#define LO_SeparatorDecal_h

#include "LO_Look.h"

// An engraved line across the middle of the interior: down it when
// vertical, across it otherwise.
class LO_SeparatorDecal : public LO_Look
{
public:
    LO_SeparatorDecal(bool vertical, LO_Attributes *attributes, unsigned kind);
    ~LO_SeparatorDecal() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    bool isVertical() const { return myVertical; }

private:
    bool myVertical;
};

#endif
