// Frame input and output of the interpolation: source frames in, output
// frames and motion-blur partial sums out, all through the image-reading
// and image-writing operations and the format plug-ins.

#include "FM_Interp.h"

#include "FM_Frames.h"
#include "FM_VectorFile.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_GammaFilter.h"
#include "IM_Img.h"
#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "OS_Printf.h"
#include "PI_DefaultContext.h"
#include "PI_FileMgr.h"
#include "PI_ImageReader.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "PI_Metadata.h"
#include "PI_HostFunctions.h"
#include "UT_ThreadPool.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
const char *const theOutputLabel = "Flowmotic Interp Output";
const char *const theResultLabel = "Temp Flowmotic Interp Result";
const char *const theInterpLabel = "Flowmotic Interp Img";
const char *const thePartialFormat = "cdi";

// Serialises the creation of output images by the workers of a frame.
std::mutex theOutputMutex;

const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

void
errorText(const std::string &message)
{
    IM_Op::error(IM_Op::ERR_TEXT, message.c_str());
}

std::string
format(const char *pattern, const char *name)
{
    char line[2200];
    snprintf(line, sizeof(line), pattern, name);
    return line;
}

// The window line that holds row r counted from the top.
int
lineOf(const IM_Img &image, int r)
{
    const IM_Region &w = static_cast<const IM_ImgDesc &>(image).getWindow();
    return w.getY() + w.getHeight() - 1 - r;
}

const IM_ImgDesc &
descOf(const IM_Img &image)
{
    return static_cast<const IM_ImgDesc &>(image);
}

// The descriptor of a frame of the given size: 16-bit log, 10 bits used.
IM_ImgDesc
logDesc(int width, int height, int channels)
{
    IM_ImgDesc d(IM_Region(width, height, 0, 0), IM_BitDepth::UINT16, channels);
    d.setBitsPerChannel(10);
    d.setDataKind(IM_ImgDesc::LOG);
    return d;
}

IM_Write *
openWriter(FM_Interp &interp, const char *name, const char *formatName, const IM_ImgDesc &desc)
{
    IM_Write *writer = new IM_Write;
    writer->setImgDesc(desc);
    // No node answers the format's parameters: they take their defaults.
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    if (PI_PluginImageReader *plugin = plugins ? plugins->findImageReader(formatName) : nullptr)
        writer->setPluginContext(new PI_DefaultContext(plugin->getOutputDeclarations()));
    if (!writer->setFileName(name, formatName, text(interp.getOutputFileMgr())) ||
        !writer->prepare())
    {
        OSprintf("Can't open output file '%s'\n", name);
        writer->finish(false);
        IM_Op::decRef(writer);
        return nullptr;
    }
    return writer;
}

bool
formatExists(FM_Interp &interp)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr || !mgr->findImageReader(text(interp.getOutputFormat())))
    {
        IM_Op::error(IM_Op::ERR_TEXT, "Invalid file format specified");
        return false;
    }
    return true;
}

// The descriptor output frames are written with: the first source
// frame's, cut to three channels, else 16-bit log at the frame size.
IM_ImgDesc
sourceDesc(IM_Read *const *readers, int width, int height, int channels)
{
    IM_ImgDesc d = logDesc(width, height, channels);
    if (readers && readers[0])
    {
        d = readers[0]->getImgDesc();
        if (d.getChannels() > 3)
            d.setChannels(3);
    }
    return d;
}

