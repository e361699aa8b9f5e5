/*
 * Measures the pixel differences between two images and turns them into seven grain estimates.
 * execute checks that the inputs match, shrinks their common window and dispatches on the depth to
 * computeStats, which sums squares, products with earlier pixels of the row and products between
 * channels. The sums are kept in members, from which getStats and getGrainEstimate take their
 * figures, so execute has to run first.
 */
#include "IM_GrainStats.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <cmath>
#include <cstdint>

IM_GrainStats::~IM_GrainStats() = default;

bool
IM_GrainStats::threadedExecute(int)
{
    // The sums end up in unguarded members, so concurrent runs on one object would overwrite each
    // other's.
    return false;
}

bool
IM_GrainStats::computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed)
{
    needed.push_back(myRegion);
    needed.push_back(myRegion);
    return true;
}

bool
IM_GrainStats::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 2)
        return false;
    IM_Region window = inputDescs[0].getWindow();
    window.intersect(inputDescs[1].getWindow());
    window.intersect(myRegion);
    result = inputDescs[0];
    result.setWindow(window);
    return true;
}

void
IM_GrainStats::getStats(double &count, double sumSq[3], double lag1[3], double lag2[3],
                        double &cross) const
{
    count = mySampleCount;
    for (int c = 0; c < 3; ++c)
    {
        sumSq[c] = mySumSq[c];
        lag1[c] = myLag1Sum[c];
        lag2[c] = myLag2Sum[c];
    }
    cross = myCrossSum;
}

bool
IM_GrainStats::execute(IM_Img *, const std::vector<IM_Img *> &inputs)
{
    if (inputs.size() != 2 || !inputs[0] || !inputs[1])
        return false;
    const IM_Img *a = inputs[0], *b = inputs[1];
    // The two inputs of one depth and channel count, their windows free.
    IM_UnaryLines::Rules pair;
    // The checker compares a result with a source; here the first input takes the result's place,
    // and the names identify the inputs instead.
    pair.resultName = "first input";
    pair.sourceName = "second input";
    pair.sourceCoversResult = false;
    bool done = false;
    if (!IM_UnaryLines::checkRules(a, b, pair, done))
        return false;
    IM_Region area = a->getWindow();
    area.intersect(b->getWindow());
    // Negative amounts shrink the area, which keeps the border pixels out of the sums.
    area.expand(-8, -8);
    if (area.getWidth() == 0 || area.getHeight() == 0)
        return true;
    if (!a->getData() || !b->getData())
    {
        error(ERR_NULL_IMAGE, !a->getData() ? "first input data" : "second input data");
        return false;
    }
    return IMwithPixelType(
        a->getBitDepth(),
        [&](auto pixel) { return computeStats<decltype(pixel)>(a, b, area); },
        [this] {
            // For a depth without a pixel type the sums are cleared, so that none of an earlier
            // run remain.
            mySampleCount = myCrossSum = 0.0;
            for (int c = 0; c < 3; ++c)
                mySumSq[c] = myLag1Sum[c] = myLag2Sum[c] = 0.0;
            return false;
        });
}

