/*
 * Fills the attribute sets from the theme cache by way of a table that names which theme colour
 * plays which part in each set. The constructor loads them once, and the base class calls
 * loadAttributes again when the theme changes. Without a cache the sets keep their marker values.
 */
#include "LO_AttributesList.h"

#include "LO_AttrCache.h"

namespace {

LO_AttributesList *theList = nullptr;

// Theme colours by index; -1 is black.
struct Set
{
    int foreground, background, bevel, bevelType;
};

constexpr int BLACK = -1;
constexpr int BB = LO_AttrCache::BASE_BACKGROUND, BF = LO_AttrCache::BASE_FOREGROUND,
              TB = LO_AttrCache::BUTTON_BACKGROUND, TF = LO_AttrCache::BUTTON_FOREGROUND,
              EB = LO_AttrCache::EDIT_FIELD_BACKGROUND, EF = LO_AttrCache::EDIT_FIELD_FOREGROUND,
              SB = LO_AttrCache::SLIDER_BACKGROUND, SF = LO_AttrCache::SLIDER_FOREGROUND,
              HELP = LO_AttrCache::HELP;

// Row n fills set n. Row 9, for example, takes the edit field colours, the base background as
// bevel colour and bevel type 5.
const Set theSets[20] = {
    {BF, BB, BB, 0},  {BF, BB, BB, 1},  {BF, BB, BB, 7},  {BF, BB, BB, 8},
    {BF, BB, BB, 4},  {BF, BB, BB, 5},  {TF, TB, TB, 2},  {TF, TB, TB, 2},
    {TF, TB, TB, 6},  {EF, EB, BB, 5},  {BF, BB, BB, 0},  {SF, SB, BB, 5},
    {TF, TB, TB, 6},  {EF, EB, BB, 0},  {BF, BB, BB, 0},  {SF, SB, BB, 0},
    {BF, SB, BB, 0},  {BF, BB, BB, 6},  {BF, BB, BB, 0},  {BLACK, HELP, BLACK, 1},
};

} // namespace

bool
LO_AttributesList::start()
{
    if (!theList)
        theList = new LO_AttributesList();
    return theList != nullptr;
}

void
LO_AttributesList::stop()
{
    delete theList;
    theList = nullptr;
}

LO_AttributesList *
LO_AttributesList::get()
{
    return theList;
}

LO_AttributesList::LO_AttributesList() : LO_AttributesListBase(NUM_SETS)
{
    loadAttributes();
}

LO_AttributesList::~LO_AttributesList() = default;

void
LO_AttributesList::loadAttributes()
{
    resetAttributes();
    const LO_AttrCache *cache = LO_AttrCache::get();
    if (!cache)
        return;
    RE_Font *font = cache->getFont(LO_AttrCache::BASE_FONT);
    // HELP is the highest colour index the table uses, so copying 0 to 8 is enough; a row naming a
    // later colour needs a larger array.
    UT_Color colors[HELP + 1];
    for (int i = 0; i <= HELP; ++i)
        colors[i] = cache->getColor(i);
    const UT_Color black(UT_Color::RGB, 0, 0, 0);
    // BLACK is -1, so it must be caught before it can index the array.
    auto pick = [&](int index) -> const UT_Color & {
        return index == BLACK ? black : colors[index];
    };
    for (int n = 0; n < 20; ++n)
    {
        const Set &set = theSets[n];
        setAttributes(n, pick(set.foreground), pick(set.background), pick(set.bevel),
                      set.bevelType, font);
    }
}
