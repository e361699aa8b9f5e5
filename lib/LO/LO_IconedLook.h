#ifndef LO_IconedLook_h
#define LO_IconedLook_h

#include "LO_Icon.h"

// An icon with a label look (usually a text look) placed around it by a
// placement code (LO_Placement: 0 left of the icon, 2 right of it, 3 to 5
// below it, 6 to 8 above it). The label look is owned unless it is a
// shared look; a fixed label size above 0 replaces the label's own.
class LO_IconedLook : public LO_Icon
{
public:
    LO_IconedLook(LO_IconDescription *description, LO_Look *label, LO_Attributes *attributes,
                  int placement, unsigned kind);
    ~LO_IconedLook() override;

    void getNaturalSize(int &width, int &height) override;
    // Background, the label in its box with this look's state, the icon
    // centred in the rest, then one bevel over the whole rectangle.
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // The previous label look is handed back to the caller, not deleted.
    void setLabelLook(LO_Look *look) { myLabel = look; }
    LO_Look *getLabelLook() const { return myLabel; }
    void setPlacement(int code) { myPlacement = code; }
    int getPlacement() const { return myPlacement; }
    void setLabelSize(int width, int height)
    {
        myLabelWidth = width;
        myLabelHeight = height;
    }

private:
    [[noreturn]] void badPlacement() const;

    LO_Look *myLabel;
    int myPlacement;
    int myLabelWidth = 0;
    int myLabelHeight = 0;
};

#endif
