#ifndef SI_ColorPaletteMenuStrip_h
#define SI_ColorPaletteMenuStrip_h

#include "UI_MenuStrip.h"

class PREF_Notify;
class SI_ColorPaletteCache;
template <class Owner>
class MSG_Handlers;

// A menu of every colour of a palette, top to bottom in columns of four.
// Choosing one sets the strip's value to its position. The items follow
// the palette's changes.
class SI_ColorPaletteMenuStrip : public UI_MenuStrip
{
public:
    explicit SI_ColorPaletteMenuStrip(SI_ColorPaletteCache *palette);
    ~SI_ColorPaletteMenuStrip() override;

    // A change of the palette rebuilds the items.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    SI_ColorPaletteCache *getPalette() const { return myPalette; }
    // One item per palette entry, in entry order, showing its colour.
    void rebuild();
    // The value takes the item's position and announces it (reason 1).
    void itemChosen(UI_Feel *item);

private:
    bool onGroupChange(const PREF_Notify &note);
    static const MSG_Handlers<SI_ColorPaletteMenuStrip> theHandlers;

    SI_ColorPaletteCache *myPalette;
};

#endif
