#ifndef LO_ColorMath_h
#define LO_ColorMath_h

#include <cmath>

// HSV (hue in degrees) to RGB, inline for the pixel loops of the colour
// fields: the same arithmetic as converting a UT_Color from HSV to RGB, so
// a field shows exactly the colours the colour class gives.
inline void
LOhsvToRgb(float hue, float saturation, float value, float *rgb)
{
    double v = value, s = saturation;
    if (s > -0.00001f && s < 0.00001f)
    {
        rgb[0] = rgb[1] = rgb[2] = value;
        return;
    }
    double h = hue;
    if (h > 3600.0 || h < -3600.0)
        h = std::fmod(h, 360.0);
    while (h < 0.0)
        h += 360.0;
    while (h >= 360.0)
        h -= 360.0;
    if (s > 1.0)
        s = 1.0;
    h /= 60.0;
    // h is below 6 after the reduction; a NaN hue takes sector 0.
    int i = (h >= 0.0 && h < 6.0) ? int(h) : 0;
    double f = h - i;
    double p = v * (1.0 - s);
    double q = v * (1.0 - s * f);
    double t = v * (1.0 - s * (1.0 - f));
    double r, g, b;
    switch (i)
    {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    rgb[0] = float(r);
    rgb[1] = float(g);
    rgb[2] = float(b);
}

#endif
