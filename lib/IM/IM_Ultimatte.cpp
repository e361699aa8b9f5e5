#include "IM_Ultimatte.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UltimatteUtil.h"
#include "IM_UtilImagePair.h"

#include <algorithm>
#include <cstdint>

// The coefficients of one run of the screen keyer, derived from the
// settings before the bands start and only read by them.
struct UltPFControls
{
    int backing;    // 0 red, 1 green, 2 blue
    float color[3]; // the backing colour, each 0 to 1
    // Normalisers of the other channels' terms, of their density terms and
    // of the backing term.
    float N1, Q1, N2, Q2, Nb;
    float s1, s2;       // shadow-noise factors
    float K;            // matte density
    float g1, g2;       // black gloss and black gloss 2
    float density[3];   // per channel
    float c;            // clean up
    float cleanBalance; // 0 to 100
    float cd, cg;       // clean-up darkening and matte gain
    float L;            // level balance
    float R;            // shadow noise
    float W, Gy, Bb;    // white, gray and black balance
    float Ga, Gb;       // gate 1 and 3, gate 2
    float veil[3];      // per channel
};

namespace {

enum
{
    MATTE_DENSITY,
    BLACK_GLOSS,
    BLACK_GLOSS_2,
    DENSITY_RED,
    DENSITY_GREEN,
    DENSITY_BLUE,
    CLEAN_UP,
    CLEAN_UP_BALANCE,
    LEVEL_BALANCE,
    SHADOW_NOISE,
    WHITE_BALANCE,
    GRAY_BALANCE,
    BLACK_BALANCE,
    GATE_13,
    GATE_2,
    VEIL_RED,
    VEIL_GREEN,
    VEIL_BLUE,
    NUM_CONTROLS
};

struct ControlRow
{
    int index;
    float minimum, maximum, defaultValue;
};

const ControlRow theControls[NUM_CONTROLS] = {
    {MATTE_DENSITY, 0, 100, 50},  {BLACK_GLOSS, 0, 100, 0},     {BLACK_GLOSS_2, 0, 100, 0},
    {DENSITY_RED, 0, 100, 100},   {DENSITY_GREEN, 0, 100, 100}, {DENSITY_BLUE, 0, 100, 100},
    {CLEAN_UP, 0, 100, 0},        {CLEAN_UP_BALANCE, 0, 100, 50}, {LEVEL_BALANCE, 0, 100, 50},
    {SHADOW_NOISE, 0, 100, 25},   {WHITE_BALANCE, 0, 100, 50},  {GRAY_BALANCE, 0, 100, 50},
    {BLACK_BALANCE, 0, 100, 50},  {GATE_13, 0, 100, 100},       {GATE_2, 0, 100, 0},
    {VEIL_RED, 0, 100, 50},       {VEIL_GREEN, 0, 100, 50},     {VEIL_BLUE, 0, 100, 50},
};

void
setControl(UltPFControls &c, int index, float value)
{
    if (index < 0 || index >= NUM_CONTROLS)
        return;
    const ControlRow &row = theControls[index];
    const double v = IM_UltimatteUtil::clampControl(value, row.minimum, row.maximum);
    switch (index)
    {
    case MATTE_DENSITY: c.K = float(0.02 * v); break;
    case BLACK_GLOSS: c.g1 = float(0.002 * v); break;
    case BLACK_GLOSS_2: c.g2 = float(0.002 * v); break;
    case DENSITY_RED:
    case DENSITY_GREEN:
    case DENSITY_BLUE: c.density[index - DENSITY_RED] = float(0.01 * v); break;
    case CLEAN_UP: c.c = float(0.01 * v); break;
    case CLEAN_UP_BALANCE: c.cleanBalance = float(v); break;
    case LEVEL_BALANCE: c.L = float(0.75 + 0.005 * v); break;
    case SHADOW_NOISE: c.R = float(0.9 + 0.002 * v); break;
    case WHITE_BALANCE: c.W = float(0.6 + 0.008 * v); break;
    case GRAY_BALANCE: c.Gy = float(0.016 * v - 0.8); break;
    case BLACK_BALANCE: c.Bb = float(0.004 * v - 0.2); break;
    case GATE_13: c.Ga = float(0.01 * v); break;
    case GATE_2: c.Gb = float(0.01 * v); break;
    default: c.veil[index - VEIL_RED] = float(0.004 * v - 0.2); break;
    }
}

void
setPFBackingColor(UltPFControls &c, float r, float g, float b)
{
    c.color[0] = IM_UltimatteUtil::clampBacking(r);
    c.color[1] = IM_UltimatteUtil::clampBacking(g);
    c.color[2] = IM_UltimatteUtil::clampBacking(b);
    c.backing = IM_UltimatteUtil::getBackingIndex(c.color[0], c.color[1], c.color[2]);
}

inline float
reciprocalFloor(float x)
{
    return 1.0f / (x > 0.001f ? x : 0.001f);
}

// The normalisers: a pixel of exactly the backing colour gives the other
// channels' terms 1 / s1 and the backing term 1 / s2, so that shadow noise
// decides which terms have headroom above 1.
void
updateNormalizers(UltPFControls &c)
{
    c.s1 = 1.0f;
    c.s2 = 1.0f;
    if (c.R < 1.0f)
        c.s1 = c.R;
    else
        c.s2 = 2.0f - c.R;
    const int *roles = IM_UltimatteUtil::theRoles[c.backing];
    const float kb = c.color[roles[0]], k1 = c.color[roles[1]], k2 = c.color[roles[2]];
    const float d1 = c.density[roles[1]], d2 = c.density[roles[2]];
    const float D = std::max(kb - c.g2 * (1.0f - kb), 0.0f) - c.g1;
    c.N1 = reciprocalFloor(c.s1 * (D - c.K * k1));
    c.N2 = reciprocalFloor(c.s1 * (D - c.K * k2));
    c.Q1 = reciprocalFloor(c.s1 * (D - c.K * d1 * k1));
    c.Q2 = reciprocalFloor(c.s1 * (D - c.K * d2 * k2));
    c.Nb = reciprocalFloor(c.s2 * D);
}

void
update(UltPFControls &c)
{
    updateNormalizers(c);
    c.cd = 4.0f * c.c;
    c.cg = 3.0f * c.c;
    if (c.cleanBalance > 50.0f)
        c.cg = c.cg * (100.0f - c.cleanBalance) / 50.0f;
    else if (c.cleanBalance < 50.0f)
        c.cd = c.cd * c.cleanBalance / 50.0f;
}

// A hold-out sample: integer levels read as 2 i / maximum, floats as they
// are.
inline float readHoldOut(uint8_t v) { return 2.0f * IMtoFloat(v); }
inline float readHoldOut(uint16_t v) { return 2.0f * IMtoFloat(v); }
inline float readHoldOut(float v) { return v; }

inline float clamp01(float v) { return v >= 1.0f ? 1.0f : v > 0.0f ? v : 0.0f; }
inline float positive(float v) { return v > 0.0f ? v : 0.0f; }

// One line of the keyer. Mattes that are absent have null lines.
struct PFLine
{
    int width;
    bool matteOnly;
    bool alpha; // write 1 - matte
    int fgChannels;
    const void *fg;
    int resChannels;
    void *res;
    int garbageChannels;
    const void *garbage; // at its channel
    int holdChannels;
    const void *hold; // at its channel
};

template <typename T>
void
processForeground(const UltPFControls &c, const PFLine &line)
{
    const int *roles = IM_UltimatteUtil::theRoles[c.backing];
    const int b = roles[0], o1 = roles[1], o2 = roles[2];
    const float kb = c.color[b], k1 = c.color[o1], k2 = c.color[o2];
    const float d1 = c.K * c.density[o1], d2 = c.K * c.density[o2];
    const float rb = kb - c.veil[b], r1 = k1 - c.veil[o1], r2 = k2 - c.veil[o2];
    const float gain = c.L + c.cg;
    const T *fg = static_cast<const T *>(line.fg);
    T *res = static_cast<T *>(line.res);
    const T *garbage = static_cast<const T *>(line.garbage);
    const T *hold = static_cast<const T *>(line.hold);
    const int fgStep = line.fgChannels, resStep = line.resChannels;

    for (int x = 0; x < line.width; ++x, fg += fgStep, res += resStep)
    {
        const float Pb = IM_UltimatteUtil::read(fg[b]);
        const float P1 = IM_UltimatteUtil::read(fg[o1]);
        const float P2 = IM_UltimatteUtil::read(fg[o2]);

        const float Bg = positive(Pb - c.g2 * (1.0f - Pb));
        const float Bk = Bg - c.g1;
        const float a1 = c.N1 * (Bk - c.K * P1);
        const float a2 = c.N2 * (Bk - c.K * P2);
        const float e1 = c.Q1 * (Bk - d1 * P1);
        const float e2 = c.Q2 * (Bk - d2 * P2);
        const float g = c.Nb * Bk;
        float E = std::min(g, std::min(std::max(a1, a2), std::min(e1, e2)));
        E = positive(E);
        // An absent hold-out limits the matte at 2 at every depth.
        const float H = hold ? readHoldOut(hold[size_t(x) * size_t(line.holdChannels)]) : 2.0f;
        if (H < E)
            E = H;

        float A = E * gain;
        if (line.matteOnly)
        {
            if (garbage)
                A = std::max(A, IM_UltimatteUtil::read(garbage[size_t(x) * size_t(line.garbageChannels)]));
            A = clamp01(A);
            res[0] = IM_UltimatteUtil::write<T>(line.alpha ? 1.0f - A : A);
            continue;
        }

        float F1 = positive(P1 - r1 * E);
        float F2 = positive(P2 - r2 * E);
        float Fb = positive(Bg - rb * E);
        const float T0 = Fb + (1.0f - Fb - E) * c.Bb;
        const float U = T0 + T0 * (1.0f - T0) * c.Gy;
        const float S = !(F2 > F1) ? F2 + c.Gb * (F1 - F2)
                                   : (1.0f - c.Ga) * F1 + c.Ga * F2 + c.Ga * (F2 - F1);
        const float V = positive(U * c.W - S);
        Fb = positive(Fb - V);
        const float C = positive(1.0f - E * c.cd);
        F1 *= C;
        F2 *= C;
        Fb *= C;
        if (garbage)
        {
            const float G = IM_UltimatteUtil::read(garbage[size_t(x) * size_t(line.garbageChannels)]);
            const float keep = 1.0f - G;
            F1 *= keep;
            F2 *= keep;
            Fb *= keep;
            A = std::max(A, G);
        }
        A = clamp01(A);
        res[o1] = IM_UltimatteUtil::write<T>(clamp01(F1));
        res[o2] = IM_UltimatteUtil::write<T>(clamp01(F2));
        res[b] = IM_UltimatteUtil::write<T>(clamp01(Fb));
        res[3] = IM_UltimatteUtil::write<T>(line.alpha ? 1.0f - A : A);
    }
}

typedef void (*PFLineFn)(const UltPFControls &, const PFLine &);

// The instances, by depth code.
const PFLineFn theLines[3] = {processForeground<uint8_t>, processForeground<uint16_t>,
                              processForeground<float>};

// The line address of a matte at its channel.
const void *
matteLine(const IM_Img *matte, int y, int channel)
{
    if (!matte)
        return nullptr;
    const char *p = static_cast<const char *>(matte->getLineAddr(y));
    return p ? p + size_t(channel) * size_t(matte->getBytesPerChannel()) : nullptr;
}

// A matte's channel kept within its channels.
int
clampChannel(const IM_Img *matte, int channel)
{
    if (!matte)
        return 0;
    return std::min(std::max(channel, 0), matte->getChannels() - 1);
}

} // namespace

