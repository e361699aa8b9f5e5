#include "IM_SkewOp.h"

#include "IM_BitDepth.h"
#include "IM_Copy.h"
#include "IM_Img.h"

#include <cmath>
#include <memory>
#include <vector>

IM_SkewOp::~IM_SkewOp()
{
    myAccum = nullptr;
}

bool
IM_SkewOp::checkSettings() const
{
    return true;
}

bool
IM_SkewOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.empty() || !std::isfinite(mySkew))
        return false;
    result = inputDescs[0];
    IM_Region window = result.getWindow();
    window.transform(getSkewMatrix());
    result.setWindow(window);
    return true;
}

bool
IM_SkewOp::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    if (!std::isfinite(mySkew) || !IM_Op::computeInputDescs(wanted, needed))
        return false;
    UT_Matrix3 inverse = getSkewMatrix();
    if (!inverse.invert())
        return false;
    needed.back().transform(inverse);
    return true;
}

bool
IM_SkewOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkNotNull("Result", result) || !checkNotNull("Source", source))
        return false;
    if (!checkSettings())
        return false;
    if (!std::isfinite(mySkew))
    {
        error(ERR_INVALID, "Skew");
        return false;
    }
    if (myAccum ? !checkBitDepth("Result", result, IM_BitDepth::FLOAT32)
                : !checkSameBitDepth("Result", "Source", result, source))
        return false;
    if (!checkSameChannels("Result", "Source", result, source))
        return false;
    if (result->getWidth() <= 0 || result->getHeight() <= 0)
        return true;
    if (copiesSharedSource() && sameData(source, result))
    {
        std::vector<IM_Region> needed;
        if (!computeInputDescs(result->getWindow(), needed))
            return false;
        std::unique_ptr<IM_Img> copy(copySourcePart(source, needed.back()));
        return copy && runBands(result, copy.get());
    }
    return runBands(result, source);
}

IM_Img *
IM_SkewOp::copySourcePart(IM_Img *source, const IM_Region &region)
{
    IM_Region part = region;
    if (!part.intersect(source->getWindow()))
        part = IM_Region();
    IM_ImgDesc desc(*source);
    desc.setWindow(part);
    std::unique_ptr<IM_Img> copy(IM_Img::create(desc, "Skew Source", false));
    if (!copy || part.isEmpty())
        return copy.release();
    IM_Copy *op = new IM_Copy;
    const bool ok = op->execute(copy.get(), source);
    IM_Op::decRef(op);
    return ok ? copy.release() : nullptr;
}
