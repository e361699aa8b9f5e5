/*
 * Turns weighted contours into pixel coverage and blends a colour through it over a copy of the
 * input. addPoint collects points and widens the vertical extent; execute pastes the input, fills
 * around it and runs the band kernel on the rows that extent meets. In each band, drawBand gathers
 * a contour's edge crossings per sub-row, pairs them into spans and sums those in one coverage
 * tree per pixel row, which a filler then paints. Bands read the contours, weight tables and
 * channel flags without changing them, so all of these must be set before execute.
 */
#include "IM_Polygon.h"

#include "IM_ChannelMask.h"
#include "IM_CoveragePool.h"
#include "IM_CoverageTree.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_Paste.h"
#include "IM_PolygonFiller.h"
#include "IM_SetOutside.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>

namespace {

// A coordinate brought into a range where int arithmetic on it is safe.
double
clampCoordinate(double v, double limit)
{
    // A NaN fails both comparisons and comes back unchanged, so the limit holds for ordered values
    // and infinities.
    return v < -limit ? -limit : v > limit ? limit : v;
}

// Sub-pixel columns stay far inside int so that the pixel columns of
// a span and their neighbours never overflow.
const double theColumnLimit = double(1 << 30);

} // namespace

// Nested in the class so that it may call the protected drawBand. The band table picks band<T> by
// pixel type, and T matters only for the choice of filler; the coverage work is the same for each
// depth.
struct IM_Polygon::Drawn
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        return static_cast<const IM_Polygon &>(op).drawBand(band, &IM_PolygonFiller::createFor<T>);
    }
};

IM_Polygon::IM_Polygon()
{
    // The member initialisers set the bits and N but leave the two weight tables empty, and
    // drawBand indexes them, so they are built here.
    setSubsampleBits(4);
}

IM_Polygon::~IM_Polygon() = default;

void
IM_Polygon::setSubsampleBits(int bits)
{
    myBits = std::min(std::max(bits, 0), 8);
    myN = 1 << myBits;
    myLeftWeights.clear();
    myRightWeights.clear();
    for (int s = 0; s < myN; ++s)
    {
        // A span adds its left weight at its first sub-column and the negative right weight at its
        // last. With N = 4, sub-columns 1 to 2 of one pixel give 0.75 - 0.25 = 0.5, which is two
        // of four samples.
        myLeftWeights.push_back(float(myN - s) / float(myN));
        myRightWeights.push_back(-float(myN - 1 - s) / float(myN));
    }
}

void
IM_Polygon::setColor(const float color[5])
{
    std::copy(color, color + 5, myColor);
}

void
IM_Polygon::setChannelMask(int mask, int channels)
{
    if (IM_ChannelMask::isAllChannels(mask, channels))
        return;
    std::vector<bool> flags;
    IM_ChannelMask::expand(mask, flags, channels);
    // A non-empty flag list is what makes drawBand ask for the channel-subset filler.
    myChannelFlags.assign(flags.begin(), flags.end());
}

void
IM_Polygon::beginContour(float weight)
{
    myContours.push_back(Contour{weight, {}});
}

void
IM_Polygon::addPoint(float x, float y)
{
    if (myContours.empty())
        beginContour(1.0f);
    myContours.back().points.push_back(x);
    myContours.back().points.push_back(y);
    // The point stays in the contour, but a NaN taken as the first height would stick in both
    // bounds, as no later comparison with it succeeds.
    if (std::isnan(y))
        return;
    // The first usable height sets both bounds, so the initial zeros do not stretch the extent
    // down or up to row 0.
    if (!myHasExtent)
    {
        myMinY = myMaxY = y;
        myHasExtent = true;
    }
    myMinY = std::min(myMinY, y);
    myMaxY = std::max(myMaxY, y);
}

