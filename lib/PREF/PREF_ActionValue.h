#ifndef PREF_ActionValue_h
#define PREF_ActionValue_h

#include "PREF_Action.h"

// The "setvalue" action: the path of a preference value and its new value
// as text.
class PREF_ActionValue : public PREF_Action
{
public:
    explicit PREF_ActionValue(int subType);
    PREF_ActionValue(const MSG_Address &sender, int subType, const char *path,
                     const char *value);
    ~PREF_ActionValue() override;

    // The action's text, then a blank and the value in braces.
    void saveToString(UT_CharString &out) const override;
    // Exactly three words: sub type, path, value.
    bool loadFromString(const MSG_WordList &words) override;

    void setValue(const char *value) { myValue = value; }
    const char *getValue() const { return myValue.buffer() ? myValue.buffer() : ""; }

private:
    UT_CharString myValue;
};

#endif
