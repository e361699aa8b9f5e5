#ifndef PI_FileIDList_h
#define PI_FileIDList_h

#include "UT_CharString.h"

#include <vector>

// An ordered list of file names, as a directory listing fills it. It owns
// its names. Plug-ins reach it only through the file-id host functions.
class PI_FileIDList
{
public:
    PI_FileIDList() = default;

    PI_FileIDList(const PI_FileIDList &) = delete;
    PI_FileIDList &operator=(const PI_FileIDList &) = delete;

    int size() const { return int(myNames.size()); }
    bool empty() const { return myNames.empty(); }
    // Null outside the list.
    const char *get(int index) const
    {
        return index >= 0 && index < size() ? myNames[size_t(index)].buffer() : nullptr;
    }
    // Null and empty names are not added.
    void add(const char *name)
    {
        if (name && *name)
            myNames.emplace_back(name);
    }
    void clear() { myNames.clear(); }

    std::vector<UT_CharString> &getNames() { return myNames; }
    const std::vector<UT_CharString> &getNames() const { return myNames; }

private:
    std::vector<UT_CharString> myNames;
};

#endif
