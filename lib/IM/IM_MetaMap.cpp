/*
 * Keeps one process-wide table that maps an operation's name to three functions: one makes a
 * parameter record filled with defaults, one frees it, and one turns it into an image operation.
 * start() fills the table with the built-in rows and publishes it, get() hands it out and stop()
 * deletes it. A caller takes a record from createArgs(), changes fields and passes it to
 * createOp(); the built-in makers that read a record release it through the same table, whether
 * they succeed or refuse. destroyArgs() also serves a caller that drops a record without making an
 * operation. The static functions at the end translate record fields into operation settings and
 * are used by the makers.
 */
#include "IM_MetaMap.h"

#include "IM_Add.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_BrightnessFilter.h"
#include "IM_Color.h"
#include "IM_Combine.h"
#include "IM_ContrastFilter.h"
#include "IM_Diff.h"
#include "IM_Dissolve.h"
#include "IM_Edge.h"
#include "IM_Filter.h"
#include "IM_FlipH.h"
#include "IM_FlipV.h"
#include "IM_Atop.h"
#include "IM_GammaFilter.h"
#include "IM_ChromaKey.h"
#include "IM_HueAdjust.h"
#include "IM_MaskOp.h"
#include "IM_Monochrome.h"
#include "IM_Inside.h"
#include "IM_InverseFilter.h"
#include "IM_Multiply.h"
#include "IM_Op.h"
#include "IM_Outside.h"
#include "IM_Over.h"
#include "IM_SepConvolve.h"
#include "IM_SkewH.h"
#include "IM_SkewV.h"
#include "IM_Transform.h"
#include "UT_Color.h"
#include "UT_Matrix3.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Null outside the span between start() and stop(). The release store in start() pairs with the
// acquire load in get(), so a thread that sees the pointer also sees the filled table.
std::atomic<IM_MetaMap *> theMap{nullptr};

// The records are plain runs of four-byte fields, and these checks stop the build when a field is
// added, dropped or widened. The bitdepth record, for example, is one int and four arrays of five
// floats: 1 + 4 * 5 = 21 fields.
static_assert(sizeof(CPI_OpAtopArgs) == 2 * 4, "atop record");
static_assert(sizeof(CPI_OpBitDepthArgs) == 21 * 4, "bitdepth record");
static_assert(sizeof(CPI_OpBlurArgs) == 12 * 4, "blur record");
static_assert(sizeof(CPI_OpBrightnessArgs) == 13 * 4, "brightness record");
static_assert(sizeof(CPI_OpChannelSwapArgs) == 11 * 4, "channelswap record");
static_assert(sizeof(CPI_OpChromaKeyArgs) == 7 * 4, "chromakey record");
static_assert(sizeof(CPI_OpColorArgs) == 9 * 4, "color record");
static_assert(sizeof(CPI_OpContrastArgs) == 13 * 4, "contrast record");
static_assert(sizeof(CPI_OpDilateArgs) == 9 * 4, "dilate record");
static_assert(sizeof(CPI_OpEdgeArgs) == 10 * 4, "edge record");
static_assert(sizeof(CPI_OpGammaArgs) == 8 * 4, "gamma record");
static_assert(sizeof(CPI_OpHueAdjustArgs) == 6 * 4, "hueadjust record");
static_assert(sizeof(CPI_OpRotateArgs) == 10 * 4, "rotate record");
static_assert(sizeof(CPI_OpTransformArgs) == 15 * 4, "transform record");

// Factor from the degrees held in the records to the radians given to the matrix: an angle of 90
// becomes about 1.5708.
const float theDegrees = 3.1415927f / 180.0f;

// Reports an invalid field of a record: "Plugin Error: Invalid <field> in
// <name> op".
void
invalid(const char *field, const char *name)
{
    // A null name is replaced by an empty text, so the message still gets both of its parts.
    IM_Op::error(IM_Op::ERR_PLUGIN, field, name ? name : "");
}

void
unknownName(const char *name)
{
    // The name can be null here, because find() answers a null name like an unknown one and its
    // callers then report it. Appending a null pointer to a std::string would be undefined, hence
    // the test.
    std::string text = std::string("IM name: ") + (name ? name : "");
    IM_Op::error(IM_Op::ERR_PLUGIN, text.c_str(), "plugin");
}

// Hands the record back through the registry, as every maker does once it
// has read it.
void
release(const char *name, void *record)
{
    // The record is freed through the table instead of by a direct delete, so it reaches the
    // releaser registered beside the function that made it, which knows its real type.
    IM_MetaMap *map = IM_MetaMap::get();
    if (map && record)
        map->destroyArgs(name, record);
}

// Lets a maker refuse a record in a single return statement. The record is released on this path
// too, so whoever passed it in must not touch or free it after the refusal.
IM_Op *
fail(const char *name, void *record)
{
    release(name, record);
    return nullptr;
}

void
setMasking(int &channelMask, int &maskChannel, int &maskMode)
{
    channelMask = CPI_OP_CHANNEL_MASK_ALL;
    maskChannel = 0;
    maskMode = CPI_OP_MASK_MODE_DEFAULT;
}

// The per-channel settings come in fives in these records. The length is not passed, so the array
// must have at least five entries.
void
fill(float *values, float v)
{
    for (int i = 0; i < 5; ++i)
        values[i] = v;
}

