#ifndef IV_ColorPaletteImage_h
#define IV_ColorPaletteImage_h

#include "SI_ColorPaletteCache.h"

// The eight colours the colour picker samples from images into, kept in
// the preference group "Image Sample Color Palette" of the current project;
// one instance between start and stop (made and deleted by the viewer
// dock). A picked colour is written back into the preference "Color<n>".
class IV_ColorPaletteImage : public SI_ColorPaletteCache
{
public:
    explicit IV_ColorPaletteImage(const PREF_Template &groupTemplate);
    ~IV_ColorPaletteImage() override;

    static bool start();
    // Null before start and after stop.
    static IV_ColorPaletteImage *get();
    static void stop();
    // The declaration of the palette group with its default colours.
    static PREF_Template groupTemplate();

    // Moves the palette to the plug-in manager's current project, which
    // the environment names; nothing before a project is named. The
    // picker calls it before it reads or writes the colours.
    void followProject();
};

#endif
