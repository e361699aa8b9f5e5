#include "FM_Frames.h"

#include "FM_Analysis.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_LinToLogFilter.h"
#include "IM_Monochrome.h"
#include "IM_Read.h"
#include "IM_UtilLuminance.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace
{
const char *const theLabel = "Flowmotic Source Image";

struct OpRelease
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

} // namespace

// Runs a one-input operation into a new image of the descriptor it gives;
// the new image replaces the old one only when the run succeeded. Answers
// 1 when replaced, 0 when the operation gives no descriptor (the image is
// kept) and -1 when the run failed.
int
FMconvertImage(IM_Op *op, std::unique_ptr<IM_Img> &image, const std::vector<IM_Img *> &extra)
{
    std::unique_ptr<IM_Op, OpRelease> hold(op);
    std::vector<IM_ImgDesc> descs(size_t(op->getNumInputs()), static_cast<const IM_ImgDesc &>(*image));
    IM_ImgDesc desc;
    if (!op->computeResultDesc(descs, desc))
        return 0;
    // The operation writes every pixel of its result.
    std::unique_ptr<IM_Img> result(IM_Img::create(desc, theLabel, false));
    if (!result)
        return -1;
    std::vector<IM_Img *> inputs(size_t(op->getNumInputs()), nullptr);
    if (!inputs.empty())
        inputs[0] = image.get();
    for (size_t i = 0; i < extra.size() && i + 1 < inputs.size(); ++i)
        inputs[i + 1] = extra[i];
    if (!op->prepare())
        return -1;
    bool ok = op->execute(result.get(), inputs);
    op->finish(ok);
    if (!ok)
        return -1;
    image = std::move(result);
    return 1;
}
IM_Read *
openAnalysisImage(const char *path, const char *fileMgr, IM_ImgDesc &desc)
{
    IM_Read *read = new IM_Read;
    read->setFileName(path ? path : "", fileMgr ? fileMgr : "");
    read->setFrame(1.0f);
    if (!read->prepare())
    {
        OSprintf("Unable to open file '%s'\n", path ? path : "");
        IM_Op::decRef(read);
        return nullptr;
    }
    desc = read->getImgDesc();
    return read;
}

bool
probeImage(FM_Analysis &analysis, const char *path, int &width, int &height, int &bands,
           IM_ImgDesc *description)
{
    IM_ImgDesc desc;
    IM_Read *read = openAnalysisImage(path, text(analysis.getSourceFileMgr()), desc);
    if (!read)
        return false;
    width = desc.getWindow().getWidth();
    height = desc.getWindow().getHeight();
    bands = desc.getChannels();
    if (description)
        *description = desc;
    read->finish(true);
    IM_Op::decRef(read);
    return true;
}

bool
readAnalysisMask(FM_Analysis &analysis, const char *path)
{
    IM_ImgDesc desc;
    IM_Read *read = openAnalysisImage(path, text(analysis.getMaskFileMgr()), desc);
    if (!read)
        return false;
    const bool one = desc.getChannels() == 1;
    if (!one)
        OSprintf("Mask file '%s' needs to have only 1 channel\n", path ? path : "");
    read->finish(true);
    IM_Op::decRef(read);
    return one;
}

