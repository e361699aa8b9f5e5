/*
 * Looks after the life of the one palette object and supplies the default colours of its
 * preference group. start builds the group's template from theItems and hands it to the object,
 * get lends that object out, and stop deletes it. followProject passes the plug-in manager's
 * project name on to the base class.
 */
#include "IV_ColorPaletteImage.h"

#include "PI_PluginMgr.h"

namespace {

IV_ColorPaletteImage *theInstance = nullptr;

struct Item
{
    const char *name;
    const char *def;
};

// In the order the group lists them.
const Item theItems[] = {
    {"Color1", "RGB 1.0 0.0 0.0"}, {"Color2", "RGB 1.0 0.5 0.0"},
    {"Color3", "RGB 1.0 1.0 0.0"}, {"Color4", "RGB 0.0 1.0 0.0"},
    {"Color5", "RGB 0.0 1.0 1.0"}, {"Color6", "RGB 0.0 0.0 1.0"},
    {"Color7", "RGB 0.0 0.0 0.0"}, {"Color8", "RGB 0.333 0.333 0.333"},
};

} // namespace

IV_ColorPaletteImage::IV_ColorPaletteImage(const PREF_Template &groupTemplate)
    : SI_ColorPaletteCache(groupTemplate, true, true)
{
}

IV_ColorPaletteImage::~IV_ColorPaletteImage() = default;

PREF_Template
IV_ColorPaletteImage::groupTemplate()
{
    PREF_Template::List children;
    for (const Item &item : theItems)
        children.push_back(colorTemplate(item.name, "", item.def));
    return PREF_Template("Image Sample Color Palette", "Image Sampler Color Palette Settings",
                         PREF_Template::GROUP, children, PREF_Template::FLAGS_NONE);
}

// A second start keeps the existing object and also returns true.
bool
IV_ColorPaletteImage::start()
{
    if (!theInstance)
        theInstance = new IV_ColorPaletteImage(groupTemplate());
    return theInstance != nullptr;
}

IV_ColorPaletteImage *
IV_ColorPaletteImage::get()
{
    return theInstance;
}

// Pointers taken from get are dead after this. The null lets a second stop do nothing and a later
// start build a new object.
void
IV_ColorPaletteImage::stop()
{
    delete theInstance;
    theInstance = nullptr;
}

void
IV_ColorPaletteImage::followProject()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    const char *name = mgr ? mgr->getProjectName() : nullptr;
    // A null or empty name leaves the palette on the project it had.
    if (name && *name)
        setProjectName(name);
}
