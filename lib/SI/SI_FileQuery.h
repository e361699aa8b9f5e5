#ifndef SI_FileQuery_h
#define SI_FileQuery_h

#include "MSG_Message.h"

class MSG_SubTypeTable;

// "si_file_query": a save/load runner asks the document's owner, with an
// immediate query, whether the document must be saved before it is closed
// or replaced. The owner answers nothing (nothing to save) or a
// "start_save" SI_FileActionPath naming the document. Text form: the type
// name, a blank and the kind's name ("si_file_query save_before_closing").
class SI_FileQuery : public MSG_Message
{
public:
    enum Kind
    {
        SAVE_BEFORE_CLOSING = 0
    };

    explicit SI_FileQuery(int kind);
    SI_FileQuery(const MSG_Address &sender, int kind);
    ~SI_FileQuery() override;

    const char *getTypeName() const override;
    bool isRequest() const override;
    void saveToString(UT_CharString &out) const override;
    // The kind's word; further words are ignored.
    bool loadFromString(const MSG_WordList &words) override;

    int getKind() const { return getSubType(); }
    void setKind(int kind) { setSubType(kind); }
    // "" for a kind without a name.
    const char *getKindName() const;

    static const MSG_SubTypeTable &getTable();
    static MSG_Message *create(const MSG_WordList &words);
    static bool registerType();
    static void unregisterType();
};

#endif
