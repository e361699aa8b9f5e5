// Frame input and output of the interpolation: source frames in, output
// frames and motion-blur partial sums out, all through the image-reading
// and image-writing operations and the format plug-ins.

#include "FM_Interp.h"
#include "FM_InterpPrivate.h"

#include "FM_Frames.h"
#include "FM_VectorFile.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_DepthTable.h"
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
#include "UT_ErrorList.h"
#include "UT_ThreadPool.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <type_traits>

namespace
{
const char *const theOutputLabel = "Flowmotic Interp Output";

// Serialises the creation of output images by the workers of a frame.
std::mutex theOutputMutex;

std::string
format(const char *pattern, const char *name)
{
    char line[2200];
    snprintf(line, sizeof(line), pattern, name);
    return line;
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
    if (!IMisPixelType<uint16_t>(d.getBitDepth()))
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

namespace
{
// The table that brings 16-bit log samples to what the writer's
// description asks for; null when they are that already.
IM_ApplyLUT *
outputTable(const IM_ImgDesc &from, const IM_ImgDesc &w)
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
    if (w.getBitDepth() != from.getBitDepth())
    {
        if (!lut)
        {
            lut = new IM_ApplyLUT;
            lut->addFilter(new IM_BitDepthRemapFilter);
        }
        lut->setBitDepth(w.getBitDepth());
    }
    return lut;
}

} // namespace

bool
convertForOutput(std::unique_ptr<IM_Img> &image, const IM_ImgDesc &w)
{
    IM_ApplyLUT *lut = outputTable(descOf(*image), w);
    if (!lut)
        return true;
    if (FMconvertImage(lut, image, {nullptr}) != 1)
        return false;
    // The filters describe linear light; the gamma on top makes it video.
    image->setDataKind(w.getDataKind());
    return true;
}

FM_OutputConversion::~FM_OutputConversion()
{
    IM_Op::decRef(table);
}

namespace
{
// The kept table for frames of that depth written as w asks; null when
// they need none.
IM_Op *
keptTable(FM_OutputConversion &kept, int fromDepth, const IM_ImgDesc &w)
{
    if (!kept.made || kept.fromDepth != fromDepth || kept.toDepth != w.getBitDepth() ||
        kept.toKind != w.getDataKind())
    {
        IM_Op::decRef(kept.table);
        IM_ImgDesc from = w;
        from.setBitDepth(fromDepth);
        kept.table = outputTable(from, w);
        kept.made = true;
        kept.fromDepth = fromDepth;
        kept.toDepth = w.getBitDepth();
        kept.toKind = w.getDataKind();
        kept.codes.reset();
    }
    return kept.table;
}

// Runs the table over image into the kept image into (made anew when the
// layout changes); false when it fails.
bool
runTable(IM_Op *lut, const IM_Img &image, const IM_ImgDesc &w, std::unique_ptr<IM_Img> &into)
{
    std::vector<IM_ImgDesc> descs(size_t(lut->getNumInputs()), descOf(image));
    IM_ImgDesc desc;
    if (!lut->computeResultDesc(descs, desc))
        return false;
    // The table writes every pixel of its result: a kept image of the same
    // layout is taken as it is.
    if (into)
    {
        const IM_ImgDesc &had = descOf(*into);
        if (had.getWindow() != desc.getWindow() || had.getBitDepth() != desc.getBitDepth() ||
            had.getChannels() != desc.getChannels())
            into.reset();
    }
    if (!into)
        into.reset(IM_Img::create(desc, theOutputLabel, false));
    if (!into)
        return false;
    into->setDataKind(desc.getDataKind());
    std::vector<IM_Img *> inputs(size_t(lut->getNumInputs()), nullptr);
    if (!inputs.empty())
        inputs[0] = const_cast<IM_Img *>(&image);
    if (!lut->prepare())
        return false;
    const bool ok = lut->execute(into.get(), inputs);
    lut->finish(ok);
    if (!ok)
        return false;
    // The filters describe linear light; the gamma on top makes it video.
    into->setDataKind(w.getDataKind());
    return true;
}

} // namespace

const IM_Img *
convertForOutput(const IM_Img &image, const IM_ImgDesc &w, FM_OutputConversion &kept)
{
    IM_Op *lut = keptTable(kept, descOf(image).getBitDepth(), w);
    if (!lut)
        return &image;
    return runTable(lut, image, w, kept.image) ? kept.image.get() : nullptr;
}

const FM_OutputConversion *
prepareBandConversion(FM_OutputConversion &kept, const IM_ImgDesc &frameDesc,
                      const IM_ImgDesc &w)
{
    IM_Op *lut = keptTable(kept, frameDesc.getBitDepth(), w);
    if (!lut || !IMisPixelType<uint16_t>(frameDesc.getBitDepth()))
        return nullptr;
    const int channels = frameDesc.getChannels();
    if (kept.codes && descOf(*kept.codes).getChannels() != channels)
        kept.codes.reset();
    if (!kept.codes)
    {
        // The table maps each channel's codes on their own: every code of
        // every channel through it once, as a ramp image.
        IM_ImgDesc rampDesc = frameDesc;
        rampDesc.setWindow(IM_Region(65536, 1, 0, 0));
        std::unique_ptr<IM_Img> ramp(IM_Img::create(rampDesc, theOutputLabel, false));
        if (!ramp)
            return nullptr;
        uint16_t *values = static_cast<uint16_t *>(ramp->getData());
        for (int v = 0; v < 65536; ++v)
            for (int c = 0; c < channels; ++c)
                values[size_t(v) * size_t(channels) + size_t(c)] = uint16_t(v);
        std::unique_ptr<IM_Img> codes;
        if (!runTable(lut, *ramp, w, codes))
            return nullptr;
        if (IM_BitDepth::getBytesPerChannel(descOf(*codes).getBitDepth()) == 0)
            return nullptr;
        kept.codes = std::move(codes);
    }
    std::vector<IM_ImgDesc> descs(size_t(lut->getNumInputs()), frameDesc);
    if (!lut->computeResultDesc(descs, kept.converted))
        return nullptr;
    kept.converted.setDataKind(w.getDataKind());
    return &kept;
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
    const bool working = IMisPixelType<uint16_t>(depth) && d.getDataKind() == IM_ImgDesc::LOG;
    // The number of codes of an integer depth; 0 for float or undetermined.
    const int codes = IMwithPixelType(
        depth,
        [](auto pixel) {
            using T = decltype(pixel);
            return std::is_integral<T>::value ? int(std::numeric_limits<T>::max()) + 1 : 0;
        },
        [] { return 0; });
    if (working || codes == 0 || channels == 2)
    {
        if (!normaliseSourceImage(image))
            return false;
        frame.image = std::move(image);
        return true;
    }
    // Every code value of every channel normalised once, as a ramp image of
    // the source's description: the normalisation maps each value of a
    // channel on its own.
    IM_ImgDesc rampDesc = d;
    rampDesc.setWindow(IM_Region(codes, 1, 0, 0));
    std::unique_ptr<IM_Img> ramp(IM_Img::create(rampDesc, theInterpLabel, false));
    if (!ramp)
        return false;
    IMwithPixelType(
        depth,
        [&](auto pixel) {
            using T = decltype(pixel);
            T *values = static_cast<T *>(ramp->getData());
            for (int x = 0; x < codes; ++x)
                for (int c = 0; c < channels; ++c)
                    values[size_t(x) * size_t(channels) + size_t(c)] = T(x);
        },
        [] {});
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
loadSourceFrame(FM_Interp &interp, IM_Read *reader, FM_SourceFrame &frame)
{
    std::unique_ptr<IM_Img> image(std::move(frame.image));
    if (!reader)
        return 1;
    // The reader writes every pixel of the window: an image of the same
    // description is read into as it is.
    if (image && !(descOf(*image) == reader->getImgDesc()))
        image.reset();
    // The frames are read at once on the workers, each by one: a fresh
    // image's pages are faulted in by the reader that fills it.
    if (!image)
        image.reset(IM_Img::create(reader->getImgDesc(), theInterpLabel, false));
    if (!image)
    {
        if (!interp.isQuiet())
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
        if (IMisPixelType<uint8_t>(descOf(*myFrame.image).getBitDepth()))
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
               int channels, int firstLine, bool threaded)
{
    if (!frame.image)
        return;
    BandSlicer slicer(frame, records, band, channels, firstLine);
    UT_ThreadPool *pool = threaded ? IM_Op::getThreadPool() : nullptr;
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
    if (format.hasCapability(CPI_CAP_LOG))
    {
        desc.setDataKind(IM_ImgDesc::LOG);
        desc.setBitDepth(IM_BitDepth::UINT16);
        desc.setBitsPerChannel(10);
    }
    else if (format.hasCapability(CPI_CAP_VIDEO))
        desc.setDataKind(IM_ImgDesc::VIDEO);
    // The bands write every pixel of a frame of the source's size and
    // channels; a frame larger than that is black where they do not reach.
    const int imgChannels = std::min(desc.getChannels(), 3);
    const bool covered = desc.getWindow().getWidth() <= width &&
                         desc.getWindow().getHeight() <= height && imgChannels <= channels;
    // The bands are converted as they are copied when the conversion is a
    // table of 16-bit codes; the frames are then written as they are.
    const IM_ImgDesc frameDesc =
        logDesc(desc.getWindow().getWidth(), desc.getWindow().getHeight(), imgChannels);
    const FM_OutputConversion *conversion =
        prepareBandConversion(interp.outputConversion(), frameDesc, desc);
    const IM_ImgDesc &want = conversion ? conversion->converted : frameDesc;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
    {
        FM_OutSlot &slot = slots[i];
        slot.early = false;
        slot.written = 0;
        const std::string name = interp.fileNameForFrame(pattern, frames[i]);
        names.push_back(name);
        slot.writer = openWriter(interp, name.c_str(), text(interp.getOutputFormat()), desc);
        if (!slot.writer)
        {
            for (int j = i; j < count; ++j)
                slots[j].writer = nullptr;
            return false;
        }
        slot.covered = covered;
        slot.conversion = conversion;
        // The image kept from the interval before serves a frame of its
        // layout; it is made here when the bands do not cover it, and what
        // they do not reach is black, not what the frame before left there.
        if (slot.image)
        {
            const IM_ImgDesc &d = descOf(*slot.image);
            if (d.getWindow() != want.getWindow() || d.getBitDepth() != want.getBitDepth() ||
                d.getChannels() != want.getChannels())
            {
                delete slot.image;
                slot.image = nullptr;
            }
        }
        if (!covered)
        {
            if (!slot.image)
                slot.image = IM_Img::create(want, theOutputLabel, false);
            if (slot.image)
                fillBlack(*slot.image, conversion);
        }
        if (slot.image)
            slot.image->setDataKind(want.getDataKind());
    }
    // Frames written as they are (converted as their bands were copied, or
    // in the form the writer asks for already) can be written on any
    // thread, and at once, unless two of them go to the same file.
    bool asTheyAre = conversion != nullptr;
    if (!asTheyAre)
    {
        IM_ApplyLUT *table = outputTable(frameDesc, desc);
        asTheyAre = !table;
        IM_Op::decRef(table);
    }
    std::sort(names.begin(), names.end());
    const bool distinct = std::adjacent_find(names.begin(), names.end()) == names.end();
    for (int i = 0; asTheyAre && distinct && i < count; ++i)
    {
        slots[i].early = true;
        if (!slots[i].errors)
            slots[i].errors = std::make_shared<UT_ErrorList>();
        slots[i].errors->clear();
    }
    return true;
}

namespace
{
// Copies rows of 16-bit planes into lines of interleaved samples of type
// T, through the codes table (entry v of channel c at v * channels + c)
// when there is one.
template <typename T>
void
copyRows(IM_Img &image, const uint16_t *const *planes, const T *codes, int x, int top,
         int width, int rows, int channels)
{
    const int imgChannels = descOf(image).getChannels();
    const int imgWidth = descOf(image).getWindow().getWidth();
    const int imgHeight = descOf(image).getWindow().getHeight();
    const int cols = std::min(width, imgWidth - x);
    const int given = std::min(channels, imgChannels);
    const size_t step = size_t(imgChannels);
    for (int r = 0; r < rows && top + r < imgHeight; ++r)
    {
        T *line = static_cast<T *>(image.getLineAddr(lineOf(image, top + r))) + size_t(x) * step;
        const size_t from = size_t(r) * size_t(width);
        if (given == 3 && imgChannels == 3)
        {
            const uint16_t *a = planes[0] + from, *b = planes[1] + from, *c = planes[2] + from;
            if (codes)
                for (int q = 0; q < cols; ++q, line += 3)
                {
                    line[0] = codes[size_t(a[q]) * 3];
                    line[1] = codes[size_t(b[q]) * 3 + 1];
                    line[2] = codes[size_t(c[q]) * 3 + 2];
                }
            else
                for (int q = 0; q < cols; ++q, line += 3)
                {
                    line[0] = T(a[q]);
                    line[1] = T(b[q]);
                    line[2] = T(c[q]);
                }
            continue;
        }
        for (int c = 0; c < given; ++c)
        {
            const uint16_t *src = planes[c] + from;
            if (codes)
                for (int q = 0; q < cols; ++q)
                    line[size_t(q) * step + size_t(c)] = codes[size_t(src[q]) * step + size_t(c)];
            else
                for (int q = 0; q < cols; ++q)
                    line[size_t(q) * step + size_t(c)] = T(src[q]);
        }
    }
}

} // namespace

void
fillBlack(IM_Img &image, const FM_OutputConversion *conversion)
{
    const IM_Img *codes = conversion ? conversion->codes.get() : nullptr;
    if (!codes)
    {
        std::memset(image.getData(), 0, size_t(image.getDataSize()));
        return;
    }
    // Code 0 of every channel, as the conversion gives it.
    const size_t bytes = size_t(IM_BitDepth::getBytesPerChannel(descOf(image).getBitDepth()));
    const size_t pixel = bytes * size_t(descOf(image).getChannels());
    const size_t pixels = size_t(image.getDataSize()) / std::max<size_t>(pixel, 1);
    char *out = static_cast<char *>(image.getData());
    for (size_t k = 0; k < pixels; ++k)
        std::memcpy(out + k * pixel, codes->getData(), pixel);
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
            IM_ImgDesc want = slot.conversion ? slot.conversion->converted
                                              : logDesc(w.getWindow().getWidth(),
                                                        w.getWindow().getHeight(),
                                                        std::min(w.getChannels(), 3));
            slot.image = IM_Img::create(want, theOutputLabel, !slot.covered);
            if (!slot.image)
                return false;
            if (!slot.covered)
                fillBlack(*slot.image, slot.conversion);
        }
    }
    IM_Img &image = *slot.image;
    const IM_Img *codes = slot.conversion ? slot.conversion->codes.get() : nullptr;
    return IMwithPixelType(
        descOf(image).getBitDepth(),
        [&](auto pixel) {
            using T = decltype(pixel);
            // Only a 16-bit frame takes the planes' codes as they are; any
            // other depth needs the conversion's table of codes.
            if (!codes && !std::is_same<T, uint16_t>::value)
                return false;
            copyRows(image, channelPlanes, codes ? static_cast<const T *>(codes->getData()) : nullptr,
                     x, top, width, rows, channels);
            return true;
        },
        [] { return false; });
}
