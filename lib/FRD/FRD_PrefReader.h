#ifndef FRD_PrefReader_h
#define FRD_PrefReader_h

#include "FRD_KeptEntries.h"
#include "FRD_Reader.h"

#include <cstddef>
#include <string>
#include <vector>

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

    // A block of the text: its name noted, then beginGroup; endGroup, then
    // the name left.
    void openBlock(const char *name);
    void closeBlock();
    // A statement the grammar could not read, as offsets into what the
    // scanner has read, kept with the names of the blocks around it; text
    // an error skipped that cannot be handed over whole, by its line.
    void keepStatementText(size_t begin, size_t end);
    void lostText(int line);
    const FRD_KeptEntries &getKept() const { return myKept; }

private:
    std::vector<std::string> myBlocks;
    FRD_KeptEntries myKept;
};

#endif
