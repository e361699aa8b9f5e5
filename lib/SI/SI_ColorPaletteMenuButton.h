#ifndef SI_ColorPaletteMenuButton_h
#define SI_ColorPaletteMenuButton_h

#include "UI_MenuButton.h"

class PREF_Notify;
class SI_ColorPaletteCache;
template <class Owner>
class MSG_Handlers;

// A button showing the palette colour its integer value chooses (the index
// wraps), opening a menu of every palette colour below itself.
class SI_ColorPaletteMenuButton : public UI_MenuButton
{
public:
    explicit SI_ColorPaletteMenuButton(SI_ColorPaletteCache *palette);
    ~SI_ColorPaletteMenuButton() override;

    // A change of the palette shows the colour again.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // An attached value is the menu's too; the colour follows the value.
    void valueChanged(int reason) override;

    SI_ColorPaletteCache *getPalette() const { return myPalette; }
    // The swatch look takes the colour of the value's index; a palette
    // without colours leaves it as it is.
    void updateSwatch();

private:
    bool onGroupChange(const PREF_Notify &note);
    static const MSG_Handlers<SI_ColorPaletteMenuButton> theHandlers;

    SI_ColorPaletteCache *myPalette;
};

#endif
