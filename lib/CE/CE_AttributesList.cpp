/*
 * Keeps one shared list of look attributes, built by start and deleted by stop. Each set is filled
 * from a row of theme colour names, looked up in the attribute cache, plus the base font. Callers
 * reach the sets through static accessors that give null while no list exists.
 */
#include "CE_AttributesList.h"

#include "LO_AttrCache.h"


namespace {

CE_AttributesList *theList = nullptr;

struct Set
{
    const char *foreground;
    const char *background;
    const char *third;
};

// The row number is the set number, so the order must match CANVAS, AXIS, CURVE and SCOOTER.
const Set theSets[CE_AttributesList::NUM_SETS] = {
    {"Curve Editor Foreground Color", "Curve Editor Background Color",
     "Curve Editor Foreground Color"},
    {"Curve Editor Grid Color", "Curve Editor Background Color", "Base Background Color"},
    {"Curve Editor Grid Color", "Curve Editor Background Color", "Base Background Color"},
    {"Time Scooter Foreground Color", "Time Scooter Background Color", "Base Background Color"},
};

// The theme's index of a colour key; the first colour for a key the theme
// lacks.
int
colorIndex(const char *key)
{
    const int index = LO_AttrCache::findColorIndex(key);
    return index < 0 ? 0 : index;
}

} // namespace

bool
CE_AttributesList::start()
{
    // A second start keeps the existing list and does not read the theme again.
    if (!theList)
        theList = new CE_AttributesList();
    return theList != nullptr;
}

void
CE_AttributesList::stop()
{
    delete theList;
    theList = nullptr;
}

CE_AttributesList *
CE_AttributesList::get()
{
    return theList;
}

LO_Attributes *
CE_AttributesList::getSet(int n)
{
    return theList ? theList->getAttributes(n) : nullptr;
}

CE_AttributesList::CE_AttributesList() : LO_AttributesListBase(NUM_SETS)
{
    loadAttributes();
}

CE_AttributesList::~CE_AttributesList() = default;

void
CE_AttributesList::loadAttributes()
{
    // The reset comes before the cache test, so without a cache the sets stay reset instead of
    // keeping old colours.
    resetAttributes();
    const LO_AttrCache *cache = LO_AttrCache::get();
    if (!cache)
        return;
    RE_Font *font = cache->getFont(LO_AttrCache::BASE_FONT);
    for (int n = 0; n < NUM_SETS; ++n)
        setAttributes(n, cache->getColor(colorIndex(theSets[n].foreground)),
                      cache->getColor(colorIndex(theSets[n].background)),
                      cache->getColor(colorIndex(theSets[n].third)), 0, font);
}
