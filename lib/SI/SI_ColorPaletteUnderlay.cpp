/*
 * Supplies the single node underlay palette with twelve muted default colours, their components
 * lying between 0.35 and 0.85. start creates the instance from the declaration that groupTemplate
 * builds, get hands it out and stop destroys it. The entries themselves are kept by
 * SI_ColorPaletteCache, so this code adds only the defaults, the flags and the lifetime.
 */
#include "SI_ColorPaletteUnderlay.h"

namespace {

SI_ColorPaletteUnderlay *theInstance = nullptr;

struct Item
{
    const char *name;
    const char *label;
    const char *def;
};

// In the order the group lists them.
const Item theItems[] = {
    {"Color1", "Popup Menu Color Preset", "RGB 0.85 0.35 0.35"},
    {"Color2", "Popup Menu Color Preset", "RGB 0.85 0.6 0.35"},
    {"Color3", "Popup Menu Color Preset", "RGB 0.85 0.85 0.35"},
    {"Color4", "Popup Menu Color Preset", "RGB 0.6 0.85 0.35"},
    {"Color5", "Popup Menu Color Preset", "RGB 0.35 0.85 0.35"},
    {"Color6", "Popup Menu Color Preset", "RGB 0.35 0.85 0.6"},
    {"Color7", "Popup Menu Color Preset", "RGB 0.35 0.85 0.85"},
    {"Color8", "Popup Menu Color Preset", "RGB 0.35 0.6 0.85"},
    {"Color9", "Popup Menu Color Preset", "RGB 0.35 0.35 0.85"},
    {"Color10", "Popup Menu Color Preset", "RGB 0.6 0.35 0.85"},
    {"Color11", "Popup Menu Color Preset", "RGB 0.85 0.35 0.85"},
    {"Color12", "Popup Menu Color Preset", "RGB 0.85 0.35 0.6"},
};

} // namespace

// Both flags are on, so colours can be changed and also added after "Color12".
SI_ColorPaletteUnderlay::SI_ColorPaletteUnderlay(const PREF_Template &groupTemplate)
    : SI_ColorPaletteCache(groupTemplate, true, true)
{
}

SI_ColorPaletteUnderlay::~SI_ColorPaletteUnderlay() = default;

PREF_Template
SI_ColorPaletteUnderlay::groupTemplate()
{
    PREF_Template::List children;
    // The children keep the table's numbering, which the base class relies on when it writes index
    // 4 to "Color5".
    for (const Item &item : theItems)
        children.push_back(colorTemplate(item.name, item.label, item.def));
    return PREF_Template("Node Underlay Color Palette", "Node Underlay Palette Settings", PREF_Template::GROUP, children,
                         PREF_Template::FLAGS_NONE);
}

bool
SI_ColorPaletteUnderlay::start()
{
    if (!theInstance)
        theInstance = new SI_ColorPaletteUnderlay(groupTemplate());
    return theInstance != nullptr;
}

SI_ColorPaletteUnderlay *
SI_ColorPaletteUnderlay::get()
{
    return theInstance;
}

void
SI_ColorPaletteUnderlay::stop()
{
    // Pointers obtained from get are dangling after this, so users must let go of the palette
    // before stop.
    delete theInstance;
    theInstance = nullptr;
}
