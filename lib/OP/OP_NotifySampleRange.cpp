/*
 * Adds a frame range to the target notification as one braced word. The change stamp travels only
 * with the object.
 */
#include "OP_NotifySampleRange.h"

#include "UT_CharString.h"
#include "UT_String.h"

#include <string>
#include <vector>

OP_NotifySampleRange::OP_NotifySampleRange(int code)
    : OP_NotifyTarget(code), myChangeStamp(0)
{
}

OP_NotifySampleRange::OP_NotifySampleRange(const MSG_Address &sender, int code,
                                           const MSG_Address &target,
                                           const UT_FrameRange &range, uint64_t changeStamp)
    : OP_NotifyTarget(sender, code, target), myRange(range), myChangeStamp(changeStamp)
{
}

OP_NotifySampleRange::~OP_NotifySampleRange() = default;

void
OP_NotifySampleRange::saveToString(UT_CharString &out) const
{
    OP_NotifyTarget::saveToString(out);
    // The range text has blanks of its own; without these braces it would split and break the
    // count of three in loadFromString.
    out.append(" {");
    myRange.toString(out);
    out.append('}');
}

bool
OP_NotifySampleRange::loadFromString(const MSG_WordList &words)
{
    // Loading leaves myChangeStamp alone, so an object that already had a stamp keeps it.
    MSG_WordReader in = reader(words);
    if (!in.needExactly(3) || !readTarget(in))
        return false;
    return in.read(2, "range", "a frame range", [&](const char *w) {
        // The splitter needs a writable buffer, and w is const.
        std::string copy(w);
        std::vector<char *> split;
        UTsplitWords(&copy[0], split);
        return myRange.fromStrings(split);
    });
}