IM_Ultimatte::~IM_Ultimatte() = default;

bool
IM_Ultimatte::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_Op::computeResultDesc(inputDescs, result))
        return false;
    if (myMatteOnly)
        result.setChannels(1);
    else if (result.getChannels() <= 3)
        result.setChannels(4);
    result.setWindow(inputDescs[0].getWindow());
    result.setPremultiplied(1);
    return true;
}

bool
IM_Ultimatte::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *fg = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *garbage = inputs.size() > 1 ? inputs[1] : nullptr;
    IM_Img *hold = inputs.size() > 2 ? inputs[2] : nullptr;
    if (!result)
    {
        error(ERR_NULL_IMAGE, "Result");
        return false;
    }
    if (!fg)
    {
        error(ERR_NULL_IMAGE, "Foreground");
        return false;
    }
    const int wanted = myMatteOnly ? 1 : 4;
    if (result->getChannels() != wanted)
    {
        error(ERR_NEEDS_CHANNELS, "Result", wanted);
        return false;
    }
    if (fg->getChannels() < 3)
    {
        error(ERR_NEEDS_CHANNELS, "Foreground", 3);
        return false;
    }
    if (!checkInside("Result", "Foreground", result, fg) ||
        !checkSameBitDepth("Result", "Foreground", result, fg))
        return false;
    if (garbage && (!checkInside("Result", "Garbage Matte", result, garbage) ||
                    !checkSameBitDepth("Result", "Garbage Matte", result, garbage)))
        return false;
    if (hold && (!checkInside("Result", "Hold Out", result, hold) ||
                 !checkSameBitDepth("Result", "Hold Out", result, hold)))
        return false;

    UltPFControls controls;
    if (!prepareControls(controls, fg->getBitDepth()))
        return false;

    const std::vector<IM_Img *> images = {fg, garbage, hold};
    std::vector<IM_Img *> matched;
    IM_UtilImagePair::matchRegions(result, images, matched);
    bool ok = matched[0] && (!garbage || matched[1]) && (!hold || matched[2]);
    if (ok)
    {
        myGarbageMatte = matched[1];
        myHoldOut = matched[2];
        myControls = &controls;
        ok = runBands(result, matched[0]);
        myControls = nullptr;
        myGarbageMatte = nullptr;
        myHoldOut = nullptr;
    }
    IM_UtilImagePair::releaseRegions(images, matched);
    return ok;
}

