#ifndef PRM_LoadFixups_h
#define PRM_LoadFixups_h

#include "UT_CharString.h"

#include <cstdint>
#include <map>
#include <vector>

// What a list leaves for the file reader while it loads: entries that the
// load renamed (old name to new name, ordered by the old name) and the ids
// of entries that it created. The reader makes one record per parameter
// line, applies it to the node and drops it.
class PRM_LoadFixups
{
public:
    PRM_LoadFixups() = default;
    ~PRM_LoadFixups() = default;

    // Inserts the pair, or gives an existing old name its new name.
    void addRename(const char *oldName, const char *newName);
    unsigned getNumRenames() const { return unsigned(myRenames.size()); }
    // Appends the index-th pair in name order; nothing out of range.
    void getRename(unsigned index, UT_CharString &oldName, UT_CharString &newName) const;
    // Replaces a text that is an old name by its new name.
    void applyRename(UT_CharString &text) const;

    void addCreated(uint32_t id) { myCreated.push_back(id); }
    unsigned getNumCreated() const { return unsigned(myCreated.size()); }
    // No range check: index must be below getNumCreated().
    const uint32_t *getCreated(unsigned index) const { return &myCreated[index]; }

    void setFlag(bool flag) { myFlag = flag; }
    bool getFlag() const { return myFlag; }

    // Set when the text's value was refused and the parameter kept its
    // own: the problem as a message gives it after the parameter and the
    // node ("is not a finite number", "is out of range (2147483648)").
    void setRefusal(const char *problem) { myRefusal = problem; }
    // Null when nothing was refused.
    const char *getRefusal() const { return myRefusal.isEmpty() ? nullptr : myRefusal.buffer(); }

private:
    struct NameLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const
        { return a.compare(b) < 0; }
    };

    std::map<UT_CharString, UT_CharString, NameLess> myRenames;
    std::vector<uint32_t> myCreated;
    bool myFlag = false;
    UT_CharString myRefusal;
};

#endif