template <typename T>
bool
IM_GrainStats::computeStats(const IM_Img *a, const IM_Img *b, const IM_Region &area)
{
    double count = 0.0, sumSq[3] = {0, 0, 0}, lag1[3] = {0, 0, 0}, lag2[3] = {0, 0, 0};
    double cross = 0.0;
    // One step serves both images, since checkRules has required equal channel counts.
    const int step = a->getChannels();
    const int measured = step < 3 ? step : 3;
    const int w = area.getWidth();
    // This band has no images; it only hands out the rows of the area and tells whether the run
    // was aborted.
    IM_UnaryLines::Band rows(nullptr, nullptr, area.getTopY(), area.getY());
    for (int y; rows.next(y);)
    {
        const T *pa = static_cast<const T *>(a->getPixelAddr(area.getX(), y));
        const T *pb = static_cast<const T *>(b->getPixelAddr(area.getX(), y));
        // The first pixel of a row only supplies the history, so a row of 10 pixels counts 9
        // samples.
        count += double(w - 1);
        // p: the difference of the pixel before; q: two before, held in
        // single precision (the first pixel's at the row's start).
        double p[3] = {0, 0, 0};
        float q[3] = {0, 0, 0};
        for (int c = 0; c < measured; ++c)
        {
            p[c] = double(IMtoFloat(pa[c])) - double(IMtoFloat(pb[c]));
            q[c] = float(p[c]);
        }
        // Differences 1, 2, 3 along a row give squares 4 + 9 = 13, lag1 1*2 + 2*3 = 8 and lag2 1*2
        // + 1*3 = 5. The second pixel has none two before it, so the first one is used.
        for (int x = 1; x < w; ++x)
        {
            pa += step;
            pb += step;
            double d[3] = {0, 0, 0};
            for (int c = 0; c < measured; ++c)
            {
                d[c] = double(IMtoFloat(pa[c])) - double(IMtoFloat(pb[c]));
                sumSq[c] += d[c] * d[c];
                lag1[c] += p[c] * d[c];
                lag2[c] += double(q[c]) * d[c];
            }
            // Channels the image lacks hold 0 here and add nothing; a one-channel image gives a
            // cross sum of 0.
            cross += d[0] * d[1] + d[1] * d[2] + d[2] * d[0];
            for (int c = 0; c < 3; ++c)
            {
                // q must take the old p before p is replaced, or both lags would see the same
                // pixel.
                q[c] = float(p[c]);
                p[c] = d[c];
            }
        }
    }
    // An aborted run leaves no sums of the rows it read.
    const bool aborted = rows.aborted();
    if (aborted)
    {
        count = cross = 0.0;
        for (int c = 0; c < 3; ++c)
            sumSq[c] = lag1[c] = lag2[c] = 0.0;
    }
    mySampleCount = count;
    for (int c = 0; c < 3; ++c)
    {
        mySumSq[c] = sumSq[c];
        myLag1Sum[c] = lag1[c];
        myLag2Sum[c] = lag2[c];
    }
    myCrossSum = cross;
    return !aborted;
}

// Entries 0 to 2 and 3 to 5 are per channel, entry 6 is across channels. All seven are written
// even when the answer is false, with 0 for what cannot be estimated. An image of fewer than three
// channels therefore gives false, though its own channels may hold estimates.
bool
IM_GrainStats::getGrainEstimate(double est[7]) const
{
    bool ok = true;
    double total = mySumSq[0] + mySumSq[1] + mySumSq[2];
    if (total != 0.0)
    {
        // This ratio lies between -0.5 and 1, reaching 1 when the three differences are equal at
        // every sample.
        double a = myCrossSum / total;
        est[6] = 0.0109246 + 0.939988 * a + 1.05415 * a * a - 4.01424 * a * a * a +
                 2.95371 * a * a * a * a;
    }
    else
    {
        est[6] = 0.0;
        ok = false;
    }
    for (int k = 0; k < 3; ++k)
    {
        // These cases would divide by zero below; skipping the channel leaves the others to be
        // estimated.
        if (mySampleCount <= 1.0 || mySumSq[k] == 0.0)
        {
            est[k] = est[k + 3] = 0.0;
            ok = false;
            continue;
        }
        // The root mean square of the differences, with no mean subtracted: a sum of 16 over 5
        // samples gives 2. d and t are the lag sums relative to the squares, 8/13 and 5/13 for the
        // row traced in computeStats.
        double e = std::sqrt(mySumSq[k] / (mySampleCount - 1.0));
        double d = myLag1Sum[k] / mySumSq[k];
        double t = myLag2Sum[k] / mySumSq[k];
        est[k] = 0.003245 + 0.8840182 * e + 0.0059585 * d - 0.0868895 * t + 0.7152006 * e * e +
                 2.0679482 * e * d + 0.7559376 * e * t + 0.0254957 * d * d - 0.1993676 * d * t +
                 0.3469969 * t * t + 5.0622426 * e * d * t;
        // The logarithm and the division need e above 0, which the test above ensures by excluding
        // a zero sum.
        est[k + 3] = 333.31 + 34.418 * std::log(e) - 0.027609 / e - 713.65 * e +
                     539.67 * e * e - 445.89 * e * e * e - 1561.7 * std::cbrt(e) +
                     1700.4 * std::sqrt(e) + 6.9857 * d + 4.4602 * t - 9.6653 * d * d +
                     24.115 * d * t - 19.894 * t * t;
    }
    return ok;
}

void
IM_GrainStats::printGrainEstimate() const
{
    double e[7];
    // The return value is ignored, so entries that could not be estimated print as zeros.
    getGrainEstimate(e);
    OSprintf("%f %f %f %f %f %f %f\n", e[0], e[1], e[2], e[3], e[4], e[5], e[6]);
}
