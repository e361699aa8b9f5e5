/*
 * Holds the theme's colours and fonts in arrays filled from a preference group, with two tables
 * giving the key, default and help text of each slot. The start method builds the group's template
 * from those tables and makes the single instance, whose constructor does the first load; later
 * changes arrive through prefChanged, which reads the whole group again. Lookups then only index
 * the arrays. Table order is index order, so moving a row changes what an index means to callers.
 */
#include "LO_AttrCache.h"

#include "LO_Attributes.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "RE_Font.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char *const theParentPath = "User Interface/UI Themes";
const char *const theGroupPath = "User Interface/UI Themes/Current Look Settings";
// getColor hands this out by reference for a bad index, so it has to be an object that outlives
// the call, not a temporary.
const UT_Color theMagenta(UT_Color::RGB, 1, 0, 1);

// One preference item. The strings are literals, so getColorKey and getFontKey can hand out the
// pointers without copying.
struct Item
{
    const char *key;
    const char *def;
    const char *help;
};

// Row n belongs to colour index n. The first eleven rows match the named values BASE_BACKGROUND to
// TITLE_FOREGROUND, so "Help Color" in row 8 is HELP; the later rows have no name in the enum and
// are reached by number or through findColorIndex. The array size is fixed, so a removed row would
// leave a null key at the end, which the sort in makeTemplate would pass to strcmp.
const Item theColors[LO_AttrCache::NUM_COLORS] = {
    {"Base Background Color", "RGB 0.3 0.3 0.3", "Standard background color"},
    {"Base Foreground Color", "RGB 0.77 0.77 0.77", "Standard foreground color"},
    {"Button Background Color", "RGB 0.42 0.42 0.42", "Background color used for buttons"},
    {"Button Foreground Color", "RGB 0.77 0.77 0.77",
     "Foreground color used for buttons (i.e. the button text)"},
    {"Edit Field Background Color", "RGB 0.31 0.31 0.41",
     "Background color used for text entry boxes and other edit fields"},
    {"Edit Field Foreground Color", "RGB 0.77 0.77 0.77",
     "Foreground (i.e. text) color used for text entry boxes and other edit fields"},
    {"Slider Background Color", "RGB 0.25 0.25 0.25",
     "Background color used for sliders and scrollbars"},
    {"Slider Foreground Color", "RGB 0.77 0.77 0.77",
     "Foreground (i.e. text) color used for sliders and scrollbars"},
    {"Help Color", "RGB 1.0 1.0 0.8", "Color used to render the background of popup help windows"},
    {"Title Background Color", "RGB 0.3 0.3 0.3", "Title bar background color"},
    {"Title Foreground Color", "RGB 0.75 0.75 0.75", "Title bar foreground color"},
    {"Worksheet Animated Foreground Color", "RGB 0.6 0.9 0.6",
     "Color used to render animation indicator"},
    {"Worksheet Clone Foreground Color", "RGB 0.24 0.62 0.79",
     "Color used to render clone indicators"},
    {"Worksheet Connection Border Color", "RGB 0.5 0.55 0.6",
     "Border color for connections in the worksheet"},
    {"Worksheet Connection Foreground Color", "RGB 0.54 0.54 0.54",
     "Foreground color for connections in the worksheet"},
    {"Worksheet Expression Foreground Color", "RGB 0.54 0.54 0.54",
     "Color used to render expression indicators"},
    {"Worksheet Node Border Color", "RGB 0.1 0.1 0.1", "Border color for nodes in the worksheet"},
    {"Worksheet Node Foreground Color", "RGB 0.0 0.0 0.0",
     "Foreground color for nodes in the worksheet"},
    {"Worksheet Caching Color", "RGB 0.6 0.9 0.6",
     "Background node color for nodes reading from cache in the worksheet"},
    {"Worksheet Error Color", "RGB 0.9 0.0 0.0",
     "Background node color for nodes with errors in the worksheet"},
    {"Worksheet Executing Color", "RGB 0.0 0.0 0.8",
     "Background node color for executing nodes in the worksheet"},
    {"Worksheet Normal Color", "RGB 0.6 0.6 0.6",
     "Background node color for normal nodes in the worksheet"},
    {"Worksheet Pending Color", "RGB 0.5 0.5 0.9",
     "Background node color for execution pending nodes in the worksheet"},
    {"Worksheet Selected Color", "RGB 0.85 0.85 0.85",
     "Background node color for selected nodes in the worksheet"},
    {"Worksheet Warning Color", "RGB 0.8 0.8 0.0",
     "Background node color for nodes with warnings in the worksheet"},
    {"Worksheet Output Background Color", "RGB 0.35 0.35 0.35",
     "Background color for node output widgets in the worksheet"},
    {"Worksheet Output Border Color", "RGB 0.6 0.6 0.6",
     "Border color for node output widgets in the worksheet"},
    {"Worksheet Viewer Assigned Foreground Color", "RGB 0.0 0.9 0.9",
     "Color used to render viewer assigned indicator"},
    {"Worksheet Connection One Color", "RGB 0.0 0.0 0.0",
     "Color for node connections in the worksheet"},
    {"Worksheet Connection Two Color", "RGB 0.91 0.91 0.91",
     "Color for node connections in the worksheet"},
    {"Worksheet Connection Three Color", "RGB 0.0 0.0 0.0",
     "Color for node connections in the worksheet"},
    {"Worksheet Connection Four Color", "RGB 0.54 0.54 0.54",
     "Color for node connections in the worksheet"},
    {"Worksheet Connection Five Color", "RGB 0.91 0.91 0.91",
     "Color for node connections in the worksheet"},
    {"Worksheet Connection Selected Color", "RGB 0.91 0.81 0.51",
     "Color for selected node connections in the worksheet"},
    {"Node Menu Branch Background Color", "RGB 0.3 0.3 0.35",
     "Background Color used in the node menu when branching"},
    {"Node Menu Replace Background Color", "RGB 0.3 0.35 0.3",
     "Background Color used in the node menu when replacing"},
    {"Curve Editor Background Color", "RGB 0.1 0.1 0.1",
     "Main background color for the curve editor"},
    {"Curve Editor Foreground Color", "RGB 0.4 0.4 0.4",
     "Main foreground color for the curve editor"},
    {"Curve Editor Grid Color", "RGB 0.9 0.9 0.9",
     "Foreground color used to render labels and grid lines for the curve editor"},
    {"Time Scooter Background Color", "RGB 0.1 0.1 0.1",
     "Background Color used to render the time marker in the background of the clip editor"},
    {"Time Scooter Foreground Color", "RGB 0.3 0.3 1.0",
     "Foreground Color used to render the time marker in the background of the clip editor"},
    {"Memory Meter Other Color", "RGB 0.6 0.6 0.3", "Memory meter color for other programs"},
    {"Memory Meter Free Color", "RGB 0.3 0.6 0.3",
     "Memory meter color for available (free) memory"},
    {"Memory Meter Used Color", "RGB 0.3 0.3 0.6", "Memory meter color for memory used by vonk"},
};

