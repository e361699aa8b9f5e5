#ifndef PRM_DeclChoices_h
#define PRM_DeclChoices_h

#include "PRM_Name.h"

class MSG_Address;

// The menu items of a declaration. A static list holds its items. A dynamic
// list has a builder that fills an empty item list on request; a cached one
// builds once and keeps the items (also through copies), an uncached one
// builds anew on every request, so that a result is valid only until the
// next request.
class PRM_DeclChoices
{
public:
    // Fills items; the address and the path are whatever the caller of
    // getItems() passed (a parameter passes its owner's message address
    // and its own dotted path).
    typedef void (*Builder)(PRM_NameList &items, const MSG_Address *address,
                            const char *path);

    // A static list; takes ownership of the items (may be null).
    explicit PRM_DeclChoices(PRM_NameList *items);
    // A dynamic list without items.
    PRM_DeclChoices(Builder builder, bool cache);
    PRM_DeclChoices(const PRM_DeclChoices &other);
    PRM_DeclChoices &operator=(const PRM_DeclChoices &other);
    ~PRM_DeclChoices();

    // The items; null when a static list has none.
    const PRM_NameList *getItems(const MSG_Address *address, const char *path) const;

    bool getCache() const { return myCache; }
    Builder getBuilder() const { return myBuilder; }

    // With a builder on this side: the same builder and cache flag.
    // Otherwise both without items, or both with the same names and labels
    // in the same order.
    bool operator==(const PRM_DeclChoices &other) const;
    bool operator!=(const PRM_DeclChoices &other) const { return !(*this == other); }

private:
    bool myCache;
    // Built on request for a dynamic list, hence mutable.
    mutable PRM_NameList *myItems;
    Builder myBuilder;
};

#endif
