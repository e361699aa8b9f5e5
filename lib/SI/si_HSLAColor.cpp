/*
 * Turns picked colours or image areas into an HSL range, with the low ends kept as the components
 * and the high ends in myMaxima. Both sources merge their parts through widen() and finish in
 * setRange(). When nothing usable was picked, setRange() is not called and the former range stays.
 */
#include "si_HSLAColor.h"

#include "IM_Img.h"
#include "IM_Region.h"
#include "OS_Printf.h"
#include "SI_HSLRange.h"
#include "UT_Color.h"

#include <algorithm>

namespace {

// Reads three floats unchecked, so the caller must rule out shorter samples.
void
toHsl(const std::vector<float> &rgb, float out[3])
{
    UT_Color color(UT_Color::RGB, rgb[0], rgb[1], rgb[2]);
    color.setType(UT_Color::HSL);
    color.getValue(out[0], out[1], out[2]);
}

// Widens the range to hold lo and hi; the first pair starts it.
void
widen(float minimum[3], float maximum[3], const float lo[3], const float hi[3], bool &any)
{
    for (int i = 0; i < 3; ++i)
    {
        // Without the flag the zeros the caller starts from would count as a colour: hues 120 and
        // 140 would give 0 to 140 instead of 120 to 140.
        minimum[i] = any ? std::min(minimum[i], lo[i]) : lo[i];
        maximum[i] = any ? std::max(maximum[i], hi[i]) : hi[i];
    }
    any = true;
}

} // namespace

si_HSLAColor::si_HSLAColor()
{
    setPickStyle(1);
    setPickMode(3);
}

si_HSLAColor::~si_HSLAColor() = default;

void
si_HSLAColor::setFromSamples(const std::vector<std::vector<float>> &colors)
{
    float minimum[3] = {0, 0, 0}, maximum[3] = {0, 0, 0};
    bool any = false;
    for (const std::vector<float> &rgb : colors)
    {
        if (rgb.size() < 3)
            continue;
        float hsl[3];
        toHsl(rgb, hsl);
        // A single sample is a range of no width, so it serves as both ends.
        widen(minimum, maximum, hsl, hsl, any);
    }
    if (any)
        setRange(minimum, maximum);
}

void
si_HSLAColor::setFromArea(const IM_Img &image, const IM_Region &a, const IM_Region &b)
{
    if (image.getChannels() < 3)
        return;
    IM_Region boxA = a, boxB = b;
    if (!boxA.isEmpty())
        boxA.intersect(boxB);
    boxB.intersect(image.getWindow());
    if (boxB.isEmpty() && boxA.isEmpty())
        return;
    // A first area lying wholly inside the second adds nothing to the range, so it is dropped.
    if (boxB.contains(boxA))
        boxA = IM_Region();
    float minimum[3] = {0, 0, 0}, maximum[3] = {0, 0, 0};
    bool any = false;
    for (const IM_Region *box : {&boxB, &boxA})
    {
        if (box->isEmpty())
            continue;
        IM_Region inside = *box;
        // Clipping to the image window keeps the measurement to pixels that exist.
        if (!inside.intersect(image.getWindow()))
            continue;
        float lo[3], hi[3];
        if (!SIcomputeHSLRange(image, inside, lo, hi))
            OS_NOT_REACHED("Unknown bit depth");
        widen(minimum, maximum, lo, hi, any);
    }
    if (any)
        setRange(minimum, maximum);
}

void
si_HSLAColor::setRange(const float minimum[3], const float maximum[3])
{
    setComponents({minimum[0], minimum[1], minimum[2]});
    myMaxima.assign(maximum, maximum + 3);
}

void
si_HSLAColor::combineColors(const std::vector<std::vector<float>> &lists)
{
    setFromSamples(lists);
}

void
si_HSLAColor::sampleImage(const IM_Img &image, int x1, int y1, int x2, int y2)
{
    IM_Region box;
    // Orders the corners so a drag in any direction works: (40, 10) to (20, 30) gives x 20 to 40
    // and y 10 to 30.
    box.setBounds(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2));
    setFromArea(image, IM_Region(), box);
}
