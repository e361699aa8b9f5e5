// The viewer state's layout lines and the toggle_value and set_value
// actions that change it (the lines come back as those actions).

#include "IV_Notify.h"
#include "IV_State.h"
#include "OS_Stream.h"
#include "RE_ImageBlit.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UT_String.h"

#include <strings.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns the viewer's state into text lines and applies the actions that change it. On the way out,
// saveState turns stored codes into keywords and hands each value to a save helper together with
// its default, then writes the extra values and the base state. On the way in, theValues pairs
// each value name with a handler, which converts the action's values through readInts, readFloats
// or codeOf and calls a setter only when they all fit. Names without a row go to setExtraValue and
// toggleExtraValue, which touch only entries already in myExtraValues. The keyword tables serve
// both directions, so a saved keyword reads back as the same code.
struct Keyword
{
    const char *name;
    int code;
};

// The two negative codes leave 0 to 3 for the single channels, so a higher channel can be given as
// a plain number. The view commands build their numbers from this same numbering.
const Keyword theChannels[] = {{"color", -2}, {"luminance", -1}, {"red", 0},
                               {"green", 1},  {"blue", 2},       {"alpha", 3}};
// The codes are stored in myPlayMode and compared with PLAY_FORWARD and PLAY_BACKWARD in
// onFlipbookMode, so a change here must keep to those constants.
const Keyword thePlayModes[] = {{"forward", 0},  {"forward_one", 1},  {"stopped", 2},
                                {"scrub", 3},    {"backward_one", 4}, {"backward", 5}};
const Keyword theBehaviors[] = {{"once", 0}, {"loop", 1}, {"bounce", 2}};
const Keyword theRatioModes[] = {{"off", 0}, {"cheap", 1}, {"accurate", 2}};

// The table's length is deduced from its type, so adding a row needs no change here. A code with
// no row gives null, which callers must check before using the text; the result points to a
// literal and needs no freeing.
template <size_t N>
const char *
keywordOf(const Keyword (&table)[N], int code)
{
    for (const Keyword &k : table)
        if (k.code == code)
            return k.name;
    return nullptr;
}

// The reverse of keywordOf, matching case and all: "Loop" does not find "loop". The code is
// written only on a match, so a caller may try another reading after a false.
template <size_t N>
bool
codeOf(const Keyword (&table)[N], const char *name, int &code)
{
    if (!name)
        return false;
    for (const Keyword &k : table)
        if (std::strcmp(k.name, name) == 0)
        {
            code = k.code;
            return true;
        }
    return false;
}

// A value as a whole number: an int, a finite float rounded half up within
// the int range, or a text that is a whole integer.
bool
toInt(const UT_Value &value, int &out)
{
    switch (value.getType())
    {
    case UT_Value::INT:
        out = value.getInt();
        return true;
    case UT_Value::FLOAT:
    {
        // Adding a half and taking the floor sends 2.5 to 3 and -2.5 to -2. The work is done in
        // double because a float cannot hold every int near the limits.
        const double x = std::floor(double(value.getFloat()) + 0.5);
        // The range is tested before the cast, since converting a NaN or an out-of-range number to
        // int is undefined. A float of 2147483648 is one above INT_MAX and is refused.
        if (!std::isfinite(x) || x < double(INT_MIN) || x > double(INT_MAX))
            return false;
        out = int(x);
        return true;
    }
    case UT_Value::STRING:
        return UTparseInt(value.getString(), &out);
    // Booleans and any other type are refused, so a handler that reads whole numbers leaves its
    // value alone when given one.
    default:
        return false;
    }
}

// A value as a finite number.
bool
toFloat(const UT_Value &value, float &out)
{
    float x;
    switch (value.getType())
    {
    case UT_Value::INT:
        x = float(value.getInt());
        break;
    case UT_Value::FLOAT:
        x = value.getFloat();
        break;
    case UT_Value::STRING:
        if (!UTparseFloat(value.getString(), &x))
            return false;
        break;
    default:
        return false;
    }
    // Checked after the switch so that it covers a text as well as a stored float. Until here the
    // result sits in a local, and a refused value never reaches the caller.
    if (!std::isfinite(x))
        return false;
    out = x;
    return true;
}

