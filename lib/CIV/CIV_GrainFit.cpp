/*
 * Reduces summed pixel statistics to node settings in three steps that must run in order: add
 * merges the sums of several regions, measure divides them into deviations and correlations, and
 * convert feeds those to fitted polynomials. The last two return false and set a reason when their
 * result cannot be used.
 */
#include "CIV_GrainFit.h"

#include <cmath>

void
CIV_GrainFit::Sums::add(const Sums &other)
{
    count += other.count;
    for (int c = 0; c < 3; ++c)
    {
        sumSq[c] += other.sumSq[c];
        lag1[c] += other.lag1[c];
        lag2[c] += other.lag2[c];
    }
    cross += other.cross;
}

double
CIV_GrainFit::Parameters::meanStdDev() const
{
    return (stdDev[0] + stdDev[1] + stdDev[2]) / 3.0;
}

double
CIV_GrainFit::Parameters::meanSpatialCorr() const
{
    return (spatialCorr[0] + spatialCorr[1] + spatialCorr[2]) / 3.0;
}

bool
CIV_GrainFit::measure(const Sums &sums, Measurements &out, const char *&reason)
{
    // The negated test also refuses NaN.
    if (!(sums.count > 2.0))
    {
        reason = "Too few pixels to measure";
        return false;
    }
    // sumSq is a divisor below, and convert takes the logarithm and the reciprocal of the
    // deviation, so zero must stop here.
    for (int c = 0; c < 3; ++c)
        if (!(sums.sumSq[c] > 0.0) || !std::isfinite(sums.sumSq[c]))
        {
            reason = "No grain in the boxes (a channel does not vary)";
            return false;
        }
    for (int c = 0; c < 3; ++c)
    {
        // No mean is subtracted, so the sums must already be of deviations. With count 101, sumSq
        // 4 and lag1 2, the deviation is sqrt(4 / 100) = 0.2 and corr1 is 2 / 4 = 0.5.
        out.stdDev[c] = std::sqrt(sums.sumSq[c] / (sums.count - 1.0));
        out.corr1[c] = sums.lag1[c] / sums.sumSq[c];
        out.corr2[c] = sums.lag2[c] / sums.sumSq[c];
    }
    out.channelCorr = sums.cross / (sums.sumSq[0] + sums.sumSq[1] + sums.sumSq[2]);
    return true;
}

bool
CIV_GrainFit::convert(const Measurements &in, Parameters &out, const char *&reason)
{
    const double k = in.channelCorr;
    out.colorCorr = 2.95371 * std::pow(k, 4) - 4.01424 * std::pow(k, 3) + 1.05415 * k * k +
                    0.939988 * k + 0.0109246;
    bool finite = std::isfinite(out.colorCorr);
    for (int i = 0; i < 3; ++i)
    {
        const double c = in.stdDev[i], b = in.corr1[i], d = in.corr2[i];
        out.stdDev[i] = 0.003245 + 0.8840182 * c + 0.0059585 * b - 0.0868895 * d +
                        0.7152006 * c * c + 2.0679482 * c * b + 0.7559376 * c * d +
                        0.0254957 * b * b - 0.1993676 * b * d + 0.3469969 * d * d +
                        5.0622426 * c * b * d;
        out.spatialCorr[i] = 34.418 * std::log(c) + 1700.4 * std::sqrt(c) -
                             1561.7 * std::cbrt(c) - 0.027609 / c + 333.31 - 713.65 * c +
                             539.67 * c * c - 445.89 * c * c * c + 6.9857 * b + 4.4602 * d -
                             9.6653 * b * b + 24.115 * b * d - 19.894 * d * d;
        // Checked per channel but reported after the loop, so out is filled even when the result
        // is false.
        finite = finite && std::isfinite(out.stdDev[i]) && std::isfinite(out.spatialCorr[i]);
    }
    if (!finite)
    {
        reason = "The measured grain gives no usable settings";
        return false;
    }
    return true;
}
