/*
 * Owns the single curve palette through a file-local pointer and supplies the twelve colours it
 * starts out with. start builds the group declaration with groupTemplate and hands it to the
 * constructor, while reading, wrapping and writing entries stay with SI_ColorPaletteCache. get
 * answers null before start and after stop, so its callers have to run between the two.
 */
#include "SI_ColorPaletteCurve.h"

namespace {

SI_ColorPaletteCurve *theInstance = nullptr;

struct Item
{
    const char *name;
    const char *label;
    const char *def;
};

// In the order the group lists them.
const Item theItems[] = {
    {"Color1", "Popup Menu Color Preset", "RGB 1.0 1.0 0.0"},
    {"Color2", "Popup Menu Color Preset", "RGB 1.0 0.0 0.0"},
    {"Color3", "Popup Menu Color Preset", "RGB 0.0 1.0 0.0"},
    {"Color4", "Popup Menu Color Preset", "RGB 0.0 0.0 1.0"},
    {"Color5", "Popup Menu Color Preset", "RGB 1.0 1.0 1.0"},
    {"Color6", "Popup Menu Color Preset", "RGB 0.5 1.0 0.0"},
    {"Color7", "Popup Menu Color Preset", "RGB 0.0 1.0 0.5"},
    {"Color8", "Popup Menu Color Preset", "RGB 0.0 1.0 1.0"},
    {"Color9", "Popup Menu Color Preset", "RGB 0.0 0.5 1.0"},
    {"Color10", "Popup Menu Color Preset", "RGB 0.5 0.0 1.0"},
    {"Color11", "Popup Menu Color Preset", "RGB 1.0 0.0 1.0"},
    {"Color12", "Popup Menu Color Preset", "RGB 1.0 0.0 0.5"},
};

} // namespace

// The flags make this palette growable and settable.
SI_ColorPaletteCurve::SI_ColorPaletteCurve(const PREF_Template &groupTemplate)
    : SI_ColorPaletteCache(groupTemplate, true, true)
{
}

SI_ColorPaletteCurve::~SI_ColorPaletteCurve() = default;

PREF_Template
SI_ColorPaletteCurve::groupTemplate()
{
    PREF_Template::List children;
    // Table order matters: the base class writes index 0 to "Color1", so the names must run
    // without gaps.
    for (const Item &item : theItems)
        children.push_back(colorTemplate(item.name, item.label, item.def));
    return PREF_Template("Curve Color Palette", "Curve Color Palette Settings", PREF_Template::GROUP, children,
                         PREF_Template::FLAGS_NONE);
}

bool
SI_ColorPaletteCurve::start()
{
    // A repeated start keeps the existing instance, so pointers already taken from get stay valid.
    if (!theInstance)
        theInstance = new SI_ColorPaletteCurve(groupTemplate());
    return theInstance != nullptr;
}

SI_ColorPaletteCurve *
SI_ColorPaletteCurve::get()
{
    return theInstance;
}

void
SI_ColorPaletteCurve::stop()
{
    delete theInstance;
    theInstance = nullptr;
}
