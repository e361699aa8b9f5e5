/*
 * Holds the placement of a window and converts it to and from option words. The setters store
 * values and mark them in a bit mask of given options, and that mask decides what is written back.
 * Reading resets everything, then takes one option after another and stores it through the same
 * setters. Percentages are kept as fractions and become pixels only when a resolve method is given
 * a screen size. A dock side changes the form of the location, so the order of those two options
 * matters.
 */
#include "UI_WindowActionPlacement.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"
#include "UT_String.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A location or size number: the word must begin with a number, which may
// be followed directly by "%" (a percentage, kept as a fraction); anything
// after that is ignored. A number that is not finite or does not fit in a
// float is refused, as is a word that is no number at all.
bool
parseNumber(const char *word, float &value, bool &percent)
{
    char *end = nullptr;
    double v = std::strtod(word, &end);
    // strtod leaves end at word when it converts nothing. It also accepts "inf" and "nan" and
    // returns an infinity for a number such as 1e999, so those are refused here. The range is
    // checked before the cast to float, since a value out of range has no defined result there.
    if (end == word || !std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
        return false;
    percent = *end == '%';
    // "25%" gives 25 / 100 = 0.25 with percent set; "120px" gives 120 without it.
    value = float(percent ? v / 100.0 : v);
    return true;
}

// floor(v + 0.5), within the range of int.
int
roundToInt(double v)
{
    // Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
    double r = std::floor(v + 0.5);
    // The negated test also catches NaN, which compares false with everything and so ends as
    // INT_MIN. Both limits are tested before the cast, as converting a double outside the int
    // range is undefined.
    if (!(r > double(INT_MIN)))
        return INT_MIN;
    if (r > double(INT_MAX))
        return INT_MAX;
    return int(r);
}

int
resolve(float v, bool percent, int screenSize)
{
    // A fraction of 0.25 on a screen of 1920 gives 480; a plain 480 ignores the screen size.
    return roundToInt(percent ? double(v) * screenSize : double(v));
}

// A number as written: a fraction of the screen as its percentage.
void
appendNumber(UT_CharString &out, float v, bool percent)
{
    // Undoes the division by 100 made on reading. The sign must follow, or the number would be
    // read back as pixels.
    if (percent)
    {
        out.append(UTdoubleToText(double(v) * 100.0));
        out.append('%');
    }
    else
        out.append(UTfloatToText(v));
}

} // namespace

UI_WindowActionPlacement::UI_WindowActionPlacement(int type) : UI_WindowAction(type)
{
}

UI_WindowActionPlacement::UI_WindowActionPlacement(const MSG_Address &sender, int type)
    : UI_WindowAction(sender, type)
{
}

UI_WindowActionPlacement::UI_WindowActionPlacement(const UI_WindowActionPlacement &other) =
    default;

UI_WindowActionPlacement::~UI_WindowActionPlacement() = default;

void
UI_WindowActionPlacement::setRelativeTo(const MSG_Address &window)
{
    myRelativeTo = window;
    myGiven |= RELATIVE_TO;
}

void
UI_WindowActionPlacement::setScreen(int screen)
{
    myScreen = screen;
    myGiven |= SCREEN;
}

void
UI_WindowActionPlacement::setDockSide(Side side)
{
    myDockSide = side;
    myGiven |= DOCK_SIDE;
}

void
UI_WindowActionPlacement::setRelativeSide(Side side)
{
    myRelativeSide = side;
    myGiven |= RELATIVE_SIDE;
}

void
UI_WindowActionPlacement::setLayer(unsigned layer)
{
    myLayer = layer;
    myGiven |= LAYER;
}

void
UI_WindowActionPlacement::setLocation(float x, bool xPercent, float y, bool yPercent)
{
    myX = x;
    myY = y;
    // Clears both location bits before setting the new ones, so an old percentage does not stick
    // to a pixel value, and leaves the size bits alone. With 0x5 (x and width) stored, a pixel x
    // and a percentage y give 0x4 | 0x2 = 0x6.
    myPercent = (myPercent & ~unsigned(X_PERCENT | Y_PERCENT)) | (xPercent ? X_PERCENT : 0) |
                (yPercent ? Y_PERCENT : 0);
    myGiven |= LOCATION;
}

void
UI_WindowActionPlacement::setSize(float width, bool widthPercent, float height,
                                  bool heightPercent)
{
    myWidth = width;
    myHeight = height;
    myPercent = (myPercent & ~unsigned(WIDTH_PERCENT | HEIGHT_PERCENT)) |
                (widthPercent ? WIDTH_PERCENT : 0) | (heightPercent ? HEIGHT_PERCENT : 0);
    myGiven |= SIZE;
}

int
UI_WindowActionPlacement::resolveX(int screenWidth) const
{
    return resolve(myX, isLocationXPercent(), screenWidth);
}

int
UI_WindowActionPlacement::resolveY(int screenHeight) const
{
    return resolve(myY, isLocationYPercent(), screenHeight);
}

int
UI_WindowActionPlacement::resolveWidth(int screenWidth) const
{
    return resolve(myWidth, isWidthPercent(), screenWidth);
}

int
UI_WindowActionPlacement::resolveHeight(int screenHeight) const
{
    return resolve(myHeight, isHeightPercent(), screenHeight);
}

bool
UI_WindowActionPlacement::hasPlacement() const
{
    // Screen alone is 0x02, which the mask leaves out, so it gives false; screen with a location
    // is 0x22 and gives true.
    return myGiven & (RELATIVE_TO | DOCK_SIDE | RELATIVE_SIDE | LAYER | LOCATION | SIZE);
}