// Exactly count values, each a whole number; all or nothing.
bool
readInts(const UI_ActionSetValue &action, int count, int *out)
{
    const std::vector<UT_Value> &values = action.getValues();
    if (int(values.size()) != count)
        return false;
    // Values are gathered here first, so a bad third value cannot leave the caller with two new
    // numbers and two old ones. The array holds four, which is the largest count a caller may ask
    // for.
    int read[4];
    for (int i = 0; i < count; ++i)
        if (!toInt(values[size_t(i)], read[i]))
            return false;
    std::copy(read, read + count, out);
    return true;
}

// Works as readInts does, with the same limit of four, but takes fractions as they are. Whole
// numbers are accepted too, so "0 1" suits a pair of floats.
bool
readFloats(const UI_ActionSetValue &action, int count, float *out)
{
    const std::vector<UT_Value> &values = action.getValues();
    if (int(values.size()) != count)
        return false;
    float read[4];
    for (int i = 0; i < count; ++i)
        if (!toFloat(values[size_t(i)], read[i]))
            return false;
    std::copy(read, read + count, out);
    return true;
}

// The line of an extra value: floats "%g", ints in decimal, texts bare,
// booleans "true" or "false".
bool
saveExtra(int level, OS_Stream &os, const UT_CharString &name, const UT_Value &value)
{
    UT_CharString line;
    // Two spaces per level: at level 1 an extra value gain of 0.5 becomes "  gain: 0.5;". A level
    // of zero or less gives no indent.
    line.append(level > 0 ? level * 2 : 0, ' ');
    line.append(name);
    line.append(": ");
    char buffer[64];
    switch (value.getType())
    {
    case UT_Value::FLOAT:
        std::snprintf(buffer, sizeof(buffer), "%g", double(value.getFloat()));
        line.append(buffer);
        break;
    case UT_Value::INT:
        line.append(UTintToText(value.getInt()));
        break;
    case UT_Value::BOOL:
        line.append(value.getBool() ? "true" : "false");
        break;
    default:
        // A value without text still gets its line, with nothing between the colon and the
        // semicolon.
        if (const char *text = value.getString())
            line.append(text);
        break;
    }
    line.append(";\n");
    os << line;
    // The stream reports trouble through its error text, so null after the write means the line
    // went out; saveState stops at the first false.
    return os.getError() == nullptr;
}

} // namespace

// Keywords are tried first, then a whole number: "red" gives 0 and "7" gives 7. A null text fails
// both ways, as codeOf refuses it and the second test guards the parse. The number is not
// range-checked here.
bool
IV_State::parseChannel(const char *text, int &channel)
{
    if (codeOf(theChannels, text, channel))
        return true;
    return text && UTparseInt(text, &channel);
}

// Null for a channel of 4 or more, or below -2; saveState relies on knowing this before it picks a
// keyword or a number.
const char *
IV_State::getChannelKeyword(int channel)
{
    return keywordOf(theChannels, channel);
}

const char *
IV_State::getPlayModeKeyword(int mode)
{
    return keywordOf(thePlayModes, mode);
}

const char *
IV_State::getPlayBehaviorKeyword(int behavior)
{
    return keywordOf(theBehaviors, behavior);
}

const char *
IV_State::getPixelRatioKeyword(int mode)
{
    return keywordOf(theRatioModes, mode);
}

// The wipe names belong to RE_ImageBlit rather than to a table here, and onWipeType reads them
// back through the same class. A type it does not know gives null.
const char *
IV_State::getWipeTypeKeyword(int type)
{
    const char *name = nullptr;
    return RE_ImageBlit::wipeNameFromType(type, name) ? name : nullptr;
}

// --- Saving ----------------------------------------------------------------

