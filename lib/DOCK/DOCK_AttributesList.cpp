/*
 * Keeps one shared list of attribute sets for the docking views and fills it from the theme cache
 * by way of a constant table. start makes the list, whose constructor fills it, and loadAttributes
 * can run again to refill it. After stop, get and getSet give null until the next start.
 */
#include "DOCK_AttributesList.h"

#include "LO_AttrCache.h"
#include "OS_Printf.h"

#include <new>

namespace {

DOCK_AttributesList *theList = nullptr;

// Theme colours by index; D is the base background at a quarter.
constexpr int D = -1;

// Colours and font are indexes into the theme cache; bevelType is passed on as it stands.
struct Set
{
    int foreground, background, bevel, bevelType, font;
};

constexpr int T0 = LO_AttrCache::BASE_BACKGROUND, T1 = LO_AttrCache::BASE_FOREGROUND,
              T2 = LO_AttrCache::BUTTON_BACKGROUND, T3 = LO_AttrCache::BUTTON_FOREGROUND,
              T9 = LO_AttrCache::TITLE_BACKGROUND, T10 = LO_AttrCache::TITLE_FOREGROUND,
              F0 = LO_AttrCache::BASE_FONT, F1 = LO_AttrCache::TITLE_FONT;

const Set theSets[DOCK_AttributesList::NUM_SETS] = {
    {T1, T0, T0, 6, F0},  {T10, T9, T0, 0, F0}, {T1, T0, T0, 0, F0}, {T1, T0, T0, 6, F0},
    {T10, T9, T9, 9, F1}, {T1, D, D, 6, F0},    {T1, T0, T0, 6, F0}, {T1, T0, T0, 0, F0},
    {T1, T0, T0, 0, F0},  {T3, T2, T2, 6, F0},  {T3, T2, T2, 1, F0}, {T3, T2, T2, 6, F0},
};

} // namespace

bool
DOCK_AttributesList::start()
{
    // A repeated start keeps the list it finds and succeeds.
    if (!theList)
        theList = new (std::nothrow) DOCK_AttributesList();
    if (!theList)
    {
        OSprintf("Couldn't start DOCK_AttributesList::start()\n");
        return false;
    }
    return true;
}

void
DOCK_AttributesList::stop()
{
    delete theList;
    theList = nullptr;
}

DOCK_AttributesList *
DOCK_AttributesList::get()
{
    return theList;
}

LO_Attributes *
DOCK_AttributesList::getSet(int n)
{
    return theList ? theList->getAttributes(n) : nullptr;
}

DOCK_AttributesList::DOCK_AttributesList() : LO_AttributesListBase(NUM_SETS)
{
    loadAttributes();
}

DOCK_AttributesList::~DOCK_AttributesList() = default;

void
DOCK_AttributesList::loadAttributes()
{
    resetAttributes();
    const LO_AttrCache *cache = LO_AttrCache::get();
    // Without a cache the sets stay as resetAttributes left them, and start still succeeds.
    if (!cache)
        return;
    UT_Color quarter = cache->getColor(T0);
    quarter /= 4.0f;
    for (int n = 0; n < NUM_SETS; ++n)
    {
        const Set &set = theSets[n];
        auto pick = [&](int index) -> UT_Color {
            // D is -1, not a cache index, so it is caught before the lookup: set 5 takes its
            // background and bevel from quarter.
            return index == D ? quarter : cache->getColor(index);
        };
        setAttributes(n, pick(set.foreground), pick(set.background), pick(set.bevel),
                      set.bevelType, cache->getFont(set.font));
    }
}
