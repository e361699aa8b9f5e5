/*
 * Writes and reads the request that sets a sample range, whose start and length travel together as
 * a single word of the message.
 */
#include "PJ_ActionSampleRange.h"

#include "UT_String.h"

#include <string>
#include <vector>

PJ_ActionSampleRange::PJ_ActionSampleRange(int code) : PJ_Action(code)
{
}

PJ_ActionSampleRange::PJ_ActionSampleRange(const MSG_Address &sender, int code,
                                           const char *project, const UT_FrameRange &range)
    : PJ_Action(sender, code, project), myRange(range)
{
}

PJ_ActionSampleRange::~PJ_ActionSampleRange() = default;

void
PJ_ActionSampleRange::saveToString(UT_CharString &out) const
{
    // The token and the braced range: the form the loader reads.
    if (!appendSubType(out))
        return;
    out.append(" {");
    myRange.toString(out);
    out.append('}');
}

bool
PJ_ActionSampleRange::loadFromString(const MSG_WordList &words)
{
    if (words.size() < 2)
    {
        addError(0, "pj_action", words.empty() ? "" : words[0], 3);
        return false;
    }
    // The split hands back pointers to writable text, so it works on a copy, which has to live as
    // long as split is used.
    std::string copy(words[1]);
    std::vector<char *> split;
    UTsplitWords(&copy[0], split);
    UT_Frame start;
    float length = 0.0f;
    // The count is tested first so that split[0] and split[1] exist. The word "1 24" gives start 1
    // and length 24; myRange changes only after both have been read.
    if (split.size() < 2 || !start.fromString(split[0]) || !UTparseFloat(split[1], &length))
    {
        addError(3, "pj_action", words[0], "sample range", words[1], "a sample range");
        return false;
    }
    myRange.set(start, length);
    return true;
}
