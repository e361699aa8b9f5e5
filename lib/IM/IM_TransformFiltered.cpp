#include "IM_TransformFiltered.h"

#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_Offset.h"
#include "IM_Paste.h"
#include "IM_Scale.h"
#include "IM_Set.h"
#include "IM_SetOutside.h"
#include "IM_SkewH.h"
#include "IM_SkewV.h"

#include <cmath>
#include <memory>

namespace {

const float thePi = 3.1415927f;

float
zeroSmall(float v, float limit)
{
    return (v > -limit && v < limit) ? 0.0f : v;
}

bool
bothPositive(const IM_TransformFiltered::Factors &f)
{
    return f.sx > 0.0f && f.sy > 0.0f;
}

// A whole number within float's exact integers.
bool
wholePixel(float v)
{
    return std::fabs(v) < 16777216.0f && v == std::floor(v);
}

// A whole number within a rounding error of the matrix arithmetic (well
// below what moves a point-sampled pixel).
bool
nearlyWholePixel(float v)
{
    return std::fabs(v) < 16777216.0f && std::fabs(v - std::nearbyint(v)) < 0.0001f;
}

// The source moved by whole pixels into the result: a view of it at the
// moved window, the backing colour around it. The images are checked.
bool
pasteMoved(IM_Img *result, IM_Img *source, int64_t tx, int64_t ty)
{
    std::unique_ptr<IM_Img> moved(source->clone("moved"));
    if (!moved)
    {
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
        return false;
    }
    IM_Region window = source->getWindow();
    const bool inRange = IM_Offset::moveWindow(window, tx, ty);
    moved->setWindow(window);
    IM_SetOutside *fill = new IM_SetOutside;
    fill->setValues(source->getBackingColor());
    bool ok = inRange ? fill->execute(result, window) : fill->IM_Set::execute(result);
    IM_Op::decRef(fill);
    IM_Paste *paste = new IM_Paste;
    ok = ok && (!inRange || paste->execute(result, moved.get()));
    IM_Op::decRef(paste);
    return ok;
}

} // namespace

IM_TransformFiltered::IM_TransformFiltered(int kind, int filter, int window, float blur, float b,
                                           float c, float alpha)
    : IM_Transform(kind), myFilter(filter), myWindow(window), myBlur(blur), myMitchellB(b),
      myMitchellC(c), myKaiserAlpha(alpha)
{
}

IM_TransformFiltered::~IM_TransformFiltered() = default;

void
IM_TransformFiltered::getFilterInfo(int &kind, int &type, int &window, float &blur, float &B,
                                    float &C, float &alpha) const
{
    kind = getKind();
    type = myFilter;
    window = myWindow;
    blur = myBlur;
    B = myMitchellB;
    C = myMitchellC;
    alpha = myKaiserAlpha;
}

void
IM_TransformFiltered::factorMatrix(const UT_Matrix3 &matrix, Factors &out, float angle)
{
    UT_Matrix3 r;
    if (std::fabs(angle) < 0.00001f)
        r = matrix;
    else
    {
        r.rotate(angle * thePi / 180.0f);
        r *= matrix;
    }
    const float r00 = zeroSmall(r(0, 0), 1e-7f), r01 = zeroSmall(r(0, 1), 1e-7f);
    const float r10 = zeroSmall(r(1, 0), 1e-7f), r11 = zeroSmall(r(1, 1), 1e-7f);
    const float r20 = zeroSmall(r(2, 0), 1e-7f), r21 = zeroSmall(r(2, 1), 1e-7f);
    if (r01 == 0.0f && r10 == 0.0f)
    {
        out = {0.0f, 0.0f, r00, r11, r20, r21};
        return;
    }
    if (r00 != 0.0f)
    {
        const float sy = float(double(r11) - double(r01) * double(r10) / double(r00));
        if (std::fabs(sy) >= 0.00001f)
        {
            out = {r10 / r00, r01 / sy, r00, sy, r20, r21};
            return;
        }
    }
    out = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
}

void
IM_TransformFiltered::decompose(const UT_Matrix3 &matrix)
{
    myQuarterTurn = 0;
    Factors best;
    factorMatrix(matrix, best, 0.0f);
    float eX = std::fabs(std::fabs(best.sx) - 1.0f), eY = std::fabs(std::fabs(best.sy) - 1.0f);
    const struct
    {
        float angle;
        int code;
    } candidates[3] = {{180.0f, 3}, {90.0f, 2}, {-90.0f, 1}};
    for (const auto &candidate : candidates)
    {
        Factors c;
        factorMatrix(matrix, c, candidate.angle);
        const float cX = std::fabs(std::fabs(c.sx) - 1.0f), cY = std::fabs(std::fabs(c.sy) - 1.0f);
        const float ch = std::fabs(c.h), cv = std::fabs(c.v);
        const float bh = std::fabs(best.h), bv = std::fabs(best.v);
        bool take = false;
        if (cX < eX && cY < eY)
        {
            if (!(bothPositive(best) && !bothPositive(c)))
                take = (ch <= bh && cv < 1.0f) || (cv <= bv && ch < 1.0f) || (ch <= bh && cv < bh) ||
                       (cv <= bv && ch < bv);
        }
        else if (bothPositive(c) && !bothPositive(best))
            take = (cX <= 2.0f * eX && cY <= 2.0f * eY) || (ch <= bh && cv < 1.0f) ||
                   (cv <= bv && ch < 1.0f);
        if (take)
        {
            best = c;
            eX = cX;
            eY = cY;
            myQuarterTurn = candidate.code;
        }
    }
    const float limit = 0.00001f;
    myFactors = {zeroSmall(best.h, limit),  zeroSmall(best.v, limit),  zeroSmall(best.sx, limit),
                 zeroSmall(best.sy, limit), zeroSmall(best.tx, limit), zeroSmall(best.ty, limit)};
}

