/*
 * Adds an error's text to an image notification and carries it through the text form: the base
 * class writes the kind, this class appends the text in braces and reads it back.
 */
#include "IS_NotifyError.h"

IS_NotifyError::IS_NotifyError(int type) : IS_Notify(type), myError("Unknown error") {}

IS_NotifyError::IS_NotifyError(const MSG_Address &sender, int type, const char *text)
    : IS_Notify(sender, type), myError(text)
{
}

IS_NotifyError::IS_NotifyError(const IS_NotifyError &other)
    : IS_Notify(other), myError(other.myError)
{
}

IS_NotifyError::~IS_NotifyError() = default;

void
IS_NotifyError::saveToString(UT_CharString &out) const
{
    IS_Notify::saveToString(out);
    out.append(" {");
    out.append(getError());
    out.append('}');
}

bool
IS_NotifyError::loadFromString(const MSG_WordList &words)
{
    if (words.size() < 2)
    {
        MSG_Message::addError(0, getTypeName(), getKindName(), 2);
        return false;
    }
    // Word 0 is the kind's name, so the text is word 1.
    myError = words[1];
    return true;
}
