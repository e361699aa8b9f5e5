#ifndef IM_Convolve_h
#define IM_Convolve_h

#include "IM_ConvolveBase.h"

#include <cstdint>
#include <vector>

// Convolves an image with a kernel of odd width and height, laid over the
// source as stored (row 0 the line half the kernel above the output pixel,
// column 0 the column half the kernel to its left). The kernel is a table
// of values or a one-channel kernel image (the second input, always float
// arithmetic). Before the first use it is analysed: normalised to sum 1
// (unless the sum is near 0 or normalising is off), turned into integer
// weights summing to about 2^shift when integer arithmetic is wanted and
// the values allow it, trimmed of zero rows and columns, and tested for the
// symmetry of the 3x3 and 5x5 class workers.
class IM_Convolve : public IM_ConvolveBase
{
public:
    IM_Convolve() = default;
    ~IM_Convolve() override;

    // inputs: source, kernel image (or null), mask (or null). The image
    // checks of the base; IM error 10 for a kernel image of more than one
    // channel, 0 for one that is not odd-sized at the origin, 15
    // ("Kernel") for a kernel larger than 1x1 without values or image. A
    // kernel of 1x1 (or smaller) pastes the source.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // Source, kernel image (the kernel's size as set, at the origin), mask.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;
    IM_ConvolveBlastLine *createBlastLine(int bitDepth) override;

    // Float values, row by row; ignored for a size of 0 or less. Clears
    // the integer flag.
    void setKernel(int size, const float *values) { setKernel(size, size, values); }
    void setKernel(int width, int height, const float *values);
    // Integer values, also kept as the float kernel; sets the integer flag.
    void setIntKernel(int size, const int *values) { setIntKernel(size, size, values); }
    void setIntKernel(int width, int height, const int *values);
    // A kernel read from the kernel image at execute.
    void setKernelSize(int width, int height);
    void setIntegerMath(bool on);
    bool getIntegerMath() const { return myIntegerMath; }
    void setNormalize(bool on);
    bool getNormalize() const { return myNormalize; }
    bool isSymmetric() const { return mySymmetric; }

    // The analysis; true at once when done. IM error 15 ("Kernel") without
    // kernel values.
    bool analyseKernel();
    // What the analysis left, for checks.
    int getShift() const { return myShift; }
    const std::vector<float> &getFloatKernel() const { return myFloat; }
    const std::vector<int64_t> &getIntKernel() const { return myInt; }
    const std::vector<float> &getReducedFloatKernel() const { return myReducedFloat; }
    const std::vector<int64_t> &getReducedIntKernel() const { return myReducedInt; }
    const std::vector<int> &getRowStarts() const { return myRowStart; }
    const std::vector<int> &getRowLengths() const { return myRowLength; }

private:
    bool readKernelImage(const IM_Img *kernel);
    void clearAnalysis();
    void trimKernel();
    void findSymmetry();

    // The kernel as set, and its size.
    std::vector<float> myValues;
    std::vector<int64_t> myIntValues;
    int mySetWidth = 0;
    int mySetHeight = 0;
    // The analysed kernel.
    std::vector<float> myFloat;
    std::vector<float> myReducedFloat;
    std::vector<int64_t> myInt;
    std::vector<int64_t> myReducedInt;
    std::vector<int> myRowStart;
    std::vector<int> myRowLength;
    bool myNormalize = true;
    int myShift = 0;
    bool myAnalysed = false;
    bool myIntegerMath = true;
    bool myUseInteger = false;
    bool mySymmetric = false;
};

#endif
