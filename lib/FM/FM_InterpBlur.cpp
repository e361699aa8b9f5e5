// The motion-blur accumulators of the interpolation: their partial sums
// read from and written to files between intervals, and the output frames
// they finish.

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
#include "UT_ThreadPool.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
const char *const theResultLabel = "Temp Flowmotic Interp Result";

const char *const thePartialFormat = "cdi";

} // namespace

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
            !IMisPixelType<float>(desc.getBitDepth()))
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
