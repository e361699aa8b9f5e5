#include "IM_Gradient.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "UT_Gradient.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr float theTiny = 0.00001f;

bool
isZero(float d)
{
    return d > -theTiny && d < theTiny;
}

// Writes count pixels of the ramp from position p0 to p1 into a result of
// resultChannels channels: straight from the ramp when the counts agree or
// the result has one channel, else through the run of ramp pixels, whose
// last channel fills the channels the ramp lacks.
template <typename T>
class RampWriter
{
public:
    RampWriter(const UT_Gradient &ramp, int resultChannels, int channel)
        : myRamp(ramp), myRampChannels(ramp.getNumChannels()), myChannels(resultChannels),
          myChannel(channel)
    {
        // A channel the ramp lacks would make it write every channel.
        if (myChannel < 0 || myChannel >= myRampChannels)
            myChannel = myRampChannels - 1;
    }
    // The run for count pixels when it is needed; false when it cannot be
    // allocated.
    bool prepare(int count)
    {
        if (myChannels == myRampChannels || myChannels == 1 || myRampChannels < 1)
            return true;
        myRun.reset(new (std::nothrow) T[size_t(count) * size_t(myRampChannels)]);
        return myRun != nullptr;
    }
    void write(T *dst, int count, float p0, float p1) const
    {
        if (myRampChannels < 1)
            return;
        if (myChannels == myRampChannels)
            myRamp.fill(count, dst, p0, p1, myRampChannels);
        else if (myChannels == 1)
            myRamp.fill(count, dst, p0, p1, myChannel);
        else
        {
            myRamp.fill(count, myRun.get(), p0, p1, myRampChannels);
            const int shared = myChannels < myRampChannels ? myChannels : myRampChannels;
            const T *src = myRun.get();
            for (int i = 0; i < count; ++i, src += myRampChannels, dst += myChannels)
            {
                for (int c = 0; c < shared; ++c)
                    dst[c] = src[c];
                for (int c = shared; c < myChannels; ++c)
                    dst[c] = src[myRampChannels - 1];
            }
        }
    }

private:
    const UT_Gradient &myRamp;
    int myRampChannels;
    int myChannels;
    int myChannel;
    std::unique_ptr<T[]> myRun;
};

// The first pixel of a line repeated over the rest of it.
void
replicatePixel(unsigned char *line, size_t pixelBytes, size_t lineBytes)
{
    size_t done = pixelBytes;
    while (done < lineBytes)
    {
        const size_t n = done < lineBytes - done ? done : lineBytes - done;
        memcpy(line + done, line, n);
        done += n;
    }
}

} // namespace

IM_Gradient::IM_Gradient() = default;

IM_Gradient::~IM_Gradient() = default;

void
IM_Gradient::setGradient(UT_Gradient *ramp)
{
    myRamp.reset(ramp);
}

void
IM_Gradient::setLine(float x0, float y0, float x1, float y1)
{
    myX0 = x0;
    myY0 = y0;
    myX1 = x1;
    myY1 = y1;
}

bool
IM_Gradient::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result)
{
    result = myDesc;
    return true;
}

bool
IM_Gradient::computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed)
{
    needed.clear();
    return true;
}

int
IM_Gradient::getNumInputs() const
{
    return 0;
}

// The ramp of a pixel type; the band's source is the result itself.
struct IM_Gradient::Filled
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        return static_cast<const IM_Gradient &>(op).fillBand<T>(band);
    }
};

bool
IM_Gradient::execute(IM_Img *result, const std::vector<IM_Img *> &)
{
    Rules rules;
    rules.resultName = "Result";
    return runLines(result, nullptr, rules, IM_DepthBands<Filled>::theBands);
}

bool
IM_Gradient::checkRun(const IM_Img &, const IM_Img &)
{
    return myRamp != nullptr;
}

template <typename T>
bool
IM_Gradient::fillBand(Band &band) const
{
    IM_Img *result = band.getResult();
    if (result->getChannels() <= 0)
        return true;
    const int width = result->getWidth();
    const float left = float(result->getX());
    const float right = float(int64_t(result->getX()) + width - 1);
    const size_t lineBytes = size_t(result->getBytesPerRow());
    const size_t pixelBytes = size_t(result->getBytesPerPixel());
    const bool horizontal = !isZero(myX0 - myX1) && isZero(myY0 - myY1);
    const bool vertical = isZero(myX0 - myX1) && !isZero(myY0 - myY1);

    RampWriter<T> writer(*myRamp, result->getChannels(), myChannel);
    if (!writer.prepare(vertical ? 1 : width))
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    auto line = [result](int y) { return static_cast<T *>(result->getLineAddr(y)); };
    int y = 0;

    if (horizontal)
    {
        // One line evaluated, the others copies of it.
        const float d = myX1 - myX0;
        if (!band.next(y))
            return true;
        const int top = y;
        writer.write(line(top), width, d * (left - myX0) / (d * d), d * (right - myX0) / (d * d));
        while (band.next(y))
            memcpy(line(y), line(top), lineBytes);
        return true;
    }
    if (vertical)
    {
        // One pixel per line, repeated across it.
        const float d = myY1 - myY0;
        while (band.next(y))
        {
            const float p = (float(y) - myY0) * d / (d * d);
            writer.write(line(y), 1, p, p);
            replicatePixel(reinterpret_cast<unsigned char *>(line(y)), pixelBytes, lineBytes);
        }
        return true;
    }
    const float dx = myX1 - myX0;
    const float dy = myY1 - myY0;
    const float length = dx * dx + dy * dy;
    if (isZero(length))
    {
        // Degenerate: position 0 below the start point, 1 from it up.
        while (band.next(y))
        {
            const float p = float(y) < myY0 ? 0.0f : 1.0f;
            writer.write(line(y), 1, p, p);
            replicatePixel(reinterpret_cast<unsigned char *>(line(y)), pixelBytes, lineBytes);
        }
        return true;
    }
    const float a = (left - myX0) * dx;
    const float b = (right - myX0) * dx;
    while (band.next(y))
    {
        const float r = (float(y) - myY0) * dy;
        writer.write(line(y), width, (a + r) / length, (b + r) / length);
    }
    return true;
}
