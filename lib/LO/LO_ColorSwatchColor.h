#ifndef LO_ColorSwatchColor_h
#define LO_ColorSwatchColor_h

#include "LO_ColorSwatch.h"
#include "UT_Color.h"

#include <vector>

// A swatch of a colour of its own, or of the UT_Color given to draw.
class LO_ColorSwatchColor : public LO_ColorSwatch
{
public:
    LO_ColorSwatchColor(const UT_Color &color, LO_Attributes *attributes, int horizontalInset,
                        int verticalInset, unsigned kind);
    // Red, green and blue from the first three numbers of the list (0 for
    // those missing).
    LO_ColorSwatchColor(const std::vector<float> &rgb, LO_Attributes *attributes,
                        int horizontalInset, int verticalInset, unsigned kind);
    // Black.
    LO_ColorSwatchColor(LO_Attributes *attributes, int horizontalInset, int verticalInset,
                        unsigned kind);
    ~LO_ColorSwatchColor() override;

    // data: a const UT_Color *, or null for the swatch's own colour.
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    void setColor(const UT_Color &color) { myColor = color; }
    const UT_Color &getColor() const { return myColor; }

private:
    UT_Color myColor;
};

#endif
