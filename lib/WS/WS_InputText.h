#ifndef WS_InputText_h
#define WS_InputText_h

#include "WS_InputLook.h"

class RE_Font;

// The look of every input stub, one object shared by all of them: the
// circle, then one character centred in it in the theme's font for the
// stub's height, left out when that font does not fit. Each stub sets its
// character before it draws.
class WS_InputText : public WS_InputLook
{
public:
    explicit WS_InputText(LO_Attributes *attributes);
    ~WS_InputText() override;

    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    void setCharacter(char c) { myCharacter = c; }
    char getCharacter() const { return myCharacter; }

    // The character a stub shows: the first of the input's label, "I" for
    // an empty one.
    static char letterFor(const char *label);
    // Whether a font's ascent and descent fit in a height; never without a
    // font.
    static bool fits(const RE_Font *font, int height);

private:
    char myCharacter = ' ';
};

#endif
