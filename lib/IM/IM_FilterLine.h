#ifndef IM_FilterLine_h
#define IM_FilterLine_h

class IM_Filter;

// The resampling kernels of every output pixel of one axis. Output index a
// (0-based from outFirst) is centred on the input position
//   (a + outFirst + 0.5) / scale + offset
// with input pixel k covering [k, k + 1). Output pixels whose filter
// support lies wholly before the input (lead) or after it (trail) get no
// kernel. The constructor fixes the geometry and the storage; build fills
// the kernels of a range of output indices. Workers may build disjoint
// ranges of one line at the same time, and read the kernels once every
// range is built.
//
// Kernels are not clipped to the input: near its ends a kernel may start
// before inFirst or reach past inLast. getReach tells how far each one
// reaches, so that the caller pads or clips its input lines.
class IM_FilterLine
{
public:
    IM_FilterLine(int type, int window, float scale, float offset, int inFirst, int inLast,
                  int outFirst, int outLast, int stride, float blur, float B, float C,
                  float alpha);
    virtual ~IM_FilterLine();

    IM_FilterLine(const IM_FilterLine &) = delete;
    IM_FilterLine &operator=(const IM_FilterLine &) = delete;

    // Builds the kernels of output indices first to last inclusive, cut to
    // the line's outputs. Always true.
    bool build(int first, int last);

    // Entry a is the kernel of output index a, null without one. Its
    // weights apply from element getOffset() of a line that starts at
    // input pixel inFirst, one tap every stride elements.
    IM_Filter **getFilters() const { return myFilters; }
    int getWidth() const { return myWidth; }
    int getLeadCount() const { return myLead; }
    int getTrailCount() const { return myTrail; }
    int getOutputSize() const { return myOutCount; }
    int getInputSize() const { return myInCount; }
    int getStride() const { return myStride; }

    // The first and last input pixel under the built kernel of output
    // index a; false when a has no kernel.
    bool getReach(int a, int &firstInput, int &lastInput) const;

private:
    float *myWeights = nullptr;
    IM_Filter **myFilters = nullptr;
    int myOutCount;
    int myWidth;
    int myLead;
    int myTrail;
    int myInCount;
    int myStride;
    float myOffset;
    int myInFirst;
    int myOutFirst;
    float myScale;
    int myType;
    int myWindow;
    float myBlur;
    float myB;
    float myC;
    float myAlpha;
};

#endif
