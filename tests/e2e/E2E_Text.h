#ifndef E2E_Text_h
#define E2E_Text_h

// Texts as the program draws them: an X core font (not smoothed) in one
// colour. A text is found in a window's pixels by drawing it alone with the
// same font and looking for that shape, each glyph pixel of one colour and
// none of the pixels between them (nor just left or right of the text) of
// that colour. The lowest rows of descenders are not compared: a label may
// clip them.

#include "E2E_X11.h"

#include <string>
#include <vector>

namespace E2E_Text
{
// The font of the program's labels and fields.
const char *const BASE_FONT = "-*-helvetica-medium-r-normal-*-12-*-*-*-*-*-*-*";

struct Found
{
    int x = 0, y = 0;           // top-left of the text's drawn pixels
    int width = 0, height = 0;  // of the drawn pixels
    unsigned long colour = 0;
};

// Every place where the text stands whole in the pixels (w x h, 0xRRGGBB
// as E2E_X11::readPixels gives them), in reading order; empty when the font
// does not load or the text draws nothing.
std::vector<Found> findAll(E2E_X11 &x, const std::vector<unsigned long> &pixels, int w, int h,
                           const std::string &text, const char *font = BASE_FONT);
// Whether the text stands whole in the window.
bool shows(E2E_X11 &x, Window window, const std::string &text, const char *font = BASE_FONT);
// The width in pixels the font gives the text (0 when it does not load).
int widthOf(E2E_X11 &x, const std::string &text, const char *font = BASE_FONT);
} // namespace E2E_Text

#endif