#define LO_SCALING_HELP                                                                       \
    "Font used when items with text zoom (like the worksheet) and  zoom is near full size"

// The scaling rows run from large to small, by default 12, 10, 8 and 6, because getScaledFont
// takes the first one that fits.
const Item theFonts[LO_AttrCache::NUM_FONTS] = {
    {"Base Font", "-*-helvetica-medium-r-normal-*-12-*-*-*-*-*-*-*",
     "Font used by the majority of the user interface"},
    {"Title Font", "-*-helvetica-bold-r-normal-*-12-*-*-*-*-*-*-*",
     "Font used by the title bars in the views"},
    {"Scaling Font Normal", "-*-helvetica-medium-r-normal-*-12-*-*-*-*-*-*-*", LO_SCALING_HELP},
    {"Scaling Font Medium", "-*-helvetica-medium-r-normal-*-10-*-*-*-*-*-*-*", LO_SCALING_HELP},
    {"Scaling Font Small", "-*-helvetica-medium-r-normal-*-8-*-*-*-*-*-*-*", LO_SCALING_HELP},
    {"Scaling Font Very Small", "-*-helvetica-medium-r-normal-*-6-*-*-*-*-*-*-*",
     LO_SCALING_HELP},
};

#undef LO_SCALING_HELP

// The group with its 50 items in the order of their keys.
PREF_Template
makeTemplate()
{
    // Pointers to the rows are sorted, not the tables themselves, so the index order stays intact
    // while the template gets its key order. The number beside each pointer carries the item's
    // type through the sort.
    std::vector<std::pair<const Item *, int>> items;
    for (const Item &item : theColors)
        items.emplace_back(&item, PREF_Template::COLOR);
    for (const Item &item : theFonts)
        items.emplace_back(&item, PREF_Template::STRING);
    // Colours and fonts mix here: "Base Font" lands between "Base Background Color" and "Base
    // Foreground Color".
    std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
        return std::strcmp(a.first->key, b.first->key) < 0;
    });
    PREF_Template::List list;
    for (const auto &item : items)
        list.push_back(PREF_Template(item.first->key, item.first->help, item.second,
                                     PRM_DeclDefault(item.first->def), PRM_DeclRange(),
                                     PREF_Template::FLAGS_NONE));
    return PREF_Template("Current Look Settings",
                         "General User Interface Color and Rendering Settings",
                         PREF_Template::GROUP, list, PREF_Template::FLAGS_NONE);
}

