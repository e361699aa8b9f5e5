#ifndef SI_ColorPaletteUnderlay_h
#define SI_ColorPaletteUnderlay_h

#include "SI_ColorPaletteCache.h"

// The node underlay palette, one instance between start and stop.
class SI_ColorPaletteUnderlay : public SI_ColorPaletteCache
{
public:
    explicit SI_ColorPaletteUnderlay(const PREF_Template &groupTemplate);
    ~SI_ColorPaletteUnderlay() override;

    static bool start();
    static SI_ColorPaletteUnderlay *get();
    static void stop();
    // The declaration of the palette group with its default colours.
    static PREF_Template groupTemplate();
};

#endif