bool
IV_State::saveState(int level, OS_Stream &os)
{
    if (!saveInt(level, os, "current_image_buffer", myCurrentBuffer, 0))
        return false;
    // One line per buffer the viewer has, each under its own name, so that the channels are
    // restored buffer by buffer.
    for (int i = 0; i < myNumBuffers; ++i)
    {
        char name[] = "view_channel_a";
        // The array's size counts the closing zero, so the last letter is at size minus 2. Buffer
        // 0 keeps "view_channel_a" and buffer 1 becomes "view_channel_b".
        name[sizeof(name) - 2] = char('a' + i);
        const int channel = myViewChannels[size_t(i)];
        if (channel >= 4)
        {
            // Channels without a keyword are always written.
            if (!saveInt(level, os, name, channel, channel - 1))
                return false;
            continue;
        }
        const char *keyword = getChannelKeyword(channel);
        // A channel below -2 has no keyword and fails the whole save instead of passing null on.
        if (!keyword || !saveString(level, os, name, keyword, "color"))
            return false;
    }
    int defW, defH;
    // The default region is the whole default image at the origin. IM_Region takes width and
    // height before x and y, the reverse of the order in the action that onRoi reads.
    getDefaultImageSize(defW, defH);
    // The four keywords are looked up ahead of the long condition, where each is tested just
    // before its own line. A code without a keyword therefore ends the save with false, and the
    // lines before it are already in the stream.
    const char *ratio = getPixelRatioKeyword(myPixelRatioMode);
    const char *wipe = getWipeTypeKeyword(myWipeType);
    const char *mode = getPlayModeKeyword(myPlayMode);
    const char *behavior = getPlayBehaviorKeyword(myPlayBehavior);
    if (!(saveBool(level, os, "use_roi", myUseROI, false) &&
          saveBool(level, os, "edit_roi", myEditROI, false) &&
          saveRect(level, os, "roi", myROI, IM_Region(defW, defH, 0, 0)) &&
          // The mode comes before the zoom and pan: reading it back resets
          // the view to 1:1, which must not undo the saved zoom.
          ratio && saveString(level, os, "pixel_ratio_mode", ratio, "off") &&
          saveInt2(level, os, "zoom_factor", myZoom[0], myZoom[1], 1, 1) &&
          saveFloat2(level, os, "scale_factor", myScaleFactor[0], myScaleFactor[1], 1.0f,
                     1.0f) &&
          saveInt2(level, os, "image_pan", myImagePan[0], myImagePan[1], 0, 0) &&
          saveFloat(level, os, "wipe_value", myWipeValue, 0.0f) && wipe &&
          saveString(level, os, "wipe_type", wipe, "horizontal") &&
          saveFloat4(level, os, "wipe_region", myWipeRegion[0], myWipeRegion[1],
                     myWipeRegion[2], myWipeRegion[3], 0.25f, 0.25f, 0.5f, 0.5f) &&
          saveFloat(level, os, "handle_size", float(myHandleSize), 8.0f) && mode &&
          saveString(level, os, "flipbook_mode", mode, "stopped") && behavior &&
          saveString(level, os, "flipbook_behavior", behavior, "loop") &&
          saveFrameRange(level, os, "flipbook_range", myPlayRange, UT_FrameRange()) &&
          saveInt(level, os, "flipbook_by", myPlayBy, 1) &&
          saveFloat(level, os, "flipbook_fps", myPlayFps, 0.0f) &&
          saveBool(level, os, "magni_zoom_on", myMagniZoom, false)))
        return false;
    // Extra values are written whatever they hold, as they have no default to compare with. The
    // base class's lines come last.
    for (const auto &entry : myExtraValues)
        if (!saveExtra(level, os, entry.first, entry.second))
            return false;
    return SI_State::saveState(level, os);
}

// --- Toggling --------------------------------------------------------------

// The wipe toggled between off (0) and full (1).
void
IV_State::onToggleWipeValue(const UI_ActionToggleValue &action)
{
    // Exactly 0.5 counts as off. The result is always an end of the range, so a wipe at 0.7 that
    // is switched on moves to 1 and does not stay at 0.7.
    bool flag = myWipeValue > 0.5f;
    action.applyToggle(flag);
    setWipeValue(flag ? 1.0f : 0.0f);
}

void
IV_State::onUseRoi(const UI_ActionToggleValue &action)
{
    // The toggle works on a copy, so that the member is changed by setUseROI and not behind its
    // back. An action that leaves the flag as it was neither sets nor notifies.
    bool flag = myUseROI, changed = false;
    toggleBool(action, nullptr, flag, changed);
    if (changed)
    {
        setUseROI(flag);
        notify(IV_Notify::REGION_OF_INTEREST, -1);
    }
}

// Toggles the member in place, since no setter has to run, and shares its notification with
// onUseRoi.
void
IV_State::onEditRoi(const UI_ActionToggleValue &action)
{
    bool changed = false;
    toggleBool(action, nullptr, myEditROI, changed);
    if (changed)
        notify(IV_Notify::REGION_OF_INTEREST, -1);
}