namespace
{
// Turns the image's samples into 16-bit film log samples: a remap to 16
// bits when they are of another depth, then the conversion to log unless
// they are log already (a warning when it cannot be made, or logWarning set
// instead when given). With logLeft given, the conversion to log is only
// decided: logLeft is set where it is to be made (by logSamples).
bool
toLog16(std::unique_ptr<IM_Img> &image, bool *logWarning = nullptr, bool *logLeft = nullptr)
{
    if (!IMisPixelType<uint16_t>(static_cast<const IM_ImgDesc &>(*image).getBitDepth()))
    {
        auto *lut = new IM_ApplyLUT;
        lut->setBitDepth(IM_BitDepth::UINT16);
        lut->addFilter(new IM_BitDepthRemapFilter);
        if (FMconvertImage(lut, image, {nullptr}) != 1)
            return false;
    }
    if (static_cast<const IM_ImgDesc &>(*image).getDataKind() != IM_ImgDesc::LOG)
    {
        auto *lut = new IM_ApplyLUT;
        lut->setBitDepth(IM_BitDepth::UINT16);
        lut->addFilter(new IM_LinToLogFilter);
        int r;
        if (logLeft)
        {
            // Only the result's description is asked for; the operation's
            // one reference goes at the end.
            std::vector<IM_ImgDesc> descs(size_t(lut->getNumInputs()),
                                          static_cast<const IM_ImgDesc &>(*image));
            IM_ImgDesc desc;
            r = lut->computeResultDesc(descs, desc) ? 1 : 0;
            *logLeft = r == 1;
            IM_Op::decRef(lut);
        }
        else
            r = FMconvertImage(lut, image, {nullptr});
        if (r == 0 && logWarning)
            *logWarning = true;
        else if (r == 0)
            OSprintf("WARNING: Unable to convert to log\n");
        else if (r < 0)
            return false;
    }
    return true;
}

// The conversion to log of 16-bit samples (count pixels of that many
// channels, in place) as the table of the look-up operation over the
// default conversion holds it: the level of each code converted exactly,
// then quantised.
void
logSamples(uint16_t *samples, size_t count, int channels)
{
    const size_t n = count * size_t(channels);
    std::vector<float> levels(n);
    for (size_t i = 0; i < n; ++i)
        levels[i] = IMuint16LevelTable[samples[i]];
    IM_LinToLogFilter filter;
    filter.applyExact(levels.data(), levels.data(), int(count), channels);
    for (size_t i = 0; i < n; ++i)
        samples[i] = IMfromFloat<uint16_t>(levels[i]);
}

// The 16-bit log samples of every code of one kind of frame, channel by
// channel (code * channels + channel), and whether the conversion to log
// could not be made (its warning is given for every frame).
struct CodeTable
{
    int depth, channels, bitsPerChannel, dataKind, premultiplied;
    float logValues[7];
    std::vector<uint16_t> samples;
    bool logWarning = false;

