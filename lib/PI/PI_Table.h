#ifndef PI_Table_h
#define PI_Table_h

#include "UT_CharString.h"

#include <utility>
#include <vector>

class PI_Plugin;

// The registration records of one plug-in kind, owned, in registration
// order (or in the order the last sort left), with look-up by name or label
// and a sorted listing. Destroying the table shuts every record down and
// destroys it, the last registered first.
class PI_Table
{
public:
    // (name, label) pairs.
    typedef std::vector<std::pair<UT_CharString, UT_CharString>> EntryList;
    // A strict less-than on two records.
    typedef bool (*Comparison)(const PI_Plugin *a, const PI_Plugin *b);

    PI_Table() = default;
    virtual ~PI_Table();

    PI_Table(const PI_Table &) = delete;
    PI_Table &operator=(const PI_Table &) = delete;

    // Appends a non-null record (owned from then on).
    bool add(PI_Plugin *record);
    // Removes every entry that is the record, or whose name is the text;
    // the records are not destroyed.
    bool remove(PI_Plugin *record);
    bool removeByName(const char *name);

    // The entry with exactly that name (label); the last one when several
    // match; null for a null text.
    PI_Plugin *find(const char *name) const;
    PI_Plugin *findByLabel(const char *label) const;

    int count() const { return int(myRecords.size()); }
    PI_Plugin *get(int index) const
    {
        return index >= 0 && index < count() ? myRecords[size_t(index)] : nullptr;
    }
    const std::vector<PI_Plugin *> &getRecords() const { return myRecords; }

    bool isSorted() const { return mySorted; }
    // Orders the records once; nothing until the table changes again.
    void sort(Comparison comparison);
    // Appends one pair per record, then sorts the whole list by name and
    // then label.
    void getEntries(EntryList &list) const;

private:
    bool mySorted = false;
    std::vector<PI_Plugin *> myRecords;
};

#endif
