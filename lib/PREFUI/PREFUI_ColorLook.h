#ifndef PREFUI_ColorLook_h
#define PREFUI_ColorLook_h

#include "LO_Text.h"
#include "UT_Color.h"

// The look of a colour cell in the preference list: the cell filled with
// the colour, and its three RGB components written over it as whole
// numbers from 0 to 255.
class PREFUI_ColorLook : public LO_Text
{
public:
    explicit PREFUI_ColorLook(LO_Attributes *attributes);
    ~PREFUI_ColorLook() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // The colour, made RGB.
    void setColor(const UT_Color &color);
    const UT_Color &getColor() const { return myColor; }
    // "r g b", each floor(c * 255 + 0.5).
    static void componentText(const UT_Color &color, UT_CharString &out);

private:
    UT_Color myColor;
};

#endif
