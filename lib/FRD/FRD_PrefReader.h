#ifndef FRD_PrefReader_h
#define FRD_PrefReader_h

#include "FRD_Reader.h"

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
};

#endif