void
IV_State::onMagniZoomOn(const UI_ActionToggleValue &action)
{
    bool changed = false;
    toggleBool(action, nullptr, myMagniZoom, changed);
    if (changed)
    {
        // The matrix is brought up to date before the notification, so a listener that reads it in
        // answer finds it matching the new flag.
        updateMagniMatrix();
        notify(IV_Notify::MAGNI_ZOOM_ON, -1);
    }
}

void
IV_State::onFullscreenOn(const UI_ActionToggleValue &action)
{
    bool changed = false;
    toggleBool(action, nullptr, myFullscreen, changed);
    if (changed)
        notify(IV_Notify::FULLSCREEN_ON, -1);
}

// Toggles an extra value that is an integer or a boolean. False means the name is unknown or its
// value is a float or text, so this state has not taken the action.
bool
IV_State::toggleExtraValue(const UI_ActionToggleValue &action)
{
    auto it = myExtraValues.find(action.getName());
    if (it == myExtraValues.end())
        return false;
    UT_Value &value = it->second;
    if (value.getType() == UT_Value::INT)
    {
        bool flag = value.getInt() != 0;
        action.applyToggle(flag);
        // An integer ends as 0 or 1 and keeps its type. A 5 counts as on; switched off it becomes
        // 0, and switched on again it becomes 1, not 5.
        value = UT_Value(flag ? 1 : 0);
    }
    else if (value.getType() == UT_Value::BOOL)
    {
        bool flag = value.getBool();
        action.applyToggle(flag);
        value = UT_Value(flag);
    }
    else
        return false;
    notify(IV_Notify::EXTRA_VALUE, -1);
    return true;
}

// --- Setting ---------------------------------------------------------------

// Each name the viewer holds is a row; a row takes its name even when the
// values do not fit it (the state is then unchanged).
using Values = MSG_Handlers<IV_State>;
const Values IV_State::theValues = {
    Values::on<&IV_State::onCurrentImageBuffer>(UI_ValueName::getTable(),
                                                UI_ValueName::CURRENT_IMAGE_BUFFER),
    Values::on<&IV_State::onViewChannel>(UI_ValueName::getTable(), UI_ValueName::VIEW_CHANNEL),
    Values::on<&IV_State::onViewChannelOf<0>>(UI_ValueName::getTable(),
                                              UI_ValueName::VIEW_CHANNEL_A),
    Values::on<&IV_State::onViewChannelOf<1>>(UI_ValueName::getTable(),
                                              UI_ValueName::VIEW_CHANNEL_B),
    Values::on<&IV_State::onViewChannelOf<2>>(UI_ValueName::getTable(),
                                              UI_ValueName::VIEW_CHANNEL_C),
    Values::on<&IV_State::onRoi>(UI_ValueName::getTable(), UI_ValueName::ROI),
    Values::on<&IV_State::onImagePan>(UI_ValueName::getTable(), UI_ValueName::IMAGE_PAN),
    Values::on<&IV_State::onZoomFactor>(UI_ValueName::getTable(), UI_ValueName::ZOOM_FACTOR),
    Values::on<&IV_State::onScaleFactor>(UI_ValueName::getTable(), UI_ValueName::SCALE_FACTOR),
    Values::on<&IV_State::onPixelRatioMode>(UI_ValueName::getTable(),
                                            UI_ValueName::PIXEL_RATIO_MODE),
    Values::on<&IV_State::onWipeValue>(UI_ValueName::getTable(), UI_ValueName::WIPE_VALUE),
    Values::on<&IV_State::onWipeType>(UI_ValueName::getTable(), UI_ValueName::WIPE_TYPE),
    Values::on<&IV_State::onWipeRegion>(UI_ValueName::getTable(), UI_ValueName::WIPE_REGION),
    Values::on<&IV_State::onHandleSize>(UI_ValueName::getTable(), UI_ValueName::HANDLE_SIZE),
    Values::on<&IV_State::onFlipbookMode>(UI_ValueName::getTable(), UI_ValueName::FLIPBOOK_MODE),
    Values::on<&IV_State::onFlipbookBehavior>(UI_ValueName::getTable(),
                                              UI_ValueName::FLIPBOOK_BEHAVIOR),
    Values::on<&IV_State::onFlipbookRange>(UI_ValueName::getTable(),
                                           UI_ValueName::FLIPBOOK_RANGE),
    Values::on<&IV_State::onFlipbookBy>(UI_ValueName::getTable(), UI_ValueName::FLIPBOOK_BY),
    Values::on<&IV_State::onFlipbookFps>(UI_ValueName::getTable(), UI_ValueName::FLIPBOOK_FPS),
    // The booleans toggle_value toggles; the wipe's row after its set row.
    Values::on<&IV_State::onToggleWipeValue>(UI_ValueName::getTable(), UI_ValueName::WIPE_VALUE),
    Values::on<&IV_State::onUseRoi>(UI_ValueName::getTable(), UI_ValueName::USE_ROI),
    Values::on<&IV_State::onEditRoi>(UI_ValueName::getTable(), UI_ValueName::EDIT_ROI),
    Values::on<&IV_State::onMagniZoomOn>(UI_ValueName::getTable(), UI_ValueName::MAGNI_ZOOM_ON),
    Values::on<&IV_State::onFullscreenOn>(UI_ValueName::getTable(), UI_ValueName::FULLSCREEN_ON),
};

