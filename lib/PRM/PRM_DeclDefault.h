#ifndef PRM_DeclDefault_h
#define PRM_DeclDefault_h

#include "UT_Value.h"

// The default of a declaration (and of a preference template): a stored
// value, or a function that computes the value on demand from a context
// text that the caller supplies (a parameter passes its owner's root name,
// the preferences pass null).
//
// The compare flag asks a parameter to compare its value with this default
// when it is asked whether it differs from its defaults.
class PRM_DeclDefault
{
public:
    typedef UT_Value (*Callback)(const char *context);

    // Compare flag 0, an undefined value, no callback.
    PRM_DeclDefault();
    PRM_DeclDefault(const UT_Value &value, unsigned char compare = 0);
    // Plain values (so that a literal 0 is the integer 0, not a null
    // callback).
    PRM_DeclDefault(int value, unsigned char compare = 0);
    PRM_DeclDefault(float value, unsigned char compare = 0);
    PRM_DeclDefault(bool value, unsigned char compare = 0);
    PRM_DeclDefault(const char *text, unsigned char compare = 0);
    // The value stays undefined; getValue() asks the callback.
    PRM_DeclDefault(Callback callback, unsigned char compare = 0);
    PRM_DeclDefault(const PRM_DeclDefault &other) = default;
    PRM_DeclDefault &operator=(const PRM_DeclDefault &other) = default;
    ~PRM_DeclDefault() = default;

    // The callback's result when there is a callback, else a copy of the
    // stored value.
    UT_Value getValue(const char *context = nullptr) const;

    unsigned char getCompare() const { return myCompare; }
    void setCompare(unsigned char compare) { myCompare = compare; }
    const UT_Value &getStoredValue() const { return myValue; }
    Callback getCallback() const { return myCallback; }

    // With a callback on this side: the same callback and compare flag.
    // Otherwise equal values and the same compare flag; two undefined
    // values count as equal here, so that a declaration without a default
    // equals its copy.
    bool operator==(const PRM_DeclDefault &other) const;
    bool operator!=(const PRM_DeclDefault &other) const { return !(*this == other); }

private:
    unsigned char myCompare;
    UT_Value myValue;
    Callback myCallback;
};

#endif
