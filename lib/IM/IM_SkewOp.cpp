/*
 * Maps windows through a skew's matrix and prepares its run, leaving the resampling to the band
 * kernels the derived skew supplies. Result windows go forward through the matrix, wanted windows
 * back through its inverse. The same inverse mapping sizes the private copy made when source and
 * result share pixels, so window and copy logic must stay in step.
 */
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
    // With a horizontal skew of 0.5, result pixel (10, 4) maps back to x = 10 - 0.5 * 4 = 8.
    needed.back().transform(inverse);
    return true;
}

bool
IM_SkewOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    rules.resultName = "Result";
    rules.sourceName = "Source";
    // An accumulation record adds to float results whatever the source.
    if (myAccum)
        rules.resultDepth = IM_BitDepth::FLOAT32;
    return runLines(result, inputs.empty() ? nullptr : inputs[0], rules, getBands());
}

bool
IM_SkewOp::checkRun(const IM_Img &, const IM_Img &)
{
    if (!checkSettings())
        return false;
    // Reports the error here, since the window methods only return false for such a skew.
    if (!std::isfinite(mySkew))
    {
        error(ERR_INVALID, "Skew");
        return false;
    }
    return true;
}

IM_Img *
IM_SkewOp::sourcePart(IM_Img *result, IM_Img *source, std::unique_ptr<IM_Img> &made)
{
    if (result->getWidth() <= 0 || result->getHeight() <= 0 || !copiesSharedSource() ||
        !sameData(source, result))
        return source;
    std::vector<IM_Region> needed;
    if (!computeInputDescs(result->getWindow(), needed))
        return nullptr;
    // The caller's made owns the copy, so the returned pointer lives only as long as it does.
    made.reset(copySourcePart(source, needed.back()));
    return made.get();
}

IM_Img *
IM_SkewOp::copySourcePart(IM_Img *source, const IM_Region &region)
{
    IM_Region part = region;
    // Without overlap the copy is an empty image that still carries the source's description.
    if (!part.intersect(source->getWindow()))
        part = IM_Region();
    IM_ImgDesc desc(*source);
    desc.setWindow(part);
    std::unique_ptr<IM_Img> copy(IM_Img::create(desc, "Skew Source", false));
    if (!copy || part.isEmpty())
        return copy.release();
    IM_Copy *op = new IM_Copy;
    const bool ok = op->execute(copy.get(), source);
    // The operation is reference counted, so it is released rather than deleted.
    IM_Op::decRef(op);
    return ok ? copy.release() : nullptr;
}
