#include "IM_VectorOp.h"

#include "IM_BitDepth.h"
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
    if (!(scale > -limit))
        return -int(limit);
    if (scale > limit)
        return int(limit);
    return int(std::ceil(scale));
}

} // namespace

IM_VectorOp::~IM_VectorOp()
{
    myVector = nullptr;
}

bool
IM_VectorOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *vector = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!checkNotNull("Input", input) || !checkNotNull("Result", result))
        return false;
    if (!checkSameBitDepth("Input", "Result", input, result) ||
        !checkSameChannels("Input", "Result", input, result))
        return false;
    if (!checkChannels("Vector", vector, 2))
        return false;
    return run(result, input, vector);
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
    for (size_t c = 0; c < 2 && c < vectorBacking.size(); ++c)
        if (!(vectorBacking[c] > -0.00001f && vectorBacking[c] < 0.00001f))
            return mode;
    return COPY;
}

void
IM_VectorOp::unknownDepth(const char *file, int line, const char *className, int resultDepth,
                          int vectorDepth)
{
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
        ok = resultPart && runBands(resultPart.get(), input);
        myVector = nullptr;
        if (!ok)
            break;
    }
    myVector = nullptr;
    return ok;
}

bool
IM_VectorOp::processLines(int lastLine, int firstLine)
{
    const int vectorDepth = myVector->getBitDepth();
    std::unique_ptr<IM_VectorOpLine> line(createLine(myResult->getBitDepth(), myInput, vectorDepth));
    if (!line)
        return false;

    const int channels = myResult->getChannels();
    std::vector<unsigned char> flags;
    if (!IM_ChannelMask::isAllChannels(myChannelMask, channels))
    {
        std::vector<bool> bits;
        IM_ChannelMask::expand(myChannelMask, bits, channels);
        flags.assign(bits.begin(), bits.end());
    }

    const int width = myResult->getWidth();
    const int x = myResult->getX();
    std::vector<unsigned char> constantRow;
    const bool constant = (myMode & VECTOR_BACKING) != 0;
    if (constant)
    {
        const std::vector<float> &backing = myVector->getBackingColor();
        if (vectorDepth == IM_BitDepth::UINT8)
            fillVectorRow<uint8_t>(constantRow, width, backing);
        else if (vectorDepth == IM_BitDepth::UINT16)
            fillVectorRow<uint16_t>(constantRow, width, backing);
        else
            fillVectorRow<float>(constantRow, width, backing);
    }

    // The band in strips of columns, each strip's rows one after the other,
    // so that the input rows its streaks read stay in the processor's
    // cache from one row to the next; a whole row of a wide image does not.
    const size_t vectorBytes = 2 * (vectorDepth == IM_BitDepth::UINT8    ? sizeof(uint8_t)
                                    : vectorDepth == IM_BitDepth::UINT16 ? sizeof(uint16_t)
                                                                         : sizeof(float));
    for (int first = 0; first < width; first += STRIP_WIDTH)
    {
        const int last = first + std::min(STRIP_WIDTH, width - first) - 1;
        for (int y = lastLine; y >= firstLine; --y)
        {
            if (isAborted())
                return false;
            const void *vectorRow = constant
                                        ? static_cast<const void *>(constantRow.data() +
                                                                    size_t(first) * vectorBytes)
                                        : myVector->getPixelAddr(x + first, y);
            line->processLine(myResult->getPixelAddr(x + first, y), vectorRow, y, x + first,
                              x + last, channels, flags);
        }
    }
    return true;
}
