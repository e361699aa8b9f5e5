#ifndef SI_ColorPaletteOverlayGadget_h
#define SI_ColorPaletteOverlayGadget_h

#include "SI_ColorPaletteCache.h"

// The overlay gadget palette, one instance between start and stop.
class SI_ColorPaletteOverlayGadget : public SI_ColorPaletteCache
{
public:
    explicit SI_ColorPaletteOverlayGadget(const PREF_Template &groupTemplate);
    ~SI_ColorPaletteOverlayGadget() override;

    // Each of the fourteen named colours at its fixed position; magenta
    // where an item is missing or unreadable.
    void prefChanged() override;
    // The item names by entry position.
    static const char *getItemName(unsigned position);
    enum { NUM_ITEMS = 14 };

    static bool start();
    static SI_ColorPaletteOverlayGadget *get();
    static void stop();
    // The declaration of the palette group with its default colours.
    static PREF_Template groupTemplate();
};

#endif
