#ifndef WS_NewUnderlay_h
#define WS_NewUnderlay_h

#include "UI_Feel.h"

class SI_ColorPaletteCache;

// The band shown while a new underlay is drawn: the underlay look in the
// palette colour of the colour the new underlay will get, without text.
class WS_NewUnderlay : public UI_Feel
{
public:
    WS_NewUnderlay();
    ~WS_NewUnderlay() override;

    void draw(RE_Render &r) override;

    void setColorIndex(int index) { myColorIndex = index; }
    int getColorIndex() const { return myColorIndex; }

private:
    int myColorIndex = 0;
};

#endif
