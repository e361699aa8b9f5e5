/*
 * Interpolates between two colours component by component and converts each result to RGB.
 * myStart, myEnd and myDiff must share one space, and the type of myDiff is the record of which;
 * whatever changes a colour or the space converts both ends first and then calls
 * computeDifference(). Single positions go through getColor(), while rows are stepped by fillRow()
 * without it.
 */
#include "UT_GradientColor.h"

#include <cmath>

namespace {

// Converts an RGB component to the row's value type. Values outside 0..1
// (possible after YIQ, YUV or CLU interpolation, whose legal ranges reach
// beyond the RGB cube) saturate instead of wrapping round.
unsigned char toRowValue(float v, const unsigned char *)
{
    // Adding one half before floor rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    double x = std::floor(double(v) * 255.0 + 0.5);
    // Written as a negation so that NaN, which fails every comparison, also gives 0 and never
    // reaches the cast.
    if (!(x > 0.0))
        return 0;
    return x >= 255.0 ? 255 : (unsigned char)x;
}

unsigned short toRowValue(float v, const unsigned short *)
{
    double x = std::floor(double(v) * 65535.0 + 0.5);
    if (!(x > 0.0))
        return 0;
    return x >= 65535.0 ? 65535 : (unsigned short)x;
}

float toRowValue(float v, const float *)
{
    return v;
}

} // namespace

UT_GradientColor::UT_GradientColor()
    : myStart(UT_Color::RGB), myEnd(UT_Color::RGB), myDiff(UT_Color::RGB)
{
}

UT_GradientColor::UT_GradientColor(int space, const UT_Color &start, const UT_Color &end)
    : myStart(start), myEnd(end), myDiff(space)
{
    myStart.setType(space);
    myEnd.setType(space);
    computeDifference();
}

void UT_GradientColor::setSpace(int space)
{
    myStart.setType(space);
    myEnd.setType(space);
    // Replaced, not converted: a difference between colours is not itself a colour. The new object
    // carries the space, and the next call fills in the components.
    myDiff = UT_Color(space);
    computeDifference();
}

void UT_GradientColor::setColors(const UT_Color &start, const UT_Color &end)
{
    // Read from myDiff because the assignments below bring in colours that may be in another
    // space.
    int space = myDiff.getType();
    myStart = start;
    myEnd = end;
    myStart.setType(space);
    myEnd.setType(space);
    computeDifference();
}

void UT_GradientColor::computeDifference()
{
    myDiff.setValue(myEnd[0] - myStart[0], myEnd[1] - myStart[1], myEnd[2] - myStart[2]);
}

void UT_GradientColor::getColor(float position, UT_Color &out) const
{
    // With components 0.2 and 0.8, position 0.5 gives 0.5, while position 2 gives 1.4 before the
    // clamp.
    out = UT_Color(myDiff.getType(),
                   myStart[0] + position * myDiff[0],
                   myStart[1] + position * myDiff[1],
                   myStart[2] + position * myDiff[2]);
    out.clamp();
}

void UT_GradientColor::getValue(float position, float *values) const
{
    UT_Color c;
    getColor(position, c);
    c.setType(UT_Color::RGB);
    values[0] = c[0];
    values[1] = c[1];
    values[2] = c[2];
}

template <typename T>
void UT_GradientColor::fillRow(int count, T *row, float startPosition, float endPosition,
                               int channel) const
{
    const int nch = getNumChannels();
    if (!row || count <= 0)
        return;
    // Only 0 .. 2 (one channel) and 3 (all three) are meaningful; anything
    // else would read past the colour.
    if (channel < 0 || channel > nch)
        return;

    const T *tag = nullptr;   // selects the conversion for the row type
    const int space = myDiff.getType();
    // Five pixels from 0 to 1 are 0.25 apart; a single pixel has no step, and count - 1 would
    // divide by zero.
    const float step = (count > 1) ? (endPosition - startPosition) / float(count - 1) : 0.0f;
    float c[3], inc[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = myStart[i] + startPosition * myDiff[i];
        inc[i] = step * myDiff[i];
    }

    for (int px = 0; px < count; ++px) {
        // Clamping works on a copy. The running values in c stay unclamped, so a ramp that starts
        // outside the legal range enters it at the right pixel.
        UT_Color col(space, c[0], c[1], c[2]);
        col.clamp();
        col.setType(UT_Color::RGB);
        if (channel == nch) {
            *row++ = toRowValue(col[0], tag);
            *row++ = toRowValue(col[1], tag);
            *row++ = toRowValue(col[2], tag);
        } else {
            *row++ = toRowValue(col[channel], tag);
        }
        for (int i = 0; i < 3; ++i)
            c[i] += inc[i];
    }
}

// A virtual function cannot be a template, so each overload only lets the row type choose the
// fillRow() instance.
void UT_GradientColor::fill(int count, unsigned char *row, float startPosition,
                            float endPosition, int channel) const
{
    fillRow(count, row, startPosition, endPosition, channel);
}

void UT_GradientColor::fill(int count, unsigned short *row, float startPosition,
                            float endPosition, int channel) const
{
    fillRow(count, row, startPosition, endPosition, channel);
}

void UT_GradientColor::fill(int count, float *row, float startPosition,
                            float endPosition, int channel) const
{
    fillRow(count, row, startPosition, endPosition, channel);
}
