/*
 * Converts, adjusts, compares and prints colours held as a space code with three floats.
 * Conversions have RGB as their hub: setType expands the current components with rgbValues in
 * double, then setFromRGB rounds them to float, computes the target components and stores the new
 * code last. Adding another colour first converts a copy of it into the receiver's space, whereas
 * the scalar operators ask intensityRange which components to touch. Arithmetic results stay
 * unclamped until clamp runs, which invert does itself. A new space needs a case in the switches,
 * a row in theSpaceNames and a wider range test wherever CLU is the upper limit.
 */
#include "UT_Color.h"

#include "OS_Printf.h"
#include "UT_CharString.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const float theTolerance = 0.00001f;

// YIQ and YUV coefficients and bounds are single-precision numbers.
const double yR = 0.299f, yG = 0.587f, yB = 0.114f;
// Magnitudes only, here and below: the formulas in setFromRGB and rgbValues supply the minus
// signs, so a signed constant would flip a term.
const double iR = 0.596f, iG = 0.274f, iB = 0.322f;
const double qR = 0.212f, qG = 0.523f, qB = 0.311f;
const double uR = 0.147f, uG = 0.289f, uB = 0.436f;
const double vR = 0.615f, vG = 0.515f, vB = 0.100f;
// The way back to RGB. These are rounded decimals, so a round trip returns close to the starting
// colour, not exactly to it.
const double yiqRI = 0.956f, yiqRQ = 0.621f, yiqGI = 0.272f, yiqGQ = 0.647f,
             yiqBI = 1.105f, yiqBQ = 1.702f;
const double yuvRV = 1.14f, yuvGU = 0.396f, yuvGV = 0.581f, yuvBU = 2.029f;

// Clamping bounds of I and Q: the lower bound of I is the float next to
// -0.596 towards zero, the upper bound of Q the float next to 0.274 away
// from zero.
const float theIMin = -0x1.3126e8p-1f;   // -0.59599996
const float theIMax = 0x1.3126eap-1f;    //  0.59600002
const float theQMin = -0x1.189374p-2f;   // -0.27399999
const float theQMax = 0x1.189376p-2f;    //  0.27400002

struct SpaceName {
    const char *name;
    int code;
};

// Read in both directions: toString looks a name up by code, fromString a code by name.
const SpaceName theSpaceNames[] = {
    { "HSL", UT_Color::HSL }, { "HSV", UT_Color::HSV }, { "HWB", UT_Color::HWB },
    { "RGB", UT_Color::RGB }, { "YIQ", UT_Color::YIQ }, { "YUV", UT_Color::YUV },
    { "CLU", UT_Color::CLU },
};

const char *spaceName(int code)
{
    for (const SpaceName &s : theSpaceNames)
        if (s.code == code)
            return s.name;
    return nullptr;
}

// The caller passes its own line so that the report points at the failing switch. Functions ending
// in this call return no value after it, which relies on OSnotReached not coming back.
[[noreturn]] void unknownColorType(int line)
{
    OSnotReached(__FILE__, line, "Unknown color type\n");
}

// Both bounds are strict, and a NaN is never near zero, so it skips the grey shortcuts of the
// conversions.
bool nearZero(double v)
{
    return v > -theTolerance && v < theTolerance;
}

