#ifndef PRM_Name_h
#define PRM_Name_h

#include "UT_CharString.h"

#include <vector>

// A name pair: the internal name (used in paths and files) and the label
// shown to the user. Declarations, their builders and menu items take both
// together, name first.
class PRM_Name
{
public:
    PRM_Name() = default;
    // Null texts leave the part empty.
    PRM_Name(const char *name, const char *label = nullptr);

    const UT_CharString &getName() const { return myName; }
    const UT_CharString &getLabel() const { return myLabel; }
    void setName(const char *name) { myName = name; }
    void setLabel(const char *label) { myLabel = label; }

    // Equal names and equal labels.
    bool operator==(const PRM_Name &other) const;
    bool operator!=(const PRM_Name &other) const { return !(*this == other); }

private:
    UT_CharString myName;
    UT_CharString myLabel;
};

// An ordered list of name pairs: the items of a menu, the member names of a
// group.
typedef std::vector<PRM_Name> PRM_NameList;

#endif