bool
writeImage(IM_Write *writer, std::unique_ptr<IM_Img> &image)
{
    if (!convertForOutput(image, writer->getImgDesc()) || !writer->writeImage(*image))
    {
        IM_Op::error(IM_Op::ERR_TEXT, "Error writing output image");
        return false;
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------------------
// Opening and probing.

IM_Read *
openImageFile(const char *path, const char *fileMgr, IM_ImgDesc &desc)
{
    return openAnalysisImage(path, fileMgr, desc);
}

int
probeSourceImage(FM_Interp &interp, const char *path, int &width, int &height, int &channels)
{
    IM_ImgDesc desc;
    IM_Read *read = openImageFile(path, text(interp.getSourceFileMgr()), desc);
    if (!read)
        return 1;
    width = desc.getWindow().getWidth();
    height = desc.getWindow().getHeight();
    channels = desc.getChannels();
    read->finish(true);
    IM_Op::decRef(read);
    return 0;
}

int
openSourceFrames(FM_Interp &interp, const char *pattern, int first, int count, IM_Read **readers)
{
    for (int i = 0; i < count; ++i)
    {
        const std::string name = interp.fileNameForFrame(pattern, first + i);
        IM_ImgDesc desc;
        readers[i] = openImageFile(name.c_str(), text(interp.getSourceFileMgr()), desc);
        if (!readers[i])
        {
            errorText(format("Couldn't open input file '%s'\n", name.c_str()));
            return 1;
        }
        if (desc.getChannels() == 2)
        {
            errorText("The input image cannot have 2 channels\n");
            readers[i]->finish(false);
            IM_Op::decRef(readers[i]);
            readers[i] = nullptr;
            return 1;
        }
    }
    return 0;
}

void
closeReaders(IM_Read **readers, int count)
{
    for (int i = 0; i < count; ++i)
        if (readers[i])
        {
            readers[i]->finish(true);
            IM_Op::decRef(readers[i]);
            readers[i] = nullptr;
        }
}

// ---------------------------------------------------------------------------
// Conversions.

bool
normaliseSourceImage(std::unique_ptr<IM_Img> &image)
{
    const IM_ImgDesc d = descOf(*image);
    IM_ApplyLUT *lut = nullptr;
    if (d.getBitDepth() != IM_BitDepth::UINT16)
    {
        lut = new IM_ApplyLUT;
        lut->addFilter(new IM_BitDepthRemapFilter);
        lut->setBitDepth(IM_BitDepth::UINT16);
    }
    if (d.getDataKind() != IM_ImgDesc::LOG)
    {
        if (!lut)
            lut = new IM_ApplyLUT;
        lut->addFilter(new IM_LinToLogFilter);
        lut->setBitDepth(IM_BitDepth::UINT16);
        lut->setDataKind(IM_ImgDesc::LOG);
    }
    if (lut && FMconvertImage(lut, image, {nullptr}) != 1)
        return false;
    if (descOf(*image).getChannels() > 3)
    {
        auto *combine = new IM_Combine;
        combine->setChannels({IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_A | 1,
                              IM_Combine::CHANNEL_A | 2},
                             0);
        if (FMconvertImage(combine, image) != 1)
            return false;
    }
    return true;
}

bool
convertForOutput(std::unique_ptr<IM_Img> &image, const IM_ImgDesc &w)
{
    IM_ApplyLUT *lut = nullptr;
    if (w.getDataKind() != IM_ImgDesc::LOG)
    {
        lut = new IM_ApplyLUT;
        lut->addFilter(new IM_LogToLinFilter);
        lut->setDataKind(w.getDataKind());
        if (w.getDataKind() == IM_ImgDesc::VIDEO)
        {
            auto *gamma = new IM_GammaFilter;
            for (int c = 0; c < 3; ++c)
                gamma->setExponent(c, 0.4545454f);
            lut->addFilter(gamma);
        }
    }
    if (w.getBitDepth() != descOf(*image).getBitDepth())
    {
        if (!lut)
        {
            lut = new IM_ApplyLUT;
            lut->addFilter(new IM_BitDepthRemapFilter);
        }
        lut->setBitDepth(w.getBitDepth());
    }
    if (!lut)
        return true;
    if (FMconvertImage(lut, image, {nullptr}) != 1)
        return false;
    // The filters describe linear light; the gamma on top makes it video.
    image->setDataKind(w.getDataKind());
    return true;
}

// ---------------------------------------------------------------------------
// Bands of source frames.

bool
prepareSourceFrame(std::unique_ptr<IM_Img> image, FM_SourceFrame &frame)
{
    for (auto &t : frame.tables)
        t.clear();
    frame.image.reset();
    const IM_ImgDesc d = descOf(*image);
    const int depth = d.getBitDepth();
    const int channels = d.getChannels();
    const bool working = depth == IM_BitDepth::UINT16 && d.getDataKind() == IM_ImgDesc::LOG;
    if (working || (depth != IM_BitDepth::UINT8 && depth != IM_BitDepth::UINT16) || channels == 2)
    {
        if (!normaliseSourceImage(image))
            return false;
        frame.image = std::move(image);
        return true;
    }
    // Every code value of every channel normalised once, as a ramp image of
    // the source's description: the normalisation maps each value of a
    // channel on its own.
    const int codes = depth == IM_BitDepth::UINT8 ? 256 : 65536;
    IM_ImgDesc rampDesc = d;
    rampDesc.setWindow(IM_Region(codes, 1, 0, 0));
    std::unique_ptr<IM_Img> ramp(IM_Img::create(rampDesc, theInterpLabel, false));
    if (!ramp)
        return false;
    for (int x = 0; x < codes; ++x)
        for (int c = 0; c < channels; ++c)
        {
            const size_t at = size_t(x) * size_t(channels) + size_t(c);
            if (depth == IM_BitDepth::UINT8)
                static_cast<uint8_t *>(ramp->getData())[at] = uint8_t(x);
            else
                static_cast<uint16_t *>(ramp->getData())[at] = uint16_t(x);
        }
    if (!normaliseSourceImage(ramp))
        return false;
    const IM_ImgDesc &r = descOf(*ramp);
    const int out = r.getChannels();
    const uint16_t *values = static_cast<const uint16_t *>(ramp->getLineAddr(r.getWindow().getY()));
    for (int c = 0; c < out && c < 3; ++c)
    {
        frame.tables[c].resize(size_t(codes));
        for (int x = 0; x < codes; ++x)
            frame.tables[c][size_t(x)] = values[size_t(x) * size_t(out) + size_t(c)];
    }
    frame.image = std::move(image);
    return true;
}

int
loadSourceFrame(FM_Interp &, IM_Read *reader, FM_SourceFrame &frame)
{
    frame.image.reset();
    if (!reader)
        return 1;
    std::unique_ptr<IM_Img> image(IM_Img::create(reader->getImgDesc(), theInterpLabel));
    if (!image)
    {
        OSprintf("Couldn't allocate memory for input image\n");
        return 1;
    }
    if (!reader->readImage(image.get()) || !prepareSourceFrame(std::move(image), frame))
        return 1;
    return 0;
}

namespace
{
// Copies band lines of a loaded frame into the channel planes, split into
// bands of lines over the pool; each worker writes only its own lines.
class BandSlicer : public UT_MultiThreaded
{
public:
    BandSlicer(const FM_SourceFrame &frame, FM_DerData *const *records, const int band[4],
               int channels, int firstLine)
        : myFrame(frame), myRecords(records), myBand(band), myChannels(channels),
          myFirstLine(firstLine)
    {
    }
    bool doWork(int threadIndex) override
    {
        int first = myFirstLine, last = myBand[FM_BAND_H] - 1;
        if (UT_ThreadPool *pool = IM_Op::getThreadPool())
            pool->divideRange(threadIndex, first, last);
        slice(first, last);
        return true;
    }
    void slice(int first, int last) const
    {
        if (descOf(*myFrame.image).getBitDepth() == IM_BitDepth::UINT8)
            sliceAs<uint8_t>(first, last);
        else
            sliceAs<uint16_t>(first, last);
    }

private:
    template <typename T>
    void sliceAs(int first, int last) const
    {
        const IM_Img &image = *myFrame.image;
        const IM_ImgDesc &d = descOf(image);
        const int height = d.getWindow().getHeight();
        const int width = d.getWindow().getWidth();
        const size_t imgChannels = size_t(d.getChannels());
        const int bw = myBand[FM_BAND_W], bx = myBand[FM_BAND_X];
        // Columns inside the frame are copied straight; those left and
        // right of it repeat its first and last pixel.
        const int inFirst = std::clamp(-bx, 0, bw), inEnd = std::clamp(width - bx, inFirst, bw);
        for (int r = first; r <= last; ++r)
        {
            const int row = std::clamp(myBand[FM_BAND_Y] + r, 0, height - 1);
            const T *line = static_cast<const T *>(image.getLineAddr(lineOf(image, row)));
            for (int c = 0; c < myChannels; ++c)
            {
                const size_t ic = std::min<size_t>(size_t(c), imgChannels - 1);
                const T *in = line + ic;
                uint16_t *out = myRecords[c]->fg.data() + size_t(r) * size_t(bw);
                const std::vector<uint16_t> &table = myFrame.tables[std::min<size_t>(ic, 2)];
                auto value = [&](T v) { return table.empty() ? uint16_t(v) : table[v]; };
                for (int x = 0; x < inFirst; ++x)
                    out[x] = value(in[0]);
                const T *from = in + size_t(bx + inFirst) * imgChannels;
                if (table.empty())
                    for (int x = inFirst; x < inEnd; ++x, from += imgChannels)
                        out[x] = uint16_t(*from);
                else
                    for (int x = inFirst; x < inEnd; ++x, from += imgChannels)
                        out[x] = table[*from];
                for (int x = inEnd; x < bw; ++x)
                    out[x] = value(in[size_t(width - 1) * imgChannels]);
            }
        }
    }

    const FM_SourceFrame &myFrame;
    FM_DerData *const *myRecords;
    const int *myBand;
    int myChannels;
    int myFirstLine;
};
} // namespace

void
readSourceBand(const FM_SourceFrame &frame, FM_DerData *const *records, const int band[4],
               int channels, int firstLine)
{
    if (!frame.image)
        return;
    BandSlicer slicer(frame, records, band, channels, firstLine);
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    if (!pool || !pool->run(&slicer))
        slicer.slice(firstLine, band[FM_BAND_H] - 1);
}

int
fillMask(IM_Read *matte, uint8_t *plane, const int band[4])
{
    if (matte)
        return 1;
    memset(plane, 1, size_t(band[FM_BAND_W]) * size_t(band[FM_BAND_H]));
    return 0;
}

// ---------------------------------------------------------------------------
// Output frames without motion blur.

bool
openFrameWriters(FM_Interp &interp, IM_Read *const *readers, const char *pattern,
                 const int *frames, int count, FM_OutSlot *slots, int width, int height,
                 int channels)
{
    if (!formatExists(interp))
        return false;
    IM_ImgDesc desc = sourceDesc(readers, width, height, channels);
    // A format that stores film log takes the working form as it is; one
    // that stores video gets video data.
    PI_ImageReader format(PI_PluginMgr::get()->findImageReader(text(interp.getOutputFormat())));
    if (format.hasCapabilityBit11())
    {
        desc.setDataKind(IM_ImgDesc::LOG);
        desc.setBitDepth(IM_BitDepth::UINT16);
        desc.setBitsPerChannel(10);
    }
    else if (format.hasCapabilityBit13())
        desc.setDataKind(IM_ImgDesc::VIDEO);
    for (int i = 0; i < count; ++i)
    {
        const std::string name = interp.fileNameForFrame(pattern, frames[i]);
        slots[i].writer = openWriter(interp, name.c_str(), text(interp.getOutputFormat()), desc);
        if (!slots[i].writer)
        {
            for (int j = i; j < count; ++j)
                slots[j] = FM_OutSlot();
            return false;
        }
    }
    return true;
}

bool
copyBandToOutput(FM_Interp &, FM_OutSlot &slot, const uint16_t *const *channelPlanes, int x,
                 int top, int width, int rows, int channels)
{
    {
        std::lock_guard<std::mutex> lock(theOutputMutex);
        if (!slot.image)
        {
            if (!slot.writer)
                return false;
            const IM_ImgDesc &w = slot.writer->getImgDesc();
            slot.image = IM_Img::create(logDesc(w.getWindow().getWidth(), w.getWindow().getHeight(),
                                                std::min(w.getChannels(), 3)),
                                        theOutputLabel);
            if (!slot.image)
                return false;
        }
    }
    IM_Img &image = *slot.image;
    const int imgChannels = descOf(image).getChannels();
    const int imgWidth = descOf(image).getWindow().getWidth();
    const int imgHeight = descOf(image).getWindow().getHeight();
    const int cols = std::min(width, imgWidth - x);
    for (int r = 0; r < rows && top + r < imgHeight; ++r)
    {
        uint16_t *line = static_cast<uint16_t *>(image.getLineAddr(lineOf(image, top + r)));
        for (int c = 0; c < channels && c < imgChannels; ++c)
        {
            const uint16_t *src = channelPlanes[c] + size_t(r) * size_t(width);
            for (int q = 0; q < cols; ++q)
                line[size_t(x + q) * size_t(imgChannels) + size_t(c)] = src[q];
        }
    }
    return true;
}

bool
writeFrames(FM_Interp &, FM_OutSlot *slots, int count, bool commit)
{
    bool ok = commit;
    for (int i = 0; i < count; ++i)
    {
        FM_OutSlot &s = slots[i];
        std::unique_ptr<IM_Img> image(s.image);
        s.image = nullptr;
        if (!s.writer)
        {
            ok = false;
            continue;
        }
        bool wrote = false;
        if (ok && image)
            wrote = writeImage(s.writer, image);
        ok = ok && wrote;
        s.writer->finish(wrote);
        IM_Op::decRef(s.writer);
        s.writer = nullptr;
    }
    return ok && commit;
}

// ---------------------------------------------------------------------------
// Motion-blur records.

void
initAccumulator(FM_BlurAccum &acc, int channels, int width, int rows)
{
    acc.channels = channels;
    acc.width = width;
    acc.rows = rows;
    acc.planes.assign(size_t(channels), std::vector<int32_t>(size_t(width) * size_t(rows), 0));
    tlistClear(acc.times);
    acc.totalSamples = acc.bandSamples = 0;
    acc.sampleWidth = acc.shutter = 0;
    acc.continued = 0;
    acc.partialReader = nullptr;
    acc.writer = nullptr;
    acc.result = nullptr;
    acc.outputFrame = -1;
    acc.writesPartial = 0;
    acc.partialOwned = false;
}

int
findAccumulator(FM_Interp &, FM_BlurAccum *accums, int count, int frame)
{
    for (int i = 0; i < count; ++i)
        if (accums[i].outputFrame == frame)
            return i;
    for (int i = 0; i < count; ++i)
        if (accums[i].outputFrame == -1)
        {
            accums[i].outputFrame = frame;
            return i;
        }
    return -1;
}

void
accumulateSample(FM_BlurAccum *accums, const FM_InterpParms &parms,
                 const uint16_t *const *channelPlanes, float t)
{
    const size_t n = size_t(parms.outputBand[FM_BAND_W]) * size_t(parms.outputBand[FM_BAND_H]);
    for (int i = 0; i < parms.maxFramesPerInterval; ++i)
    {
        FM_BlurAccum &a = accums[i];
        if (a.outputFrame < 0 || !tlistContains(a.times, t, FM_TIME_MERGE))
            continue;
        ++a.bandSamples;
        for (int c = 0; c < a.channels && c < parms.channels; ++c)
        {
            int32_t *sum = a.planes[size_t(c)].data();
            const uint16_t *v = channelPlanes[c];
            for (size_t k = 0; k < n && k < a.planes[size_t(c)].size(); ++k)
                sum[k] += v[k];
        }
    }
}

void
setPartialInputNames(FM_Interp &interp, FM_BlurAccum *accums, int count, const char *pattern)
{
    for (int i = 0; i < count; ++i)
        if (accums[i].continued)
            accums[i].partialInputName = interp.fileNameForFrame(pattern, accums[i].outputFrame);
}

bool
openPartialInputs(FM_Interp &interp, FM_BlurAccum *accums, int count)
{
    bool ok = true;
    for (int i = 0; i < count; ++i)
    {
        FM_BlurAccum &a = accums[i];
        if (!a.continued)
            continue;
        // Only the partial sum this operation wrote for the frame is taken:
        // a file of that name left by another run is neither read nor
        // removed.
        const bool ours = a.partialOwned && strcmp(text(a.partialInputName), text(a.targetName)) == 0;
        IM_ImgDesc desc;
        if (ours)
            a.partialReader = openImageFile(text(a.partialInputName),
                                            text(interp.getSourceFileMgr()), desc);
        if (!a.partialReader)
        {
            OSprintf("Can't open input file %s.\n", text(a.partialInputName));
            a.partialOwned = false;
            ok = false;
        }
    }
    return ok;
}

void
chooseAccumulatorTargets(FM_Interp &interp, FM_BlurAccum *accums, int count,
                         const char *outputPattern, const char *nextPattern, bool notLast)
{
    for (int i = 0; i < count; ++i)
    {
        FM_BlurAccum &a = accums[i];
        a.partialOwned = false;
        if (!a.times.count || a.outputFrame < 0)
            continue;
        bool beyond = false;
        for (const FM_TimeNode *n = a.times.head; n; n = n->next)
            if (double(n->time) > 1 + FM_TIME_TOLERANCE)
                beyond = true;
        a.writesPartial = beyond && notLast;
        a.targetName = interp.fileNameForFrame(a.writesPartial ? nextPattern : outputPattern,
                                               a.outputFrame);
    }
}

bool
openAccumulatorWriters(FM_Interp &interp, IM_Read *const *readers, FM_BlurAccum *accums,
                       int count, int width, int height)
{
    if (!formatExists(interp))
        return false;
    for (int i = 0; i < count; ++i)
    {
        FM_BlurAccum &a = accums[i];
        if (!a.times.count || a.outputFrame < 0)
            continue;
        IM_ImgDesc desc;
        const char *formatName = text(interp.getOutputFormat());
        if (a.writesPartial)
        {
            // Sums of up to 256 samples of 10-bit codes: exact in float.
            desc = IM_ImgDesc(IM_Region(width, height, 0, 0), IM_BitDepth::FLOAT32, a.channels);
            desc.setDataKind(IM_ImgDesc::LOG);
            formatName = thePartialFormat;
        }
        else
            desc = sourceDesc(readers, width, height, a.channels);
        a.writer = openWriter(interp, text(a.targetName), formatName, desc);
        if (!a.writer)
        {
            for (int j = i + 1; j < count; ++j)
            {
                accums[j].writer = nullptr;
                delete accums[j].result;
                accums[j].result = nullptr;
            }
            return false;
        }
    }
    return true;
}

int
loadAccumulators(FM_Interp &interp, FM_BlurAccum *accums, FM_InterpParms &parms)
{
    int result = 0;
    const int top = parms.outputBand[FM_BAND_Y];
    const int rows = parms.outputBand[FM_BAND_H];
    for (int i = 0; i < parms.maxFramesPerInterval; ++i)
    {
        FM_BlurAccum &a = accums[i];
        if (a.outputFrame < 0 || !a.times.count)
            continue;
        for (auto &plane : a.planes)
            std::fill(plane.begin(), plane.end(), 0);
        if (!a.continued || !a.partialReader)
            continue;
        // The partial sum is read raw: no conversion may touch the sums.
        IM_ImgDesc desc = a.partialReader->getImgDesc();
        std::unique_ptr<IM_Img> image(IM_Img::create(desc, theInterpLabel));
        if (!image || !a.partialReader->readImage(image.get()) ||
            desc.getBitDepth() != IM_BitDepth::FLOAT32)
        {
            errorText("Error reading '" + std::string(text(a.partialInputName)) + "'");
            result = 1;
            continue;
        }
        const int w = desc.getWindow().getWidth(), h = desc.getWindow().getHeight();
        const int ch = desc.getChannels();
        for (int r = 0; r < rows && top + r < h; ++r)
        {
            const float *line = static_cast<const float *>(image->getLineAddr(lineOf(*image, top + r)));
            for (int c = 0; c < a.channels && c < ch; ++c)
            {
                int32_t *out = a.planes[size_t(c)].data() + size_t(r) * size_t(a.width);
                for (int x = 0; x < a.width; ++x)
                    out[x] = int32_t(line[size_t(std::min(x, w - 1)) * size_t(ch) + size_t(c)]);
            }
        }
    }
    (void)interp;
    return result;
}

bool
finishAccumulators(FM_Interp &, FM_BlurAccum *accums, FM_InterpParms &parms)
{
    bool ok = true;
    const int top = parms.outputBand[FM_BAND_Y];
    const int rows = parms.outputBand[FM_BAND_H];
    for (int i = 0; i < parms.maxFramesPerInterval; ++i)
    {
        FM_BlurAccum &a = accums[i];
        if (a.outputFrame < 0 || !a.writer)
            continue;
        const IM_ImgDesc &w = a.writer->getImgDesc();
        const int width = w.getWindow().getWidth(), height = w.getWindow().getHeight();
        if (!a.result)
        {
            IM_ImgDesc d = a.writesPartial ? w : logDesc(width, height, a.channels);
            a.result = IM_Img::create(d, theResultLabel);
            if (!a.result)
            {
                ok = false;
                continue;
            }
        }
        const int ch = descOf(*a.result).getChannels();
        const int total = a.totalSamples > 0 ? a.totalSamples : 1;
        for (int r = 0; r < rows && top + r < height; ++r)
        {
            void *line = a.result->getLineAddr(lineOf(*a.result, top + r));
            for (int c = 0; c < a.channels && c < ch; ++c)
            {
                const int32_t *sum = a.planes[size_t(c)].data() + size_t(r) * size_t(a.width);
                if (a.writesPartial)
                {
                    float *out = static_cast<float *>(line);
                    for (int x = 0; x < width && x < a.width; ++x)
                        out[size_t(x) * size_t(ch) + size_t(c)] = float(sum[x]);
                }
                else
                {
                    uint16_t *out = static_cast<uint16_t *>(line);
                    for (int x = 0; x < width && x < a.width; ++x)
                        out[size_t(x) * size_t(ch) + size_t(c)] =
                            uint16_t(std::min<int64_t>(uint32_t(sum[x]) / uint32_t(total), 65535));
                }
            }
        }
    }
    return ok;
}

bool
writeAccumulators(FM_Interp &interp, FM_BlurAccum *accums, int count, bool commit)
{
    bool ok = commit;
    PI_FileMgr manager(text(interp.getOutputFileMgr()));
    for (int i = 0; i < count; ++i)
    {
        FM_BlurAccum &a = accums[i];
        if (a.partialReader)
        {
            a.partialReader->finish(true);
            IM_Op::decRef(a.partialReader);
            a.partialReader = nullptr;
            // The consumed partial sum is one this operation wrote; after a
            // failed interval no later one will take it either.
            manager.removeFile(text(a.partialInputName));
        }
        if (a.writer)
        {
            std::unique_ptr<IM_Img> image(a.result);
            a.result = nullptr;
            bool wrote = false;
            if (image && commit)
                wrote = a.writesPartial ? a.writer->writeImage(*image) : writeImage(a.writer, image);
            if (image && !wrote && a.writesPartial)
                IM_Op::error(IM_Op::ERR_TEXT, "Error writing output image");
            ok = ok && wrote;
            a.writer->finish(wrote);
            IM_Op::decRef(a.writer);
            a.writer = nullptr;
            a.partialOwned = wrote && a.writesPartial;
        }
    }
    return ok;
}

void
closeAccumulator(FM_Interp &interp, FM_BlurAccum &acc)
{
    acc.planes.clear();
    tlistClear(acc.times);
    acc.totalSamples = acc.bandSamples = 0;
    acc.outputFrame = -1;
    acc.continued = 0;
    PI_FileMgr manager(text(interp.getOutputFileMgr()));
    if (acc.partialReader)
    {
        acc.partialReader->finish(true);
        IM_Op::decRef(acc.partialReader);
        acc.partialReader = nullptr;
        manager.removeFile(text(acc.partialInputName));
    }
    // A record still open belongs to an interval that did not end: what it
    // holds lacks samples and is not written.
    if (acc.writer)
    {
        acc.writer->finish(false);
        IM_Op::decRef(acc.writer);
        acc.writer = nullptr;
    }
    if (acc.partialOwned && !acc.targetName.isEmpty())
        manager.removeFile(text(acc.targetName));
    acc.partialOwned = false;
    delete acc.result;
    acc.result = nullptr;
}

void
removeStalePartials(FM_Interp &interp, const char *outputPattern, int firstOutput, int lastOutput,
                    int firstSource, int lastSource, int64_t since)
{
    if (firstOutput < 0 || lastOutput < firstOutput || lastSource < firstSource)
        return;
    PI_FileMgr manager(text(interp.getOutputFileMgr()));
    for (int u = firstSource; u <= lastSource; ++u)
    {
        const std::string pattern = std::string(outputPattern ? outputPattern : "") + "_tmp" +
                                    std::to_string(u);
        for (int n = firstOutput; n <= lastOutput; ++n)
        {
            const std::string name = interp.fileNameForFrame(pattern.c_str(), n);
            PI_Metadata *info = manager.getFileInfo(name.c_str());
            if (!info)
                continue;
            int64_t changed = 0;
            const bool older = FMfileTime(info, changed) && changed < since;
            fpiDeleteMetadata(info);
            if (older)
                manager.removeFile(name.c_str());
        }
    }
}
