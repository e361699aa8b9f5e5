/*
 * Provides the single overlay outline palette and its eight default colours, starting with red.
 * The group declaration made by groupTemplate goes through the constructor to
 * SI_ColorPaletteCache, which does the work on the entries. The instance exists from start to
 * stop, and get answers null at other times.
 */
#include "SI_ColorPaletteOverlayOutline.h"

namespace {

SI_ColorPaletteOverlayOutline *theInstance = nullptr;

struct Item
{
    const char *name;
    const char *label;
    const char *def;
};

// In the order the group lists them.
const Item theItems[] = {
    {"Color1", "Overlay Outline Color Preset", "RGB 1.0 0.0 0.0"},
    {"Color2", "Overlay Outline Color Preset", "RGB 1.0 0.5 0.0"},
    {"Color3", "Overlay Outline Color Preset", "RGB 1.0 1.0 0.0"},
    {"Color4", "Overlay Outline Color Preset", "RGB 0.0 1.0 0.0"},
    {"Color5", "Overlay Outline Color Preset", "RGB 0.0 1.0 1.0"},
    {"Color6", "Overlay Outline Color Preset", "RGB 0.0 0.0 1.0"},
    {"Color7", "Overlay Outline Color Preset", "RGB 1.0 0.0 1.0"},
    {"Color8", "Overlay Outline Color Preset", "RGB 0.2 0.5 1.0"},
};

} // namespace

// Growable as well as settable: a colour added to the eight defaults becomes "Color9".
SI_ColorPaletteOverlayOutline::SI_ColorPaletteOverlayOutline(const PREF_Template &groupTemplate)
    : SI_ColorPaletteCache(groupTemplate, true, true)
{
}

SI_ColorPaletteOverlayOutline::~SI_ColorPaletteOverlayOutline() = default;

PREF_Template
SI_ColorPaletteOverlayOutline::groupTemplate()
{
    PREF_Template::List children;
    for (const Item &item : theItems)
        children.push_back(colorTemplate(item.name, item.label, item.def));
    return PREF_Template("Overlay Outline Color Palette", "Overlay Outline Palette Settings", PREF_Template::GROUP, children,
                         PREF_Template::FLAGS_NONE);
}

bool
SI_ColorPaletteOverlayOutline::start()
{
    if (!theInstance)
        theInstance = new SI_ColorPaletteOverlayOutline(groupTemplate());
    return theInstance != nullptr;
}

SI_ColorPaletteOverlayOutline *
SI_ColorPaletteOverlayOutline::get()
{
    return theInstance;
}

void
SI_ColorPaletteOverlayOutline::stop()
{
    // Deleting null does nothing, so stop may run without a start. Clearing the pointer lets a
    // later start create a new palette.
    delete theInstance;
    theInstance = nullptr;
}
