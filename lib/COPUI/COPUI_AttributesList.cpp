/*
 * Keeps the one shared list and fills it from the theme's cache. The constructor loads it at once,
 * and loadAttributes can run again because it resets the old sets first.
 */
#include "COPUI_AttributesList.h"

#include "LO_AttrCache.h"

namespace {

COPUI_AttributesList *theList = nullptr;

struct Set
{
    int background;  // theme colour of the background and the bevel
    int bevelType;
};

// The row index is the set number: set 4 is {34, 1}, background colour 34 with bevel type 1.
const Set theSets[COPUI_AttributesList::NUM_SETS] = {
    {0, 6}, {34, 6}, {35, 6}, {0, 1}, {34, 1}, {35, 1},
};

} // namespace

bool
COPUI_AttributesList::start()
{
    if (!theList)
        theList = new COPUI_AttributesList();
    return theList != nullptr;
}

void
COPUI_AttributesList::stop()
{
    delete theList;
    theList = nullptr;
}

COPUI_AttributesList *
COPUI_AttributesList::get()
{
    return theList;
}

COPUI_AttributesList::COPUI_AttributesList() : LO_AttributesListBase(NUM_SETS)
{
    loadAttributes();
}

COPUI_AttributesList::~COPUI_AttributesList() = default;

void
COPUI_AttributesList::loadAttributes()
{
    resetAttributes();
    const LO_AttrCache *cache = LO_AttrCache::get();
    // Without a cache the sets stay as the reset left them, and start still returns true.
    if (!cache)
        return;
    RE_Font *font = cache->getFont(LO_AttrCache::BASE_FONT);
    const UT_Color &foreground = cache->getColor(1);
    for (int n = 0; n < NUM_SETS; ++n)
    {
        const UT_Color &background = cache->getColor(theSets[n].background);
        setAttributes(n, foreground, background, background, theSets[n].bevelType, font);
    }
}
