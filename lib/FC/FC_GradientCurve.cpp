/*
 * Fills pixel rows with colours read from a private copy of a keyed curve. The fill overloads pass
 * through fillAny, which checks the arguments and picks a fillRow variant by channel count;
 * fillRow evaluates the curve once per pixel. Elements then reads the channels out of the value,
 * and toSample converts each to the row's sample type. Without a curve, fills and getValue do
 * nothing.
 */
#include "FC_GradientCurve.h"

#include "FC_Curve.h"
#include "UT_Value.h"

namespace {

// The sample conversions. A value that is not a number gives the lowest
// sample, like every value at or below 0.
inline unsigned char
toSample(float v, unsigned char *)
{
    // Written as a negated test because a comparison with NaN is false, so NaN ends here as well.
    // The unnamed pointer parameter only selects the overload by sample type.
    if (!(v > 0.0f))
        return 0;
    // From this limit on, rounding would reach 255 anyway. Returning early also keeps large values
    // and infinity away from the cast, which is undefined for results out of range. Below it, 0.5
    // becomes 127.5 + 0.5 = 128.
    if (v >= 130815.0f / 131072.0f)
        return 255;
    return static_cast<unsigned char>(v * 255.0f + 0.5f);
}

inline unsigned short
toSample(float v, unsigned short *)
{
    if (!(v > 0.0f))
        return 0;
    // The same scheme for 16 bits: 0.5 becomes 32767.5 + 0.5 = 32768, and values that would round
    // to 65535 or beyond stop here.
    if (v >= 131071.0f / 131072.0f)
        return 65535;
    return static_cast<unsigned short>(v * 65535.0f + 0.5f);
}

inline float
toSample(float v, float *)
{
    return v;
}

// The elements of one evaluated value, looked at once per pixel.
class Elements
{
public:
    // Keeps a reference, so the value must outlive this object and stay unchanged while it is
    // used. A plain float counts as a vector of one element.
    explicit Elements(const UT_Value &value)
        : myValue(value), myType(value.getType()),
          myCount(myType == UT_Value::FLOAT ? 1 : value.getVectorSize())
    {
    }

    // Element k; false when the value has no such element.
    bool get(int k, float &out) const
    {
        if (k < 0 || k >= myCount)
            return false;
        switch (myType)
        {
        case UT_Value::FLOAT: out = myValue.getFloat(); return true;
        case UT_Value::FLOATVEC: out = myValue.getFloatElement(k); return true;
        case UT_Value::INTVEC: out = float(myValue.getIntElement(k)); return true;
        default: return false;
        }
    }

    template <typename T>
    void put(int k, T *sample) const
    {
        float v;
        if (get(k, v))
            *sample = toSample(v, sample);
    }

private:
    const UT_Value &myValue;
    int myType;
    int myCount;
};

} // namespace

FC_GradientCurve::FC_GradientCurve()
    : myCurve(nullptr)
{
}

FC_GradientCurve::~FC_GradientCurve()
{
    delete myCurve;
}

void
FC_GradientCurve::setCurve(const FC_Curve *curve)
{
    delete myCurve;
    // The gradient owns this copy, so later changes to the caller's curve do not show until
    // setCurve is called again.
    myCurve = curve ? new FC_Curve(*curve) : nullptr;
}

int
FC_GradientCurve::getNumChannels() const
{
    if (!myCurve)
        return 0;
    const UT_Value &first =
        myCurve->getNumKeys() ? myCurve->getKey(0).getValue() : myCurve->getDefaultValue();
    if (first.getType() == UT_Value::FLOAT)
        return 1;
    return first.getVectorSize();
}

void
FC_GradientCurve::getValue(float position, float *values) const
{
    if (!myCurve || !values)
        return;
    UT_Value value;
    if (!myCurve->evaluate(value, UT_Frame(position)))
        return;
    Elements elements(value);
    int channels = getNumChannels();
    for (int k = 0; k < channels; ++k)
        elements.get(k, values[k]);
}

// C is the channel count when it is 2, 3 or 4 and all channels are written
// (so that the inner loop has a fixed length); otherwise 0.
template <typename T, int C>
void
FC_GradientCurve::fillRow(int count, T *row, float start, float end, int channel,
                          int channels) const
{
    // The last pixel lies at the end position: 5 pixels from 0 to 1 step by 0.25. A single pixel
    // sits at the start, and the test avoids dividing by zero.
    float step = count >= 2 ? (end - start) / float(count - 1) : end - start;
    float position = start;
    UT_Value value;
    value.setFloatVector({});
    // The position advances in the loop header, so a pixel skipped by continue still moves it on.
    for (int i = 0; i < count; ++i, position += step)
    {
        if (!myCurve->evaluate(value, UT_Frame(position)))
            continue;
        Elements elements(value);
        // With 3 channels, channel 3 writes interleaved pixels, pixel 2 starting at row + 6, while
        // channel 1 writes only that element, pixel 2 going to row + 2. A one-channel curve
        // ignores the channel argument.
        if (channels == 1)
            elements.put(0, row + i);
        else if (C > 0)
        {
            T *pixel = row + size_t(i) * C;
            for (int k = 0; k < C; ++k)
                elements.put(k, pixel + k);
        }
        else if (channel == channels)
        {
            // Interleaved pixels of five or more channels come here; the offset is computed in
            // size_t so that it cannot overflow int.
            T *pixel = row + size_t(i) * size_t(channels);
            for (int k = 0; k < channels; ++k)
                elements.put(k, pixel + k);
        }
        else
            elements.put(channel, row + i);
    }
}

template <typename T>
void
FC_GradientCurve::fillAny(int count, T *row, float start, float end, int channel) const
{
    if (!row || count <= 0 || !myCurve)
        return;
    int channels = getNumChannels();
    if (channels <= 0)
        return;
    // A channel equal to the count, one past the last index, asks for all channels.
    if (channels > 1 && channel == channels)
    {
        switch (channels)
        {
        case 2: fillRow<T, 2>(count, row, start, end, channel, channels); return;
        case 3: fillRow<T, 3>(count, row, start, end, channel, channels); return;
        case 4: fillRow<T, 4>(count, row, start, end, channel, channels); return;
        default: break;
        }
    }
    // Serves one-channel curves, a single channel picked from several, and interleaved rows wider
    // than four.
    fillRow<T, 0>(count, row, start, end, channel, channels);
}

void
FC_GradientCurve::fill(int count, unsigned char *row, float startPosition, float endPosition,
                       int channel) const
{
    fillAny(count, row, startPosition, endPosition, channel);
}

void
FC_GradientCurve::fill(int count, unsigned short *row, float startPosition,
                       float endPosition, int channel) const
{
    fillAny(count, row, startPosition, endPosition, channel);
}

void
FC_GradientCurve::fill(int count, float *row, float startPosition, float endPosition,
                       int channel) const
{
    fillAny(count, row, startPosition, endPosition, channel);
}