    bool sameKind(const CodeTable &o) const
    {
        return depth == o.depth && channels == o.channels && bitsPerChannel == o.bitsPerChannel &&
               dataKind == o.dataKind && premultiplied == o.premultiplied &&
               std::memcmp(logValues, o.logValues, sizeof(logValues)) == 0;
    }
};

CodeTable
tableKind(const IM_ImgDesc &desc)
{
    CodeTable t;
    t.depth = desc.getBitDepth();
    t.channels = desc.getChannels();
    t.bitsPerChannel = desc.getBitsPerChannel();
    t.dataKind = desc.getDataKind();
    t.premultiplied = desc.getPremultiplied();
    const float values[7] = {desc.getReferenceBlack(), desc.getReferenceWhite(),
                             desc.getLinearWhite(),    desc.getDisplayGamma(),
                             desc.getFilmGamma(),      desc.getSoftClip(),
                             desc.getPixelAspect()};
    std::memcpy(t.logValues, values, sizeof(values));
    return t;
}

// The conversions of a frame's codes, made once per kind of frame: a row
// holding every code of the frame's depth in every channel goes through the
// conversions of the whole images. The few kinds a run meets are kept for
// the run (the reading threads share them); null when a conversion failed.
// T is the frame's integer sample type.
template <typename T>
std::shared_ptr<const CodeTable>
codeTableOf(const IM_ImgDesc &desc)
{
    static std::mutex lock;
    static std::vector<std::shared_ptr<const CodeTable>> kept;
    CodeTable kind = tableKind(desc);
    {
        std::lock_guard<std::mutex> hold(lock);
        for (const auto &t : kept)
            if (t->sameKind(kind))
                return t;
    }
    constexpr int codes = int(std::numeric_limits<T>::max()) + 1;
    constexpr bool eightBit = std::is_same<T, uint8_t>::value;
    const size_t channels = size_t(kind.channels);
    IM_ImgDesc rampDesc(desc);
    rampDesc.setWindow(IM_Region(codes, 1));
    std::unique_ptr<IM_Img> ramp(IM_Img::create(rampDesc, theLabel, false));
    if (!ramp)
        return nullptr;
    T *p = static_cast<T *>(ramp->getLineAddr(ramp->getY()));
    for (int v = 0; v < codes; ++v)
        for (size_t c = 0; c < channels; ++c)
            p[size_t(v) * channels + c] = T(v);
    // The look-up operation's table of the log conversion holds every 16-bit
    // code; an 8-bit frame's 256 codes are converted on their own.
    bool logLeft = false;
    if (!toLog16(ramp, &kind.logWarning, eightBit ? &logLeft : nullptr))
        return nullptr;
    const IM_ImgDesc &logDesc = static_cast<const IM_ImgDesc &>(*ramp);
    if (!IMisPixelType<uint16_t>(logDesc.getBitDepth()) || logDesc.getChannels() != kind.channels ||
        logDesc.getWindow().getWidth() != codes || logDesc.getWindow().getHeight() != 1)
        return nullptr;
    const uint16_t *row = static_cast<const uint16_t *>(ramp->getLineAddr(ramp->getY()));
    kind.samples.assign(row, row + size_t(codes) * channels);
    if (logLeft)
        logSamples(kind.samples.data(), size_t(codes), kind.channels);
    auto made = std::make_shared<const CodeTable>(std::move(kind));
    std::lock_guard<std::mutex> hold(lock);
    if (kept.size() >= 4)
        kept.erase(kept.begin());
    kept.push_back(made);
    return made;
}

// Whether the depth's samples are integer codes (8 or 16 bits), which a
// table of every code can convert.
bool
integerSamples(int depth)
{
    return IMwithPixelType(
        depth, [](auto pixel) { return std::is_integral<decltype(pixel)>::value; },
        [] { return false; });
}

// The table of the frame's kind, made for its sample type; null for frames
// of float or undetermined samples.
std::shared_ptr<const CodeTable>
codeTableFor(const IM_ImgDesc &desc)
{
    return IMwithPixelType(
        desc.getBitDepth(),
        [&](auto pixel) -> std::shared_ptr<const CodeTable> {
            using T = decltype(pixel);
            if constexpr (std::is_integral<T>::value)
                return codeTableOf<T>(desc);
            else
                return nullptr;
        },
        [] { return std::shared_ptr<const CodeTable>(); });
}

// The grey sample of the luminance operation at full amount (type 1
// weights) of one 16-bit pixel, for its first channel c: the luminance
// moved to, formed as the operation forms it.
inline uint16_t
greySample(const uint16_t *s, const uint16_t *weights)
{
    const double l = double(IMdiv65535(uint32_t(s[0]) * weights[0]) +
                            IMdiv65535(uint32_t(s[1]) * weights[1]) +
                            IMdiv65535(uint32_t(s[2]) * weights[2]));
    const double c = s[0];
    const double v = 1.0 * (l - c) + c + 0.5;
    return !(v > 0.0) ? 0 : v >= 65535.0 ? 65535 : uint16_t(v);
}

// Frames of 8- or 16-bit samples in one or three channels: the conversions
// to 16-bit log act on each channel's code alone, so the frame's samples
// are looked up in the table of their kind's codes straight into the
// records; the grey channel is formed
// from the looked-up samples as the luminance operation forms it. The
// samples are those of the image-by-image conversions, without their
// intermediate frame-sized images. handled is false when the frame is not
// of such a kind (nothing printed, nothing written).
// Frames that readByTables reads.
bool
byTables(const IM_ImgDesc &desc)
{
    const int channels = desc.getChannels();
    return integerSamples(desc.getBitDepth()) && (channels == 1 || channels == 3);
}

// The frame's rows looked up in its kind's table, the frame's samples of
// integer type T.
template <typename T>
bool
readCodes(FM_DerData *const *records, const IM_Img &image, int width, int height, int nch,
          bool greyFirst)
{
    const IM_ImgDesc &desc = static_cast<const IM_ImgDesc &>(image);
    const int channels = desc.getChannels();
    std::shared_ptr<const CodeTable> codeTable = codeTableOf<T>(desc);
    if (!codeTable)
        return false;
    if (codeTable->logWarning)
        OSprintf("WARNING: Unable to convert to log\n");
    const uint16_t *table = codeTable->samples.data();

    const bool grey = channels > 2 && (nch == 1 || greyFirst);
    const uint16_t *weights = IM_UtilLuminance::getUInt16Weights(1);
    const IM_Region &w = desc.getWindow();
    const int rows = std::min(height, w.getHeight());
    const int cols = std::min(width, w.getWidth());
    const size_t ch = size_t(channels);
    for (int r = 0; r < rows; ++r)
    {
        const void *line = image.getLineAddr(w.getY() + w.getHeight() - 1 - r);
        const size_t at = size_t(r) * size_t(width);
        auto code = [&](int x, size_t c) -> size_t {
            return size_t(static_cast<const T *>(line)[size_t(x) * ch + c]);
        };
        if (grey)
        {
            uint16_t *out = records[0]->fg.data() + at;
            for (int x = 0; x < cols; ++x)
            {
                const uint16_t s[3] = {table[code(x, 0) * ch], table[code(x, 1) * ch + 1],
                                       table[code(x, 2) * ch + 2]};
                out[x] = std::min<uint16_t>(greySample(s, weights), FM_MAX_SAMPLE);
                for (int k = 1; k < nch; ++k)
                    records[k]->fg[at + size_t(x)] = std::min<uint16_t>(s[k], FM_MAX_SAMPLE);
            }
            for (int k = 0; k < nch; ++k)
                std::memset(records[k]->fk + at, 1, size_t(std::max(cols, 0)));
            continue;
        }
        for (int k = 0; k < nch && k < channels; ++k)
        {
            uint16_t *out = records[k]->fg.data() + at;
            for (int x = 0; x < cols; ++x)
                out[x] = std::min<uint16_t>(table[code(x, size_t(k)) * ch + size_t(k)],
                                            FM_MAX_SAMPLE);
            std::memset(records[k]->fk + at, 1, size_t(std::max(cols, 0)));
        }
    }
    return true;
}

bool
readByTables(FM_DerData *const *records, const IM_Img &image, int width, int height, int nch,
             bool greyFirst, bool &handled)
{
    handled = false;
    const IM_ImgDesc &desc = static_cast<const IM_ImgDesc &>(image);
    const int channels = desc.getChannels();
    if (!byTables(desc))
        return false;
    for (int k = 0; k < nch && k < channels; ++k)
        if (records[k]->fg.size() < size_t(width) * size_t(height) || !records[k]->fk)
            return false;
    handled = true;
    // The sample type chosen once for the frame.
    return IMwithPixelType(
        desc.getBitDepth(),
        [&](auto pixel) {
            using T = decltype(pixel);
            if constexpr (std::is_integral<T>::value)
                return readCodes<T>(records, image, width, height, nch, greyFirst);
            else
                return false;
        },
        [] { return false; });
}

bool
readSource(FM_Analysis &analysis, IM_Read *read, const IM_ImgDesc &fileDesc, const char *path,
           FM_DerData *const *records, int width, int height, int nch)
{
    std::unique_ptr<IM_Img> image(IM_Img::create(fileDesc, theLabel));
    if (!image || !read->execute(image.get(), {}))
    {
        OSprintf("Couldn't read image from file '%s'\n", path);
        return false;
    }

    // Channels: one or three are analysed; a fourth and further are dropped.
    const int channels = static_cast<const IM_ImgDesc &>(*image).getChannels();
    if (channels == 2)
    {
        IM_Op::error(IM_Op::ERR_TEXT, "ERROR: input image only 2 channels\n");
        return false;
    }
    if (channels != 1 && channels != 3)
    {
        OSprintf("WARNING: ignoring other channels beyond R,G,B\n");
        auto *combine = new IM_Combine;
        combine->setChannels({IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_A | 1,
                              IM_Combine::CHANNEL_A | 2},
                             0);
        if (FMconvertImage(combine, image) != 1)
            return false;
    }
    if (static_cast<const IM_ImgDesc &>(*image).getChannels() < nch)
    {
        IM_Op::error(IM_Op::ERR_TEXT, "ERROR: too many channels specified for analysis\n");
        return false;
    }

    bool handled = false;
    const bool greyFirst = analysis.engine().greyFirst != 0 && nch == 3 &&
                           static_cast<const IM_ImgDesc &>(*image).getChannels() > 2;
    const bool done = readByTables(records, *image, width, height, nch, greyFirst, handled);
    if (handled)
        return done;
    // Other frames through conversions of the whole image.
    if (!toLog16(image))
        return false;
    // One grey channel.
    if (static_cast<const IM_ImgDesc &>(*image).getChannels() > 2 && nch == 1)
    {
        auto *mono = new IM_Monochrome;
        mono->setAmount(1.0f);
        mono->setLuminanceType(1);
        if (FMconvertImage(mono, image, {nullptr}) < 0)
            return false;
    }

    // The samples, top row first, at most the top code of 10-bit log; the
    // grey first of three is the one the monochrome operation makes.
    const uint16_t *weights = IM_UtilLuminance::getUInt16Weights(1);
    const IM_Region &w = static_cast<const IM_ImgDesc &>(*image).getWindow();
    const int imgChannels = static_cast<const IM_ImgDesc &>(*image).getChannels();
    const int rows = std::min(height, w.getHeight());
    const int cols = std::min(width, w.getWidth());
    for (int k = 0; k < nch && k < imgChannels; ++k)
    {
        FM_DerData &rec = *records[k];
        if (rec.fg.size() < size_t(width) * size_t(height) || !rec.fk)
            return false;
        for (int r = 0; r < rows; ++r)
        {
            const uint16_t *line =
                static_cast<const uint16_t *>(image->getLineAddr(w.getY() + w.getHeight() - 1 - r));
            uint16_t *out = rec.fg.data() + size_t(r) * size_t(width);
            uint8_t *labels = rec.fk + size_t(r) * size_t(width);
            for (int x = 0; x < cols; ++x)
            {
                const uint16_t *pixel = line + size_t(x) * size_t(imgChannels);
                out[x] = std::min<uint16_t>(greyFirst && k == 0 ? greySample(pixel, weights)
                                                                : pixel[k],
                                            FM_MAX_SAMPLE);
                labels[x] = 1;
            }
        }
    }
    return true;
}

} // namespace

void
prepareFrameReading(const IM_ImgDesc &desc)
{
    if (byTables(desc))
        (void)codeTableFor(desc);
}

bool
readAnalysisSource(FM_Analysis &analysis, FM_DerData *const *records, FM_ImgData &frame,
                   const char *maskPath, int x, int y, int width, int height, int nch)
{
    (void)maskPath;
    (void)x;
    (void)y;
    const char *path = text(frame.sourcePath);
    IM_ImgDesc desc;
    IM_Read *read = openAnalysisImage(path, text(analysis.getSourceFileMgr()), desc);
    if (!read)
        return false;
    bool ok = readSource(analysis, read, desc, path, records, width, height, nch);
    read->finish(ok);
    IM_Op::decRef(read);
    return ok;
}
