#include "IM_TrackCorrelation.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "OS_Printf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

// The finest refinement step.
constexpr float MIN_PRECISION = 1.0f / 1024.0f;

// The correlation of a candidate (rows of w samples, their sums) with the
// zero-mean pattern of sum of squares patternSquares.
float
correlate(const std::vector<float *> &rows, const std::vector<float> &rowSums,
          const float *pattern, float patternSquares, int w, int h)
{
    float total = 0.0f;
    for (int k = 0; k < h; ++k)
        total += rowSums[size_t(k)];
    const float mean = total / float(size_t(w) * size_t(h));
    double c = 0.0, v = 0.0;
    for (int k = 0; k < h; ++k)
    {
        const float *row = rows[size_t(k)];
        const float *p = pattern + size_t(k) * size_t(w);
        for (int l = 0; l < w; ++l)
        {
            const double d = double(row[l] - mean);
            c += d * p[l];
            v += d * d;
        }
    }
    const double t = double(patternSquares) * v;
    if (t > -0.00001 && t < 0.00001)
        return 0.0f;
    return float(c / std::sqrt(t));
}

bool
isOneFloatChannel(const IM_Img *image)
{
    return IMisPixelType<float>(image->getBitDepth()) && image->getChannels() == 1 &&
           (image->getData() || image->getWindow().isEmpty());
}

} // namespace

IM_TrackCorrelation::IM_TrackCorrelation() = default;

IM_TrackCorrelation::~IM_TrackCorrelation() = default;

bool
IM_TrackCorrelation::needsReference() const
{
    return true;
}

bool
IM_TrackCorrelation::execute(IM_Img *, const std::vector<IM_Img *> &inputs)
{
    IM_Img *search = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *reference = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!search || !reference)
        return false;
    // Nothing found unless the search says otherwise.
    myFoundX = myStartX;
    myFoundY = myStartY;
    myMatchError = 1.0f;
    if (!isOneFloatChannel(search) || !isOneFloatChannel(reference))
    {
        OSprintf("Wrong number of channels or bit depth\n");
        return true;
    }
    if (myPatternWidth < 1 || myPatternHeight < 1 || myReferenceWidth < 1 ||
        myReferenceHeight < 1)
        return true;
    mySearch = search;
    myReference = reference;
    scan();
    mySearch = nullptr;
    myReference = nullptr;
    return true;
}