// Defaults of every record.
void defaults(CPI_OpAtopArgs &r) { r.premultiplyA = 0; r.premultiplyB = 1; }
void defaults(CPI_OpInsideArgs &r) { r.premultiplyA = 0; }
void
defaults(CPI_OpBitDepthArgs &r)
{
    // Black goes from 0 to 0 and white from 1 to 1, so both end points keep their values and the
    // default record asks just for an 8-bit result.
    r.outputBits = 8;
    fill(r.blackIn, 0.0f);
    fill(r.blackOut, 0.0f);
    fill(r.whiteIn, 1.0f);
    fill(r.whiteOut, 1.0f);
}
void
defaults(CPI_OpBlurArgs &r)
{
    r.xSize = 10.0f;
    r.ySize = 10.0f;
    r.kernelShape = 4;
    r.floatMath = 0;
    r.edgeMode = 0;
    r.regionWidth = r.regionHeight = r.regionX = r.regionY = 0;
    setMasking(r.channelMask, r.maskChannel, r.maskMode);
}
void
defaults(CPI_OpBrightnessArgs &r)
{
    fill(r.brightness, 1.0f);
    fill(r.offset, 0.0f);
    setMasking(r.channelMask, r.maskChannel, r.maskMode);
}
void
defaults(CPI_OpChannelSwapArgs &r)
{
    // Codes 2, 3 and 4 turn into channels 0, 1 and 2 of the first input in getChannelSwapSpec(),
    // so the default takes its first three channels in order. The remaining slots are set as well,
    // but are not read unless count is raised.
    r.count = 3;
    r.code[0] = 2;
    r.code[1] = 3;
    r.code[2] = 4;
    for (int i = 3; i < 10; ++i)
        r.code[i] = 1;
}
void
defaults(CPI_OpChromaKeyArgs &r)
{
    r.softness = 0.0f;
    r.hueLow = 0.0f;
    r.hueHigh = 90.0f;
    r.saturationLow = 0.1f;
    r.saturationHigh = 0.9f;
    r.luminanceLow = 0.0f;
    r.luminanceHigh = 1.0f;
}
void
defaults(CPI_OpColorArgs &r)
{
    r.width = 720;
    r.height = 486;
    r.channels = 4;
    r.bits = 8;
    fill(r.value, 1.0f);
}
void
defaults(CPI_OpContrastArgs &r)
{
    fill(r.contrast, 1.0f);
    fill(r.pivot, 0.5f);
    setMasking(r.channelMask, r.maskChannel, r.maskMode);
}
void
defaults(CPI_OpDilateArgs &r)
{
    r.size = 0.01f;
    r.softness = 0.0f;
    r.regionWidth = r.regionHeight = r.regionX = r.regionY = 0;
    setMasking(r.channelMask, r.maskChannel, r.maskMode);
}
void defaults(CPI_OpDissolveArgs &r) { r.mix = 0.5f; }
void
defaults(CPI_OpEdgeArgs &r)
{
    r.kernelSize = 5;
    r.method = 1;
    r.regionWidth = r.regionHeight = r.regionX = r.regionY = 0;
    r.borderMode = 0;
    setMasking(r.channelMask, r.maskChannel, r.maskMode);
}
void defaults(CPI_OpFlipArgs &r) { r.a = 0; }
void
defaults(CPI_OpGammaArgs &r)
{
    // A gamma of 1 gives an exponent of 1 / 1 = 1 in getGammaValues(), which leaves values as they
    // are.
    fill(r.gamma, 1.0f);
    setMasking(r.channelMask, r.maskChannel, r.maskMode);
}
void
defaults(CPI_OpHueAdjustArgs &r)
{
    r.hue = 0.0f;
    r.saturation = 1.0f;
    r.value = 1.0f;
    r.hsl = 1;
    r.maskChannel = 0;
    r.maskMode = CPI_OP_MASK_MODE_DEFAULT;
}
void defaults(CPI_OpInvertArgs &r) { setMasking(r.channelMask, r.maskChannel, r.maskMode); }
void
defaults(CPI_OpMaskArgs &r)
{
    r.maskChannel = 0;
    r.maskMode = CPI_OP_MASK_MODE_DEFAULT;
}
void
defaults(CPI_OpMonochromeArgs &r)
{
    r.amount = 1.0f;
    setMasking(r.channelMask, r.maskChannel, r.maskMode);
}
// The resampling filter of rotate and transform.
template <typename R>
void
setFilterDefaults(R &r)
{
    // Kind 0 lies outside the kinds whose filter code is checked by validFilter(), so the filter
    // code set here starts to matter to that check once a caller picks kind 2, 3 or 4.
    r.blur = 1.0f;
    r.mitchellB = 1.0f / 3.0f;
    r.mitchellC = 1.0f / 3.0f;
    r.kaiserAlpha = 6.5f;
    r.kind = 0;
    r.filter = 2;
    r.window = 0;
}
void
defaults(CPI_OpRotateArgs &r)
{
    // With an angle of 0 the moves to the centre and back cancel out, so the default record yields
    // the identity matrix.
    r.angle = 0.0f;
    r.centerX = 0.5f;
    r.centerY = 0.5f;
    setFilterDefaults(r);
}
void
defaults(CPI_OpSkewArgs &r)
{
    r.amount = 0.0f;
    r.horizontal = 0;
}
void
defaults(CPI_OpTransformArgs &r)
{
    // These values are neutral in each of the six orders: no translation, no turn and a scale of
    // 1, so the centre has no effect until one of them changes.
    r.order = 0;
    r.translateX = 0.0f;
    r.translateY = 0.0f;
    r.centerX = 0.5f;
    r.centerY = 0.5f;
    r.angle = 0.0f;
    r.scaleX = 1.0f;
    r.scaleY = 1.0f;
    setFilterDefaults(r);
}

