#include "PJ_ReturnString.h"

PJ_ReturnString::PJ_ReturnString(int code) : PJ_Return(code)
{
}

PJ_ReturnString::PJ_ReturnString(const MSG_Address &sender, int code, const char *text)
    : PJ_Return(sender, code), myString(text ? text : "")
{
}

PJ_ReturnString::~PJ_ReturnString() = default;

void
PJ_ReturnString::saveToString(UT_CharString &out) const
{
    if (!appendSubType(out))
        return;
    out.append(' ');
    out.append(myString);
}

bool
PJ_ReturnString::loadFromString(const MSG_WordList &words)
{
    if (!PJ_Return::loadFromString(words))
        return false;
    if (words.size() < 2)
    {
        addError(0, "pj_return", words[0], 2);
        return false;
    }
    setString(words[1]);
    return true;
}
