#ifndef IM_Rank_h
#define IM_Rank_h

#include "IM_ConvolveBase.h"

#include <cstddef>

// The rank filter: every channel of every pixel becomes one statistic of
// its window of source values, a box of width by height pixels or the
// cross of the box's centre row and centre column (width + height - 1
// values, the centre once). The kinds are the minimum (erode), maximum
// (dilate), mean (blur), median, a threshold replacement by the mean
// (outlier), the maximin and minimax noise removers, their average
// (pseudo-median) and the value of a chosen rank.
//
// The operation builds one kernel per band for the source's depth, picked
// once from a table by kind, coverage, window and depth; the kernels are in
// IM_Rank.cpp. An unknown kind makes no kernel: the band, and so the run,
// fails without a message. Medians of 3x3 and 5x5 run fixed selection
// networks, others the rank kernels at the middle position.
//
// Selecting kernels compare strictly (a value replaces a running extreme,
// or is exchanged, only when strictly smaller or larger), integers
// unsigned, floats with ordered comparisons: a NaN never replaces anything,
// and a NaN met first stays. Integer means truncate.
class IM_Rank : public IM_ConvolveBase
{
public:
    enum
    {
        MIN = 0,
        MAX = 1,
        MEAN = 2,
        MEDIAN = 3,
        OUTLIER = 4,
        MAXIMIN = 5,
        MINIMAX = 6,
        PMEDIAN = 7,
        RANK = 8
    };
    enum
    {
        BOX = 0,
        CROSS = 1
    };

    IM_Rank() = default;
    ~IM_Rank() override;

    // Stored as given; checked when a kernel is made (a kind outside MIN to
    // RANK makes none). Any coverage but BOX is a cross.
    void setOperation(int kind) { myOperation = kind; }
    int getOperation() const { return myOperation; }
    void setCoverage(int coverage) { myCoverage = coverage; }
    int getCoverage() const { return myCoverage; }
    // The outlier threshold as a fraction of full scale.
    void setThreshold(float threshold) { myThreshold = threshold; }
    float getThreshold() const { return myThreshold; }
    // The rank kind's fraction: 0 the minimum, 1 the maximum.
    void setRank(float rank) { myRank = rank; }
    float getRank() const { return myRank; }
    void setKernelSize(int width, int height)
    {
        myKernelWidth = width;
        myKernelHeight = height;
    }

    // A kernel for the source's depth and channel count; null for an
    // unknown kind or depth, a window of more than INT_MAX samples, or when
    // its scratch memory cannot be had.
    IM_ConvolveBlastLine *createBlastLine(int bitDepth) override;
    IM_ConvolveBlastLine *createKernel(int bitDepth, int channels) const;
    // The label of the kernel createKernel makes for the depth (for
    // example "IMURC_MinBox<unsigned char>"), null where it makes none.
    const char *kernelName(int bitDepth) const;

    // Values in the window: width * height for a box, width + height - 1
    // for a cross.
    static int sampleCount(int coverage, int width, int height);
    // The 0-based position in ascending order that the rank and general
    // median kernels output: the fraction (0.5 for NaN) times n - 1,
    // rounded half up and clamped to 0 .. n - 1. Every median gets the
    // middle value.
    static int rankIndex(int n, float fraction);
    // The outlier threshold in sample units: for integer depths the
    // fraction clamped to 0..1 (NaN as 0) times full scale, formed in single
    // precision and rounded half up; for float the fraction as given.
    static double thresholdLevel(float threshold, int bitDepth);

    // The compare-exchange lists of the fixed median kernels of 5, 9 and
    // 25 values, in the order they run: pair [a, b] leaves the smaller
    // value at a. Null for any other count.
    static const unsigned char (*medianNetwork(int values, int &exchanges))[2];

private:
    int myOperation = MIN;
    int myCoverage = BOX;
    float myThreshold = 1.0f;
    float myRank = 0.5f;
};

#endif
