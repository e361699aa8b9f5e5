#ifndef PJ_Return_h
#define PJ_Return_h

#include "MSG_Family.h"
#include "MSG_SubTypeTable.h"

// "pj_return": an answer to a project query. The creator exists but is not
// registered with the message factory.
class PJ_Return : public MSG_Family<PJ_Return>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum
    {
        PROJECT = 0,
        RENDERING_LIST = 1,
        UNKNOWN = 2     // never given a sub-type
    };

    explicit PJ_Return(int code);
    PJ_Return(const MSG_Address &sender, int code);
    ~PJ_Return() override;

    void saveToString(UT_CharString &out) const override;
    // Reads the token again and takes its sub-type.
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    void setType(int code) { setSubType(code); }
    const char *getSubTypeName() const;

protected:
    bool appendSubType(UT_CharString &out) const;

private:
};

#endif
