#include "PJ_Return.h"

#include "OS_Printf.h"
#include "PJ_ReturnString.h"
#include "UT_CharString.h"

namespace {

template <typename T>
MSG_Message *
make(int code)
{
    return new T(code);
}

const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"project", PJ_Return::PROJECT, make<PJ_ReturnString>},
    {"rendering_list", PJ_Return::RENDERING_LIST, make<PJ_Return>},
};
} // namespace

const MSG_SubTypeTable PJ_Return::theTable("pj_return", "PJ Return", PJ_Return::UNKNOWN,
                                           theSubTypes);

PJ_Return::PJ_Return(int code)
{
    setSubType(theTable, code);
}

PJ_Return::PJ_Return(const MSG_Address &sender, int code) : MSG_Family(sender)
{
    setSubType(theTable, code);
}

PJ_Return::~PJ_Return() = default;

const char *
PJ_Return::getSubTypeName() const
{
    return theTable.getName(getType());
}

bool
PJ_Return::appendSubType(UT_CharString &out) const
{
    // Reported, not fatal: the program goes on without the text.
    const char *name = theTable.findName(getType());
    if (!name)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Attempting to save uninitialized PJ Return\n",
                      OSreportPath(__FILE__), __LINE__);
        return false;
    }
    out.append(name);
    return true;
}

void
PJ_Return::saveToString(UT_CharString &out) const
{
    appendSubType(out);
}

bool
PJ_Return::loadFromString(const MSG_WordList &words)
{
    if (words.empty())
    {
        addError(1, "pj_return");
        return false;
    }
    const char *word = words[0] ? words[0] : "";
    int code = UNKNOWN;
    bool found = theTable.findCode(word, code);
    setType(code);
    if (!found)
    {
        addError(2, "pj_return", word);
        return false;
    }
    return true;
}
