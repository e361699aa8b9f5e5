/*
 * Turns a frame number into text and back in one of four styles, using the object's own style and
 * its two rates. Frame 1 is time zero for all styles but plain frames, so formatting subtracts 1
 * before dividing by a rate and parsing adds it back after multiplying. Output is appended to the
 * caller's string, which is not cleared first. The style tokens also serve to save and reload the
 * settings, and the tick spacing picks steps that suit the current style and rate.
 */
#include "UT_UserTime.h"

#include "OS_Printf.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

struct StyleName
{
    const char *text;
    int style;
};

// These words are what toString writes and setStyle matches, so changing one makes setStyle refuse
// settings saved with the old word.
const StyleName theTokens[] = {
    {"frames", UT_UserTime::FRAMES},
    {"seconds", UT_UserTime::SECONDS},
    {"edgecode", UT_UserTime::EDGECODE},
    {"timecode", UT_UserTime::TIMECODE},
};

const StyleName theLabels[] = {
    {"Frames", UT_UserTime::FRAMES},
    {"Seconds", UT_UserTime::SECONDS},
    {"Edge Code", UT_UserTime::EDGECODE},
    {"Time Code", UT_UserTime::TIMECODE},
};

// Gives null for a style without a row. The table size is part of the parameter type, so a table
// with another number of rows does not compile here.
const char *
findText(const StyleName (&table)[4], int style)
{
    for (const StyleName &row : table)
        if (row.style == style)
            return row.text;
    return nullptr;
}

// The integer part of a value. Rates of zero or out of all proportion make
// infinite or undefined quotients; those give the nearest int (0 for NaN)
// instead of an undefined conversion.
int
wholePart(float x)
{
    // Only NaN differs from itself.
    if (!(x == x))
        return 0;
    // The largest float below 2^31; INT_MAX itself has no exact float.
    if (x >= 2147483520.0f)
        return INT_MAX;
    if (x <= -2147483648.0f)
        return INT_MIN;
    return int(x);
}

void
appendPadded(UT_CharString &out, int value)
{
    out.append(UTintToTextPadded(value, 2));
}

// The first entry of the table not below raw; from 500 on, the nearest
// multiple of 1000.
float
tableStep(float raw, const float *table, int n)
{
    // Both tables end at 500, so the loop finds an entry for each raw below that: 230 gives 500.
    if (raw < 500.0f)
    {
        for (int i = 0; i < n; ++i)
            if (table[i] >= raw)
                return table[i];
        return table[n - 1];
    }
    // For example, 2600 gives floor(3.1) = 3, so 3000, and 500 itself gives 1000.
    return float(std::floor(raw * 0.001 + 0.5) / 0.001);
}

const float theDecimal[] = {1, 2, 5, 10, 20, 50, 100, 200, 500};
const float theFives[] = {1, 5, 10, 20, 50, 100, 200, 500};

} // namespace

const char *
UT_UserTime::styleToken(int style)
{
    return findText(theTokens, style);
}

const char *
UT_UserTime::styleLabel(int style)
{
    return findText(theLabels, style);
}

// The match is exact, case included. An unknown or null token leaves the style as it was.
bool
UT_UserTime::setStyle(const char *token)
{
    if (!token)
        return false;
    for (const StyleName &row : theTokens)
        if (std::strcmp(row.text, token) == 0)
        {
            myStyle = row.style;
            return true;
        }
    return false;
}

void
UT_UserTime::format(const UT_Frame &frame, UT_CharString &out) const
{
    float f = frame;
    switch (myStyle)
    {
    case FRAMES:
        // Halves round up: 2.5 shows as 3 and -2.5 as -2.
        out.append(UTintToText(wholePart(float(std::floor(double(f) + 0.5)))));
        return;
    case SECONDS:
        out.append(UTfloatToTextPrecision((f - 1.0f) / myFPS, 2, false));
        return;
    case EDGECODE:
    case TIMECODE:
        break;
    default:
        OS_NOT_REACHED_PLAIN("Don't know style %d\n", myStyle);
    }

    // The sign is written apart so that the divisions and remainders below work on a magnitude.
    float t = f - 1.0f;
    if (t < 0)
    {
        out.append("-");
        t = -t;
    }
    if (myStyle == EDGECODE)
    {
        // With 16 frames per foot, frame 36 has t = 35, which is 2 feet and 3 frames: 02:03.
        appendPadded(out, wholePart(t / myFPF));
        out.append(":");
        appendPadded(out, wholePart(std::fmod(t, myFPF)));
        return;
    }
    // At 24 frames per second, frame 1501 has t = 1500: 62 seconds and 12 frames, written
    // 01:02:12.
    int s = wholePart(t / myFPS);
    int frames = wholePart(std::fmod(t, myFPS));
    int hours = s / 3600;
    if (hours > 0)
    {
        appendPadded(out, hours);
        out.append(":");
        s %= 3600;
    }
    int minutes = s / 60;
    // Zero minutes are still written after hours; without them parse, which counts fields from the
    // right, would take the hours for minutes.
    if (minutes > 0 || hours > 0)
    {
        appendPadded(out, minutes);
        out.append(":");
        s %= 60;
    }
    appendPadded(out, s);
    out.append(":");
    appendPadded(out, frames);
}

void
UT_UserTime::formatFrame(const UT_UserTime *setting, const UT_Frame &frame,
                         UT_CharString &out)
{
    // The shared default shows plain frames.
    static const UT_UserTime theDefault;
    (setting ? *setting : theDefault).format(frame, out);
}

