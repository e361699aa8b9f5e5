/*
 * Converts an underlay request to command text and back. Every value, or pair of values, has a
 * presence flag, because zero is a legitimate size, offset or index and cannot stand for "not
 * given". Setters raise the flag, saveToString writes only flagged values, and loadFromString
 * lowers all six flags before it raises those the text supplies. Check the matching flag before
 * relying on a getter.
 */
#include "OP_QueryAddUnderlay.h"

#include "MSG_WordWriter.h"

#include <cstring>

OP_QueryAddUnderlay::OP_QueryAddUnderlay(int code)
    : OP_Query(code), myWidth(0), myHeight(0), myXOffset(0), myYOffset(0), myColorIndex(0),
      myStackingIndex(0), myHasName(false), myHasText(false), myHasSize(false),
      myHasOffset(false), myHasColorIndex(false), myHasStackingIndex(false)
{
}

OP_QueryAddUnderlay::OP_QueryAddUnderlay(const MSG_Address &sender, int code)
    : OP_Query(sender, code), myWidth(0), myHeight(0), myXOffset(0), myYOffset(0),
      myColorIndex(0), myStackingIndex(0), myHasName(false), myHasText(false),
      myHasSize(false), myHasOffset(false), myHasColorIndex(false), myHasStackingIndex(false)
{
}

OP_QueryAddUnderlay::~OP_QueryAddUnderlay() = default;

void
OP_QueryAddUnderlay::setName(const char *name)
{
    myName = name;
    myHasName = true;
}

void
OP_QueryAddUnderlay::setText(const char *text)
{
    myText = text;
    myHasText = true;
}

void
OP_QueryAddUnderlay::setSize(float width, float height)
{
    myWidth = width;
    myHeight = height;
    myHasSize = true;
}

void
OP_QueryAddUnderlay::setOffset(float x, float y)
{
    myXOffset = x;
    myYOffset = y;
    myHasOffset = true;
}

void
OP_QueryAddUnderlay::setColorIndex(unsigned index)
{
    myColorIndex = index;
    myHasColorIndex = true;
}

void
OP_QueryAddUnderlay::setStackingIndex(unsigned index)
{
    myStackingIndex = index;
    myHasStackingIndex = true;
}

void
OP_QueryAddUnderlay::saveToString(UT_CharString &out) const
{
    OP_Query::saveToString(out);
    MSG_WordWriter w(out);
    // Braces keep a value with blanks together as one word. The raw blank adds to the separator of
    // the next word, hence the two blanks in "name {back plate}  xy 10 20".
    if (myHasName)
        w.word("name").braced(myName.buffer()).raw(" ");
    if (myHasText)
        w.word("text").braced(myText.buffer()).raw(" ");
    if (myHasOffset)
        w.word("xy").real(myXOffset).real(myYOffset);
    if (myHasSize)
        w.word("wh").real(myWidth).real(myHeight);
    if (myHasColorIndex)
        w.word("color_index").uint(myColorIndex);
    if (myHasStackingIndex)
        w.word("stacking_index").uint(myStackingIndex);
}

bool
OP_QueryAddUnderlay::loadFromString(const MSG_WordList &words)
{
    // Cleared first so that a reused object does not report options from an earlier text. After a
    // refusal, options read before the bad one stay flagged.
    myHasName = myHasText = myHasSize = myHasOffset = myHasColorIndex = myHasStackingIndex =
        false;
    MSG_WordReader in = reader(words);
    static const char *const theFloat = "a floating point number";
    size_t i = 1;
    // Each branch moves i past its option and values, so i always rests on an option word. For
    // "addunderlay name {back plate} xy 10 20 wh 640 480 color_index 2", i goes 1, 3, 6, 9 and
    // stops at 11. A repeated option overwrites the earlier one.
    while (i < in.size())
    {
        const char *option = in.word(i);
        // Words after the option; i < size keeps the unsigned subtraction from wrapping. With 4
        // words and "wh" at 2, left is 1, so the pair is refused.
        size_t left = in.size() - i - 1;
        if (std::strcmp(option, "name") == 0 || std::strcmp(option, "text") == 0)
        {
            if (left < 1)
            {
                in.reportMissing("string", option);
                return false;
            }
            // Only "name" and "text" get here, so the first letter settles which one it is.
            if (option[0] == 'n')
                setName(in.word(i + 1));
            else
                setText(in.word(i + 1));
            i += 2;
        }
        else if (std::strcmp(option, "wh") == 0)
        {
            if (left < 2)
            {
                in.reportMissing("number", "size");
                return false;
            }
            if (!in.readFloat(i + 1, myWidth, "width", theFloat)
                || !in.readFloat(i + 2, myHeight, "height", theFloat))
                return false;
            // Raised only once both numbers have parsed; a bad height returns before this.
            myHasSize = true;
            i += 3;
        }
        else if (std::strcmp(option, "xy") == 0)
        {
            if (left < 2)
            {
                in.reportMissing("number", "xy");
                return false;
            }
            if (!in.readFloat(i + 1, myXOffset, "x offset", theFloat)
                || !in.readFloat(i + 2, myYOffset, "y offset", theFloat))
                return false;
            myHasOffset = true;
            i += 3;
        }
        else if (std::strcmp(option, "color_index") == 0
                 || std::strcmp(option, "stacking_index") == 0)
        {
            // As above, the first letter tells the two options apart; it then picks the target,
            // the wording and the flag.
            bool color = option[0] == 'c';
            const char *what = color ? "color index" : "stacking index";
            if (left < 1)
            {
                in.reportMissing("number", what);
                return false;
            }
            if (!in.readUInt(i + 1, color ? myColorIndex : myStackingIndex, what,
                             color ? "a color index" : "a stacking index"))
                return false;
            if (color)
                myHasColorIndex = true;
            else
                myHasStackingIndex = true;
            i += 2;
        }
        else
        {
            in.reportBadArgument("option", option, "an underlay option");
            return false;
        }
    }
    return true;
}