bool
IM_TransformFiltered::getFilterMargins(int &x, int &y) const
{
    IM_TransformFiltered probe(getKind(), myFilter, myWindow, myBlur, myMitchellB, myMitchellC,
                               myKaiserAlpha);
    probe.decompose(myMatrix);
    x = IM_Filter::getWidth(myFilter, std::fabs(probe.myFactors.sx), myBlur);
    y = x < 0 ? -1 : IM_Filter::getWidth(myFilter, std::fabs(probe.myFactors.sy), myBlur);
    return x >= 0 && y >= 0;
}

bool
IM_TransformFiltered::checkPresent(IM_Img *result, IM_Img *source)
{
    // The passes check the rest of what they need of the images.
    Rules rules = readAround("Result", "Source");
    rules.sameChannels = false;
    rules.anyDepth = true;
    return runLines(result, source, rules, static_cast<const Line *>(nullptr));
}

bool
IM_TransformFiltered::pasteChecked(IM_Img *result, IM_Img *source, int64_t tx, int64_t ty)
{
    Rules rules = readAround("Result", "Input");
    rules.channelsNamedSourceFirst = true;
    rules.depthNamedSourceFirst = true;
    return runLines(result, source, rules, static_cast<const Line *>(nullptr)) &&
           pasteMoved(result, source, tx, ty);
}

bool
IM_TransformFiltered::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkPresent(result, source))
        return false;
    // The transform is whole operations in turn: none starts after an abort.
    if (stepAborted())
        return false;
    decompose(myMatrix);
    if (source->getWidth() <= 0 || source->getHeight() <= 0)
    {
        IM_Set *fill = new IM_Set;
        fill->setValues(source->getBackingColor());
        bool ok = fill->execute(result);
        IM_Op::decRef(fill);
        return ok;
    }
    if (myQuarterTurn != 0 || myFactors.h != 0.0f || myFactors.v != 0.0f)
    {
        IM_Op *skewH = makeSkewH(myFactors.h, myQuarterTurn);
        IM_Op *skewV = makeSkewV(myFactors.v);
        if (!skewH || !skewV)
        {
            IM_Op::decRef(skewH);
            IM_Op::decRef(skewV);
            error(ERR_UNSUPPORTED, "IM_TransformFiltered", "rotation");
            return false;
        }
        return executeSkewScale(result, inputs, skewH, skewV);
    }
    if (myFactors.sx == 1.0f && myFactors.sy == 1.0f && wholePixel(myFactors.tx) &&
        wholePixel(myFactors.ty))
    {
        // The source moved into place.
        return pasteChecked(result, source, int64_t(myFactors.tx), int64_t(myFactors.ty));
    }
    IM_Scale *scale = IM_Scale::create(getKind(), myFilter, myWindow, myBlur, myMitchellB,
                                       myMitchellC, myKaiserAlpha);
    if (!scale)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    UT_Matrix3 m;
    m.scale(myFactors.sx, myFactors.sy);
    m.translate(myFactors.tx, myFactors.ty);
    scale->setMatrix(m);
    bool ok = scale->execute(result, inputs);
    IM_Op::decRef(scale);
    return ok;
}

bool
IM_TransformFiltered::canCombineWith(const IM_Transform *input)
{
    if (!IM_Transform::canCombineWith(input))
        return false;
    IM_TransformFiltered probe(getKind(), myFilter, myWindow, myBlur, myMitchellB, myMitchellC,
                               myKaiserAlpha);
    probe.decompose(myMatrix);
    const Factors mine = probe.myFactors;
    probe.decompose(input->getMatrix());
    const Factors theirs = probe.myFactors;
    UT_Matrix3 product = input->getMatrix();
    product *= myMatrix;
    probe.decompose(product);
    const Factors both = probe.myFactors;
    if (probe.myQuarterTurn == 0 && both.h == 0.0f && both.v == 0.0f)
        return true;
    auto set = [](float v) { return std::fabs(v) >= 0.00001f; };
    if (std::fabs(both.h) > 1.0f && set(mine.h) && set(theirs.h) &&
        std::fabs(both.h) > 2.0f * (std::fabs(mine.h) + std::fabs(theirs.h)))
        return false;
    if (std::fabs(both.v) > 1.0f && set(mine.v) && set(theirs.v) &&
        std::fabs(both.v) > 2.0f * (std::fabs(mine.v) + std::fabs(theirs.v)))
        return false;
    return true;
}

