#ifndef COP_Query_h
#define COP_Query_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "cop_query": a question to a group node about its children, answered
// with a reply. The one sub-type is "createsubnet" (COP_QuerySelection),
// which is only ever built in code: no text makes one.
class COP_Query : public MSG_Message
{
public:
    enum
    {
        CREATE_SUBNET = 0,
        UNKNOWN = 1     // never given a sub-type
    };

    explicit COP_Query(int code);
    COP_Query(const MSG_Address &sender, int code);
    ~COP_Query() override;

    const char *getTypeName() const override;
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return myType; }
    void setType(int code) { myType = code; }
    const char *getSubTypeName() const;

    static const MSG_SubTypeTable &getTable();
    static MSG_Message *create(const MSG_WordList &words);
    static bool registerType();
    static void unregisterType();

protected:
    bool appendSubType(UT_CharString &out) const;

private:
    int myType;
};

#endif
