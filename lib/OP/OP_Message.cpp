#include "OP_Message.h"

OP_Message::OP_Message(const MSG_SubTypeTable &table, int code)
    : myTable(&table), myType(code)
{
}

OP_Message::OP_Message(const MSG_Address &sender, const MSG_SubTypeTable &table, int code)
    : MSG_Message(sender), myTable(&table), myType(code)
{
}

OP_Message::~OP_Message() = default;

const char *
OP_Message::getTypeName() const
{
    return myTable->getTypeName();
}

void
OP_Message::appendKeyword(UT_CharString &out, const char *file, int line) const
{
    myTable->appendName(myType, out, file, line);
}

MSG_WordReader
OP_Message::reader(const MSG_WordList &words) const
{
    return MSG_WordReader(words, myTable->getTypeName(), myTable->getName(myType));
}