// Ascent plus descent is the height that getScaledFont compares; the font must not be null.
int
fontHeight(const RE_Font *font)
{
    return font->getAscent() + font->getDescent();
}

} // namespace

bool
LO_AttrCache::start()
{
    // Built once, on the first call; as a static it also outlives the lambda that passes it to the
    // constructor by reference.
    static const PREF_Template theTemplate = makeTemplate();
    return startOnce([&] { return new LO_AttrCache(theTemplate); });
}

const char *
LO_AttrCache::getGroupName()
{
    return theGroupPath;
}

const char *
LO_AttrCache::getColorKey(int index)
{
    return index >= 0 && index < NUM_COLORS ? theColors[index].key : nullptr;
}

int
LO_AttrCache::findColorIndex(const char *key)
{
    // The key test in the loop condition lets a null key fall straight through to -1. The
    // comparison is case-sensitive.
    for (int i = 0; key && i < NUM_COLORS; ++i)
        if (std::strcmp(theColors[i].key, key) == 0)
            return i;
    return -1;
}

const char *
LO_AttrCache::getFontKey(int index)
{
    return index >= 0 && index < NUM_FONTS ? theFonts[index].key : nullptr;
}

LO_AttrCache::LO_AttrCache(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, theParentPath)
{
    // The arrays get their fallback values first, because prefChanged returns without touching
    // them when the group is missing.
    for (UT_Color &color : myColors)
        color = theMagenta;
    for (RE_Font *&font : myFonts)
        font = nullptr;
    // This is the first load; without it the instance would hold magenta and null fonts until the
    // group next changed.
    prefChanged();
}

LO_AttrCache::~LO_AttrCache() = default;

void
LO_AttrCache::prefChanged()
{
    PREF_Manager *mgr = PREF_Manager::get();
    const PREF_Group *group = mgr ? mgr->findGroup(theGroupPath) : nullptr;
    if (!group)
        return;
    // A failed read is overwritten with magenta, so an item that becomes unreadable does not keep
    // its earlier colour.
    for (int i = 0; i < NUM_COLORS; ++i)
        if (!group->getColor(theColors[i].key, myColors[i]))
            myColors[i] = theMagenta;
    for (int i = 0; i < NUM_FONTS; ++i)
    {
        // The string is made anew in each round, so one font's name cannot carry over to the next.
        // A missing item passes null, which findFont turns into a lookup of the default font.
        UT_CharString name;
        bool found = group->getString(theFonts[i].key, name);
        myFonts[i] = LO_Attributes::findFont(found ? name.buffer() : nullptr);
    }
}

const UT_Color &
LO_AttrCache::getColor(int index) const
{
    return index >= 0 && index < NUM_COLORS ? myColors[index] : theMagenta;
}

RE_Font *
LO_AttrCache::getFont(int index) const
{
    return index >= 0 && index < NUM_FONTS ? myFonts[index] : nullptr;
}

// Walks from the normal font down and takes the first one no taller than the given height. With
// font heights of 15, 13 and 10, a request for 13 gives the medium font, while 9 falls through to
// the very small one even if that is taller than 9. The result is the largest fitting font only
// while the preferences keep the sizes falling along the chain.
RE_Font *
LO_AttrCache::getScaledFont(int height) const
{
    for (int i = SCALING_FONT_NORMAL; i <= SCALING_FONT_SMALL; ++i)
    {
        RE_Font *font = myFonts[i];
        // A gap ends the search instead of moving on to a smaller size, so callers must be ready
        // for null.
        if (!font)
            return nullptr;
        if (fontHeight(font) <= height)
            return font;
    }
    return myFonts[SCALING_FONT_VERY_SMALL];
}
