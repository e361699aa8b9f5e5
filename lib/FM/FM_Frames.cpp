#include "FM_Frames.h"

#include "FM_Analysis.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_Img.h"
#include "IM_LinToLogFilter.h"
#include "IM_Monochrome.h"
#include "IM_Read.h"
#include "OS_Printf.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
probeImage(FM_Analysis &analysis, const char *path, int &width, int &height, int &bands)
{
    IM_ImgDesc desc;
    IM_Read *read = openAnalysisImage(path, text(analysis.getSourceFileMgr()), desc);
    if (!read)
        return false;
    width = desc.getWindow().getWidth();
    height = desc.getWindow().getHeight();
    bands = desc.getChannels();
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

    // 16-bit samples.
    if (static_cast<const IM_ImgDesc &>(*image).getBitDepth() != IM_BitDepth::UINT16)
    {
        auto *lut = new IM_ApplyLUT;
        lut->setBitDepth(IM_BitDepth::UINT16);
        lut->addFilter(new IM_BitDepthRemapFilter);
        if (FMconvertImage(lut, image, {nullptr}) != 1)
            return false;
    }
    // Film log data.
    if (static_cast<const IM_ImgDesc &>(*image).getDataKind() != IM_ImgDesc::LOG)
    {
        auto *lut = new IM_ApplyLUT;
        lut->setBitDepth(IM_BitDepth::UINT16);
        lut->addFilter(new IM_LinToLogFilter);
        int r = FMconvertImage(lut, image, {nullptr});
        if (r == 0)
            OSprintf("WARNING: Unable to convert to log\n");
        else if (r < 0)
            return false;
    }
    // One grey channel.
    if (static_cast<const IM_ImgDesc &>(*image).getChannels() > 2 && nch == 1)
    {
        auto *mono = new IM_Monochrome;
        mono->setAmount(1.0f);
        mono->setLuminanceType(1);
        if (FMconvertImage(mono, image, {nullptr}) < 0)
            return false;
    }

    // The samples, top row first, at most the top code of 10-bit log.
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
                out[x] = std::min<uint16_t>(line[size_t(x) * size_t(imgChannels) + size_t(k)],
                                            FM_MAX_SAMPLE);
                labels[x] = 1;
            }
        }
    }
    (void)analysis;
    return true;
}
} // namespace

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
