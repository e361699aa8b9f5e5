#ifndef IM_CompositeLine_h
#define IM_CompositeLine_h

// The line worker of a compositing operation: composites one line of the
// foreground A over (atop, inside, outside...) the background B into the
// result row. The alpha of a pixel is the last value of its alpha pixel
// (the alpha line advanced by strideAlpha - 1): A's own last channel when
// the alpha line is A's line, or a line of single alpha values. A stride is
// the number of values from one pixel to the next. One worker serves every
// band of a run at once, so both calls only read the worker.
class IM_CompositeLine
{
public:
    virtual ~IM_CompositeLine() = default;

    // The result row already holds B (four values a pixel).
    virtual void processInPlace(void *result, const void *a, const void *alpha, bool premultiplyA,
                                int strideA, int strideAlpha, int width) const = 0;
    virtual void process(void *result, const void *a, const void *alpha, bool premultiplyA,
                         int strideA, int strideAlpha, const void *b, int strideB,
                         int width) const = 0;
};

#endif