float clampTo(float v, float lo, float hi)
{
    // A NaN fails both tests and passes through unchanged.
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

// Brings a hue into [0, 360] as clamping does: 720 ends at 360, not 0.
float normalizeHue(float hue)
{
    double h = hue;
    // Large hues go through fmod first: at 1e20, subtracting 360 no longer changes the number and
    // the loop below would never end. An infinite hue becomes NaN, which ends both loops at once.
    if (h > 3600.0 || h < -3600.0)
        h = std::fmod(h, 360.0);
    while (h > 360.0)
        h -= 360.0;
    while (h < 0.0)
        h += 360.0;
    return float(h);
}

// Brings a hue into [0, 360) for the conversions.
double reduceHue(double h)
{
    if (h > 3600.0 || h < -3600.0)
        h = std::fmod(h, 360.0);
    // Negative hues must be raised first: a tiny one such as -1e-20 rounds to exactly 360 when 360
    // is added, and the second loop then takes it to 0.
    while (h < 0.0)
        h += 360.0;
    while (h >= 360.0)
        h -= 360.0;
    return h;
}

// One channel as a trapezoid over the hue circle: it climbs from m1 to m2 up to 60 degrees, stays
// at m2 to 180, falls back by 240 and rests at m1. One wrap is enough for hues from 0 to 360,
// because the caller shifts them by at most 120.
double hslChannel(double m1, double m2, double h)
{
    if (h > 360.0)
        h -= 360.0;
    else if (h < 0.0)
        h += 360.0;
    if (h < 60.0)
        return m1 + (m2 - m1) * h / 60.0;
    if (h < 180.0)
        return m2;
    if (h < 240.0)
        return m1 + (m2 - m1) * (240.0 - h) / 60.0;
    return m1;
}

// The hue of an RGB colour whose max and min differ, as HSL and HSV have it.
double rgbHue(double r, double g, double b, double max, double d)
{
    // Exact comparison works because max is a copy of one of the three channels. The caller must
    // rule out d = 0. When red is largest the sector runs from -1 to 1, hence the wrap below: (1,
    // 0, 0.5) gives -0.5, then -30, then 330 degrees.
    double sector;
    if (r == max)
        sector = (g - b) / d;
    else if (g == max)
        sector = 2.0 + (b - r) / d;
    else
        sector = 4.0 + (r - g) / d;
    double h = 60.0 * sector;
    if (h < 0.0)
        h += 360.0;
    return h;
}

} // namespace

void HSLtoRGB(float h, float s, float l, float &r, float &g, float &b)
{
    if (nearZero(s)) {
        r = g = b = l;
        return;
    }
    // m1 and m2 are the lowest and highest channel, with l halfway between them. Hue 30,
    // saturation 1, lightness 0.5 gives m2 = 1 and m1 = 0; red is read at 150 degrees (1), green
    // at 30 (0.5) and blue at -90, that is 270 (0).
    double dl = l, ds = s;
    double m2 = (dl <= 0.5) ? dl * (1.0 + ds) : dl + ds - dl * ds;
    double m1 = 2.0 * dl - m2;
    r = float(hslChannel(m1, m2, double(h) + 120.0));
    g = float(hslChannel(m1, m2, double(h)));
    b = float(hslChannel(m1, m2, double(h) - 120.0));
}

void RGBtoHWB(float r, float g, float b, float &h, float &w, float &k)
{
    float max = std::fmax(r, std::fmax(g, b));
    float min = std::fmin(r, std::fmin(g, b));
    double d = double(max) - min;
    w = min;
    k = float(1.0 - max);
    if (nearZero(d)) {
        h = 0.0f;
        return;
    }
    // The smallest channel picks a 120-degree span centred on 60, 180 or 300, and f, from -1 to 1,
    // is the offset inside it. (1, 0.5, 0) has blue smallest, so i = 1, f = 0.5 and the hue is 30.
    // Pure red has green smallest, so i = 5, f = -1 and the hue is 360, not 0.
    double i, f;
    if (nearZero(double(r) - min)) {
        i = 3.0;
        f = (double(g) - b) / d;
    } else if (nearZero(double(g) - min)) {
        i = 5.0;
        f = (double(b) - r) / d;
    } else {
        i = 1.0;
        f = (double(r) - g) / d;
    }
    h = float(60.0 * (i - f));
}

