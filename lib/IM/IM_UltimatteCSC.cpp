#include "IM_UltimatteCSC.h"

#include "IM_BitDepth.h"
#include "IM_CopyOutside.h"
#include "IM_Img.h"
#include "IM_Region.h"
#include "IM_UltimatteUtil.h"
#include "IM_UtilImagePair.h"
#include "OS_Printf.h"
#include "IM_UtilParts.h"

#include <algorithm>
#include <cstdint>

// The coefficients of one run of the screen correction, derived from the
// settings before the bands start and only read by them.
struct UltSCControls
{
    int backing;     // 0 red, 1 green, 2 blue
    float color[3];  // the sample colour, each 0 to 1
    double gain[3];  // g1, g2, g3 of the matte's three terms
    double density;  // d, 0 to 2
    double gloss;    // k, 0 to 0.2
};

namespace {

// The matte of a colour (its backing channel and two other channels): the
// smallest of the three scaled terms, 0 when that is not above 0.
inline double
matte(const UltSCControls &c, double Pb, double P1, double P2)
{
    const double base = Pb - c.gloss;
    const double E = std::min({c.gain[0] * (base - c.density * P1), c.gain[1] * (base - c.density * P2),
                               c.gain[2] * base});
    return E > 0.0 ? E : 0.0;
}

inline float
clampUnit(float v)
{
    return !(v < 1.0f) ? 1.0f : !(v > 0.0f) ? 0.0f : v;
}

struct SCLine
{
    int width;
    const void *fg;
    int fgChannels;
    const void *screen;
    int screenChannels;
    void *res;
    int resChannels; // equal to the foreground's
};

template <typename T>
void
processLine(const UltSCControls &c, const SCLine &line)
{
    const int *roles = IM_UltimatteUtil::theRoles[c.backing];
    const int b = roles[0], c1 = roles[1], c2 = roles[2];
    const T *fg = static_cast<const T *>(line.fg);
    const T *scr = static_cast<const T *>(line.screen);
    T *res = static_cast<T *>(line.res);
    const bool inPlace = line.res == line.fg;
    const int resChannels = line.resChannels;

    for (int x = 0; x < line.width; ++x, fg += line.fgChannels, scr += line.screenChannels, res += resChannels)
    {
        const float F[3] = {IM_UltimatteUtil::read(fg[0]), IM_UltimatteUtil::read(fg[1]),
                            IM_UltimatteUtil::read(fg[2])};
        const float S[3] = {IM_UltimatteUtil::read(scr[0]), IM_UltimatteUtil::read(scr[1]),
                            IM_UltimatteUtil::read(scr[2])};
        const double Es = matte(c, S[b], S[c1], S[c2]);
        float out[3] = {F[0], F[1], F[2]};
        if (Es > 0.0)
        {
            const double q = double(float(matte(c, F[b], F[c1], F[c2]))) / Es;
            for (int i = 0; i < 3; ++i)
                out[i] = clampUnit(float(F[i] + q * (double(c.color[i]) - S[i])));
        }
        const T alpha = resChannels > 3 ? fg[3] : T();
        res[0] = IM_UltimatteUtil::write<T>(out[0]);
        res[1] = IM_UltimatteUtil::write<T>(out[1]);
        res[2] = IM_UltimatteUtil::write<T>(out[2]);
        if (resChannels > 3)
            res[3] = alpha;
        if (!inPlace)
            for (int k = 4; k < resChannels; ++k)
                res[k] = fg[k];
    }
}

typedef void (*SCLineFn)(const UltSCControls &, const SCLine &);

// The instances, by depth code.
const SCLineFn theLines[3] = {processLine<uint8_t>, processLine<uint16_t>, processLine<float>};

double
floorGain(double d)
{
    return 1.0 / (d > 0.001 ? d : 0.001);
}

} // namespace

IM_UltimatteCSC::~IM_UltimatteCSC() = default;

bool
IM_UltimatteCSC::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (int(inputDescs.size()) != getNumInputs())
        return false;
    result = inputDescs[0];
    return true;
}

