/*
 * Writes and reads the requests that move the current sample; in both directions the sub-type code
 * decides whether a sample follows the token.
 */
#include "PJ_ActionSample.h"

PJ_ActionSample::PJ_ActionSample(int code) : PJ_Action(code), mySample(1.0f)
{
}

PJ_ActionSample::PJ_ActionSample(const MSG_Address &sender, int code, const char *project,
                                 const UT_Frame &sample)
    : PJ_Action(sender, code, project), mySample(sample)
{
}

PJ_ActionSample::~PJ_ActionSample() = default;

void
PJ_ActionSample::saveToString(UT_CharString &out) const
{
    if (!appendSubType(out))
        return;
    int code = getType();
    if (code == SET_CURRENT_SAMPLE || code == SET_CURRENT_SAMPLE_REVERSE ||
        code == SET_CURRENT_SAMPLE_FORWARD)
    {
        out.append(' ');
        mySample.toString(out);
    }
}

bool
PJ_ActionSample::loadFromString(const MSG_WordList &words)
{
    int code = getType();
    // These two need only the token. Further words are ignored, and an action built by create()
    // keeps the sample of 1 from its constructor.
    if (code == SET_CURRENT_SAMPLE_BEGIN || code == SET_CURRENT_SAMPLE_END)
        return true;
    if (words.size() < 2)
    {
        addError(0, "pj_action", words.empty() ? "" : words[0], 2);
        return false;
    }
    if (!mySample.fromString(words[1]))
    {
        addError(3, "pj_action", words[0], "sample", words[1], "a sample");
        return false;
    }
    return true;
}
