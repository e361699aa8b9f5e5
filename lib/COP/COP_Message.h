#ifndef COP_Message_h
#define COP_Message_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// What the image-network message families ("cop_action", "cop_query")
// share: a code from the family's sub-type table, the family's type word
// taken from that table, and a text form that starts with the sub-type name.
// Unlike the node-graph families, saving a code without a name is reported
// and the program goes on without the text.
class COP_Message : public MSG_Message
{
public:
    ~COP_Message() override;

    // The family's type word.
    const char *getTypeName() const override;
    // The sub-type name; a code without one is reported and nothing is
    // written.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    void setType(int code) { setSubType(code); }
    // "" for a code without a name.
    const char *getSubTypeName() const;

protected:
    COP_Message(const MSG_SubTypeTable &table, int code);
    COP_Message(const MSG_Address &sender, const MSG_SubTypeTable &table, int code);

    // Appends the sub-type name; false (reported at the caller's file and
    // line, nothing written) for a code that has none.
    bool appendSubType(UT_CharString &out, const char *file = __builtin_FILE(),
                       int line = __builtin_LINE()) const;
};

#endif
