#include "PJ_ActionUserTime.h"

#include "UT_String.h"

#include <string>
#include <vector>

PJ_ActionUserTime::PJ_ActionUserTime(int code) : PJ_Action(code)
{
}

PJ_ActionUserTime::PJ_ActionUserTime(const MSG_Address &sender, int code, const char *project,
                                     const UT_UserTime &time)
    : PJ_Action(sender, code, project), myTime(time)
{
}

PJ_ActionUserTime::~PJ_ActionUserTime() = default;

void
PJ_ActionUserTime::saveToString(UT_CharString &out) const
{
    // The token and the braced user time: the form the loader reads.
    if (!appendSubType(out))
        return;
    out.append(" {");
    myTime.toString(out);
    out.append('}');
}

bool
PJ_ActionUserTime::loadFromString(const MSG_WordList &words)
{
    if (words.size() < 2)
    {
        addError(0, "pj_action", words.empty() ? "" : words[0], 3);
        return false;
    }
    std::string copy(words[1]);
    std::vector<char *> split;
    UTsplitWords(&copy[0], split);
    // Read into a copy so that a failed read leaves the action as it was.
    UT_UserTime time;
    if (!time.fromStrings(split))
    {
        addError(3, "pj_action", words[0], "user time", words[1], "a user time");
        return false;
    }
    myTime = time;
    return true;
}
