/*
 * Adds a single letter to the round input handle, in a font scaled to the handle's height, and
 * leaves the letter out when the font is too tall.
 */
#include "WS_InputText.h"

#include "LO_AttrCache.h"
#include "RE_Font.h"
#include "RE_Render.h"

WS_InputText::WS_InputText(LO_Attributes *attributes) : WS_InputLook(attributes, 7 | KIND_SHARED)
{
}

WS_InputText::~WS_InputText() = default;

char
WS_InputText::letterFor(const char *label)
{
    return label && *label ? *label : 'I';
}

bool
WS_InputText::fits(const RE_Font *font, int height)
{
    return font && font->getAscent() + font->getDescent() <= height;
}

void
WS_InputText::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    drawCircle(r, x, y, width, height);
    LO_AttrCache *cache = LO_AttrCache::get();
    RE_Font *font = cache ? cache->getScaledFont(height) : nullptr;
    // A missing cache or font ends here as well, because fits() refuses a null font; the circle is
    // already drawn by then.
    if (!fits(font, height) || myCharacter == ' ')
        return;
    char text[2] = {myCharacter, 0};
    setForegroundColor(r);
    r->setFont(font);
    r->drawText(1, x, y, width, height, text);
}
