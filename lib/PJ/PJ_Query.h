#ifndef PJ_Query_h
#define PJ_Query_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

class PJ_ReturnString;

// "pj_query": a question to the project manager. "new" asks for a new
// project (answered by a PJ_ReturnString naming it) and carries the
// address the answer concerns.
class PJ_Query : public MSG_Family<PJ_Query>
{
public:
    // The reply: the new project's name ("new").
    using Reply = PJ_ReturnString;

    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum
    {
        NEW = 0,
        RENDERING_LIST = 1,
        UNKNOWN = 2     // never given a sub-type
    };

    explicit PJ_Query(int code);
    PJ_Query(const MSG_Address &sender, int code, const MSG_Address &address);
    ~PJ_Query() override;

    bool isRequest() const override;
    // The token, then a blank and the address's name when there is one.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    void setType(int code) { setSubType(code); }
    const char *getSubTypeName() const;

    const MSG_Address &getAddress() const { return myAddress; }
    void setAddress(const MSG_Address &address) { myAddress = address; }

    // The creator registered for "pj_query": it yields a query for every
    // token of the table, even when its arguments do not read.
    static MSG_Message *create(const MSG_WordList &words);

private:
    MSG_Address myAddress;
};

#endif
