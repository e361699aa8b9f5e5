#ifndef PJ_ReturnString_h
#define PJ_ReturnString_h

#include "PJ_Return.h"
#include "UT_CharString.h"

// An answer carrying one string: the name of a new project.
class PJ_ReturnString : public PJ_Return
{
public:
    explicit PJ_ReturnString(int code);
    PJ_ReturnString(const MSG_Address &sender, int code, const char *text);
    ~PJ_ReturnString() override;

    // The token, a blank and the string.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getString() const { return myString; }
    void setString(const char *text) { myString = text ? text : ""; }

private:
    UT_CharString myString;
};

#endif
