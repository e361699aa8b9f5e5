#ifndef IV_SharedIcons_h
#define IV_SharedIcons_h

#include <vector>

class LO_Look;

// A fixed list of icon sets made once as icon looks of one look kind and
// marked shared, so that the buttons showing them never delete them. The
// viewer's wipe selectors and transport buttons each use one.
class IV_SharedIcons
{
public:
    // The sets (not copied: string constants) in the order they are made.
    IV_SharedIcons(const char *const *sets, int count, int lookKind);
    // Deletes nothing: release does.
    ~IV_SharedIcons();
    IV_SharedIcons(const IV_SharedIcons &) = delete;
    IV_SharedIcons &operator=(const IV_SharedIcons &) = delete;

    // Makes the icons still missing, stopping at the first the icon
    // catalogue cannot make: false then, and the ones made stay.
    bool create();
    void release();
    // The icon of the set, or null while it is not made.
    LO_Look *find(const char *iconSet) const;

private:
    const char *const *mySets;
    int myLookKind;
    std::vector<LO_Look *> myIcons;
};

#endif