bool
IM_Ultimatte::prepareControls(UltPFControls &c, int depth) const
{
    if (IM_UltimatteUtil::getMaxValue(depth) == 0)
        return false;
    for (const ControlRow &row : theControls)
        setControl(c, row.index, row.defaultValue);
    setPFBackingColor(c, myBackingColor[0], myBackingColor[1], myBackingColor[2]);
    setControl(c, MATTE_DENSITY, myMatteDensity);
    setControl(c, BLACK_GLOSS, myBlackGloss);
    setControl(c, BLACK_GLOSS_2, myBlackGloss2);
    setControl(c, SHADOW_NOISE, myShadowNoise);
    for (int i = 0; i < 3; ++i)
        setControl(c, DENSITY_RED + i, myDensity[i]);
    setControl(c, CLEAN_UP, myCleanUp);
    setControl(c, CLEAN_UP_BALANCE, myCleanUpBalance);
    setControl(c, LEVEL_BALANCE, myLevelBalance);
    setControl(c, WHITE_BALANCE, myWhiteBalance);
    setControl(c, GRAY_BALANCE, myGrayBalance);
    setControl(c, BLACK_BALANCE, myBlackBalance);
    setControl(c, GATE_13, myGate13);
    setControl(c, GATE_2, myGate2);
    for (int i = 0; i < 3; ++i)
        setControl(c, VEIL_RED + i, myVeil[i]);
    update(c);
    return true;
}

