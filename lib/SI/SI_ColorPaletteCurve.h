#ifndef SI_ColorPaletteCurve_h
#define SI_ColorPaletteCurve_h

#include "SI_ColorPaletteCache.h"

// The curve palette, one instance between start and stop.
class SI_ColorPaletteCurve : public SI_ColorPaletteCache
{
public:
    explicit SI_ColorPaletteCurve(const PREF_Template &groupTemplate);
    ~SI_ColorPaletteCurve() override;

    static bool start();
    static SI_ColorPaletteCurve *get();
    static void stop();
    // The declaration of the palette group with its default colours.
    static PREF_Template groupTemplate();
};

#endif