IM_Op *
IM_TransformFiltered::makeSkewH(float skew, int quarterTurn)
{
    IM_SkewH *op = new IM_SkewH;
    op->setSkew(skew);
    op->setTurn(quarterTurn);
    return op;
}

IM_Op *
IM_TransformFiltered::makeSkewV(float skew)
{
    IM_SkewV *op = new IM_SkewV;
    op->setSkew(skew);
    op->setCopyColumns(true);
    return op;
}

bool
IM_TransformFiltered::executeSkewScale(IM_Img *result, const std::vector<IM_Img *> &inputs,
                                       IM_Op *skewH, IM_Op *skewV)
{
    struct Release
    {
        IM_Op *a, *b;
        ~Release()
        {
            IM_Op::decRef(a);
            IM_Op::decRef(b);
        }
    } release{skewH, skewV};
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkPresent(result, source))
        return false;
    // The skews sample at whole coordinates where the scale (like every
    // other transform) samples pixel centres: a shear by h about the
    // pixel corner differs from the same shear about the centres by a
    // shift of h / 2 along x, the vertical shear after it by (h + 1) v / 2
    // along y (the turns move whole pixels and shift nothing). The scale
    // pass takes that shift back, so that filtered transforms put pixels
    // where the other kinds do.
    const float tx = float(double(myFactors.tx) + 0.5 * double(myFactors.h) * double(myFactors.sx));
    const float ty = float(double(myFactors.ty) + 0.5 * double(myFactors.v) *
                                                      (double(myFactors.h) + 1.0) *
                                                      double(myFactors.sy));
    UT_Matrix3 scaleMatrix;
    scaleMatrix.scale(myFactors.sx, myFactors.sy);
    scaleMatrix.translate(tx, ty);

    IM_ImgDesc d1, d2;
    if (!skewH->computeResultDesc({IM_ImgDesc(*source)}, d1) || !skewV->computeResultDesc({d1}, d2))
        return false;

    UT_Matrix3 inverse = scaleMatrix;
    if (!inverse.invert())
    {
        error(ERR_TEXT, "Couldn't invert scale matrix");
        return false;
    }
    IM_Region needed = result->getWindow();
    needed.transform(inverse);
    const int marginX = IM_Filter::getWidth(myFilter, std::fabs(myFactors.sx), myBlur);
    const int marginY = marginX < 0 ? -1 : IM_Filter::getWidth(myFilter, std::fabs(myFactors.sy), myBlur);
    if (marginX < 0 || marginY < 0)
        return false;
    needed.expand(marginX, marginY);
    if (!needed.intersect(d2.getWindow()))
    {
        IM_Set *fill = new IM_Set;
        fill->setValues(source->getBackingColor());
        bool ok = fill->execute(result);
        IM_Op::decRef(fill);
        return ok;
    }

    // Every skewed pixel depends on the source alone, so the skews compute
    // only what the next pass reads: the vertical skew the needed region,
    // the horizontal skew the part of its result that the vertical skew
    // reads for it. Each pass writes an image of its own (not zeroed: every
    // pixel is written), so neither reads memory that it writes.
    std::vector<IM_Region> fromH;
    if (!skewV->computeInputDescs(needed, fromH) || fromH.empty())
        return false;
    IM_Region partH = fromH.back();
    if (!partH.intersect(d1.getWindow()))
        partH = IM_Region();
    d1.setWindow(partH);
    d2.setWindow(needed);
    std::unique_ptr<IM_Img> a(IM_Img::create(d1, "Transform Temp", false));
    if (!a)
        return false;
    // Each pass polls the abort flag per line; between passes it is read
    // again so that an abort never starts the next pass.
    if (!skewH->execute(a.get(), {source}) || stepAborted())
        return false;
    std::unique_ptr<IM_Img> part(IM_Img::create(d2, "Transform Temp", false));
    if (!part)
        return false;
    if (!skewV->execute(part.get(), {a.get()}) || stepAborted())
        return false;
    a.reset();
    if (myFactors.sx == 1.0f && myFactors.sy == 1.0f && nearlyWholePixel(tx) &&
        nearlyWholePixel(ty))
    {
        // A unit scale by whole pixels: the skewed image moved into place,
        // as a filter would soften it.
        return pasteChecked(result, part.get(), int64_t(std::nearbyint(tx)),
                            int64_t(std::nearbyint(ty)));
    }

    IM_Scale *scale = IM_Scale::create(getKind(), myFilter, myWindow, myBlur, myMitchellB,
                                       myMitchellC, myKaiserAlpha);
    if (!scale)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    scale->setMatrix(scaleMatrix);
    bool ok = scale->execute(result, {part.get()});
    IM_Op::decRef(scale);
    return ok;
}