bool
IM_Ultimatte::processLines(int lastLine, int firstLine)
{
    const int depth = myInput->getBitDepth();
    if (depth < IM_BitDepth::UINT8 || depth > IM_BitDepth::FLOAT32 || !myControls)
        return false;
    const PFLineFn lineFn = theLines[depth];
    const int garbageChannel = clampChannel(myGarbageMatte, myGarbageMatteChannel);
    const int holdChannel = clampChannel(myHoldOut, myHoldOutChannel);

    PFLine line;
    line.width = myResult->getWidth();
    line.matteOnly = myResult->getChannels() == 1;
    line.alpha = !myInvertMatte;
    line.fgChannels = myInput->getChannels();
    line.resChannels = myResult->getChannels();
    line.garbageChannels = myGarbageMatte ? myGarbageMatte->getChannels() : 0;
    line.holdChannels = myHoldOut ? myHoldOut->getChannels() : 0;
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        line.fg = myInput->getLineAddr(y);
        line.res = myResult->getLineAddr(y);
        if (!line.fg || !line.res)
            return false;
        line.garbage = matteLine(myGarbageMatte, y, garbageChannel);
        line.hold = matteLine(myHoldOut, y, holdChannel);
        if ((myGarbageMatte && !line.garbage) || (myHoldOut && !line.hold))
            return false;
        lineFn(*myControls, line);
    }
    return true;
}
