/*
 * Answers the name questions of the file message families from the family's sub-type table; both
 * constructors must therefore record the table along with the kind, since getTypeName() and
 * getKindName() go through getSubTypeTable() without a null test.
 */
#include "SI_FileMessage.h"

#include "MSG_SubTypeTable.h"
#include "UT_CharString.h"

SI_FileMessage::SI_FileMessage(const MSG_SubTypeTable &table, int kind)
{
    setSubType(table, kind);
}

SI_FileMessage::SI_FileMessage(const MSG_SubTypeTable &table, const MSG_Address &sender,
                               int kind)
    : MSG_Message(sender)
{
    setSubType(table, kind);
}

SI_FileMessage::~SI_FileMessage() = default;

const char *
SI_FileMessage::getTypeName() const
{
    return getSubTypeTable()->getTypeName();
}

bool
SI_FileMessage::isRequest() const
{
    return true;
}

const char *
SI_FileMessage::getKindName() const
{
    return getSubTypeTable()->getName(getKind());
}

void
SI_FileMessage::saveToString(UT_CharString &out) const
{
    out.append(getKindName());
}

