#ifndef IM_CompositeLine_h
#define IM_CompositeLine_h

#include <cstdint>

// The line worker of a compositing operation: composites one line of the
// foreground A over (atop, inside, outside...) the background B into the
// result row. The alpha of a pixel is the last value of its alpha pixel
// (the alpha line advanced by strideAlpha - 1): A's own last channel when
// the alpha line is A's line, or a line of single alpha values. A stride is
// the number of values from one pixel to the next. One worker serves every
// band of a run at once, so both calls only read the worker.
//
// The workers of every rule live in one family file, one instance per
// result (and B), A and alpha pixel type, listed once; create picks one per
// run.
class IM_CompositeLine
{
public:
    // The compositing rules with workers.
    enum Rule
    {
        OVER,
        ATOP,
        INSIDE,
        OUTSIDE,
        NUM_RULES
    };

    virtual ~IM_CompositeLine() = default;

    // The result row already holds B (four values a pixel).
    virtual void processInPlace(void *result, const void *a, const void *alpha, bool premultiplyA,
                                int strideA, int strideAlpha, int width) const = 0;
    // B in a row of its own: four values a pixel; any other stride is a B
    // of three values a pixel without alpha, which counts as opaque.
    virtual void process(void *result, const void *a, const void *alpha, bool premultiplyA,
                         int strideA, int strideAlpha, const void *b, int strideB,
                         int width) const = 0;

    // The worker of a rule for the depths of the result (and B), of A and
    // of the alpha (0 8-bit, 1 16-bit, 2 float); null for an unknown rule
    // or depth, or when no memory is left.
    static IM_CompositeLine *create(int rule, int resultDepth, int depthA, int depthAlpha);

    // One pixel of a rule in the levels of one depth: A's colour as it is
    // (premultiply off) with its alpha in a[3], B with its alpha in b[3];
    // the values a worker writes for them. Gives the backing colour of a
    // compositing result. An unknown rule writes zeros.
    static void compositePixel(int rule, const uint8_t a[4], const uint8_t b[4], uint8_t out[4]);
    static void compositePixel(int rule, const uint16_t a[4], const uint16_t b[4],
                               uint16_t out[4]);
    static void compositePixel(int rule, const float a[4], const float b[4], float out[4]);
};

#endif