void UT_Color::rgbValues(double &r, double &g, double &b) const
{
    const double c1 = myValue[0], c2 = myValue[1], c3 = myValue[2];
    switch (myType) {
    case HSL: {
        float fr, fg, fb;
        HSLtoRGB(myValue[0], myValue[1], myValue[2], fr, fg, fb);
        r = fr; g = fg; b = fb;
        return;
    }
    case HSV: {
        double v = c3, s = c2;
        if (nearZero(s)) {
            r = g = b = v;
            return;
        }
        double h = reduceHue(c1);
        // A saturation above 1 would make p negative for a positive value.
        if (s > 1.0)
            s = 1.0;
        // Hue 75, saturation 0.5, value 0.8: h becomes 1.25, so i = 1 and f = 0.25; p = 0.4, q =
        // 0.7, and the result is (0.7, 0.8, 0.4).
        h /= 60.0;
        // h is below 6 after the reduction; a NaN hue takes sector 0.
        int i = (h >= 0.0 && h < 6.0) ? int(h) : 0;
        double f = h - i;
        double p = v * (1.0 - s);
        double q = v * (1.0 - s * f);
        double t = v * (1.0 - s * (1.0 - f));
        switch (i) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
        return;
    }
    case HWB: {
        double w = c2, v = 1.0 - c3;
        // Whiteness and blackness adding up to 1 leave no room for a hue: the colour is a grey of
        // level v.
        if (nearZero(v - w)) {
            r = g = b = v;
            return;
        }
        // Hues from 360 up to 420 fall in sector 6 as they are; hues that no
        // sector covers (below 0, 420 and above) are reduced into [0, 360)
        // first, as the HSV conversion does.
        double h = c1;
        if (h < 0.0 || h >= 420.0)
            h = reduceHue(h);
        double fi = std::floor(h / 60.0);
        if (!(fi >= 0.0 && fi <= 6.0)) {
            // Only a NaN hue gets here: no sector, components unconverted.
            r = c1; g = c2; b = c3;
            return;
        }
        int i = int(fi);
        double f = h / 60.0 - i;
        // The middle channel rises in even sectors and falls in odd ones, so f is mirrored in the
        // odd ones. Hue 90, whiteness 0.2, blackness 0.1: v = 0.9, i = 1, f = 0.5, n = 0.55,
        // giving (0.55, 0.9, 0.2).
        if (i & 1)
            f = 1.0 - f;
        double n = w + f * (v - w);
        switch (i) {
        case 0: case 6: r = v; g = n; b = w; break;
        case 1: r = n; g = v; b = w; break;
        case 2: r = w; g = v; b = n; break;
        case 3: r = w; g = n; b = v; break;
        case 4: r = n; g = w; b = v; break;
        default: r = v; g = w; b = n; break;
        }
        return;
    }
    case RGB:
        r = c1; g = c2; b = c3;
        return;
    case YIQ:
        r = c1 + yiqRI * c2 + yiqRQ * c3;
        g = c1 - yiqGI * c2 - yiqGQ * c3;
        b = c1 - yiqBI * c2 + yiqBQ * c3;
        return;
    case YUV:
        r = c1 + yuvRV * c3;
        g = c1 - yuvGU * c2 - yuvGV * c3;
        b = c1 + yuvBU * c2;
        return;
    case CLU:
        r = 0.999364 * c1 - 0.707 * c2 - 0.408 * c3;
        g = 0.999364 * c1 + 0.707 * c2 - 0.408 * c3;
        b = 0.999364 * c1 + 0.816 * c3;
        return;
    default:
        unknownColorType(__LINE__);
    }
}

