#include "IV_ColorValueText.h"

#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IV_ColorTypeMenu.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

const char *const theNone = ": ------";

// The three component letters of a colour space, from its name.
std::string
lettersOf(int space)
{
    UT_CharString name;
    UT_Color(space).toString(name);
    std::string text = name.buffer() ? name.buffer() : "";
    return text.size() >= 3 ? text.substr(0, 3) : "RGB";
}

// A value as an integer code of the depth, or with four decimals.
std::string
number(float value, bool asCode, int depth)
{
    if (asCode)
    {
        const double scale = depth == IM_BitDepth::UINT8 ? 255.0 : 65535.0;
        return std::to_string(static_cast<long long>(std::floor(double(value) * scale + 0.5)));
    }
    return UTfloatToTextPrecision(value, 4, false);
}

// The film values' linear and log forms of v: with a, b the black and
// white points (code / 65535), c the linear white, d the display gamma and
// e the film gamma.
struct Film
{
    explicit Film(const IM_ImgDesc &desc)
        : b(desc.getReferenceWhite()), c(desc.getLinearWhite()), d(desc.getDisplayGamma())
    {
        k = 0.002 / double(desc.getFilmGamma());
        const double m = std::pow(10.0, 65535.0 * k * (double(desc.getReferenceBlack()) - b));
        const double l = std::pow(m, d / 1.7);
        u = c / (1.0 - l);
    }
    double toLog(double v) const
    {
        // A value at or below the black point has no log: the argument is
        // held at the smallest positive float so that a number shows.
        const double x = std::max((v + u - c) / u, double(FLT_MIN));
        return b + (1.7 / d) * std::log10(x) / (65535.0 * k);
    }
    double toLinear(double v) const
    {
        return u * std::pow(std::pow(10.0, 65535.0 * k * (v - b)), d / 1.7) - (u - c);
    }

    double b, c, d, k, u;
};

} // namespace

IV_ColorValueText::IV_ColorValueText(const std::vector<float> &in, const IM_ImgDesc &desc,
                                     int type)
{
    int space = type < 0 ? int(UT_Color::RGB) : IV_ColorTypeMenu::getColorSpace(type);
    const bool native = type < 0 ? true : IV_ColorTypeMenu::isNative(type);
    const bool log = type < 0 ? false : IV_ColorTypeMenu::isLog(type);
    int depth = desc.getBitDepth();
    const bool logData = desc.getDataKind() == IM_ImgDesc::LOG;

    std::vector<float> values = in;
    const size_t n = values.size();
    const size_t film = std::min<size_t>(n, 3);
    if (n > 0 && (log || logData))
    {
        const Film f(desc);
        for (size_t i = 0; i < film; ++i)
        {
            if (log && !logData)
                values[i] = float(f.toLog(values[i]));
            else if (!log)
            {
                double v = f.toLinear(values[i]);
                if (depth == IM_BitDepth::UINT8 || depth == IM_BitDepth::UINT16)
                    v = std::min(std::max(v, 0.0), 1.0);
                values[i] = float(v);
            }
        }
        if (log && native)
            depth = IM_BitDepth::UINT16;
    }
    const std::vector<float> shown = values;

    if (space != UT_Color::RGB)
    {
        if (n >= 3)
        {
            UT_Color color(UT_Color::RGB, values[0], values[1], values[2]);
            color.setType(space);
            for (int i = 0; i < 3; ++i)
                values[size_t(i)] = color[i];
        }
        else
            space = UT_Color::RGB;
    }

    const bool integerDepth = depth == IM_BitDepth::UINT8 || depth == IM_BitDepth::UINT16;
    const std::string letters = lettersOf(space);
    for (size_t k = 0; k < 3; ++k)
    {
        std::string &line = myComponents[k];
        line = letters.substr(k, 1);
        if (n < k + 1)
            line += theNone;
        else
            line += ": " + number(values[k], native && space == UT_Color::RGB && integerDepth,
                                  depth);
    }
    myAlpha = n < 4 ? std::string("A") + theNone
                    : "A: " + number(values[3], native && integerDepth, depth);

    if (n >= 3)
        mySwatch = UT_Color(UT_Color::RGB, shown[0], shown[1], shown[2]);
    else if (n == 2)
        mySwatch = UT_Color(UT_Color::RGB, shown[0], shown[1], 0.0f);
    else if (n == 1)
        mySwatch = UT_Color(UT_Color::RGB, shown[0], shown[0], shown[0]);
    myHasSwatch = n > 0;
    if (n >= 4)
        myAlphaSwatch = shown[3];
    else if (n == 2)
        myAlphaSwatch = shown[1];
    myHasAlphaSwatch = n >= 4 || n == 2;
}
