#ifndef UT_GRADIENT_H
#define UT_GRADIENT_H

// A one-dimensional colour ramp: the colour at a position, and rows of
// 8-bit, 16-bit or float values filled between two positions. Position 0 is
// the start of the ramp, 1 its end.
//
// fill() writes count pixels, pixel i taking the colour at
// startPosition + i * (endPosition - startPosition) / (count - 1) (a single
// pixel takes startPosition). When channel equals getNumChannels() each pixel
// writes all its channels, interleaved; a smaller channel writes that one
// channel only. A null row or a count below 1 writes nothing.
class UT_Gradient {
public:
    virtual ~UT_Gradient() = default;

    virtual void fill(int count, unsigned char *row, float startPosition,
                      float endPosition, int channel) const = 0;
    virtual void fill(int count, unsigned short *row, float startPosition,
                      float endPosition, int channel) const = 0;
    virtual void fill(int count, float *row, float startPosition,
                      float endPosition, int channel) const = 0;

    // Writes getNumChannels() values for the position.
    virtual void getValue(float position, float *values) const = 0;
    virtual int getNumChannels() const = 0;
};

#endif
