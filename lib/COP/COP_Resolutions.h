#ifndef COP_Resolutions_h
#define COP_Resolutions_h

#include "PREF_Singleton.h"
#include "UT_CharString.h"

#include <vector>

class PREF_Template;

// One entry of the resolutions list; a divider has an empty name and all
// numbers 0.
struct COP_ResolutionEntry
{
    UT_CharString name;
    int width = 0;
    int height = 0;
    float aspect = 0.0f;
};

// The predefined output resolutions: the preference group
// "User Interface/Resolutions", one child group per entry, kept as a flat
// array in group order. The one instance lives between start and stop.
class COP_Resolutions : public PREF_Singleton<COP_Resolutions>
{
public:
    explicit COP_Resolutions(const PREF_Template &groupTemplate);
    ~COP_Resolutions() override;

    // Rebuilds the array: sorts the children by natural name order in the
    // tree and reads every child group; a group holding "Divider" is a
    // divider.
    void prefChanged() override;

    // Makes the group with its 22 entries and the singleton.
    static bool start();

    int getNumResolutions() const { return int(myEntries.size()); }
    // The getters test the index: outside the list they give null or 0.
    // Null also for a divider or an entry without a name.
    const char *getResolutionName(int i) const;
    int getResolutionWidth(int i) const;
    int getResolutionHeight(int i) const;
    float getResolutionAspect(int i) const;

private:
    bool inRange(int i) const { return i >= 0 && i < int(myEntries.size()); }

    std::vector<COP_ResolutionEntry> myEntries;
};

#endif
