#ifndef IM_VectorWarpLine_h
#define IM_VectorWarpLine_h

#include "IM_Img.h"
#include "IM_UtilPixel.h"
#include "IM_VectorOpLine.h"

#include <vector>

// The warp of one band: every result pixel (x, y) takes the input sampled
// at (x + vx * scaleX, y + vy * scaleY), (vx, vy) being its vector; the
// sampler (IM_PointSample<T> or IM_AreaSample<T>) clamps the position to
// the input's window. T is the pixel type of input and result, V that of
// the vector image.
template <typename T, typename V, typename S>
class IM_VectorWarpLine : public IM_VectorOpLine
{
public:
    IM_VectorWarpLine(const IM_Img *input, float scaleX, float scaleY)
        : mySampler(input), myInput(input), myPixel(size_t(input->getChannels())),
          myScaleX(scaleX), myScaleY(scaleY)
    {
    }

    void processLine(void *result, const void *vector, int y, int firstX, int lastX,
                     int channels, const std::vector<unsigned char> &flags) override
    {
        if (channels == 4)
            run<4>(result, vector, y, firstX, lastX, flags);
        else if (channels == 3)
            run<3>(result, vector, y, firstX, lastX, flags);
        else if (channels == 1)
            run<1>(result, vector, y, firstX, lastX, flags);
        else
            run<0>(result, vector, y, firstX, lastX, flags, channels);
    }

private:
    // The row with the channel count fixed at compile time (0: channels).
    template <int N>
    void run(void *result, const void *vector, int y, int firstX, int lastX,
             const std::vector<unsigned char> &flags, int count = N)
    {
        const int channels = N ? N : count;
        T *out = static_cast<T *>(result);
        const V *vec = static_cast<const V *>(vector);
        float localPixel[N ? N : 1];
        float *pixel = N ? localPixel : myPixel.data();
        const T *in = static_cast<const T *>(myInput->getPixelAddr(firstX, y));
        const bool all = flags.empty();
        for (int x = firstX; x <= lastX; ++x, out += channels, in += channels, vec += 2)
        {
            double sx = double(x) + double(component(vec[0])) * double(myScaleX);
            double sy = double(y) + double(component(vec[1])) * double(myScaleY);
            mySampler.template sampleN<N>(sx, sy, pixel);
            if (all)
            {
                for (int c = 0; c < channels; ++c)
                    out[c] = IMfromFloat<T>(pixel[c]);
            }
            else
            {
                for (int c = 0; c < channels; ++c)
                    out[c] = (size_t(c) >= flags.size() || flags[size_t(c)]) ? IMfromFloat<T>(pixel[c]) : in[c];
            }
        }
    }

    S mySampler;
    const IM_Img *myInput;
    std::vector<float> myPixel;
    float myScaleX;
    float myScaleY;
};

#endif