// The name is ignored, as the table row already fixes the record type. The record travels on as a
// void pointer, so a row must pair this function with releaseArgs of the same type.
template <typename R>
void *
makeArgs(const char *)
{
    R *record = new R;
    defaults(*record);
    return record;
}

// NULL_OK: what the release answers for a null record.
template <typename R, bool NULL_OK = false>
bool
releaseArgs(const char *, void *record)
{
    // The atop and bitdepth rows answer true for a null record and the other rows with a releaser
    // answer false. destroyArgs() passes this answer on unchanged.
    if (!record)
        return NULL_OK;
    // The cast restores the type used by makeArgs(); deleting through the void pointer itself
    // would be undefined.
    delete static_cast<R *>(record);
    return true;
}

// The filter code of a resampling record reaches the filter kernels only
// for the filtered kinds (2 to 4), which accept codes 0 to 10.
bool
validFilter(int kind, int filter)
{
    // Other kinds pass whatever their code is: kind 0 with filter 99 is accepted, while kind 2
    // with filter 99 is refused.
    if (kind < 2 || kind > 4)
        return true;
    return filter >= IM_Filter::BOX && filter <= IM_Filter::LANCZOS3;
}

//---------------------------------------------------------------------------
// Operation makers. Each reads its record, checks the fields that would
// size or address anything, translates the record into the operation's
// settings and releases the record.

// An operation without settings (the blends "add", "diff", "multiply").
template <typename Op>
IM_Op *
makeNoArgs(const char *, void *)
{
    // The rows using this maker have no record maker and no releaser, so createArgs() gives null
    // for them. A record passed in anyway is ignored and stays with the caller.
    return new Op;
}

// "skew": a horizontal skew for a non-zero flag, else a vertical one,
// neither turned nor copying columns. An amount that is not a finite
// number would give windows no image can have.
IM_Op *
makeSkew(const char *name, void *record)
{
    // A null record makes each maker that reads one return null without reporting an error; there
    // is nothing to release either.
    if (!record)
        return nullptr;
    // This is a copy, not a reference, because release() frees the record before the amount is
    // handed to the operation.
    const CPI_OpSkewArgs args = *static_cast<const CPI_OpSkewArgs *>(record);
    if (!std::isfinite(args.amount))
    {
        invalid("amount", name);
        return fail(name, record);
    }
    release(name, record);
    if (args.horizontal)
    {
        IM_SkewH *op = new IM_SkewH;
        op->setSkew(args.amount);
        op->setTurn(IM_SkewH::NO_TURN);
        return op;
    }
    IM_SkewV *op = new IM_SkewV;
    op->setSkew(args.amount);
    op->setCopyColumns(false);
    return op;
}

// A look-up-table operation holding one filter, the record released. The
// masking settings of a record go to the operation; its channel mask also
// selects the filter's channels, since the operation's own channel mask
// does not limit its filters.
IM_Op *
lutOp(const char *name, void *record, IM_ApplyLUTFilter *filter,
      int channelMask = IM_ChannelMask::ALL, int maskChannel = 0,
      int maskMode = IM_UnaryMask::MASK_NONE)
{
    // The masking values arrive as plain ints and the filter is already set up, so this function
    // needs nothing from the record but its release. A record without masking fields relies on the
    // default arguments, which select all channels and no mask.
    IM_ApplyLUT *op = new IM_ApplyLUT;
    filter->setChannelMask(channelMask);
    op->setChannelMask(channelMask);
    op->setMaskChannel(maskChannel);
    op->setMaskMode(maskMode);
    op->addFilter(filter);
    release(name, record);
    return op;
}

template <typename R>
IM_Op *
maskedLutOp(const char *name, void *record, IM_ApplyLUTFilter *filter)
{
    // The reference points into the record that lutOp() frees. That is in order because the three
    // fields are passed by value, and so are read before the call starts. The record type must
    // have masking fields of exactly these names.
    const R &r = *static_cast<const R *>(record);
    return lutOp(name, record, filter, r.channelMask, r.maskChannel, r.maskMode);
}

IM_Op *
makeBitDepth(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpBitDepthArgs *>(record);
    auto *filter = new IM_BitDepthRemapFilter;
    for (int k = 0; k < 5; ++k)
    {
        filter->setBlack(k, r.blackIn[k], r.blackOut[k]);
        filter->setWhite(k, r.whiteIn[k], r.whiteOut[k]);
    }
    // The depth has to be worked out before lutOp(), which releases the record that r refers to.
    // Sizes other than 8, 16 and 32 are not refused here but give code 3.
    const int depth = IM_MetaMap::getOutputBitDepth(r.outputBits);
    IM_Op *op = lutOp(name, record, filter);
    // The cast holds because lutOp() creates an IM_ApplyLUT on its only path and returns it as the
    // base type.
    static_cast<IM_ApplyLUT *>(op)->setBitDepth(depth);
    return op;
}

IM_Op *
makeBrightness(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpBrightnessArgs *>(record);
    auto *filter = new IM_BrightnessFilter;
    // The five slots of the record go one to one into the filter's five slots.
    for (int k = 0; k < 5; ++k)
    {
        filter->setBrightness(k, r.brightness[k]);
        filter->setOffset(k, r.offset[k]);
    }
    // This call reads the masking fields and then frees the record, so everything the filter takes
    // from the record must be set before it.
    return maskedLutOp<CPI_OpBrightnessArgs>(name, record, filter);
}