void UT_Color::setFromRGB(int space, double dr, double dg, double db)
{
    // The RGB triple as the colour would hold it.
    const float r = float(dr), g = float(dg), b = float(db);
    switch (space) {
    case HSL: {
        double max = std::fmax(r, std::fmax(g, b));
        double min = std::fmin(r, std::fmin(g, b));
        double l = (max + min) * 0.5;
        double s = 0.0, h = 0.0;
        // Equal channels have no hue, and rgbHue would divide by zero. For (1, 0.5, 0.5) the
        // lightness is 0.75, d is 0.5 and the saturation 0.5 / (2 - 1.5) = 1.
        if (max != min) {
            double d = max - min;
            s = (l <= 0.5) ? d / (max + min) : d / (2.0 - (max + min));
            h = rgbHue(r, g, b, max, d);
        }
        setValue(float(h), float(s), float(l));
        break;
    }
    case HSV: {
        double max = std::fmax(r, std::fmax(g, b));
        double min = std::fmin(r, std::fmin(g, b));
        double s = 0.0, h = 0.0;
        // Near black the division by max would blow up rounding noise, so saturation and hue stay
        // 0.
        if (!nearZero(max) && max != min) {
            double d = max - min;
            s = d / max;
            h = rgbHue(r, g, b, max, d);
        }
        setValue(float(h), float(s), float(max));
        break;
    }
    case HWB: {
        float h, w, k;
        RGBtoHWB(r, g, b, h, w, k);
        setValue(h, w, k);
        break;
    }
    case RGB:
        setValue(r, g, b);
        break;
    case YIQ:
        setValue(float(yR * r + yG * g + yB * b),
                 float(iR * r - iG * g - iB * b),
                 float(qR * r - qG * g + qB * b));
        break;
    case YUV:
        setValue(float(yR * r + yG * g + yB * b),
                 float(-uR * r - uG * g + uB * b),
                 float(vR * r - vG * g - vB * b));
        break;
    case CLU:
        // White (1, 1, 1) becomes about (0.998787, 0, 0); greys have no difference components.
        setValue(float((double(r) + g + b) * 0.577 * 0.577),
                 float((double(g) - r) * 0.707),
                 float((2.0 * b - r - g) * 0.408));
        break;
    default:
        unknownColorType(__LINE__);
    }
    myType = space;
}

void UT_Color::setType(int space)
{
    // Besides saving work, this keeps the components bit for bit, with no rounding through RGB.
    if (space == myType)
        return;
    if (space < HSL || space > CLU)
        unknownColorType(__LINE__);
    double r, g, b;
    rgbValues(r, g, b);
    setFromRGB(space, r, g, b);
}

void UT_Color::toHSL() { setType(HSL); }
void UT_Color::toHSV() { setType(HSV); }
void UT_Color::toHWB() { setType(HWB); }
void UT_Color::toRGB() { setType(RGB); }
void UT_Color::toYIQ() { setType(YIQ); }
void UT_Color::toYUV() { setType(YUV); }
void UT_Color::toCLU() { setType(CLU); }

void UT_Color::clamp()
{
    float *c = myValue;
    switch (myType) {
    case HSL:
    case HSV:
        c[1] = clampTo(c[1], 0.0f, 1.0f);
        c[2] = clampTo(c[2], 0.0f, 1.0f);
        // The hue comes last because it depends on the clamped saturation: -0.5 has just become 0,
        // so the hue is reset to 0 too.
        c[0] = nearZero(c[1]) ? 0.0f : normalizeHue(c[0]);
        break;
    case HWB:
        c[1] = clampTo(c[1], 0.0f, 1.0f);
        c[2] = clampTo(c[2], 0.0f, 1.0f);
        // Tested on the clamped values as well: whiteness 0.3 with blackness 0.7 is a grey, so its
        // hue becomes 0.
        c[0] = nearZero(1.0 - c[2] - c[1]) ? 0.0f : normalizeHue(c[0]);
        break;
    case RGB:
        for (int i = 0; i < 3; ++i)
            c[i] = clampTo(c[i], 0.0f, 1.0f);
        break;
    case YIQ:
        c[0] = clampTo(c[0], 0.0f, 1.0f);
        c[1] = clampTo(c[1], theIMin, theIMax);
        c[2] = clampTo(c[2], theQMin, theQMax);
        break;
    // The chroma bounds are the extremes setFromRGB reaches for channels from 0 to 1: pure blue
    // gives U = 0.436, pure red V = 0.615.
    case YUV:
        c[0] = clampTo(c[0], 0.0f, 1.0f);
        c[1] = clampTo(c[1], -0.436f, 0.436f);
        c[2] = clampTo(c[2], -0.615f, 0.615f);
        break;
    case CLU:
        c[0] = clampTo(c[0], 0.0f, 1.0f);
        break;
    default:
        unknownColorType(__LINE__);
    }
}