// Drawing does not depend on this call: drawBand joins the last point to the first by itself and
// sizes its buffers from its own count.
void
IM_Polygon::closeContour()
{
    if (myContours.empty())
        return;
    const std::vector<float> &p = myContours.back().points;
    const size_t count = p.size() / 2;
    if (count == 0)
        return;
    // Every edge counts once on each pixel row its widened row range meets;
    // the largest count bounds the crossings of any sub-row.
    IM_CoveragePool pool(10);
    IM_CoverageTree tree(&pool);
    // Half the int range keeps the conversions below defined for huge or infinite heights.
    const double limit = double(INT_MAX / 2);
    // Starting prev at the last point makes the first edge the closing one.
    for (size_t i = 0, prev = count - 1; i < count; prev = i++)
    {
        const double y0 = p[2 * prev + 1], y1 = p[2 * i + 1];
        if (std::isnan(y0) || std::isnan(y1))
            continue;
        // Rounding outward may count one row too many but misses none: an edge from 1.2 to 3.5 is
        // counted on rows 1 to 4.
        const int lo = int(std::floor(clampCoordinate(std::min(y0, y1), limit)));
        const int hi = int(std::ceil(clampCoordinate(std::max(y0, y1), limit)));
        tree.addRange(lo, hi, 1.0f);
    }
    int most = 0;
    std::vector<const IM_CoverageRun *> stack;
    if (tree.getRoot())
        stack.push_back(tree.getRoot());
    while (!stack.empty())
    {
        const IM_CoverageRun *run = stack.back();
        stack.pop_back();
        most = std::max(most, int(std::floor(run->coverage + 0.5f)));
        if (run->left)
            stack.push_back(run->left);
        if (run->right)
            stack.push_back(run->right);
    }
    myCapacity = std::max(myCapacity, most);
}

bool
IM_Polygon::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    // The base fills in the descriptor first; clearing the flag before that call could be
    // overwritten by it.
    if (!IM_Op::computeResultDesc(inputDescs, result))
        return false;
    result.setPremultiplied(0);
    return true;
}

bool
IM_Polygon::canRunInPlace(int) const
{
    // Once the paste and the outside fill are done, drawing blends over the result's own pixels
    // and needs none from the input.
    return true;
}

bool
IM_Polygon::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    // The images' presence only: the paste checks the rest.
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    rules.sameChannels = false;
    rules.anyDepth = true;
    if (!runLines(result, input, rules, static_cast<const Line *>(nullptr)))
        return false;
    // Tested before the paste, so that a bad mode leaves the result unwritten.
    if (myFillMode < 0 || myFillMode >= IM_PolygonFiller::NUM_MODES)
    {
        error(ERR_INVALID, "Fill mode");
        return false;
    }
    IM_Paste *paste = new IM_Paste;
    bool ok = paste->execute(result, input);
    IM_Op::decRef(paste);
    if (ok)
    {
        IM_SetOutside *fill = new IM_SetOutside;
        fill->setValues(input->getBackingColor());
        ok = fill->execute(result, input->getWindow());
        IM_Op::decRef(fill);
    }
    if (!ok || !myHasExtent || myContours.empty())
        return ok;

    // Widens the extent to whole rows, then cuts it to the result. Heights 2.5 to 12.2 on rows 0
    // to 9 give low 2 and high 13, so rows 2 to 9 are drawn. When first passes last, the contours
    // miss the result and the pasted picture stands.
    const double low = std::floor(double(myMinY));
    const double high = std::ceil(double(myMaxY));
    const int first = int(std::max(double(result->getY()), low));
    const int last = int(std::min(double(result->getTopY()), high));
    if (first > last || result->getWidth() <= 0)
        return ok;
    // Both first and last are drawn, hence the + 1 in the height.
    std::unique_ptr<IM_Img> rows(
        result->getSubImage(IM_Region(result->getWidth(), last - first + 1, result->getX(), first)));
    if (!rows)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    // The rows read nothing of the input.
    return runLines(rows.get(), input, rules, IM_DepthBands<Drawn>::theBands);
}

