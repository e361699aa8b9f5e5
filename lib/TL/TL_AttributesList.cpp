/*
 * Keeps one program-wide list of look attributes, created by start() and deleted by stop().
 * loadAttributes() fills each set from a table of theme colour names, at construction and again
 * whenever it is called for a changed theme.
 */
#include "TL_AttributesList.h"

#include "LO_AttrCache.h"


namespace {

TL_AttributesList *theList = nullptr;

struct Set
{
    const char *foreground;
    const char *background;  // also the third colour
    int option;
};

// Row order is the set number, so it must follow the class's enum: row 1 is STRIP.
const Set theSets[TL_AttributesList::NUM_SETS] = {
    {"Base Foreground Color", "Base Background Color", 0},
    {"Button Foreground Color", "Button Background Color", 2},
    {"Base Foreground Color", "Base Background Color", 1},
    {"Time Scooter Foreground Color", "Time Scooter Background Color", 0},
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
TL_AttributesList::start()
{
    // A repeated start keeps the existing list and the pointers handed out to it.
    if (!theList)
        theList = new TL_AttributesList();
    return theList != nullptr;
}

void
TL_AttributesList::stop()
{
    delete theList;
    // Lets get() answer null and a later start() build a new list.
    theList = nullptr;
}

TL_AttributesList *
TL_AttributesList::get()
{
    return theList;
}

TL_AttributesList::TL_AttributesList() : LO_AttributesListBase(NUM_SETS)
{
    // Called from a constructor, this runs this class's version even if a subclass overrides it.
    loadAttributes();
}

TL_AttributesList::~TL_AttributesList() = default;

void
TL_AttributesList::loadAttributes()
{
    // Comes before the cache check, so without a cache the sets are left reset rather than holding
    // old colours.
    resetAttributes();
    const LO_AttrCache *cache = LO_AttrCache::get();
    if (!cache)
        return;
    RE_Font *font = cache->getFont(LO_AttrCache::BASE_FONT);
    for (int n = 0; n < NUM_SETS; ++n)
    {
        const UT_Color &background = cache->getColor(colorIndex(theSets[n].background));
        setAttributes(n, cache->getColor(colorIndex(theSets[n].foreground)), background,
                      background, theSets[n].option, font);
    }
}