UT_Color &UT_Color::operator+=(const UT_Color &other)
{
    // Working on a copy leaves the argument untouched and makes adding a colour to itself work.
    UT_Color o(other);
    o.setType(myType);
    switch (myType) {
    case HSL:
    case HSV:
        // The receiver's saturation decides. A grey takes over neither hue nor saturation: HSV (0,
        // 0, 0.5) plus (120, 1, 0.25) gives (0, 0, 0.75). Sums may leave the legal ranges.
        if (!nearZero(myValue[1])) {
            myValue[0] += o.myValue[0];
            myValue[1] += o.myValue[1];
        }
        myValue[2] += o.myValue[2];
        break;
    case HWB:
        if (!nearZero(1.0 - myValue[2] - myValue[1]))
            myValue[0] += o.myValue[0];
        myValue[1] += o.myValue[1];
        myValue[2] += o.myValue[2];
        break;
    case RGB:
    case YIQ:
    case YUV:
    case CLU:
        for (int i = 0; i < 3; ++i)
            myValue[i] += o.myValue[i];
        break;
    default:
        unknownColorType(__LINE__);
    }
    return *this;
}

UT_Color &UT_Color::operator-=(const UT_Color &other)
{
    UT_Color neg(other);
    float *c = neg.myValue;
    switch (neg.myType) {
    case HSL:
    case HSV:
        if (!nearZero(c[1])) {
            c[0] = -c[0];
            c[1] = -c[1];
        }
        c[2] = -c[2];
        break;
    case HWB:
        if (!nearZero(1.0 - c[2] - c[1]))
            c[0] = -c[0];
        c[1] = -c[1];
        c[2] = -c[2];
        break;
    case RGB:
    case YIQ:
    case YUV:
    case CLU:
        for (int i = 0; i < 3; ++i)
            c[i] = -c[i];
        break;
    default:
        unknownColorType(__LINE__);
    }
    return *this += neg;
}

namespace {

// The components that carry brightness in a space, as a range [first, last].
void intensityRange(int space, int &first, int &last, int line)
{
    // A range lets the scalar operators share one loop form; line is the caller's, for the error
    // report.
    switch (space) {
    case UT_Color::HSL:
    case UT_Color::HSV:
        first = last = 2;
        break;
    case UT_Color::HWB:
        first = last = 1;
        break;
    case UT_Color::RGB:
    case UT_Color::YIQ:
    case UT_Color::YUV:
        first = 0;
        last = 2;
        break;
    case UT_Color::CLU:
        first = last = 0;
        break;
    default:
        unknownColorType(line);
    }
}

} // namespace

UT_Color &UT_Color::operator+=(float v)
{
    int first, last;
    intensityRange(myType, first, last, __LINE__);
    for (int i = first; i <= last; ++i)
        myValue[i] += v;
    return *this;
}

UT_Color &UT_Color::operator-=(float v)
{
    int first, last;
    intensityRange(myType, first, last, __LINE__);
    for (int i = first; i <= last; ++i)
        myValue[i] -= v;
    return *this;
}

// HSL (200, 1, 0.8) scaled by 0.5 becomes (200, 1, 0.4), while an RGB colour has all three
// channels halved.
void UT_Color::scale(float factor)
{
    int first, last;
    intensityRange(myType, first, last, __LINE__);
    for (int i = first; i <= last; ++i)
        myValue[i] *= factor;
}

UT_Color &UT_Color::operator/=(float v)
{
    if (v == 0.0f)
        return *this;
    int first, last;
    intensityRange(myType, first, last, __LINE__);
    for (int i = first; i <= last; ++i)
        myValue[i] /= v;
    return *this;
}

void UT_Color::addToAll(float v)
{
    for (float &c : myValue)
        c += v;
}

void UT_Color::subtractFromAll(float v)
{
    for (float &c : myValue)
        c -= v;
}

void UT_Color::multiplyAll(float v)
{
    for (float &c : myValue)
        c *= v;
}

