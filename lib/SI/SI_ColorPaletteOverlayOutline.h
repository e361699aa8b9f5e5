#ifndef SI_ColorPaletteOverlayOutline_h
#define SI_ColorPaletteOverlayOutline_h

#include "SI_ColorPaletteCache.h"

// The overlay outline palette, one instance between start and stop.
class SI_ColorPaletteOverlayOutline : public SI_ColorPaletteCache
{
public:
    explicit SI_ColorPaletteOverlayOutline(const PREF_Template &groupTemplate);
    ~SI_ColorPaletteOverlayOutline() override;

    static bool start();
    static SI_ColorPaletteOverlayOutline *get();
    static void stop();
    // The declaration of the palette group with its default colours.
    static PREF_Template groupTemplate();
};

#endif
