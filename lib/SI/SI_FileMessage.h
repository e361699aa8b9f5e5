#ifndef SI_FileMessage_h
#define SI_FileMessage_h

#include "MSG_Message.h"

class MSG_SubTypeTable;

// What the three file messages of the save/load runners share ("si_file_
// action", "si_file_notify", "si_file_query"): a kind from the family's
// table, which is also the sub-type word of the text form; every one is a
// request. A kind without a name is valid in memory but writes no word, so
// no text makes it.
class SI_FileMessage : public MSG_Message
{
public:
    ~SI_FileMessage() override;

    // The family's type name.
    const char *getTypeName() const override;
    bool isRequest() const override;
    // The kind's name; nothing for a kind without one.
    void saveToString(UT_CharString &out) const override;

    int getKind() const { return getSubType(); }
    void setKind(int kind) { setSubType(kind); }
    // "" for a kind without a name.
    const char *getKindName() const;

protected:
    SI_FileMessage(const MSG_SubTypeTable &table, int kind);
    SI_FileMessage(const MSG_SubTypeTable &table, const MSG_Address &sender, int kind);
};

#endif