// Steps (increment_value, decrement_value) mean nothing to the viewer's
// values: its rows are registered without them.
void
IV_State::addValueHolders(UI_ValueHolders &holders)
{
    holders.addWithoutSteps(theValues, *this);
    // Names without a row are answered from the extra values, which are looked up at each action,
    // so entries added later are found too. Both callbacks hold this state's pointer and must not
    // be called once it is gone.
    holders.addNames(
        this, [this](const UI_ActionSetValue &action) { return setExtraValue(action); },
        [this](const UI_ActionToggleValue &action) { return toggleExtraValue(action); }, false);
}

void
IV_State::onCurrentImageBuffer(const UI_ActionSetValue &action)
{
    int ints[1];
    if (readInts(action, 1, ints))
        setCurrentBuffer(ints[0]);
}

// The name without a letter means the first buffer, whichever buffer is current.
void
IV_State::onViewChannel(const UI_ActionSetValue &action)
{
    int code;
    if (parseChannel(action.getValueText(0), code))
        setViewChannel(code, 0);
}

// Returns whether the name was taken, not whether the channel changed: a text that parseChannel
// refuses still gives true, and the buffer keeps its channel.
bool
IV_State::setViewChannelOf(const UI_ActionSetValue &action, int buffer)
{
    // A buffer the viewer does not have leaves the name to the extra values.
    if (buffer >= myNumBuffers)
        return false;
    int code;
    if (parseChannel(action.getValueText(0), code))
        setViewChannel(code, buffer);
    return true;
}

void
IV_State::onRoi(const UI_ActionSetValue &action)
{
    // x, y, width, height; a box of negative size is no region.
    int ints[4];
    // The position may be negative and a size of zero is accepted. The action's "10 20 300 200"
    // becomes IM_Region(300, 200, 10, 20).
    if (readInts(action, 4, ints) && ints[2] >= 0 && ints[3] >= 0)
        setROI(IM_Region(ints[2], ints[3], ints[0], ints[1]));
}

void
IV_State::onImagePan(const UI_ActionSetValue &action)
{
    int ints[2];
    if (readInts(action, 2, ints))
        setImagePan(ints[0], ints[1]);
}

void
IV_State::onZoomFactor(const UI_ActionSetValue &action)
{
    int ints[2];
    // One value zooms both axes alike and two set them apart. The first read fails on the count
    // alone when two are given, so trying it first costs nothing.
    if (readInts(action, 1, ints))
        setZoomFactor(ints[0], ints[0]);
    else if (readInts(action, 2, ints))
        setZoomFactor(ints[0], ints[1]);
}

void
IV_State::onScaleFactor(const UI_ActionSetValue &action)
{
    float floats[2];
    if (readFloats(action, 2, floats))
        setScaleFactor(floats[0], floats[1]);
}

// Only the keywords are accepted, not their numbers: "cheap" sets mode 1, while "1" is ignored.
void
IV_State::onPixelRatioMode(const UI_ActionSetValue &action)
{
    int code;
    if (codeOf(theRatioModes, action.getValueText(0), code))
        setPixelRatioMode(code);
}

