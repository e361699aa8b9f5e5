#include "IM_VectorBlurUD.h"

#include "IM_BitDepth.h"
#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_Transform.h"
#include "IM_UnaryLines.h"
#include "UT_Matrix3.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const char *const theKernelName = "vector blur unidirectional";

struct OpRelease
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

} // namespace

IM_VectorBlurUD::~IM_VectorBlurUD() = default;

void
IM_VectorBlurUD::setFilter(int type, int window, float mitchellB, float mitchellC,
                           float kaiserAlpha)
{
    myFilterType = type;
    myWindowType = window;
    myMitchellB = mitchellB;
    myMitchellC = mitchellC;
    myKaiserAlpha = kaiserAlpha;
    updateKernelSize();
}

void
IM_VectorBlurUD::setLength(float x, float y)
{
    myLengthX = x;
    myLengthY = y;
    myLengthSet = true;
    updateKernelSize();
}

bool
IM_VectorBlurUD::validFilter() const
{
    return myFilterType >= IM_Filter::BOX && myFilterType <= IM_Filter::LANCZOS3;
}

namespace {

// Taps of the filter's table for a blur: 2 * ceil(radius) + 1, the radius
// (at least 0.5) formed in double precision from the single-precision
// blur, so that a blur rounded up by single precision widens the table
// where the radius lands just above a whole number. 0 when the kernel
// would be too large.
int
tapsFor(int filterType, float blur)
{
    double radius = std::max(0.5, double(IM_Filter::getBaseRadius(filterType)) * double(blur));
    if (!(radius < 1e6))
        return 0;
    return 2 * int(std::ceil(radius)) + 1;
}

} // namespace

void
IM_VectorBlurUD::updateKernelSize()
{
    myWidth = myHeight = 0;
    mySizeFailed = false;
    if (myLengthSet && validFilter() && myLengthX > 0.0f && myLengthY > 0.0f)
    {
        const double radius = double(IM_Filter::getBaseRadius(myFilterType));
        myWidth = tapsFor(myFilterType, float(0.5 * double(myLengthX) / radius));
        myHeight = tapsFor(myFilterType, float(0.5 * double(myLengthY) / radius));
        if (myWidth < 1 || myHeight < 1)
        {
            mySizeFailed = true;
            myWidth = myHeight = 0;
        }
    }
    setKernelSize(myWidth, myHeight);
}

void
IM_VectorBlurUD::cutToExtents(float *row, int width, float low, float high)
{
    const float start = float(width) * (0.5f * low + 0.5f);
    const float end = float(width) * (0.5f * high + 0.5f);
    const double s = std::floor(double(start));
    const double e = std::ceil(double(end));
    for (int i = 0; i < width; ++i)
        if (!(double(i) >= s) || !(double(i) < e))
            row[i] = 0.0f;
}

IM_Img *
IM_VectorBlurUD::buildKernel() const
{
    const int kw = myWidth, kh = myHeight;
    std::unique_ptr<IM_Img> row(
        IM_Img::create(IM_ImgDesc(IM_Region(kw, 1, 0, 0), IM_BitDepth::FLOAT32, 1), theKernelName));
    std::unique_ptr<IM_Img> kernel(
        IM_Img::create(IM_ImgDesc(IM_Region(kw, kh, 0, 0), IM_BitDepth::FLOAT32, 1), theKernelName));
    std::unique_ptr<IM_Transform, OpRelease> transform(IM_Transform::create(
        4, IM_Filter::MITCHELL, IM_Filter::WINDOW_NONE, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f));
    if (!row || !kernel || !transform || !row->getData() || !kernel->getData())
    {
        if (row && kernel && transform)
            error(ERR_OUT_OF_MEMORY);
        return nullptr;
    }

    // The filter's weights, each at its own tap: the table may have dropped
    // empty taps at its ends, and its offset tells where its first one is.
    float *weights = static_cast<float *>(row->getData());
    std::fill(weights, weights + kw, 0.0f);
    const float blur =
        float(0.5 * double(myLengthX) / double(IM_Filter::getBaseRadius(myFilterType)));
    IM_Filter table(myFilterType, myWindowType, 1.0f, float(kw) * 0.5f, 0, 1, nullptr, blur,
                    myMitchellB, myMitchellC, myKaiserAlpha);
    for (int i = 0; i < table.getSize(); ++i)
    {
        const int at = table.getOffset() + i;
        if (at >= 0 && at < kw)
            weights[at] = table.getWeights()[i];
    }
    cutToExtents(weights, kw, myExtentLow, myExtentHigh);

    float kept = 0.0f;
    for (int i = 0; i < kw; ++i)
        kept += std::fabs(weights[i]);
    if (kept == 0.0f)
    {
        // Nothing left to blur with: the kernel that copies.
        float *k = static_cast<float *>(kernel->getData());
        std::fill(k, k + int64_t(kw) * kh, 0.0f);
        *static_cast<float *>(kernel->getPixelAddr(kw / 2, kh / 2)) = 1.0f;
        return kernel.release();
    }

    // The row's centre to the origin, stretched across, turned, and moved to
    // the kernel's centre.
    UT_Matrix3 matrix;
    matrix.translate(-float(kw) * 0.5f, -0.5f);
    matrix.scale(1.0f, myLengthY / myLengthX);
    matrix.rotate(myAngle);
    matrix.translate(float(kw) * 0.5f, float(kh) * 0.5f);
    transform->setMatrix(matrix);
    if (!transform->execute(kernel.get(), {row.get()}))
        return nullptr;
    return kernel.release();
}

bool
IM_VectorBlurUD::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    // The input and the result there, the input named first; the
    // convolution checks the rest.
    IM_UnaryLines::Rules there = IM_UnaryLines::inputRules("Input", true);
    there.resultName = "Result";
    there.sourceCheckedFirst = true;
    bool done = false;
    if (!IM_UnaryLines::checkRules(result, input, there, done))
        return false;
    if (!validFilter())
    {
        error(ERR_INVALID, "Filter type");
        return false;
    }
    if (mySizeFailed)
    {
        error(ERR_INVALID, "Length");
        return false;
    }

    // The convolution trims the weights it reads; start each run from the
    // full kernel size.
    setKernelSize(myWidth, myHeight);
    std::unique_ptr<IM_Img> kernel;
    if (myWidth > 1 || myHeight > 1)
    {
        kernel.reset(buildKernel());
        if (!kernel)
            return false;
    }
    return IM_Convolve::execute(result, {input, kernel.get(), mask});
}

bool
IM_VectorBlurUD::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region grown = wanted;
    grown.expand(myWidth / 2, myHeight / 2);
    needed.push_back(grown);
    needed.push_back(wanted);
    return true;
}

int
IM_VectorBlurUD::getNumInputs() const
{
    return 2;
}
