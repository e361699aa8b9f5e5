#include "IM_UltimatteCC.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UltimatteUtil.h"
#include "IM_UtilImagePair.h"
#include "OS_Printf.h"

#include <cstdint>
#include <cstring>

// The coefficients of one run of the colour matching, per channel red,
// green, blue, derived from the settings before the bands start and only
// read by them.
struct UltCCControls
{
    float gain[3];  // level: 0 to 1.25, 1 neutral
    float gamma[3]; // -0.8 to 0.8, 0 neutral
    float black[3]; // -0.4 to 0.4, 0 neutral
    float sat[3];   // 0 to 1.25, 1 neutral
};

namespace {

enum
{
    LEVEL = 0,     // 0, 1, 2
    GAMMA = 3,     // 3, 4, 5
    BLACK = 6,     // 6, 7, 8
    SATURATION = 9, // 9, 10, 11
    NUM_CONTROLS = 12
};

struct ControlRow
{
    float minimum, maximum, defaultValue;
};

const ControlRow theControls[NUM_CONTROLS] = {
    {0, 100, 80}, {0, 100, 80}, {0, 100, 80}, {0, 100, 50}, {0, 100, 50}, {0, 100, 50},
    {0, 100, 50}, {0, 100, 50}, {0, 100, 50}, {0, 100, 80}, {0, 100, 80}, {0, 100, 80},
};

void
setControl(UltCCControls &c, int index, float value)
{
    if (index < 0 || index >= NUM_CONTROLS)
        return;
    const ControlRow &row = theControls[index];
    const double v = IM_UltimatteUtil::clampControl(value, row.minimum, row.maximum);
    const int ch = index % 3;
    if (index < GAMMA)
        c.gain[ch] = float(0.0125 * v);
    else if (index < BLACK)
        c.gamma[ch] = float(0.016 * v - 0.8);
    else if (index < SATURATION)
        c.black[ch] = float(0.008 * v - 0.4);
    else
        c.sat[ch] = float(0.0125 * v);
}

// One line: pixels of the foreground graded into the result, both of the
// same channel count (at least four).
template <typename T>
void
processLine(const UltCCControls &c, int width, int channels, const void *fgLine, void *resLine)
{
    const T *fg = static_cast<const T *>(fgLine);
    T *res = static_cast<T *>(resLine);
    bool doSat[3], doBlack[3], doGamma[3], doLevel[3];
    float satRest[3];
    for (int i = 0; i < 3; ++i)
    {
        doSat[i] = c.sat[i] != 1.0f;
        doBlack[i] = c.black[i] != 0.0f;
        doGamma[i] = c.gamma[i] != 0.0f;
        doLevel[i] = c.gain[i] != 1.0f;
        satRest[i] = 1.0f - c.sat[i];
    }
    const bool anySat = doSat[0] || doSat[1] || doSat[2];

    for (int x = 0; x < width; ++x, fg += channels, res += channels)
    {
        float v[3] = {IM_UltimatteUtil::read(fg[0]), IM_UltimatteUtil::read(fg[1]),
                      IM_UltimatteUtil::read(fg[2])};
        const float A = IM_UltimatteUtil::read(fg[3]);
        if (anySat)
        {
            const float Y = float(0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2]);
            for (int i = 0; i < 3; ++i)
                if (doSat[i])
                {
                    const float s = c.sat[i] * v[i] + float(satRest[i] * Y);
                    v[i] = s < 1.0f ? (s > 0.0f ? s : 0.0f) : 1.0f;
                }
        }
        for (int i = 0; i < 3; ++i)
        {
            float x0 = v[i];
            if (doBlack[i])
            {
                x0 = x0 + c.black[i] * (A - x0);
                x0 = x0 > 0.0f ? x0 : 0.0f;
            }
            if (doGamma[i])
                x0 = x0 + c.gamma[i] * x0 * (1.0f - x0);
            if (doLevel[i])
            {
                x0 = c.gain[i] * x0;
                x0 = x0 < 1.0f ? x0 : 1.0f;
            }
            res[i] = IM_UltimatteUtil::write<T>(x0);
        }
        res[3] = fg[3];
        for (int k = 4; k < channels; ++k)
            res[k] = fg[k];
    }
}

typedef void (*CCLineFn)(const UltCCControls &, int, int, const void *, void *);

// The instances, by depth code.
const CCLineFn theLines[3] = {processLine<uint8_t>, processLine<uint16_t>, processLine<float>};

} // namespace

IM_UltimatteCC::~IM_UltimatteCC() = default;

void
IM_UltimatteCC::prepareControls(UltCCControls &c) const
{
    for (int i = 0; i < NUM_CONTROLS; ++i)
        setControl(c, i, theControls[i].defaultValue);
    for (int i = 0; i < 3; ++i)
    {
        setControl(c, LEVEL + i, myLevel[i]);
        setControl(c, GAMMA + i, myGamma[i]);
        setControl(c, BLACK + i, myBlack[i]);
        setControl(c, SATURATION + i, mySaturation[i]);
    }
}

bool
IM_UltimatteCC::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *fg = inputs.empty() ? nullptr : inputs[0];
    if (!result || !fg)
        return false;
    if (!checkSameBitDepth("Result", "Foreground", result, fg))
        return false;
    if (fg->getChannels() < 4)
    {
        error(ERR_NEEDS_CHANNELS, "Foreground", 4);
        return false;
    }
    // The kernel writes the foreground's channels into the result's pixels
    // and reads the foreground under the result's window.
    if (!checkSameChannels("Result", "Foreground", result, fg) ||
        !checkInside("Result", "Foreground", result, fg))
        return false;

    UltCCControls controls;
    prepareControls(controls);
    IM_Img *matched = nullptr;
    IM_Img *made = IM_UtilImagePair::matchRegion(result, fg, matched);
    if (!matched)
        return false;
    myForeground = matched;
    myControls = &controls;
    myResult = result;
    const bool ok = runThreaded(this);
    myResult = nullptr;
    myControls = nullptr;
    myForeground = nullptr;
    IM_UtilImagePair::release(made);
    return ok;
}

bool
IM_UltimatteCC::processLines(int lastLine, int firstLine)
{
    const int depth = myResult->getBitDepth();
    if (depth < IM_BitDepth::UINT8 || depth > IM_BitDepth::FLOAT32)
        OS_NOT_REACHED("Unknown bit depth"); // images have one of the three depths
    if (!myControls)
        return false;
    const CCLineFn lineFn = theLines[depth];
    const int width = myResult->getWidth(), channels = myResult->getChannels();
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        const void *fg = myForeground->getLineAddr(y);
        void *res = myResult->getLineAddr(y);
        if (!fg || !res)
            return false;
        lineFn(*myControls, width, channels, fg, res);
    }
    return true;
}
