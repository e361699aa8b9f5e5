/*
 * Ties a message to its family's keyword table: the constructors store table and code through
 * setSubType(), and the type word, the keyword and the reader's error labels are looked up from
 * them on demand.
 */
#include "OP_Message.h"

OP_Message::OP_Message(const MSG_SubTypeTable &table, int code)
{
    setSubType(table, code);
}

OP_Message::OP_Message(const MSG_Address &sender, const MSG_SubTypeTable &table, int code)
    : MSG_Message(sender)
{
    setSubType(table, code);
}

OP_Message::~OP_Message() = default;

const char *
OP_Message::getTypeName() const
{
    return table().getTypeName();
}

void
OP_Message::appendKeyword(UT_CharString &out, const char *file, int line) const
{
    table().appendName(getType(), out, file, line);
}

MSG_WordReader
OP_Message::reader(const MSG_WordList &words) const
{
    return MSG_WordReader(words, table().getTypeName(), table().getName(getType()));
}
