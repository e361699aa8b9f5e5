/*
 * Holds optional display settings for one underlay and converts them to and from option words
 * after the address. Flags record which settings were given; saveToString writes only those, and
 * loadFromString clears the flags before it reads. Size and offset are pairs under one flag each,
 * so their two numbers are set and written together. Options take one or two values, so the reader
 * advances by a different step for each.
 */
#include "OP_ActionSetUnderlay.h"

#include "MSG_WordWriter.h"

#include <cstring>

OP_ActionSetUnderlay::OP_ActionSetUnderlay(int code)
    : OP_ActionTarget(code)
{
}

OP_ActionSetUnderlay::OP_ActionSetUnderlay(const MSG_Address &sender, int code,
                                           const MSG_Address &node)
    : OP_ActionTarget(sender, code, node)
{
}

OP_ActionSetUnderlay::~OP_ActionSetUnderlay() = default;

void
OP_ActionSetUnderlay::setSize(float width, float height)
{
    myWidth = width;
    myHeight = height;
    myHasSize = true;
}

void
OP_ActionSetUnderlay::setOffset(float x, float y)
{
    myXOffset = x;
    myYOffset = y;
    myHasOffset = true;
}

void
OP_ActionSetUnderlay::saveToString(UT_CharString &out) const
{
    // The keyword and address come first, because loadFromString looks for options only from word
    // 2 on.
    OP_ActionTarget::saveToString(out);
    MSG_WordWriter w(out);
    if (myHasText)
        w.word("text").braced(myText.buffer()).raw(" ");
    if (myHasOffset)
        w.word("xy").real(myXOffset).real(myYOffset);
    if (myHasSize)
        w.word("wh").real(myWidth).real(myHeight);
    if (myHasColorIndex)
        w.word("color_index").uint(myColorIndex);
}

bool
OP_ActionSetUnderlay::loadFromString(const MSG_WordList &words)
{
    // Cleared before any check, so even a load that fails on the address leaves no setting marked
    // as given. The old values themselves remain.
    myHasText = myHasSize = myHasOffset = myHasColorIndex = false;
    MSG_WordReader in = reader(words);
    // Without a word for the address there is nothing to resolve.
    if (!in.needAtLeast(2) || !readNode(in))
        return false;

    static const char *const theFloat = "a floating point number";
    size_t n = in.size();
    size_t i = 2;
    // Each branch moves i past its option and values. For "setunderlay 12 wh 640 480 color_index
    // 3", n is 7 and i goes 2, 5, 7.
    while (i < n)
    {
        const char *option = in.word(i);
        if (std::strcmp(option, "text") == 0)
        {
            if (i + 1 >= n)
            {
                in.reportMissing("string", "text");
                return false;
            }
            myText = in.word(i + 1);
            myHasText = true;
            i += 2;
        }
        else if (std::strcmp(option, "wh") == 0 || std::strcmp(option, "xy") == 0)
        {
            // Only "wh" and "xy" reach this branch, so the first letter tells them apart.
            bool size = option[0] == 'w';
            // Two values are needed: in "setunderlay 12 wh 640", n is 4 and i + 2 is 4, so the
            // load fails.
            if (i + 2 >= n)
            {
                in.reportMissing("number", "size");
                return false;
            }
            // Both numbers are read into locals first, so a bad second one leaves the stored pair
            // untouched.
            float a, b;
            if (!in.readFloat(i + 1, a, size ? "width" : "x offset", theFloat)
                || !in.readFloat(i + 2, b, size ? "height" : "y offset", theFloat))
                return false;
            if (size)
                setSize(a, b);
            else
                setOffset(a, b);
            i += 3;
        }
        else if (std::strcmp(option, "color_index") == 0)
        {
            if (i + 1 >= n)
            {
                in.reportMissing("number", "color index");
                return false;
            }
            unsigned index;
            if (!in.readUInt(i + 1, index, "color index", "a color index"))
                return false;
            setColorIndex(index);
            i += 2;
        }
        else
        {
            // An unknown option ends the load, since the number of values to skip is not known.
            // Options read before it stay set.
            in.reportBadArgument("option", option, "an underlay option");
            return false;
        }
    }
    return true;
}
