#ifndef IM_TrinaryOpLine_h
#define IM_TrinaryOpLine_h

// The line worker of a three-input operation: computes one result row from
// one line of each input. A stride is the number of values from one pixel
// of that line to the next; an absent input has a null line and stride 0.
// One worker serves every band of a run at once, so process only reads the
// worker.
class IM_TrinaryOpLine
{
public:
    virtual ~IM_TrinaryOpLine() = default;

    virtual void process(void *result, const void *a, const void *b, const void *c, int width,
                         int resultChannels, int strideA, int strideB, int strideC) const = 0;
};

#endif
