#ifndef OP_Message_h
#define OP_Message_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"
#include "MSG_WordReader.h"

// What the four node-graph message families (actions, notifications,
// queries and answers) share: a code from the family's keyword table, the
// family's type word taken from that table, and a word reader that reports
// errors with the type word and the keyword.
class OP_Message : public MSG_Message
{
public:
    ~OP_Message() override;

    // The family's type word ("op_action", "op_notify", ...).
    const char *getTypeName() const override;

    int getType() const { return getSubType(); }
    void setType(int code) { setSubType(code); }

    // The maker of a table row: a new T of the row's code.
    template <class T>
    static MSG_Message *make(int code)
    {
        return new T(code);
    }

protected:
    OP_Message(const MSG_SubTypeTable &table, int code);
    OP_Message(const MSG_Address &sender, const MSG_SubTypeTable &table, int code);

    const MSG_SubTypeTable &table() const { return *getSubTypeTable(); }

    // Appends the keyword of the code. A code that is the table's unknown
    // one, or not in the table, stops the program; the report names the
    // caller's file and line.
    void appendKeyword(UT_CharString &out, const char *file = __builtin_FILE(),
                       int line = __builtin_LINE()) const;

    // Reads words reporting errors with the type word and the keyword (""
    // for a code without one).
    MSG_WordReader reader(const MSG_WordList &words) const;
};

#endif
