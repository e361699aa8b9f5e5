/*
 * Keeps the worksheet's colours and attribute sets in one shared object, which start creates and
 * stop deletes. loadAttributes fills both from the theme cache, finding each colour by name and
 * storing it at its position in the enum, where the getters read it.
 */
#include "WS_AttributesList.h"

#include "LO_AttrCache.h"


namespace {

// Owned here; a pointer taken from get is dead after stop.
WS_AttributesList *theList = nullptr;

// The theme colour of each member, in member order.
const char *const theColorNames[] = {
    "Worksheet Node Foreground Color",
    "Worksheet Normal Color",
    "Worksheet Selected Color",
    "Worksheet Executing Color",
    "Worksheet Caching Color",
    "Worksheet Pending Color",
    "Worksheet Clone Foreground Color",
    "Worksheet Animated Foreground Color",
    "Worksheet Viewer Assigned Foreground Color",
    "Worksheet Error Color",
    "Worksheet Warning Color",
    "Base Foreground Color",
    "Worksheet Output Background Color",
    "Worksheet Connection One Color",
    "Worksheet Connection Two Color",
    "Worksheet Connection Three Color",
    "Worksheet Connection Four Color",
    "Worksheet Connection Five Color",
    "Worksheet Connection Selected Color",
};

struct Set
{
    const char *colors[3];  // foreground, background, bevel colour
};

// Sets 0 to 4; set 5 has fixed colours.
const Set theSets[5] = {
    {{"Base Background Color", "Worksheet Connection Foreground Color",
      "Worksheet Connection Border Color"}},
    {{"Base Background Color", "Worksheet Connection Foreground Color",
      "Worksheet Connection Border Color"}},
    {{"Base Background Color", "Worksheet Connection Foreground Color",
      "Worksheet Connection Border Color"}},
    {{"Base Background Color", "Worksheet Clone Foreground Color",
      "Worksheet Connection Border Color"}},
    {{"Base Background Color", "Worksheet Expression Foreground Color",
      "Worksheet Connection Border Color"}},
};

const UT_Color theUnderlayForeground(UT_Color::RGB, 0, 0, 0);
const UT_Color theUnderlayBackground(UT_Color::RGB, 1, 1, 1);
const int theUnderlayBevelType = 6;

const UT_Color theMagenta(UT_Color::RGB, 1, 0, 1);

// The theme colour of that name; magenta, as any unreadable theme colour,
// when the theme has no such colour.
const UT_Color &
themeColor(const LO_AttrCache &cache, const char *name)
{
    // A negative index means the name was not found.
    const int index = LO_AttrCache::findColorIndex(name);
    return index < 0 ? theMagenta : cache.getColor(index);
}

} // namespace

// The enum's NUM_COLORS is 13 + 6 = 19. Change enum, names and this number together, as
// loadAttributes reads one name for each enum position.
static_assert(sizeof(theColorNames) / sizeof(theColorNames[0]) == 19,
              "one theme colour per member");

bool
WS_AttributesList::start()
{
    if (!theList)
        theList = new WS_AttributesList();
    return theList != nullptr;
}

void
WS_AttributesList::stop()
{
    delete theList;
    // Clearing the pointer lets start build a new list later.
    theList = nullptr;
}

WS_AttributesList *
WS_AttributesList::get()
{
    return theList;
}

WS_AttributesList::WS_AttributesList() : LO_AttributesListBase(NUM_SETS)
{
    // loadAttributes returns early without a cache, so the colours need a value before it runs.
    for (UT_Color &c : myColors)
        c = theMagenta;
    loadAttributes();
}

WS_AttributesList::~WS_AttributesList() = default;

const UT_Color &
WS_AttributesList::getConnectionColor(int index) const
{
    // A bad index becomes 0 instead of reading outside the array.
    if (index < 0 || index >= NUM_CONNECTION_COLORS)
        index = 0;
    // OUTPUT_BACKGROUND is 12, so index 1 gives entry 13, the first connection colour, and index 6
    // gives entry 18, the selected one.
    return myColors[OUTPUT_BACKGROUND + index];
}

void
WS_AttributesList::loadAttributes()
{
    // The sets are reset even when no cache follows; the colours then keep their former values.
    resetAttributes();
    const LO_AttrCache *cache = LO_AttrCache::get();
    if (!cache)
        return;
    for (int i = 0; i < NUM_COLORS; ++i)
        myColors[i] = themeColor(*cache, theColorNames[i]);
    RE_Font *font = cache->getFont(LO_AttrCache::BASE_FONT);
    // Sets 0 to 2 are alike; 3 and 4 differ from them only in the second colour.
    for (int n = 0; n < 5; ++n)
        setAttributes(n, themeColor(*cache, theSets[n].colors[0]),
                      themeColor(*cache, theSets[n].colors[1]),
                      themeColor(*cache, theSets[n].colors[2]), 0, font);
    // White serves as both background and bevel colour, so only the font of this set comes from
    // the cache.
    setAttributes(5, theUnderlayForeground, theUnderlayBackground, theUnderlayBackground,
                  theUnderlayBevelType, font);
}
