#ifndef FRD_PrefReader_h
#define FRD_PrefReader_h

#include "FRD_Reader.h"

class FRD_Value;

// Receives the preference sections of a text file: groups (a name before a
// block) and entries (name : value). Every block that begins with
// beginGroup ends with endGroup, also after an error inside it.
class FRD_PrefReader : public FRD_Reader
{
public:
    ~FRD_PrefReader() override;

    virtual void beginGroup(const char *name) = 0;
    virtual void endGroup() = 0;
    virtual void setString(const char *name, const char *text) = 0;
    virtual void setInt(const char *name, int value) = 0;
    virtual void setFloat(const char *name, float value) = 0;

    // An entry whose value is a whole-number token: setInt when it fits an
    // int; a decimal number too large for one keeps its size and sign
    // through setFloat (so that a ranged preference takes the bound on its
    // side) instead of reading as 0.
    void setWholeNumber(const char *name, const FRD_Value &value);
};

#endif
