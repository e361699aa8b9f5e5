/*
 * Supplies menu items from a fixed owned list or from a builder run on demand; a null myBuilder
 * marks the fixed kind, for which getItems() ignores myCache.
 */
#include "PRM_DeclChoices.h"

PRM_DeclChoices::PRM_DeclChoices(PRM_NameList *items)
    : myCache(true), myItems(items), myBuilder(nullptr)
{
}

PRM_DeclChoices::PRM_DeclChoices(Builder builder, bool cache)
    : myCache(cache), myItems(nullptr), myBuilder(builder)
{
}

PRM_DeclChoices::PRM_DeclChoices(const PRM_DeclChoices &other)
    : myCache(other.myCache),
      myItems(other.myItems ? new PRM_NameList(*other.myItems) : nullptr),
      myBuilder(other.myBuilder)
{
}

PRM_DeclChoices &
PRM_DeclChoices::operator=(const PRM_DeclChoices &other)
{
    if (this == &other)
        return *this;
    // The new list is made before the old one is deleted, so a throwing allocation leaves this
    // object unchanged.
    PRM_NameList *items = other.myItems ? new PRM_NameList(*other.myItems) : nullptr;
    delete myItems;
    myItems = items;
    myCache = other.myCache;
    myBuilder = other.myBuilder;
    return *this;
}

PRM_DeclChoices::~PRM_DeclChoices()
{
    delete myItems;
}

const PRM_NameList *
PRM_DeclChoices::getItems(const MSG_Address *address, const char *path) const
{
    if (!myBuilder)
        return myItems;
    if (!myCache)
    {
        delete myItems;
        myItems = nullptr;
    }
    // Only a cached list still has items here, so its address and path matter just for the request
    // that builds it. A builder that adds nothing leaves an empty list, which is not rebuilt.
    if (myItems)
        return myItems;
    myItems = new PRM_NameList;
    myBuilder(*myItems, address, path);
    return myItems;
}

bool
PRM_DeclChoices::operator==(const PRM_DeclChoices &other) const
{
    // Items are left out of this comparison, as they depend on whether a request has been made
    // yet.
    if (myBuilder)
        return myBuilder == other.myBuilder && myCache == other.myCache;
    if (!myItems || !other.myItems)
        return !myItems && !other.myItems;
    return *myItems == *other.myItems;
}
