#ifndef LO_CheckDecalIcon_h
#define LO_CheckDecalIcon_h

#include "LO_Look.h"

class LO_IconDescription;
class RE_BaseIcon;

// A check mark drawn as an icon while selected: a small and a large picture
// for light backgrounds and for dark ones, the large one only when it fits.
// Description A gives the small pictures (its normal-state picture for
// light backgrounds, its selected-state one for dark), B the large ones.
class LO_CheckDecalIcon : public LO_Look
{
public:
    LO_CheckDecalIcon(LO_IconDescription *small, LO_IconDescription *large,
                      LO_Attributes *attributes, unsigned kind);
    ~LO_CheckDecalIcon() override;

    // The first icon present, plus 2 each way; 0 by 0 without icons.
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // The icon drawn on a background of that HSV value in an interior of
    // that width; null without icons.
    RE_BaseIcon *chooseIcon(float value, int interiorWidth) const;

private:
    RE_BaseIcon *mySmallLight = nullptr;
    RE_BaseIcon *myLargeLight = nullptr;
    RE_BaseIcon *mySmallDark = nullptr;
    RE_BaseIcon *myLargeDark = nullptr;
};

#endif
