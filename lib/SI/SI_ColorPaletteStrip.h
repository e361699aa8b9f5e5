#ifndef SI_ColorPaletteStrip_h
#define SI_ColorPaletteStrip_h

#include "SI_ButtonStrip.h"

class PREF_Notify;
class SI_ColorPaletteCache;
class UI_Event;
template <class Owner>
class MSG_Handlers;

// A row (or the layout given) of colour swatches, one per palette entry, of
// which one is chosen: the strip's value is its index. A colour dropped on
// a swatch or edited through its pop-up is written into the palette; every
// change of the palette is shown again.
class SI_ColorPaletteStrip : public SI_ButtonStrip
{
public:
    SI_ColorPaletteStrip(SI_ColorPaletteCache *palette, UI_Layout *layout, int swatchSize,
                         int swatchInset);
    // Deletes the colour values it made.
    ~SI_ColorPaletteStrip() override;

    // A change of the palette rebuilds the swatches.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    SI_ColorPaletteCache *getPalette() const { return myPalette; }
    // One swatch per entry; colours set only where they differ.
    void rebuild();

private:
    bool onGroupChange(const PREF_Notify &note);
    void swatchChanged(UI_Event *event);
    // Removes the last swatch and deletes it with its colour value.
    void dropLast();
    static const MSG_Handlers<SI_ColorPaletteStrip> theHandlers;

    SI_ColorPaletteCache *myPalette;
    int mySwatchSize;
    int mySwatchInset;
};

#endif
