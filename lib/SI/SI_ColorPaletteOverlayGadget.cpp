/*
 * Holds the single overlay gadget palette, whose colours are found by name and served at fixed
 * positions. groupTemplate declares the items in the order of theItems, while prefChanged fills
 * the entries in the order of thePositions, so the two tables must use the same names but need not
 * agree in order. start, get and stop manage the shared instance, and get answers null outside
 * that span.
 */
#include "SI_ColorPaletteOverlayGadget.h"

#include "PREF_Group.h"
#include "PREF_Value.h"
#include "UT_CharString.h"

namespace {

SI_ColorPaletteOverlayGadget *theInstance = nullptr;

struct Item
{
    const char *name;
    const char *label;
    const char *def;
};

// In the order the group lists them.
const Item theItems[] = {
    {"Active Area Color", "Color used to render the active area widget in overlays", "RGB 0.5 0.5 0.5"},
    {"Boundary Color", "Color used to render the boundary widget in overlays", "RGB 0.2 0.8 0.2"},
    {"Box Color", "Color used to render box widgets in overlays", "RGB 0.0 0.0 1.0"},
    {"Center Color", "Color used to render the center widget in overlays", "RGB 0.0 1.0 0.0"},
    {"Connection Color", "Color used to render the connection widget in overlays", "RGB 0.8 0.8 0.2"},
    {"Corner Color", "Color used to render corner widgets in overlays", "RGB 1.0 0.0 0.0"},
    {"Cross Color", "Color used to render the cross widget in overlays", "RGB 0.0 1.0 0.0"},
    {"Destination Color", "Color used to render the destination widget in overlays", "RGB 0.2 0.2 0.8"},
    {"Full Size Color", "Color used to render the full size widget in overlays", "RGB 1.0 1.0 1.0"},
    {"Point Color", "Color used to render point widgets in overlays", "RGB 1.0 0.0 0.0"},
    {"Rotate Color", "Color used to render the rotate circle widget in overlays", "RGB 0.0 1.0 0.0"},
    {"Sides Color", "Color used to render side widgets in overlays", "RGB 0.0 1.0 0.0"},
    {"Source Color", "Color used to render the source widget in overlays", "RGB 0.8 0.2 0.2"},
    {"Text Color", "Color used to render text in overlays", "RGB 1.0 1.0 1.0"},
};

// The entry positions the viewers index.
const char *const thePositions[] = {
    "Corner Color",
    "Sides Color",
    "Rotate Color",
    "Center Color",
    "Cross Color",
    "Box Color",
    "Point Color",
    "Text Color",
    "Full Size Color",
    "Active Area Color",
    "Source Color",
    "Destination Color",
    "Connection Color",
    "Boundary Color",
};

} // namespace

// Not growable, as each entry position belongs to one named colour, but existing colours can be
// set.
SI_ColorPaletteOverlayGadget::SI_ColorPaletteOverlayGadget(const PREF_Template &groupTemplate)
    : SI_ColorPaletteCache(groupTemplate, false, true)
{
}

SI_ColorPaletteOverlayGadget::~SI_ColorPaletteOverlayGadget() = default;

PREF_Template
SI_ColorPaletteOverlayGadget::groupTemplate()
{
    PREF_Template::List children;
    for (const Item &item : theItems)
        children.push_back(colorTemplate(item.name, item.label, item.def));
    return PREF_Template("Overlay Gadget Color Palette", "Overlay Gadget Palette Settings", PREF_Template::GROUP, children,
                         PREF_Template::FLAGS_NONE);
}

bool
SI_ColorPaletteOverlayGadget::start()
{
    if (!theInstance)
        theInstance = new SI_ColorPaletteOverlayGadget(groupTemplate());
    return theInstance != nullptr;
}

SI_ColorPaletteOverlayGadget *
SI_ColorPaletteOverlayGadget::get()
{
    return theInstance;
}

void
SI_ColorPaletteOverlayGadget::stop()
{
    delete theInstance;
    theInstance = nullptr;
}

// Positions 0 to 13 give "Corner Color" to "Boundary Color"; from 14 on the answer is null.
const char *
SI_ColorPaletteOverlayGadget::getItemName(unsigned position)
{
    return position < NUM_ITEMS ? thePositions[position] : nullptr;
}

// Replaces the base class's rebuild, so the order of the items in the group has no influence on
// the entry positions.
void
SI_ColorPaletteOverlayGadget::prefChanged()
{
    // With an empty path there is no group to read, and the entries keep what they had.
    if (*getPalettePath() == '\0')
        return;
    std::vector<Entry> &list = entries();
    // Resetting the whole list first clears colours from an earlier group and keeps all positions
    // valid, even when the group is not found.
    list.assign(NUM_ITEMS, getDefaultEntry());
    PREF_Group *group = findPaletteGroup();
    if (!group)
        return;
    UT_CharString text;
    std::vector<float> components;
    for (unsigned i = 0; i < NUM_ITEMS; ++i)
    {
        // Position 0 looks up "Corner Color", which is sixth in theItems; reading by order would
        // put "Active Area Color" there.
        const PREF_Value *value = group->findValue(thePositions[i]);
        // The components are used only if the whole text could be read, so a text with one bad
        // number leaves the default entry and not a partial colour.
        if (value && value->getString(text) && readComponents(text.buffer(), components))
            list[i] = makeEntry(components);
    }
}