IM_Op *
makeContrast(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpContrastArgs *>(record);
    auto *filter = new IM_ContrastFilter;
    for (int k = 0; k < 5; ++k)
    {
        filter->setContrast(k, r.contrast[k]);
        filter->setPivot(k, r.pivot[k]);
    }
    return maskedLutOp<CPI_OpContrastArgs>(name, record, filter);
}

IM_Op *
makeInvert(const char *name, void *record)
{
    if (!record)
        return nullptr;
    // The inversion has no strength or other setting of its own, so the record contributes its
    // masking fields alone.
    return maskedLutOp<CPI_OpInvertArgs>(name, record, new IM_InverseFilter);
}

IM_Op *
makeChannelSwap(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpChannelSwapArgs *>(record);
    std::vector<int> spec;
    if (!IM_MetaMap::getChannelSwapSpec(r, spec))
    {
        invalid("count", name);
        return fail(name, record);
    }
    // From here on the maker works with spec, which holds its own ints, so the record can go
    // before the operation is set up.
    release(name, record);
    IM_Combine *op = new IM_Combine;
    op->setChannels(spec, 0);
    return op;
}

IM_Op *
makeChromaKey(const char *name, void *record)
{
    if (!record)
        return nullptr;
    UT_Color minimum, maximum, softness;
    IM_MetaMap::getChromaKeyColors(*static_cast<const CPI_OpChromaKeyArgs *>(record), minimum,
                                   maximum, softness);
    release(name, record);
    IM_ChromaKey *op = new IM_ChromaKey;
    op->setLowColor(minimum);
    op->setHighColor(maximum);
    op->setSoftness(softness);
    return op;
}

IM_Op *
makeColor(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpColorArgs *>(record);
    // The check uses the same translation as the descriptor below, so the -1 for an unknown size
    // cannot get into the descriptor. Unlike the bitdepth operation, this one refuses such a size:
    // 10 bits is an error here.
    if (IM_MetaMap::getColorBitDepth(r.bits) < 0)
    {
        invalid("bitdepth", name);
        return fail(name, record);
    }
    // The size and channel count size the image.
    if (r.channels < 0)
    {
        invalid("channels", name);
        return fail(name, record);
    }
    if (!IM_ImgDesc::checkChannels(r.channels, "Channel count of color record"))
        return fail(name, record);
    // Zero passes for both dimensions. When both are negative, the message names the width alone.
    if (r.width < 0 || r.height < 0)
    {
        invalid(r.width < 0 ? "width" : "height", name);
        return fail(name, record);
    }
    IM_Color *op = new IM_Color;
    IM_ImgDesc desc(IM_Region(r.width, r.height), IM_MetaMap::getColorBitDepth(r.bits), r.channels);
    op->setResultDesc(desc);
    // The operation is given a pointer into the record, so the release must not be moved above
    // this call.
    op->setValues(r.value, 5);
    release(name, record);
    return op;
}

IM_Op *
makeDissolve(const char *name, void *record)
{
    if (!record)
        return nullptr;
    float mix = static_cast<const CPI_OpDissolveArgs *>(record)->mix;
    release(name, record);
    IM_Dissolve *op = new IM_Dissolve;
    op->setMix(mix);
    return op;
}

IM_Op *
makeFlip(const char *name, void *record)
{
    if (!record)
        return nullptr;
    int mirror = 0;
    // This fails when the translated value does not fit an int, which happens for values of a
    // beyond about half the int range.
    if (!IM_MetaMap::getMirrorValue(static_cast<const CPI_OpFlipArgs *>(record)->a, mirror))
    {
        invalid("a", name);
        return fail(name, record);
    }
    release(name, record);
    // Both flips share this maker and one record type, so the registered name is what tells them
    // apart. The text is compared, not the pointer, and a name other than "fliph" gives the
    // vertical flip.
    if (std::string(name ? name : "") == "fliph")
    {
        IM_FlipH *op = new IM_FlipH;
        op->setMirror(mirror);
        return op;
    }
    IM_FlipV *op = new IM_FlipV;
    op->setMirror(mirror);
    return op;
}

// "atop" and "over": premultiply A and B.
template <class Op>
IM_Op *
makeOver(const char *name, void *record)
{
    if (!record)
        return nullptr;
    // The atop record is read through the type of the over record as well, so the two must keep
    // the same fields. Each flag is an int in which any non-zero value counts as set.
    const auto &r = *static_cast<const CPI_OpOverArgs *>(record);
    Op *op = new Op;
    op->setPremultiplyA(r.premultiplyA != 0);
    op->setPremultiplyB(r.premultiplyB != 0);
    release(name, record);
    return op;
}

// "inside" and "outside": premultiply A.
template <class Op>
IM_Op *
makeInside(const char *name, void *record)
{
    if (!record)
        return nullptr;
    Op *op = new Op;
    // The outside record is read through the type of the inside record, so the two must stay
    // alike.
    op->setPremultiplyA(static_cast<const CPI_OpInsideArgs *>(record)->premultiplyA != 0);
    release(name, record);
    return op;
}

IM_Op *
makeGamma(const char *name, void *record)
{
    if (!record)
        return nullptr;
    float values[5];
    // The filter takes exponents, which are the reciprocals of the record's gammas; they are put
    // in a local array, so the record itself is not changed.
    IM_MetaMap::getGammaValues(static_cast<const CPI_OpGammaArgs *>(record)->gamma, values);
    auto *filter = new IM_GammaFilter;
    for (int k = 0; k < 5; ++k)
        filter->setExponent(k, values[k]);
    return maskedLutOp<CPI_OpGammaArgs>(name, record, filter);
}

