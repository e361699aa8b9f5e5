/*
 * Fills one slot per entry of the caller's set list, in the same order, and finds an icon by the
 * text of its set. A repeated create only fills the slots still empty; release empties them, so
 * create can make them anew.
 */
#include "IV_SharedIcons.h"
#include "LO_Look.h"
#include "SI_Looks.h"

#include <cstring>

IV_SharedIcons::IV_SharedIcons(const char *const *sets, int count, int lookKind)
    : mySets(sets), myLookKind(lookKind), myIcons(size_t(count), nullptr)
{
}

// The lists live as long as the program; their owners release them at
// their stop, before the looks' pool goes.
IV_SharedIcons::~IV_SharedIcons() = default;

bool
IV_SharedIcons::create()
{
    SI_Looks *looks = SI_Looks::get();
    for (size_t i = 0; i < myIcons.size(); ++i)
    {
        if (myIcons[i])
            continue;
        myIcons[i] = looks ? looks->createIconLook(myLookKind, mySets[i]) : nullptr;
        if (!myIcons[i])
            return false;
        myIcons[i]->setKindFlag(LO_Look::KIND_SHARED, true);
    }
    return true;
}

void
IV_SharedIcons::release()
{
    for (LO_Look *&icon : myIcons)
    {
        delete icon;
        icon = nullptr;
    }
}

LO_Look *
IV_SharedIcons::find(const char *iconSet) const
{
    // Compares text, not pointers; a null name matches nothing.
    for (size_t i = 0; i < myIcons.size(); ++i)
        if (iconSet && std::strcmp(mySets[i], iconSet) == 0)
            return myIcons[i];
    return nullptr;
}