// Works in two stages: all contours are summed into the trees before the first line is painted, so
// overlapping contours blend once with their total coverage instead of one after another.
bool
IM_Polygon::drawBand(Band &band, Filler makeFiller) const
{
    try
    {
        const int lastLine = band.getLastLine();
        const int firstLine = band.getFirstLine();
        const IM_Img *result = band.getResult();
        const int n = myBits;
        const int64_t N = myN;
        const int rowsInBand = lastLine - firstLine + 1;
        const int64_t subRows = int64_t(rowsInBand) * N;
        const int64_t top = N * (int64_t(lastLine) + 1) - 1;
        const int64_t bottom = N * int64_t(firstLine);

        // Declared ahead of the trees that point to it, so it is destroyed after them.
        IM_CoveragePool pool(std::max(rowsInBand, 256));
        std::vector<IM_CoverageTree> trees(size_t(rowsInBand), IM_CoverageTree{&pool});
        // Crossings per sub-row, counted for each contour before they are
        // placed, so the buffer always fits them.
        std::vector<int> count(size_t(subRows) + 1);
        // The extra slot matters for count, where an edge reaching the lowest sub-row writes its
        // -1 one past the last index.
        std::vector<int64_t> start(size_t(subRows) + 1);
        std::vector<double> crossings;

        // The contours, in order, are the band's units before its lines:
        // the base's band gives them, reading the abort flag before each.
        const int contours = int(myContours.size());
        Band units(nullptr, nullptr, contours - 1, 0);
        for (int u; units.next(u);)
        {
            const Contour &contour = myContours[size_t(contours - 1 - u)];
            const std::vector<float> &p = contour.points;
            const size_t points = p.size() / 2;
            if (points < 2)
                continue;
            // Each of the N sub-rows carries an equal share, so a pixel covered on all of them
            // sums to the full weight. With weight 1 and N = 4, two sub-rows covered over half the
            // pixel give 2 x 0.25 x 0.5 = 0.25.
            const float w = contour.weight / float(N);

            // The sub-rows of each edge: from the ceiling of its lower end up
            // to, not including, the ceiling of its upper end, so a vertex on
            // a sub-row is counted once.
            auto edgeRows = [&](size_t a, size_t b, int64_t &k0, int64_t &k1) {
                const double y0 = double(p[2 * a + 1]) * double(N);
                const double y1 = double(p[2 * b + 1]) * double(N);
                // A horizontal edge crosses no sub-row, and its slope would divide by zero.
                if (!(y0 != y1) || std::isnan(p[2 * a]) || std::isnan(p[2 * b]))
                    return false;
                // Scaled heights 1 to 3 take sub-rows 1 and 2, and a following edge from 3 to 5
                // takes 3 and 4, so the shared vertex at 3 yields one crossing.
                const double lo = std::ceil(std::min(y0, y1));
                const double hi = std::ceil(std::max(y0, y1)) - 1.0;
                if (hi < double(bottom) || lo > double(top))
                    return false;
                const int64_t ylo = std::max(bottom, int64_t(lo));
                const int64_t yhi = std::min(top, int64_t(hi));
                if (ylo > yhi)
                    return false;
                // Indices run downward, so the upper sub-row becomes the first index.
                k0 = top - yhi;
                k1 = top - ylo;
                return true;
            };

            std::fill(count.begin(), count.end(), 0);
            int64_t k0 = 0, k1 = 0;
            for (size_t i = 0, prev = points - 1; i < points; prev = i++)
                if (edgeRows(prev, i, k0, k1))
                {
                    // Marks where the edge's range begins and ends; the running sum below turns
                    // the marks into counts. Ranges 0 to 3 and 2 to 5 give counts 1, 1, 2, 2, 1, 1
                    // and starts 0, 1, 2, 4, 6, 7, with a total of 8.
                    count[size_t(k0)] += 1;
                    count[size_t(k1) + 1] -= 1;
                }
            int64_t total = 0;
            int running = 0;
            for (int64_t k = 0; k < subRows; ++k)
            {
                running += count[size_t(k)];
                count[size_t(k)] = running;
                start[size_t(k)] = total;
                total += running;
            }
            if (total == 0)
                continue;
            crossings.resize(size_t(total));
            // The starts are advanced in place while crossings are stored; a sub-row's beginning
            // is found again later as its cursor minus its count.
            std::vector<int64_t> &cursor = start;
            for (size_t i = 0, prev = points - 1; i < points; prev = i++)
            {
                // The same test as in the counting pass, so each sub-row receives exactly as many
                // crossings as were reserved for it.
                if (!edgeRows(prev, i, k0, k1))
                    continue;
                const double x0 = double(p[2 * prev]) * double(N);
                const double y0 = double(p[2 * prev + 1]) * double(N);
                const double x1 = double(p[2 * i]) * double(N);
                const double y1 = double(p[2 * i + 1]) * double(N);
                const double slope = (x1 - x0) / (y1 - y0);
                for (int64_t k = k0; k <= k1; ++k)
                {
                    const double ys = double(top - k);
                    crossings[size_t(cursor[size_t(k)]++)] = x0 + (ys - y0) * slope;
                }
            }
            // The cursors now stand at the end of each sub-row's crossings.
            for (int64_t k = 0; k < subRows; ++k)
            {
                const int c = count[size_t(k)];
                if (c < 2)
                    continue;
                double *xs = crossings.data() + (cursor[size_t(k)] - c);
                std::sort(xs, xs + c);
                IM_CoverageTree &tree = trees[size_t(k >> n)];
                // Crossings pair up as enter and leave. An odd one left over, possible when an
                // edge with a NaN x was dropped, opens no span.
                for (int j = 0; j + 1 < c; j += 2)
                {
                    // Rounding picks the sub-columns whose centres lie between the crossings: 2.3
                    // and 6.6 give c0 = 2 and c1 = 7, so columns 2 to 6 are covered.
                    const int c0 = int(std::floor(clampCoordinate(xs[j], theColumnLimit) + 0.5));
                    const int c1 = int(std::floor(clampCoordinate(xs[j + 1], theColumnLimit) + 0.5));
                    if (c0 >= c1)
                        continue;
                    // With N = 4, columns 2 to 6 give J = 0 and K = 1. Pixel 1 gets w from the
                    // range and -0.25 w from the right end, leaving 0.75 w; pixel 0 gets 0.5 w.
                    // Shift and mask also agree left of zero, where column -1 is sub-column 3 of
                    // pixel -1.
                    const int J = c0 >> n;
                    const int K = (c1 - 1) >> n;
                    if (J < K)
                        tree.addRange(J + 1, K, w);
                    tree.addPoint(J, w * myLeftWeights[size_t(c0 & (myN - 1))]);
                    tree.addPoint(K, w * myRightWeights[size_t((c1 - 1) & (myN - 1))]);
                }
            }
        }
        // An abort ends the loop above early with incomplete trees, so the band stops before
        // painting from them.
        if (units.aborted())
            return false;

        std::unique_ptr<IM_PolygonFiller> filler(
            makeFiller(myFillMode, !myChannelFlags.empty()));
        if (!filler)
            return false;
        // The colour goes first, since it also tells the filler how many channels a pixel has.
        filler->setColor(result->getChannels(), myColor);
        filler->startX = result->getX();
        filler->lastIndex = std::max(0, result->getWidth() - 1);
        filler->setChannels(myChannelFlags);
        int y = 0;
        while (band.next(y))
        {
            const IM_CoverageRun *root = trees[size_t(lastLine - y)].getRoot();
            // A row no span reached keeps its pasted pixels.
            if (!root)
                continue;
            filler->setLine(band.getResult()->getLineAddr(y));
            filler->fillSpans(root);
        }
        return true;
    }
    catch (const std::bad_alloc &)
    {
        // Running out of memory in the buffers or trees becomes an operator error here instead of
        // an exception leaving the kernel.
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
}