IM_Op *
makeHueAdjust(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpHueAdjustArgs *>(record);
    UT_Color color;
    // The colour is an offset to be added, not a target colour, which is why saturation and value
    // are shifted by 1 in the translation.
    IM_MetaMap::getHueAdjustColor(r, color);
    IM_HueAdjust *op = new IM_HueAdjust;
    op->setOffset(color);
    op->setMaskChannel(r.maskChannel);
    op->setMaskMode(r.maskMode);
    release(name, record);
    return op;
}

IM_Op *
makeMask(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpMaskArgs *>(record);
    IM_MaskOp *op = new IM_MaskOp;
    // The record only says how the mask is read. The images themselves, processed, unprocessed and
    // mask, are given to the operation when it runs.
    op->setMaskChannel(r.maskChannel);
    op->setMaskMode(r.maskMode);
    release(name, record);
    return op;
}

IM_Op *
makeMonochrome(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpMonochromeArgs *>(record);
    IM_Monochrome *op = new IM_Monochrome;
    op->setAmount(r.amount);
    // The channel mask goes to the operation alone; there is no filter here that needs its own
    // copy as in lutOp().
    op->setChannelMask(r.channelMask);
    op->setMaskChannel(r.maskChannel);
    op->setMaskMode(r.maskMode);
    release(name, record);
    return op;
}

// Rotate and transform: the filter is checked and the matrix computed.
template <typename Args, void (*getMatrix)(const Args &, UT_Matrix3 &)>
IM_Op *
makeMatrixOp(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const Args *>(record);
    // This is tested before the matrix work and before create(), so a code the filter kernels do
    // not accept is not passed on.
    if (!validFilter(r.kind, r.filter))
    {
        invalid("filter", name);
        return fail(name, record);
    }
    UT_Matrix3 matrix;
    // The translation is a template argument, so rotate and transform share everything else in
    // this function. Both record types must therefore name their resampling fields alike.
    getMatrix(r, matrix);
    // A scale of 0 (or values that are not numbers) leaves nothing to
    // invert: no region of the source could be found for the result.
    UT_Matrix3 inverse = matrix;
    // The inversion is done on a copy, because the operation needs the forward matrix; the inverse
    // is only a test. A record with scaleX 0 fails here, and so does one with scaleY 0.
    if (!inverse.invert())
    {
        invalid("scale", name);
        return fail(name, record);
    }
    IM_Transform *op = IM_Transform::create(r.kind, r.filter, r.window, r.blur, r.mitchellB,
                                            r.mitchellC, r.kaiserAlpha);
    // When create() gives no operation, the record is still released below and the caller receives
    // null.
    if (op)
        op->setMatrix(matrix);
    release(name, record);
    return op;
}

// Blur, erode and dilate: a separable convolution. The shape and edge
// mode of a blur record are checked when the operation runs.
void
setSepConvolveMasking(IM_SepConvolve &op, int regionWidth, int regionHeight, int regionX,
                      int regionY, int channelMask, int maskChannel, int maskMode)
{
    // The region is passed as width, height, x, y. All of these are ints, so a swapped pair would
    // compile without complaint.
    op.getEdgeRegionRef().set(regionWidth, regionHeight, regionX, regionY);
    op.setChannelMask(channelMask);
    op.setMaskChannel(maskChannel);
    op.setMaskMode(maskMode);
}

IM_Op *
makeBlur(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpBlurArgs *>(record);
    IM_SepConvolve *op = new IM_SepConvolve;
    // Blur has a separate size for each dimension, whereas makeMorphology() passes a single one.
    op->setKernelSize(r.xSize, r.ySize);
    op->setKernelShape(r.kernelShape);
    op->setFloatMath(r.floatMath);
    op->setEdgeMode(r.edgeMode);
    setSepConvolveMasking(*op, r.regionWidth, r.regionHeight, r.regionX, r.regionY, r.channelMask,
                          r.maskChannel, r.maskMode);
    release(name, record);
    return op;
}

// Erode (shape 5, fixed-point arithmetic) and dilate (shape 6, float
// arithmetic), both repeating the edge pixels.
template <int SHAPE, int FLOAT_MATH>
IM_Op *
makeMorphology(const char *name, void *record)
{
    if (!record)
        return nullptr;
    // One record type serves both operations. What differs, the kernel shape and the arithmetic,
    // comes from the template arguments in the table row and cannot be set by the record.
    const auto &r = *static_cast<const CPI_OpDilateArgs *>(record);
    IM_SepConvolve *op = new IM_SepConvolve;
    op->setKernelSize(r.size);
    op->setKernelShape(SHAPE);
    op->setFloatMath(FLOAT_MATH);
    op->setEdgeMode(IM_SepConvolve::EDGE_BORDER);
    op->setSoftness(r.softness);
    setSepConvolveMasking(*op, r.regionWidth, r.regionHeight, r.regionX, r.regionY, r.channelMask,
                          r.maskChannel, r.maskMode);
    release(name, record);
    return op;
}

// Edge detection: one kernel size for both dimensions, the method as the
// kind, the region as the full source window.
IM_Op *
makeEdge(const char *name, void *record)
{
    if (!record)
        return nullptr;
    const auto &r = *static_cast<const CPI_OpEdgeArgs *>(record);
    IM_Edge *op = new IM_Edge;
    op->setSize(r.kernelSize);
    op->setKind(r.method);
    // The region fields are passed as width, height, x, y, the order in which the blur and dilate
    // records hand theirs on.
    op->setFullWindow(IM_Region(r.regionWidth, r.regionHeight, r.regionX, r.regionY));
    op->setBorderMode(r.borderMode);
    op->setChannelMask(r.channelMask);
    op->setMaskChannel(r.maskChannel);
    op->setMaskMode(r.maskMode);
    release(name, record);
    return op;
}

