/*
 * Moves or smears an image along per-pixel vectors, leaving the pixel work to line objects that
 * subclasses create. A run first checks the whole images, then cuts the result window into parts
 * that are filled, copied or processed by lines. For processed parts, control goes from runParts
 * through runLines and the band table back to moveBand, which has no parameters for the vector
 * image or the mode. Those travel in myVector and myMode, so both must be set before runLines is
 * called, and one object cannot serve two runs at once.
 */
#include "IM_VectorOp.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UtilParts.h"
#include "IM_UtilPixel.h"
#include "IM_VectorOpLine.h"
#include "OS_Printf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// One row of width vectors of the vector image's backing colour, in its
// pixel type.
template <typename V>
void
fillVectorRow(std::vector<unsigned char> &row, int width, const std::vector<float> &backing)
{
    row.resize(size_t(width) * 2 * sizeof(V));
    V value[2];
    // The backing colour may hold fewer than two components; a missing one counts as 0, as it does
    // in refineMode.
    for (int c = 0; c < 2; ++c)
        value[c] = IMfromFloat<V>(size_t(c) < backing.size() ? backing[size_t(c)] : 0.0f);
    V *out = reinterpret_cast<V *>(row.data());
    for (int x = 0; x < width; ++x)
    {
        out[2 * x] = value[0];
        out[2 * x + 1] = value[1];
    }
}

// The rows or columns a scale grows the input region by: its ceiling,
// bounded so that a huge or invalid scale cannot overflow the region.
int
growth(float scale)
{
    const float limit = 16777216.0f;
    // Written as a negated comparison so that NaN is caught here too, since converting NaN to int
    // is undefined. An ordinary scale passes both tests: 2.3 gives 3.
    if (!(scale > -limit))
        return -int(limit);
    if (scale > limit)
        return int(limit);
    return int(std::ceil(scale));
}

} // namespace

// The band of a part; the line objects go by the depths themselves.
struct IM_VectorOp::Moved
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        // The downcast holds because runParts passes this band table to runLines on an
        // IM_VectorOp.
        return static_cast<const IM_VectorOp &>(op).moveBand(band);
    }
};

IM_VectorOp::~IM_VectorOp()
{
    myVector = nullptr;
}

bool
IM_VectorOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *vector = inputs.size() > 1 ? inputs[1] : nullptr;
    // The checks of the whole images once, before any part is written.
    myVector = vector;
    // checkRun takes the vector image from myVector, so the pointer has to be in place before this
    // call.
    bool ok = runLines(result, input, getVectorRules(), static_cast<const Line *>(nullptr));
    myVector = nullptr;
    return ok && run(result, input, vector);
}

IM_UnaryLines::Rules
IM_VectorOp::getVectorRules()
{
    Rules rules = readAround("Result", "Input");
    rules.channelsNamedSourceFirst = true;
    rules.depthNamedSourceFirst = true;
    return rules;
}

bool
IM_VectorOp::checkRun(const IM_Img &, const IM_Img &)
{
    return checkImage("Vector", myVector, 2);
}

bool
IM_VectorOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 2)
        return false;
    result = inputDescs[0];
    return true;
}

bool
IM_VectorOp::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region grown = wanted;
    grown.expand(growth(myScaleX), growth(myScaleY));
    needed.push_back(grown);
    // The order follows the input indices. A vector is read at the very pixel it moves, so this
    // region needs no margin.
    needed.push_back(wanted);
    return true;
}

int
IM_VectorOp::getNumInputs() const
{
    return 2;
}

int
IM_VectorOp::refineMode(int mode, const std::vector<float> &vectorBacking) const
{
    if (!(mode & VECTOR_BACKING))
        return mode;
    // A backing of (0.000005, 0) turns the part into a copy, while (0.5, 0) keeps the mode. NaN
    // fails both comparisons and so keeps the mode as well. An empty backing skips the loop and
    // gives a copy.
    for (size_t c = 0; c < 2 && c < vectorBacking.size(); ++c)
        if (!(vectorBacking[c] > -0.00001f && vectorBacking[c] < 0.00001f))
            return mode;
    return COPY;
}

void
IM_VectorOp::unknownDepth(const char *file, int line, const char *className, int resultDepth,
                          int vectorDepth)
{
    // Reports the result's depth if that is the one out of range, otherwise the vector's: depths 1
    // and 5 print 5.
    int code = (resultDepth < 0 || resultDepth > 2) ? resultDepth : vectorDepth;
    OSnotReachedPlain(file, line, "%s: Unknown bit depth %d\n", className, code);
}

