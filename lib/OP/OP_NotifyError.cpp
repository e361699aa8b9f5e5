/*
 * Writes an error list as one braced word after the keyword, and reads it back by splitting that
 * word into its errors.
 */
#include "OP_NotifyError.h"

#include "UT_CharString.h"
#include "UT_String.h"

#include <string>
#include <vector>

OP_NotifyError::OP_NotifyError(int code)
    : OP_Notify(code)
{
}

OP_NotifyError::OP_NotifyError(int code, const UT_ErrorList &errors)
    : OP_Notify(code), myErrors(errors)
{
}

OP_NotifyError::OP_NotifyError(const MSG_Address &sender, int code, const UT_ErrorList &errors)
    : OP_Notify(sender, code), myErrors(errors)
{
}

OP_NotifyError::~OP_NotifyError() = default;

void
OP_NotifyError::saveToString(UT_CharString &out) const
{
    OP_Notify::saveToString(out);
    // The outer braces keep the whole list one word, which the exact count of two in
    // loadFromString relies on.
    out.append(" {");
    myErrors.save(out);
    out.append('}');
}

bool
OP_NotifyError::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in = reader(words);
    if (!in.needExactly(2))
        return false;
    // The splitter takes a writable pointer, so it gets a local copy, which must live until
    // fromStrings has used the items.
    std::string copy(in.word(1));
    std::vector<char *> items;
    UTsplitWords(&copy[0], items);
    return myErrors.fromStrings(items);
}