// One row of the built-in table, passed to addOp() by start() in this order. The two record
// functions are null for an operation without settings; makeOp is set in each row.
struct BuiltIn
{
    const char *name;
    IM_MetaArgsMaker makeArgs;
    IM_MetaArgsRelease releaseArgs;
    IM_MetaOpMaker makeOp;
};

// The three functions of a row exchange the record as a void pointer, so nothing but the row
// itself ties them to one record type. Names must be unique, since addOp() keeps the first entry
// of a name. The order of the rows has no effect on lookups.
const BuiltIn theBuiltIns[] = {
    {"add", nullptr, nullptr, makeNoArgs<IM_Add>},
    {"atop", makeArgs<CPI_OpAtopArgs>, releaseArgs<CPI_OpAtopArgs, true>, makeOver<IM_Atop>},
    {"bitdepth", makeArgs<CPI_OpBitDepthArgs>, releaseArgs<CPI_OpBitDepthArgs, true>, makeBitDepth},
    {"blur", makeArgs<CPI_OpBlurArgs>, releaseArgs<CPI_OpBlurArgs>, makeBlur},
    {"brightness", makeArgs<CPI_OpBrightnessArgs>, releaseArgs<CPI_OpBrightnessArgs>,
     makeBrightness},
    {"channelswap", makeArgs<CPI_OpChannelSwapArgs>, releaseArgs<CPI_OpChannelSwapArgs>,
     makeChannelSwap},
    {"chromakey", makeArgs<CPI_OpChromaKeyArgs>, releaseArgs<CPI_OpChromaKeyArgs>, makeChromaKey},
    {"color", makeArgs<CPI_OpColorArgs>, releaseArgs<CPI_OpColorArgs>, makeColor},
    {"contrast", makeArgs<CPI_OpContrastArgs>, releaseArgs<CPI_OpContrastArgs>, makeContrast},
    {"diff", nullptr, nullptr, makeNoArgs<IM_Diff>},
    {"dilate", makeArgs<CPI_OpDilateArgs>, releaseArgs<CPI_OpDilateArgs>,
     makeMorphology<IM_SepConvolve::DILATE, 1>},
    {"dissolve", makeArgs<CPI_OpDissolveArgs>, releaseArgs<CPI_OpDissolveArgs>, makeDissolve},
    {"edge", makeArgs<CPI_OpEdgeArgs>, releaseArgs<CPI_OpEdgeArgs>, makeEdge},
    {"erode", makeArgs<CPI_OpErodeArgs>, releaseArgs<CPI_OpErodeArgs>,
     makeMorphology<IM_SepConvolve::ERODE, 0>},
    {"fliph", makeArgs<CPI_OpFlipArgs>, releaseArgs<CPI_OpFlipArgs>, makeFlip},
    {"flipv", makeArgs<CPI_OpFlipArgs>, releaseArgs<CPI_OpFlipArgs>, makeFlip},
    {"gamma", makeArgs<CPI_OpGammaArgs>, releaseArgs<CPI_OpGammaArgs>, makeGamma},
    {"hueadjust", makeArgs<CPI_OpHueAdjustArgs>, releaseArgs<CPI_OpHueAdjustArgs>, makeHueAdjust},
    {"inside", makeArgs<CPI_OpInsideArgs>, releaseArgs<CPI_OpInsideArgs>, makeInside<IM_Inside>},
    {"invert", makeArgs<CPI_OpInvertArgs>, releaseArgs<CPI_OpInvertArgs>, makeInvert},
    {"mask", makeArgs<CPI_OpMaskArgs>, releaseArgs<CPI_OpMaskArgs>, makeMask},
    {"monochrome", makeArgs<CPI_OpMonochromeArgs>, releaseArgs<CPI_OpMonochromeArgs>,
     makeMonochrome},
    {"multiply", nullptr, nullptr, makeNoArgs<IM_Multiply>},
    {"outside", makeArgs<CPI_OpOutsideArgs>, releaseArgs<CPI_OpOutsideArgs>,
     makeInside<IM_Outside>},
    {"over", makeArgs<CPI_OpOverArgs>, releaseArgs<CPI_OpOverArgs>, makeOver<IM_Over>},
    {"rotate", makeArgs<CPI_OpRotateArgs>, releaseArgs<CPI_OpRotateArgs>,
     makeMatrixOp<CPI_OpRotateArgs, IM_MetaMap::getRotateMatrix>},
    {"skew", makeArgs<CPI_OpSkewArgs>, releaseArgs<CPI_OpSkewArgs>, makeSkew},
    {"transform", makeArgs<CPI_OpTransformArgs>, releaseArgs<CPI_OpTransformArgs>,
     makeMatrixOp<CPI_OpTransformArgs, IM_MetaMap::getTransformMatrix>},
};

// Adding or removing a row must change this count as well, or the build stops.
static_assert(sizeof(theBuiltIns) / sizeof(theBuiltIns[0]) == 28, "built-in entries");

} // namespace

IM_MetaMap::~IM_MetaMap() = default;