bool
IM_VectorOp::run(IM_Img *result, IM_Img *input, IM_Img *vector)
{
    const std::vector<float> backing = vector->getBackingColor();
    const IM_Region &window = result->getWindow();
    std::vector<IM_Region> windows = {input->getWindow(), vector->getWindow()};
    std::vector<IM_Region> parts;

    // Pixels without input data get the result's backing colour.
    IM_UtilParts::getOutside(window, {input->getWindow()}, parts);
    if (!runParts(refineMode(FILL, backing), parts, result, input, vector))
        return false;

    // Bit i of the cell mask stands for windows[i]: 1 selects pixels inside the input but outside
    // the vector image, and 3 further down selects pixels inside both. With the outside parts
    // above, the three sets cover the result window without overlap.
    IM_UtilParts::getCell(window, windows, 1u, parts);
    if (!parts.empty() &&
        !runParts(refineMode(LINES | VECTOR_BACKING, backing), parts, result, input, vector))
        return false;

    IM_UtilParts::getCell(window, windows, 3u, parts);
    if (!parts.empty() &&
        !runParts(refineMode(LINES | VECTOR_DATA, backing), parts, result, input, vector))
        return false;
    return true;
}

bool
IM_VectorOp::runParts(int mode, const std::vector<IM_Region> &parts, IM_Img *result,
                      IM_Img *input, IM_Img *vector)
{
    if (parts.empty())
        return true;
    switch (mode & KIND_BITS)
    {
    case FILL:
        return IM_UtilParts::fill(result, parts, result->getBackingColor());
    case COPY:
        return IM_UtilParts::copy(result, input, parts);
    case LINES:
        break;
    default:
        return true;
    }

    // Checked here because filling needs no input pixels. Parts filled earlier in the run stay
    // written when this fails.
    if (!input->getData())
    {
        error(ERR_NULL_IMAGE, "Input");
        return false;
    }
    myMode = mode;
    bool ok = true;
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        std::unique_ptr<IM_Img> vectorPart;
        if (mode & VECTOR_DATA)
        {
            vectorPart.reset(IM_UtilParts::getSubImage(vector, part, "Vector"));
            if (!vectorPart)
            {
                ok = false;
                break;
            }
            myVector = vectorPart.get();
        }
        else
            myVector = vector;
        std::unique_ptr<IM_Img> resultPart(IM_UtilParts::getSubImage(result, part, "Result"));
        // The input is passed whole, not cut to the part, because displaced reads reach beyond the
        // part's edges. checkRun runs again here, now against the part's vector image.
        ok = resultPart && runLines(resultPart.get(), input, getVectorRules(),
                                    IM_DepthBands<Moved>::theBands);
        // vectorPart is destroyed at the end of this iteration, so the pointer into it must not
        // outlive it.
        myVector = nullptr;
        if (!ok)
            break;
    }
    myVector = nullptr;
    return ok;
}

bool
IM_VectorOp::moveBand(Band &band) const
{
    IM_Img *result = band.getResult();
    const IM_Img *input = band.getSource();
    const int vectorDepth = myVector->getBitDepth();
    // Making a line object changes nothing of the operation.
    std::unique_ptr<IM_VectorOpLine> line(
        const_cast<IM_VectorOp *>(this)->createLine(result->getBitDepth(), input, vectorDepth));
    if (!line)
        return false;

    const int channels = result->getChannels();
    std::vector<unsigned char> flags;
    // Flags left empty tell the line object that all channels are processed; otherwise there is
    // one byte per channel.
    if (!IM_ChannelMask::isAllChannels(myChannelMask, channels))
    {
        std::vector<bool> bits;
        IM_ChannelMask::expand(myChannelMask, bits, channels);
        flags.assign(bits.begin(), bits.end());
    }

    const int width = result->getWidth();
    const int x = result->getX();
    std::vector<unsigned char> constantRow;
    const bool constant = (myMode & VECTOR_BACKING) != 0;
    // The bytes of one vector, in the vector image's pixel type.
    const size_t vectorBytes = IMwithPixelType(
        vectorDepth,
        [&](auto component) {
            using V = decltype(component);
            if (constant)
                fillVectorRow<V>(constantRow, width, myVector->getBackingColor());
            return 2 * sizeof(V);
        },
        [] { return size_t(0); });
    // A size of 0 means the vector depth has no pixel type, so neither row addresses nor the
    // constant row could be formed.
    if (!vectorBytes)
        return false;

    // The band in strips of columns, each strip's rows one after the other,
    // so that the input rows its streaks read stay in the processor's
    // cache from one row to the next; a whole row of a wide image does not.
    for (int first = 0; first < width; first += STRIP_WIDTH)
    {
        // The last column is inclusive. A width of 300 gives strips 0 to 127, 128 to 255 and 256
        // to 299; taking the minimum with the remaining width keeps the final strip inside the
        // row.
        const int last = first + std::min(STRIP_WIDTH, width - first) - 1;
        // Each strip walks the same rows again, so the band's row iteration has to go back to its
        // start.
        band.restart();
        for (int y; band.next(y);)
        {
            // The constant row is indexed from the band's left edge, hence the byte offset by
            // first, whereas image pixels are addressed by window coordinates, hence x + first.
            const void *vectorRow = constant
                                        ? static_cast<const void *>(constantRow.data() +
                                                                    size_t(first) * vectorBytes)
                                        : myVector->getPixelAddr(x + first, y);
            line->processLine(result->getPixelAddr(x + first, y), vectorRow, y, x + first,
                              x + last, channels, flags);
        }
        // An abort ends the row loop just as running out of rows does, so it has to be told apart
        // here before the next strip restarts the band.
        if (band.aborted())
            return false;
    }
    return true;
}