void
IM_TrackCorrelation::scan()
{
    const int w = myPatternWidth, h = myPatternHeight;
    const size_t samples = size_t(w) * size_t(h);
    // Far beyond any feature: refused before it sizes an allocation.
    const bool tooLarge = samples > (size_t(1) << 28);
    std::unique_ptr<float[]> pattern(tooLarge ? nullptr : new (std::nothrow) float[samples]);
    std::unique_ptr<float[]> candidate(tooLarge ? nullptr : new (std::nothrow) float[samples]);
    if (!pattern || !candidate)
    {
        error(ERR_OUT_OF_MEMORY);
        return;
    }

    // The pattern: the centres of a w x h grid of cells over the reference
    // box, made zero-mean.
    const float stepX = float(myReferenceWidth) / float(w);
    const float stepY = float(myReferenceHeight) / float(h);
    const float left = myReferenceX - float(myReferenceWidth) / 2.0f + stepX / 2.0f - 0.5f;
    const float bottom = myReferenceY - float(myReferenceHeight) / 2.0f + stepY / 2.0f - 0.5f;
    float sum = 0.0f;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
        {
            float v = sampleReferenceBilinear(left + float(j) * stepX, bottom + float(i) * stepY);
            pattern[size_t(i) * size_t(w) + size_t(j)] = v;
            sum += v;
        }
    const float mean = sum / float(samples);
    float squares = 0.0f;
    for (size_t k = 0; k < samples; ++k)
    {
        pattern[k] -= mean;
        squares += pattern[k] * pattern[k];
    }

    std::vector<float *> rows(static_cast<size_t>(h));
    std::vector<float> rowSums(static_cast<size_t>(h));
    for (int k = 0; k < h; ++k)
        rows[size_t(k)] = candidate.get() + size_t(k) * size_t(w);

    // The start position is the expected centre of the feature: corners
    // are compared with the corner it stands for. (Compared with the
    // corners themselves, it would pull every weak or flat match half a
    // pattern up and right, and a run of steps would creep that way.)
    const float startCornerX = myStartX - float(w) / 2.0f;
    const float startCornerY = myStartY - float(h) / 2.0f;
    float bestScore = 0.0f;
    float bestX = startCornerX, bestY = startCornerY;

    // The whole-pixel scan, the candidate sliding up one row at a time. It
    // covers the search region asked for: the image's data window may be
    // smaller (only where the source has pixels), and the ground outside
    // it is part of what is matched.
    const IM_Region &sw = mySearchRegion.isEmpty() ? mySearch->getWindow() : mySearchRegion;
    const int sx0 = sw.getX(), sy0 = sw.getY();
    const int lastX = sw.getWidth() - w - 4, lastY = sw.getHeight() - h - 4;
    const double diagonal = std::sqrt(double(w) * w + double(h) * h);
    auto readRow = [&](int k, int cx, int cy) {
        float *row = rows[size_t(k)];
        float s = 0.0f;
        for (int l = 0; l < w; ++l)
        {
            row[l] = sampleSearchNearest(float(cx + l), float(cy + k));
            s += row[l];
        }
        rowSums[size_t(k)] = s;
    };
    for (int x = 1; x <= lastX; ++x)
    {
        const int cx = sx0 + x;
        for (int y = 1; y <= lastY; ++y)
        {
            const int cy = sy0 + y;
            if (y == 1)
            {
                for (int k = 0; k < h; ++k)
                    readRow(k, cx, cy);
            }
            else
            {
                std::rotate(rows.begin(), rows.begin() + 1, rows.end());
                std::rotate(rowSums.begin(), rowSums.begin() + 1, rowSums.end());
                readRow(h - 1, cx, cy);
            }
            const float r = correlate(rows, rowSums, pattern.get(), squares, w, h);
            const double dx = double(cx) - startCornerX, dy = double(cy) - startCornerY;
            const double s = 0.5887 * std::sqrt(dx * dx + dy * dy) / diagonal;
            const float score = float(0.6 * r + 0.3 * std::exp(-2.0 * s * s));
            if (score > bestScore)
            {
                bestScore = score;
                bestX = float(cx);
                bestY = float(cy);
            }
        }
    }

    // Sub-pixel refinement around the best corner, by correlation alone.
    const float p = myPrecision;
    if (p > 0.0f && p < 1.0f)
    {
        const float step = std::max(p, MIN_PRECISION);
        const float x0 = bestX - 0.5f, y0 = bestY - 0.5f;
        const float xEnd = bestX + 0.5f + step, yEnd = bestY + 0.5f + step;
        for (int i = 0;; ++i)
        {
            const float x = x0 + float(i) * step;
            if (!(x < xEnd))
                break;
            for (int j = 0;; ++j)
            {
                const float y = y0 + float(j) * step;
                if (!(y < yEnd))
                    break;
                for (int k = 0; k < h; ++k)
                {
                    float *row = rows[size_t(k)];
                    float s = 0.0f;
                    for (int l = 0; l < w; ++l)
                    {
                        row[l] = sampleSearchBilinear(x + float(l), y + float(k));
                        s += row[l];
                    }
                    rowSums[size_t(k)] = s;
                }
                const float r = correlate(rows, rowSums, pattern.get(), squares, w, h);
                if (r > bestScore)
                {
                    bestScore = r;
                    bestX = x;
                    bestY = y;
                }
            }
        }
    }

    myFoundX = bestX + float(w) / 2.0f;
    myFoundY = bestY + float(h) / 2.0f;
    myMatchError = 1.0f - bestScore;
}