// The frame is assigned only on success, so a failed parse leaves the caller's value alone.
bool
UT_UserTime::parse(const char *text, UT_Frame &frame) const
{
    float value;
    switch (myStyle)
    {
    case FRAMES:
        if (!UTparseFloat(text, &value, false))
            return false;
        frame = UT_Frame(value);
        return true;
    case SECONDS:
        if (!UTparseFloat(text, &value, false))
            return false;
        frame = UT_Frame(value * myFPS + 1.0f);
        return true;
    case EDGECODE:
    case TIMECODE:
        break;
    default:
        OS_NOT_REACHED_PLAIN("Don't know style %d\n", myStyle);
    }

    char *copy = UTstrdup(text);
    if (!copy)
        return false;
    std::vector<char *> parts;
    UTsplitString(copy, parts, true, ":", nullptr, nullptr);
    bool ok = !parts.empty();
    double sign = 1;
    // Fields from the right: frames, then feet, or seconds, minutes, hours.
    int fields[4] = {0, 0, 0, 0};
    if (ok)
    {
        if (parts[0][0] == '-')
        {
            // The minus covers the whole time, not just the first field. At 24 frames per second,
            // -1:12 is -(24 + 12) + 1, frame -35.
            sign = -1;
            ++parts[0];
        }
        int wanted = myStyle == EDGECODE ? 2 : 4;
        int n = int(parts.size());
        // Filling from the right leaves omitted leading fields at zero.
        for (int i = 0; ok && i < wanted && i < n; ++i)
            ok = UTparseInt(parts[n - 1 - i], &fields[i], false);
    }
    delete[] copy;
    if (!ok)
        return false;

    double count;
    if (myStyle == EDGECODE)
        count = double(fields[1]) * myFPF + fields[0];
    else
        count = (double(fields[3]) * 3600 + double(fields[2]) * 60 + fields[1])
                    * myFPS + fields[0];
    frame = UT_Frame(float(count * sign + 1));
    return true;
}

void
UT_UserTime::getTickSpacing(UT_Frame &start, UT_Frame &end, UT_Frame &step,
                            int divisions) const
{
    // Reversed ends give the same spacing, and zero divisions count as one.
    float raw = std::fabs(float(end) - float(start)) / float(divisions ? divisions : 1);
    float s;
    int r = 0;
    if (myStyle == EDGECODE)
        r = wholePart(std::floor(myFPF + 0.5f));
    else if (myStyle == TIMECODE)
        r = wholePart(std::floor(myFPS + 0.5f));

    // A rate that rounds to 0 passes both remainder tests and lands here, so the branches below
    // never divide by zero.
    if (myStyle == FRAMES || myStyle == SECONDS || (r % 2 == 0 && r % 5 == 0))
        s = tableStep(raw, theDecimal, 9);
    else if (r % 2 == 0)
    {
        int h = r / 2;
        // Above 2 the step is a multiple of half the rate, so that ticks meet whole seconds or
        // feet: rate 24 and raw 30 give 12 * ceil(2.5) = 36.
        s = raw <= 1 ? 1 : raw <= 2 ? 2 : h * std::ceil(raw / h);
    }
    else if (r % 5 == 0)
        s = tableStep(raw, theFives, 8);
    else
        s = raw <= 1 ? 1 : r * std::ceil(raw / r);

    // A rate of zero or below gives no usable step; fall back to one frame
    // rather than snapping the ends to nothing.
    if (!(s > 0))
        s = 1;

    double k = 1.0 / s;
    if (myStyle == FRAMES)
    {
        start = UT_Frame(float(std::floor(float(start) * k + 0.5) / k));
        end = UT_Frame(float(std::floor(float(end) * k + 0.5) / k));
    }
    else
    {
        // Ticks count from frame 1, the zero of these styles: with step 12, start 30 snaps to 2 *
        // 12 + 1 = 25.
        start = UT_Frame(float(std::floor((float(start) - 1) * k + 0.5) / k + 1));
        end = UT_Frame(float(std::floor((float(end) - 1) * k + 0.5) / k + 1));
    }
    step = UT_Frame(s);
}

// Rates compare with a small tolerance because they are floats; a NaN rate makes even an object
// unequal to itself.
bool
UT_UserTime::operator==(const UT_UserTime &other) const
{
    float dps = myFPS - other.myFPS;
    float dpf = myFPF - other.myFPF;
    return myStyle == other.myStyle && dps < 0.00001f && dps > -0.00001f
        && dpf < 0.00001f && dpf > -0.00001f;
}

void
UT_UserTime::toString(UT_CharString &out) const
{
    const char *token = styleToken(myStyle);
    if (token)
        out.append(token);
    out.append(" fps ");
    out.append(UTfloatToText(myFPS));
    out.append(" fpf ");
    out.append(UTfloatToText(myFPF));
}

// Reads the words of toString: the style, then name and value pairs. Unknown names are skipped
// with their value, and a last name without a value is ignored. Settings read before a failing
// pair stay changed.
bool
UT_UserTime::fromStrings(const std::vector<char *> &words)
{
    if (words.empty() || !setStyle(words[0]))
        return false;
    bool ok = true;
    for (size_t i = 1; ok && i + 1 < words.size(); i += 2)
    {
        if (!words[i])
            continue;
        if (std::strcmp(words[i], "fps") == 0)
            ok = UTparseFloat(words[i + 1], &myFPS, false);
        else if (std::strcmp(words[i], "fpf") == 0)
            ok = UTparseFloat(words[i + 1], &myFPF, false);
    }
    return ok;
}