bool
IM_MetaMap::start()
{
    // A further call reports false and leaves the existing table alone, so entries added through
    // addOp() since the first call are kept.
    if (theMap.load(std::memory_order_acquire))
        return false;
    IM_MetaMap *map = new IM_MetaMap;
    for (const BuiltIn &b : theBuiltIns)
        map->addOp(b.name, b.makeArgs, b.releaseArgs, b.makeOp);
    // The pointer is stored after the last row has been added; stored earlier, get() could hand
    // out a table with names still missing.
    theMap.store(map, std::memory_order_release);
    return true;
}

void
IM_MetaMap::stop()
{
    // The pointer is taken out before the table is destroyed, so later calls of get() return null.
    // Without a table this deletes a null pointer, which does nothing. Pointers obtained from
    // get() earlier must no longer be used.
    delete theMap.exchange(nullptr, std::memory_order_acq_rel);
}

IM_MetaMap *
IM_MetaMap::get()
{
    return theMap.load(std::memory_order_acquire);
}

// The lookup behind all the methods that take a name. It reports no error itself; the callers that
// need one use unknownName(). The result points at the entry inside the table, not at a copy.
const IM_MetaMapEntry *
IM_MetaMap::find(const char *name) const
{
    if (!name)
        return nullptr;
    auto it = myEntries.find(UT_CharString(name));
    return it == myEntries.end() ? nullptr : &it->second;
}

bool
IM_MetaMap::contains(const char *name) const
{
    return find(name) != nullptr;
}

bool
IM_MetaMap::addOp(const char *name, IM_MetaArgsMaker makeArgs, IM_MetaArgsRelease releaseArgs,
                  IM_MetaOpMaker makeOp)
{
    // An existing name is refused, not replaced, so a built-in operation cannot be overridden this
    // way. The three functions may be null: createArgs() and createOp() then return null, and
    // destroyArgs() answers true.
    if (!name || find(name))
        return false;
    IM_MetaMapEntry entry;
    entry.makeArgs = makeArgs;
    entry.releaseArgs = releaseArgs;
    entry.makeOp = makeOp;
    myEntries.emplace(UT_CharString(name), entry);
    return true;
}

void *
IM_MetaMap::createArgs(const char *name)
{
    const IM_MetaMapEntry *entry = find(name);
    if (!entry)
    {
        unknownName(name);
        return nullptr;
    }
    // Null without an error means that the entry takes no record, as for "add". A caller that must
    // tell this from an unknown name can ask contains() first.
    return entry->makeArgs ? entry->makeArgs(name) : nullptr;
}

IM_Op *
IM_MetaMap::createOp(const char *name, void *record)
{
    const IM_MetaMapEntry *entry = find(name);
    if (!entry)
    {
        // The record is not released for an unknown name, because no releaser is known for it; it
        // stays with the caller.
        unknownName(name);
        return nullptr;
    }
    // The maker may release the record before it returns, so the caller must treat it as gone
    // after this call, even when the result is null.
    return entry->makeOp ? entry->makeOp(name, record) : nullptr;
}

bool
IM_MetaMap::destroyArgs(const char *name, void *record)
{
    const IM_MetaMapEntry *entry = find(name);
    if (!entry)
    {
        unknownName(name);
        return false;
    }
    // An entry without a releaser has nothing to free and counts as success, so "add", "diff" and
    // "multiply" answer true.
    return entry->releaseArgs ? entry->releaseArgs(name, record) : true;
}

//---------------------------------------------------------------------------
// Translations.

bool
IM_MetaMap::getChannelSwapSpec(const CPI_OpChannelSwapArgs &args, std::vector<int> &spec)
{
    // Clearing comes before the check, so a refused count leaves an empty list and not the entries
    // of an earlier call.
    spec.clear();
    // The code array has ten entries, so this bound keeps the loop inside it. A count of 0 is
    // accepted and gives an empty list.
    if (args.count < 0 || args.count > 10)
        return false;
    for (int i = 0; i < args.count; ++i)
    {
        int code = args.code[i];
        // Each entry has the kind of source from bit 16 upwards and a channel number below it.
        // Code 4 becomes channel 4 - 2 = 2 of A, code 15 becomes channel 15 - 14 = 1 of B, and the
        // constants and luminances carry no number. Codes below 0 or above 23 add no entry, so the
        // list can be shorter than count.
        if (code == 0)
            spec.push_back(SWAP_BLACK << 16);
        else if (code == 1)
            spec.push_back(SWAP_WHITE << 16);
        else if (code >= 2 && code <= 12)
            spec.push_back((SWAP_CHANNEL_A << 16) | (code - 2));
        else if (code == 13)
            spec.push_back(SWAP_LUMINANCE_A << 16);
        else if (code >= 14 && code <= 22)
            spec.push_back((SWAP_CHANNEL_B << 16) | (code - 14));
        else if (code == 23)
            spec.push_back(SWAP_LUMINANCE_B << 16);
    }
    return true;
}

bool
IM_MetaMap::getMirrorValue(int a, int &mirror)
{
    // An odd a gives 2a and an even one 2a - 1: 3 becomes 6, 4 becomes 7 and the default 0 becomes
    // -1. The 64-bit arithmetic keeps the doubling from overflowing before the range is tested. On
    // failure mirror is left untouched.
    int64_t m = (a % 2 == 0) ? 2 * int64_t(a) - 1 : 2 * int64_t(a);
    if (m < INT_MIN || m > INT_MAX)
        return false;
    mirror = int(m);
    return true;
}