void
IV_State::onWipeValue(const UI_ActionSetValue &action)
{
    float floats[1];
    if (readFloats(action, 1, floats))
        setWipeValue(floats[0]);
}

void
IV_State::onWipeType(const UI_ActionSetValue &action)
{
    const char *first = action.getValueText(0);
    int code;
    // The null test comes before the lookup, as an action may carry no value. An unknown name
    // keeps the current wipe.
    if (first && RE_ImageBlit::wipeTypeFromName(first, code))
        setWipeType(code);
}

void
IV_State::onWipeRegion(const UI_ActionSetValue &action)
{
    float floats[4];
    if (readFloats(action, 4, floats))
        setWipeRegion(floats);
}

void
IV_State::onHandleSize(const UI_ActionSetValue &action)
{
    int ints[1];
    // The smallest size taken is 3; anything lower is dropped, not raised to 3. A fraction is
    // rounded first, so 2.5 passes as 3.
    if (readInts(action, 1, ints) && ints[0] > 2)
        setHandleSize(ints[0]);
}

void
IV_State::onFlipbookMode(const UI_ActionSetValue &action)
{
    int code;
    if (!codeOf(thePlayModes, action.getValueText(0), code))
        return;
    // Asking again for the running direction stops playing.
    if (code == myPlayMode && (code == PLAY_FORWARD || code == PLAY_BACKWARD))
        code = PLAY_STOPPED;
    setPlayMode(code);
}

void
IV_State::onFlipbookBehavior(const UI_ActionSetValue &action)
{
    int code;
    if (codeOf(theBehaviors, action.getValueText(0), code))
        setPlayBehavior(code);
}

void
IV_State::onFlipbookRange(const UI_ActionSetValue &action)
{
    float floats[2];
    // The two values are the first and last frame as given; their order is not checked here, and
    // fractions are kept.
    if (readFloats(action, 2, floats))
        setPlayRange(UT_FrameRange(UT_Frame(floats[0]), UT_Frame(floats[1])));
}

void
IV_State::onFlipbookBy(const UI_ActionSetValue &action)
{
    int ints[1];
    if (readInts(action, 1, ints))
        setPlayBy(ints[0]);
}

void
IV_State::onFlipbookFps(const UI_ActionSetValue &action)
{
    float floats[1];
    if (readFloats(action, 1, floats))
        setPlayFps(floats[0]);
}

// Sets an extra value without changing its type: the stored type decides how the action is read.
// True with no notification means the name was known but the values did not fit; false leaves the
// name to others.
bool
IV_State::setExtraValue(const UI_ActionSetValue &action)
{
    auto it = myExtraValues.find(action.getName());
    if (it == myExtraValues.end())
        return false;
    const std::vector<UT_Value> &values = action.getValues();
    UT_Value &value = it->second;
    int i;
    float f;
    switch (value.getType())
    {
    case UT_Value::FLOAT:
        if (values.size() == 1 && toFloat(values[0], f))
            value = UT_Value(f);
        else
            return true;
        break;
    case UT_Value::INT:
        // Numbers are converted to the stored type, so 1.6 given to an integer is stored as 2.
        if (values.size() == 1 && toInt(values[0], i))
            value = UT_Value(i);
        else
            return true;
        break;
    case UT_Value::BOOL:
        // Any whole number but 0 means true. Rounding comes first, so 0.4 gives false.
        if (values.size() == 1 && toInt(values[0], i))
            value = UT_Value(i != 0);
        else
            return true;
        break;
    case UT_Value::STRING:
    {
        // A saved text of several words comes back as several values.
        UT_CharString text;
        // The words are joined with single spaces, so "left" and "eye" become "left eye". With no
        // values at all the text becomes empty, which is a change like any other and is notified.
        for (size_t k = 0; k < values.size(); ++k)
        {
            if (k)
                text.append(' ');
            if (const char *word = action.getValueText(int(k)))
                text.append(word);
        }
        // A string that was never appended to may have no buffer, and the value is then made from
        // an empty text instead of null.
        value = UT_Value(text.buffer() ? text.buffer() : "");
        break;
    }
    default:
        return false;
    }
    notify(IV_Notify::EXTRA_VALUE, -1);
    return true;
}