void
IM_UltimatteCSC::prepareControls(UltSCControls &c) const
{
    for (int i = 0; i < 3; ++i)
        c.color[i] = IM_UltimatteUtil::clampBacking(mySampleColor[i]);
    c.backing = IM_UltimatteUtil::getBackingIndex(c.color[0], c.color[1], c.color[2]);
    c.density = double(float(0.02 * IM_UltimatteUtil::clampControl(myMatteDensity, 0, 100)));
    c.gloss = double(float(0.002 * IM_UltimatteUtil::clampControl(myBlackGloss, 0, 100)));
    // The matte gain of this operation is fixed at 1.
    const double G = 1.0;
    const int *roles = IM_UltimatteUtil::theRoles[c.backing];
    const double Cb = c.color[roles[0]], C1 = c.color[roles[1]], C2 = c.color[roles[2]];
    c.gain[0] = double(float(floorGain(G * (Cb - c.gloss - c.density * C1))));
    c.gain[1] = double(float(floorGain(G * (Cb - c.gloss - c.density * C2))));
    c.gain[2] = double(float(floorGain(Cb - c.gloss)));
}

bool
IM_UltimatteCSC::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *fg = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *screen = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!result || !fg)
        return false;
    if (!checkSameBitDepth("Result", "Foreground", result, fg))
        return false;
    if (!screen)
        return false;
    if (!checkSameBitDepth("Screen", "Foreground", screen, fg) ||
        !checkSameChannels("Result", "Foreground", result, fg))
        return false;
    if (fg->getChannels() <= 2)
    {
        error(ERR_NEEDS_CHANNELS, "Foreground", 3);
        return false;
    }
    if (screen->getChannels() <= 2)
    {
        error(ERR_NEEDS_CHANNELS, "Screen", 3);
        return false;
    }

    const IM_Region &rw = result->getWindow();
    IM_Region screenPart = rw;
    IM_Region common = rw;
    const bool overlaps = common.intersect(fg->getWindow()) && common.intersect(screen->getWindow());
    IM_CopyOutside *copy = new IM_CopyOutside;
    if (!overlaps)
    {
        // Nothing to correct: the whole result is the foreground, or its
        // backing colour where it has no data.
        copy->setRegion(IM_Region());
        const bool ok = copy->execute(result, fg);
        IM_Op::decRef(copy);
        return ok;
    }
    // Inside the screen's window, where the foreground has no data, the
    // result takes the foreground's backing colour.
    if (screenPart.intersect(screen->getWindow()) && !fg->getWindow().contains(screenPart))
    {
        std::vector<IM_Region> boxes;
        IM_Region::combineLists(IM_Region::DIFFERENCE, {screenPart}, {fg->getWindow()}, boxes, true);
        if (!IM_UtilParts::fill(result, boxes, fg->getBackingColor()))
        {
            IM_Op::decRef(copy);
            return false;
        }
    }

    IM_Img *outResult = nullptr, *outFg = nullptr, *outScreen = nullptr;
    const bool cropped =
        IM_UtilImagePair::cropToMask(result, fg, screen, outResult, outFg, outScreen, true, copy);
    IM_Op::decRef(copy);
    if (!cropped)
        return false;

    UltSCControls controls;
    prepareControls(controls);
    myForeground = outFg;
    myScreen = outScreen;
    myControls = &controls;
    myResult = outResult;
    const bool ok = runThreaded(this);
    myResult = nullptr;
    myControls = nullptr;
    myScreen = nullptr;
    myForeground = nullptr;
    IM_UtilImagePair::releaseMask(result, fg, screen, outResult, outFg, outScreen);
    return ok;
}

bool
IM_UltimatteCSC::processLines(int lastLine, int firstLine)
{
    const int depth = myResult->getBitDepth();
    if (depth < IM_BitDepth::UINT8 || depth > IM_BitDepth::FLOAT32)
        OS_NOT_REACHED("Unknown bit depth"); // images have one of the three depths
    if (!myControls)
        return false;
    const SCLineFn lineFn = theLines[depth];
    SCLine line;
    line.width = myResult->getWidth();
    line.fgChannels = myForeground->getChannels();
    line.screenChannels = myScreen->getChannels();
    line.resChannels = myResult->getChannels();
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        line.fg = myForeground->getLineAddr(y);
        line.screen = myScreen->getLineAddr(y);
        line.res = myResult->getLineAddr(y);
        if (!line.fg || !line.screen || !line.res)
            return false;
        lineFn(*myControls, line);
    }
    return true;
}
