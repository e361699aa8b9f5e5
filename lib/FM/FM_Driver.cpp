#include "FM_Driver.h"

#include "FM_Analysis.h"
#include "FM_Frames.h"
#include "OS_Printf.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace
{
void
imError(const std::string &message)
{
    IM_Op::error(IM_Op::ERR_TEXT, message.c_str());
}

const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}
} // namespace

void
fitGrid(FM_Analysis &analysis, int width, int height, int dn)
{
    FM_Engine &e = analysis.engine();
    const double step = double(dn) * double(e.rho);
    const int kx = int(std::ceil(double(width - 1) / (step * double(e.tau[0]))));
    e.nh = kx * dn + 1;
    e.tau[0] = float(double(width - 1) / (double(e.nh - 1) * double(e.rho)));
    const int ky = int(std::ceil(double(height - 1) / (step * double(e.tav[0]))));
    e.nv = ky * dn + 1;
    e.tav[0] = float(double(height - 1) / (double(e.nv - 1) * double(e.rho)));
    e.gridWidth = width;
    e.gridHeight = height;
}

bool
analysisDriver(FM_Analysis &analysis, bool compareFrames)
{
    setEngineDefaults(analysis);
    FM_Engine &e = analysis.engine();
    if (analysis.getHighQuality() == 1)
        e.oneChannel = 0;

    const int first = analysis.getFirstFrame();
    const int last = analysis.getLastFrame();
    if (first == -1 || last == -1)
    {
        imError("You must specify the sequence length to process");
        return false;
    }
    if (analysis.getSourcePath().isEmpty())
    {
        imError("You must specify the sequence to process");
        return false;
    }
    if (int64_t(last) - first + 1 < 2)
    {
        imError("The input image sequence is too short.");
        return false;
    }
    if (int64_t(last) - first + 1 > INT_MAX)
    {
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
        return false;
    }
    e.frames = last - first + 1;

    const std::string firstPath = analysis.vectorPathForFrame(text(analysis.getSourcePath()), first);
    int width = 0, height = 0, bands = 0;
    IM_ImgDesc firstDesc;
    if (!probeImage(analysis, firstPath.c_str(), width, height, bands, &firstDesc))
    {
        imError("Cannot open file '" + firstPath + "'");
        return false;
    }
    // Made here, before analyses of the sequence's pairs start at once.
    prepareFrameReading(firstDesc);
    const bool masked = !analysis.getMaskPath().isEmpty();
    if (masked)
    {
        e.maskFlag = 1;
        const std::string maskPath = analysis.vectorPathForFrame(text(analysis.getMaskPath()), first);
        int mw = 0, mh = 0, mb = 0;
        if (!probeImage(analysis, maskPath.c_str(), mw, mh, mb))
        {
            imError("Cannot open mask file '" + maskPath + "'");
            return false;
        }
        if (mw != width || mh != height)
        {
            imError("The input and mask image sequences have different sizes.");
            return false;
        }
    }
    if (!allocFrameRecords(analysis, bands, e.nspa, e.nop, e.nfl, e.frames, e.nlv))
    {
        IM_Op::error(IM_Op::ERR_OUT_OF_MEMORY);
        return false;
    }

    FM_State &st = analysis.state();
    for (int i = 0; i < e.frames; ++i)
    {
        FM_ImgData &frame = st.imgd[size_t(i)];
        frame.sourcePath = analysis.vectorPathForFrame(text(analysis.getSourcePath()), first + i);
        frame.width = width;
        frame.height = height;
        frame.bands = bands;
        if (masked)
            frame.maskPath = analysis.vectorPathForFrame(text(analysis.getMaskPath()), first + i);
        else
            frame.maskPath.clear();
        if (i < e.frames - 1)
            frame.vectorPath = analysis.vectorPathForFrame(text(analysis.getVectorPath()), first + i);
        frame.ic = frame.jc = 0;
    }
    if (!masked)
        e.maskFlag = 0;

    const int b = analysis.getBreaking();
    const int level = b == 0 || b == 1 || b == 3 ? b : 2;
    e.rgh1 = e.rgh2 = e.rgv1 = e.rgv2 = 0.01f;
    e.nlv = 7;
    e.edlev = 2;
    e.levmin = 1 - level;

    e.tau[0] /= float(e.nbd);
    e.tav[0] /= float(e.nbd);
    int pb, dn;
    pyramidFactors(e.nlv, e.nlv - 1, pb, dn);
    // A fourth channel is dropped when a frame is read, so at most three
    // are analysed.
    // Without high quality, a frame of three channels is analysed as its
    // grey with its green and blue samples beside it: the grey keeps its
    // weight in the data, and an edge between colours of like grey, which
    // the grey alone loses (a band over a bar of its own grey), still shows
    // in those two; with red, which the grey and they determine, the three
    // hold all of the colour.
    e.greyFirst = e.oneChannel && bands >= 3 ? 1 : 0;
    e.nch = e.greyFirst ? 3 : e.oneChannel ? 1 : std::min(bands, 3);

    for (int i = 1; compareFrames && i < e.frames; ++i)
    {
        const char *other = text(st.imgd[size_t(i)].sourcePath);
        int w = 0, h = 0, n = 0;
        if (!probeImage(analysis, other, w, h, n))
        {
            OSprintf("Cannot open file %s\n", other);
            return false;
        }
        if (n != bands)
        {
            OSprintf("The images %s, %s have different number of bands %d %d.\n", firstPath.c_str(),
                     other, bands, n);
            return false;
        }
        if (w != width)
        {
            OSprintf("The images %s, %s have different widths: %d, %d.\n", firstPath.c_str(), other,
                     width, w);
            return false;
        }
        if (h != height)
        {
            OSprintf("The images %s, %s have different heights: %d, %d.\n", firstPath.c_str(),
                     other, height, h);
            return false;
        }
    }

    fitGrid(analysis, width, height, dn);
    e.nodeFirstX = e.nodeFirstY = 0;
    e.nodeLastX = e.nh - 1;
    e.nodeLastY = e.nv - 1;
    e.dgn += 4 * e.nfl;

    const float brk = float(1.08 * std::pow(5.0 / 3.0, double(level)));
    // brk1 lets the field break where the frames hold edges; from the
    // second breaking setting on brk0 also lets it break where the vectors
    // themselves jump far beyond their usual spread, on plain ground too
    // (the ends of a plain bar that stretches, small shapes that move their
    // own ways). The softer settings keep the field whole there.
    const float vectorBreak = level >= 2 ? 1.5f * brk : 0.0f;
    for (FM_ArsData &a : st.arsd)
    {
        a.smw = float(std::pow(2.0, double(analysis.getSmoothness())) + 1.0);
        a.brk1 = a.brk2 = brk;
        a.brk0 = vectorBreak;
        a.lgain = 1.0f;
        a.brk3 = 0.0f;
    }
    for (int l = 2; l <= e.nfl + 1 && size_t(l) < e.tau.size(); ++l)
    {
        e.tau[size_t(l)] = e.tau[1];
        e.tav[size_t(l)] = e.tav[1];
    }
    return true;
}