void UT_Color::divideAll(float v)
{
    if (v == 0.0f)
        return;
    for (float &c : myValue)
        c /= v;
}

// Both colours should be in the same space, since the type codes are not looked at. Hues blend as
// plain numbers: 350 and 10 at t = 0.5 give 180. A t outside 0 to 1 extrapolates.
void UT_Color::lerp(const UT_Color &other, float t)
{
    for (int i = 0; i < 3; ++i)
        myValue[i] = float(double(t) * other.myValue[i] + (1.0 - t) * myValue[i]);
}

void UT_Color::invert()
{
    // For RGB this keeps the result within 0 to 1: a channel of 1.5 becomes 1, then 0.
    clamp();
    for (float &c : myValue)
        c = 1.0f - c;
}

bool UT_Color::operator==(const UT_Color &other) const
{
    if (myType == other.myType) {
        if (myType < HSL || myType > CLU)
            unknownColorType(__LINE__);
        // The tolerance makes equality non-transitive: 0 equals 0.000008 and that equals 0.000016,
        // yet 0 and 0.000016 differ.
        for (int i = 0; i < 3; ++i)
            if (!nearZero(double(myValue[i]) - other.myValue[i]))
                return false;
        return true;
    }
    UT_Color a(*this), b(other);
    a.setType(RGB);
    b.setType(RGB);
    for (int i = 0; i < 3; ++i)
        if (!nearZero(double(a.myValue[i]) - b.myValue[i]))
            return false;
    return true;
}

bool UT_Color::isClose(const UT_Color &other, float tol) const
{
    if (myType < HSL || myType > CLU)
        unknownColorType(__LINE__);
    UT_Color o(other);
    o.setType(myType);
    // The comparison is strict, so a tol of 0 never matches, even for identical colours.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(double(o.myValue[i]) - myValue[i]) < tol)
            return true;
    return false;
}

void UT_Color::toString(UT_CharString &out) const
{
    const char *name = spaceName(myType);
    if (!name) {
        OS_NOT_REACHED_PLAIN("Unknown color type (%d)\n", myType);
    }
    const char *format = "%s %.*f %.*f %.*f";
    // A first pass with no buffer only measures the text; each 8 is the precision taken by a
    // "%.*f". RGB (1, 0, 1) needs 36 characters, and one more for the terminator.
    int n = std::snprintf(nullptr, 0, format, name, 8, double(myValue[0]), 8,
                          double(myValue[1]), 8, double(myValue[2]));
    if (n < 0)
        return;
    std::vector<char> text(size_t(n) + 1);
    std::snprintf(text.data(), text.size(), format, name, 8, double(myValue[0]), 8,
                  double(myValue[1]), 8, double(myValue[2]));
    out.append(text.data());
}

bool UT_Color::fromString(const char *text)
{
    // "NAME c1 c2 c3"; the name is the first run of non-blank characters,
    // and text after the third number is ignored. The name is compared as a
    // whole word, so a word longer than a space name never matches.
    int space = -1;
    float v[3];
    bool ok = false;
    if (text) {
        const char *p = text;
        while (*p && std::isspace((unsigned char)*p))
            ++p;
        const char *word = p;
        while (*p && !std::isspace((unsigned char)*p))
            ++p;
        size_t len = size_t(p - word);
        for (const SpaceName &s : theSpaceNames)
            if (len == std::strlen(s.name) && std::strncmp(word, s.name, len) == 0)
                space = s.code;
        ok = (space >= 0);
        // strtof skips the blanks before each number, and end == p means that it found none: "RGB
        // 1 0.5" fails at the third pass. The numbers are stored without clamping.
        for (int i = 0; ok && i < 3; ++i) {
            char *end;
            v[i] = std::strtof(p, &end);
            if (end == p)
                ok = false;
            p = end;
        }
    }
    if (!ok) {
        *this = UT_Color(RGB, 1.0f, 0.0f, 1.0f);
        return false;
    }
    *this = UT_Color(space, v[0], v[1], v[2]);
    return true;
}
