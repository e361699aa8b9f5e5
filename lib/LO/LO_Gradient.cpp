/*
 * Turns a gradient into image rows. renderImage samples the ramp once along its length, splits the
 * samples into colour and alpha, runs the colour transforms over them and then spreads them across
 * the image. Ramps with alpha pass through compose, which blends them over the checkerboard. Since
 * the samples vary in one direction only, a horizontal ramp renders one or two rows and copies the
 * others.
 */
#include "LO_Gradient.h"

#include "RE_DisplayImg.h"
#include "UT_Color.h"
#include "UT_GradientColor.h"

#include <algorithm>
#include <vector>

LO_Gradient::LO_Gradient(UT_Gradient *gradient, LO_Attributes *attributes, bool vertical,
                         unsigned kind)
    : LO_RenderedImg(attributes, kind), myGradient(gradient), myVertical(vertical)
{
}

LO_Gradient::LO_Gradient(int space, const UT_Color &start, const UT_Color &end,
                         LO_Attributes *attributes, bool vertical, unsigned kind)
    : LO_RenderedImg(attributes, kind), myGradient(new UT_GradientColor(space, start, end)),
      myOwnsGradient(true), myVertical(vertical)
{
}

LO_Gradient::~LO_Gradient()
{
    if (myOwnsGradient)
        delete myGradient;
}

void
LO_Gradient::setGradient(UT_Gradient *gradient, bool owns)
{
    // Handing back the ramp already held must not delete it, as the pointer is stored again below;
    // just the ownership flag changes then.
    if (myOwnsGradient && gradient != myGradient)
        delete myGradient;
    myGradient = gradient;
    myOwnsGradient = owns;
}

void
LO_Gradient::compose(float *out, const float *rgb, const float *alpha, int row, int n,
                     bool oneSample)
{
    // Light squares where the square's row and column numbers add up to
    // an even number.
    const int rowSquare = row / 16;
    for (int i = 0; i < n; ++i, out += 3)
    {
        // Blending starts from the square's grey: alpha 0 leaves the grey and alpha 1 the colour.
        // Colour 1.0 over a dark square at alpha 0.25 gives (1.0 - 0.2) * 0.25 + 0.2 = 0.4.
        const float g = ((rowSquare + i / 16) & 1) ? 0.2f : 0.8f;
        const float *c = oneSample ? rgb : rgb + 3 * i;
        const float a = oneSample ? alpha[0] : alpha[i];
        for (int k = 0; k < 3; ++k)
            out[k] = (c[k] - g) * a + g;
    }
}

bool
LO_Gradient::renderImage(RE_Render *, int, int, int width, int height, void *)
{
    // Having nothing to draw counts as success; false is kept for failed allocations.
    if (!myGradient || myGradient->getNumChannels() <= 0 || width <= 0 || height <= 0)
        return true;
    const int n = myVertical ? height : width;
    const int channels = myGradient->getNumChannels();
    const float start = myVertical ? getVOrigin() : getUOrigin();
    const float end = start + (myVertical ? getVExtent() : getUExtent());

    float *rgb = allocBuffer(n);
    float *row = allocBuffer(width);
    std::vector<float> samples, alpha;
    bool haveAlpha = channels == 2 || channels >= 4;
    bool ok = rgb && row;
    if (ok)
    {
        try
        {
            samples.resize(size_t(n) * size_t(channels));
            if (haveAlpha)
                alpha.resize(size_t(n));
        }
        catch (const std::bad_alloc &)
        {
            ok = false;
        }
    }
    if (!ok)
    {
        freeBuffer(rgb);
        freeBuffer(row);
        return false;
    }
    myGradient->fill(n, samples.data(), start, end, channels);
    for (int i = 0; i < n; ++i)
    {
        const float *s = &samples[size_t(i) * size_t(channels)];
        float *c = rgb + 3 * i;
        if (channels <= 2)
            c[0] = c[1] = c[2] = s[0];
        else
        {
            c[0] = s[0];
            c[1] = s[1];
            c[2] = s[2];
        }
        if (haveAlpha)
            alpha[size_t(i)] = s[channels == 2 ? 1 : 3];
    }
    // Comes before the blending, so the transforms change the ramp's colours but not the
    // checkerboard's greys.
    applyTransforms(rgb, n);

    if (!haveAlpha)
    {
        if (myVertical)
            for (int r = 0; r < height; ++r)
            {
                for (int i = 0; i < width; ++i)
                    std::copy(rgb + 3 * r, rgb + 3 * r + 3, row + 3 * i);
                storePlain(r, 0, row, width);
            }
        else
        {
            // Here n equals width, so the samples already form a complete row.
            storePlain(0, 0, rgb, width);
            for (int r = 1; r < height; ++r)
                copyRow(0, r);
        }
    }
    else if (myVertical)
        for (int r = 0; r < height; ++r)
        {
            compose(row, rgb + 3 * r, alpha.data() + r, r, width, true);
            storePlain(r, 0, row, width);
        }
    else
    {
        // Rows repeat with the squares: every row is row 0 or row 16.
        compose(row, rgb, alpha.data(), 0, width, false);
        storePlain(0, 0, row, width);
        if (height > 16)
        {
            compose(row, rgb, alpha.data(), 16, width, false);
            storePlain(16, 0, row, width);
        }
        // r & 16 picks the matching source row: 20 gives 16, 40 gives 0 and 50 gives 16. Rows 0
        // and 16 must be stored before this loop, and row 16 is skipped because it is its own
        // source.
        for (int r = 1; r < height; ++r)
            if (r != 16)
                copyRow(r & 16, r);
    }
    freeBuffer(rgb);
    freeBuffer(row);
    return true;
}