void
IM_MetaMap::getGammaValues(const float gamma[5], float values[5])
{
    // Gammas below 0.0001, zero and negative ones included, get the reciprocal of that limit, 1 /
    // 0.0001 = 10000, so there is no division by zero and no jump at the limit. A gamma of 2 gives
    // 0.5.
    for (int i = 0; i < 5; ++i)
        values[i] = gamma[i] < 0.0001f ? 10000.0f : 1.0f / gamma[i];
}

int
IM_MetaMap::getColorBitDepth(int bits)
{
    // Translates a size in bits into an image depth code. The -1 is not a depth but a mark for an
    // unknown size: makeColor() refuses it and getOutputBitDepth() replaces it.
    switch (bits)
    {
    case 8:
        return 0;
    case 16:
        return 1;
    case 32:
        return 2;
    default:
        return -1;
    }
}

int
IM_MetaMap::getOutputBitDepth(int bits)
{
    int depth = getColorBitDepth(bits);
    // Code 3 is the unknown depth, so an unusual size such as 10 leaves the depth undetermined
    // instead of failing.
    return depth < 0 ? 3 : depth;
}

void
IM_MetaMap::getRotateMatrix(const CPI_OpRotateArgs &args, UT_Matrix3 &matrix)
{
    // The steps take effect from top to bottom: the centre is moved to the origin, the turn is
    // made there, and the centre is moved back. The centre itself stays in place: (0.5, 0.5) goes
    // to (0, 0) and returns to (0.5, 0.5).
    matrix.identity();
    matrix.translate(-args.centerX, -args.centerY);
    matrix.rotate(args.angle * theDegrees);
    matrix.translate(args.centerX, args.centerY);
}

void
IM_MetaMap::getTransformMatrix(const CPI_OpTransformArgs &args, UT_Matrix3 &m)
{
    const float cx = args.centerX;
    const float cy = args.centerY;
    const float angle = args.angle * theDegrees;
    m.identity();
    // The order decides whether the translation is itself scaled or turned. Take x = 0.5 at centre
    // 0.5, scale 2, translation 0.1 and no rotation: order 0 keeps the centre while scaling and
    // then moves it to 0.6, while order 2 moves it to 0.6 first and scales the distance 0.1 to
    // 0.2, ending at 0.7.
    switch (args.order)
    {
    case 0: // scale, rotate, translate
        m.translate(-cx, -cy);
        m.scale(args.scaleX, args.scaleY);
        m.rotate(angle);
        m.translate(cx, cy);
        m.translate(args.translateX, args.translateY);
        break;
    case 1: // rotate, scale, translate
        m.translate(-cx, -cy);
        m.rotate(angle);
        m.scale(args.scaleX, args.scaleY);
        m.translate(cx, cy);
        m.translate(args.translateX, args.translateY);
        break;
    case 2: // translate, scale, rotate
        m.translate(args.translateX, args.translateY);
        m.translate(-cx, -cy);
        m.scale(args.scaleX, args.scaleY);
        m.rotate(angle);
        m.translate(cx, cy);
        break;
    case 3: // translate, rotate, scale
        m.translate(args.translateX, args.translateY);
        m.translate(-cx, -cy);
        m.rotate(angle);
        m.scale(args.scaleX, args.scaleY);
        m.translate(cx, cy);
        break;
    case 4: // scale, translate, rotate
        m.translate(-cx, -cy);
        m.scale(args.scaleX, args.scaleY);
        m.translate(cx, cy);
        m.translate(args.translateX, args.translateY);
        // This goes back to the fixed centre, not to the translated one, so the rotation also
        // turns the translation made just before.
        m.translate(-cx, -cy);
        m.rotate(angle);
        m.translate(cx, cy);
        break;
    case 5: // rotate, translate, scale
        m.translate(-cx, -cy);
        m.rotate(angle);
        m.translate(cx, cy);
        m.translate(args.translateX, args.translateY);
        // Here too the fixed centre is used, so the scale also stretches the translation: 0.1 with
        // a scale of 2 moves the image by 0.2.
        m.translate(-cx, -cy);
        m.scale(args.scaleX, args.scaleY);
        m.translate(cx, cy);
        break;
    // An unknown order keeps the identity set at the top. It can be inverted, so makeMatrixOp()
    // accepts it and the record's translation, angle and scale have no effect.
    default:
        break;
    }
}

void
IM_MetaMap::getChromaKeyColors(const CPI_OpChromaKeyArgs &args, UT_Color &minimum,
                               UT_Color &maximum, UT_Color &softness)
{
    // The lower limits of hue, saturation and luminance travel as one colour and the upper limits
    // as another. They are passed on as given, without a test that low lies below high.
    minimum = UT_Color(UT_Color::HSL, args.hueLow, args.saturationLow, args.luminanceLow);
    maximum = UT_Color(UT_Color::HSL, args.hueHigh, args.saturationHigh, args.luminanceHigh);
    // One softness serves all three components. Hue is counted in degrees, so its share is scaled
    // to the full circle: 0.1 becomes 36 degrees of hue and stays 0.1 for saturation and
    // luminance.
    softness = UT_Color(UT_Color::HSL, args.softness * 360.0f, args.softness, args.softness);
}

void
IM_MetaMap::getHueAdjustColor(const CPI_OpHueAdjustArgs &args, UT_Color &color)
{
    // Saturation and value of 1 leave a colour's own: the offset is the
    // record's value less 1, so the default record changes nothing.
    color = UT_Color(args.hsl ? UT_Color::HSL : UT_Color::HSV, args.hue, args.saturation - 1.0f,
                     args.value - 1.0f);
}
