#ifndef PI_FileIDSeqList_h
#define PI_FileIDSeqList_h

#include "UT_CharString.h"

#include <vector>

class PI_Metadata;

// An ordered list of single files and numbered sequences. A sequence is a
// pattern holding "$F" with a metadata record of its frame range; a single
// file has no metadata. The list owns the names and the records.
class PI_FileIDSeqList
{
public:
    struct Element
    {
        UT_CharString name;
        PI_Metadata *metadata = nullptr;
    };

    PI_FileIDSeqList() = default;
    ~PI_FileIDSeqList();

    PI_FileIDSeqList(const PI_FileIDSeqList &) = delete;
    PI_FileIDSeqList &operator=(const PI_FileIDSeqList &) = delete;

    int size() const { return int(myElements.size()); }
    // Null outside the list.
    const char *getName(int index) const;
    PI_Metadata *getMetadata(int index) const;
    // Takes the record over; null and empty names add nothing (the record
    // is then released).
    void add(const char *name, PI_Metadata *metadata);
    // Releases every record.
    void clear();

    std::vector<Element> &getElements() { return myElements; }
    const std::vector<Element> &getElements() const { return myElements; }

private:
    std::vector<Element> myElements;
};

#endif
