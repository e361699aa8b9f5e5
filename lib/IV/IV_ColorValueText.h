#ifndef IV_ColorValueText_h
#define IV_ColorValueText_h

#include "UT_Color.h"

#include <string>
#include <vector>

class IM_ImgDesc;

// What the colour tools show for the channel values of one pixel (one
// float per channel) of an image: a line per colour component ("R: 128",
// "H: 0.5000", "B: ------"), the alpha line, and the colours of the colour
// swatch and the alpha swatch, for one entry of the colour-type menu.
//
// Film log values and linear values are converted into each other with
// the image's film values where the entry asks for the other form; native
// entries show 8-bit and 16-bit values as integer code values (log values
// always as 16-bit codes), everything else with four decimals. An entry
// beyond the menu shows RGB floats; a non-RGB space needs three values and
// falls back to RGB with fewer.
class IV_ColorValueText
{
public:
    // type: the menu entry; -1 when there is no colour type (RGB, native,
    // not log).
    IV_ColorValueText(const std::vector<float> &values, const IM_ImgDesc &desc, int type);

    // Component k, 0 to 2.
    const std::string &getComponent(int k) const { return myComponents[k < 0 ? 0 : k > 2 ? 2 : k]; }
    const std::string &getAlpha() const { return myAlpha; }
    // False when the swatch shows no colour.
    bool hasSwatch() const { return myHasSwatch; }
    const UT_Color &getSwatch() const { return mySwatch; }
    bool hasAlphaSwatch() const { return myHasAlphaSwatch; }
    float getAlphaSwatch() const { return myAlphaSwatch; }

private:
    std::string myComponents[3];
    std::string myAlpha;
    UT_Color mySwatch;
    float myAlphaSwatch = 0.0f;
    bool myHasSwatch = false;
    bool myHasAlphaSwatch = false;
};

#endif