void
UI_WindowActionPlacement::resetPlacement()
{
    // These values must match the member initialisers in the class, so that a reset object equals
    // a new one.
    myRelativeTo = MSG_Address();
    myScreen = -1;
    myDockSide = AS_IS;
    myRelativeSide = AS_IS;
    myLayer = 0;
    myX = myY = myWidth = myHeight = -1.0f;
    myGiven = 0;
    myPercent = 0;
    myNoDefaultLayout = false;
}

void
UI_WindowActionPlacement::savePlacement(UT_CharString &out) const
{
    const char *word = nullptr;
    if (hasRelativeTo())
    {
        out.append(" rt ");
        myRelativeTo.getName(out);
    }
    if (hasScreen())
        MSG_WordWriter(out).word("sc").integer(myScreen);
    if (hasDockSide() && sideName(myDockSide, word))
        MSG_WordWriter(out).word("ds").braced(word);
    if (hasRelativeSide() && sideName(myRelativeSide, word))
        MSG_WordWriter(out).word("rs").braced(word);
    if (hasLayer())
        MSG_WordWriter(out).word("la").uint(myLayer);
    // The location has to come after the dock side, because the reader expects one number or two
    // depending on whether a dock side has already been read.
    if (hasLocation())
    {
        out.append(" lo ");
        appendNumber(out, myX, isLocationXPercent());
        // Beside a dock side, the location is along that side: x alone.
        if (!hasDockSide())
        {
            out.append(' ');
            appendNumber(out, myY, isLocationYPercent());
        }
    }
    if (hasSize())
    {
        out.append(" si ");
        appendNumber(out, myWidth, isWidthPercent());
        out.append(' ');
        appendNumber(out, myHeight, isHeightPercent());
    }
    if (myNoDefaultLayout)
        out.append(" ndl");
}

bool
UI_WindowActionPlacement::loadPlacement(const MSG_WordList &words, size_t first)
{
    // Without the reset, a dock side left from an earlier load would make "lo" take one number
    // instead of two.
    resetPlacement();
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    // The loop has no step of its own: loadOption moves i past at least the option word, so it
    // ends. After a failure the options already read stay set.
    for (size_t i = first; i < in.size();)
        if (!loadOption(in, i))
            return false;
    return true;
}

bool
UI_WindowActionPlacement::loadOption(const MSG_WordReader &in, size_t &i)
{
    const char *option = in.word(i++);
    // The argument words of the option must all be there.
    auto need = [&](size_t n, const char *kind, const char *name) {
        // i already stands on the first argument here. For "si 50%" as words 2 and 3 of four, i is
        // 3 and 3 + 2 exceeds 4, so the missing argument is reported before any word is read.
        if (i + n <= in.size())
            return true;
        in.reportMissing(kind, name);
        return false;
    };
    auto side = [&](const char *name, Side &out) {
        if (!need(1, "side", name))
            return false;
        return in.read(i++, "side", "a side", [&](const char *w) { return sideFromName(w, out); });
    };
    // Does not check that a word is left; callers must call need for all their numbers first.
    auto number = [&](const char *argument, float &value, bool &percent) {
        return in.read(i++, argument, "a number",
                       [&](const char *w) { return parseNumber(w, value, percent); });
    };

    if (std::strcmp(option, "rt") == 0)
    {
        MSG_Address window;
        if (!need(1, "address", "relative to") ||
            !in.readAddress(i++, window, "relative to", "an address"))
            return false;
        setRelativeTo(window);
    }
    else if (std::strcmp(option, "sc") == 0)
    {
        int screen = 0;
        if (!need(1, "integer", "screen") || !in.readInt(i++, screen, "screen", "an integer"))
            return false;
        setScreen(screen);
    }
    else if (std::strcmp(option, "ds") == 0)
    {
        Side s = AS_IS;
        // The side is read into a local and stored only on success, so a bad word does not mark
        // the option as given. The other options with arguments work the same way.
        if (!side("dock side", s))
            return false;
        setDockSide(s);
    }
    else if (std::strcmp(option, "rs") == 0)
    {
        Side s = AS_IS;
        if (!side("relative side", s))
            return false;
        setRelativeSide(s);
    }
    else if (std::strcmp(option, "la") == 0)
    {
        unsigned layer = 0;
        if (!need(1, "positive integer", "layer") ||
            !in.readUInt(i++, layer, "layer", "a positive integer"))
            return false;
        setLayer(layer);
    }
    else if (std::strcmp(option, "lo") == 0)
    {
        // Along a dock side given before, the location is one number.
        bool alongSide = hasDockSide();
        // With one number, y and its percent flag keep their present values and are handed back to
        // setLocation unchanged. After "ds left lo 10%" x is 0.1 and y is still -1 from the reset,
        // unless an earlier "lo" gave it.
        float x = 0.0f, y = myY;
        bool xPercent = false, yPercent = isLocationYPercent();
        if (!need(alongSide ? 1 : 2, "number", "location") || !number("x location", x, xPercent))
            return false;
        if (!alongSide && !number("y location", y, yPercent))
            return false;
        setLocation(x, xPercent, y, yPercent);
    }
    else if (std::strcmp(option, "si") == 0)
    {
        float w = 0.0f, h = 0.0f;
        bool wPercent = false, hPercent = false;
        if (!need(2, "number", "size") || !number("x size", w, wPercent) ||
            !number("y size", h, hPercent))
            return false;
        setSize(w, wPercent, h, hPercent);
    }
    else if (std::strcmp(option, "ndl") == 0)
        setNoDefaultLayout(true);
    else
    {
        in.reportBadArgument("option", option, "a window option");
        return false;
    }
    return true;
}
