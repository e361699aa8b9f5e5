/*
 * Finds text in a window by its pixels. shapeOf draws the text into an off-screen pixmap and cuts
 * it down to a mask of glyph pixels, and findAll slides that mask over a pixel array and tests
 * each position. shows reads a window's pixels and hands them to findAll, while widthOf only
 * measures. They load the font through loadFont, so measured and searched text use the same font
 * choice.
 */
#include "E2E_Text.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace
{
// The font as the program loads it: its ISO 8859-1 form first.
XFontStruct *
loadFont(Display *d, const std::string &name)
{
    // A name ending in two wildcards leaves registry and encoding open, and the server may then
    // pick another character set. The last four characters are swapped, so "-12-*-*-*-*-*-*-*" is
    // first tried as "-12-*-*-*-*-*-iso8859-1". If that does not load, the name is tried as given.
    const std::string any = "-*-*";
    if (name.size() > any.size() && name.compare(name.size() - any.size(), any.size(), any) == 0)
    {
        const std::string latin1 = name.substr(0, name.size() - any.size()) + "-iso8859-1";
        if (XFontStruct *font = XLoadQueryFont(d, latin1.c_str()))
            return font;
    }
    return XLoadQueryFont(d, name.c_str());
}

struct Shape
{
    // A width of 0 means that there is nothing to search for, and findAll tests for it.
    int width = 0, height = 0;
    std::vector<char> on;  // width x height, 1 where a glyph pixel is
};

// The text drawn alone, cut to its drawn pixels.
Shape
shapeOf(Display *d, const std::string &text, const char *fontName)
{
    Shape shape;
    XFontStruct *font = loadFont(d, fontName);
    if (!font || text.empty())
    {
        if (font)
            XFreeFont(d, font);
        return shape;
    }
    // The four extra pixels leave two on each side, matching the drawing origin at (2, 2 +
    // ascent). A glyph that reaches slightly outside its nominal box is then still captured.
    const int width = XTextWidth(font, text.c_str(), int(text.size())) + 4;
    const int height = font->ascent + font->descent + 4;
    const Window root = DefaultRootWindow(d);
    const Pixmap pixmap =
        XCreatePixmap(d, root, unsigned(width), unsigned(height), unsigned(DefaultDepth(d, 0)));
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    // A new pixmap has undefined contents, so it is filled with black before the white text goes
    // on. The scan below relies on this, as it takes every pixel that is not black for a glyph
    // pixel.
    XSetForeground(d, gc, BlackPixel(d, 0));
    XFillRectangle(d, pixmap, gc, 0, 0, unsigned(width), unsigned(height));
    XSetForeground(d, gc, WhitePixel(d, 0));
    XSetFont(d, gc, font->fid);
    XDrawString(d, pixmap, gc, 2, 2 + font->ascent, text.c_str(), int(text.size()));
    XImage *image = XGetImage(d, pixmap, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // The bounds start inverted. If no pixel is lit, as for a text of spaces, or the image could
    // not be read, x1 stays -1 and the empty shape is returned.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    std::vector<char> all(size_t(width) * size_t(height), 0);
    if (image)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (XGetPixel(image, x, y) != BlackPixel(d, 0))
                {
                    all[size_t(y) * size_t(width) + size_t(x)] = 1;
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        XDestroyImage(image);
    }
    XFreeGC(d, gc);
    XFreePixmap(d, pixmap);
    // Labels may clip the lowest row of a descender: the shape keeps the
    // rows down to two below the baseline, which tell the glyphs apart.
    y1 = std::min(y1, 2 + font->ascent + 1);
    XFreeFont(d, font);
    if (x1 < 0)
        return shape;
    shape.width = x1 - x0 + 1;
    shape.height = y1 - y0 + 1;
    shape.on.resize(size_t(shape.width) * size_t(shape.height));
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x)
            shape.on[size_t(y) * size_t(shape.width) + size_t(x)] =
                all[size_t(y + y0) * size_t(width) + size_t(x + x0)];
    return shape;
}
} // namespace

std::vector<E2E_Text::Found>
E2E_Text::findAll(E2E_X11 &x, const std::vector<unsigned long> &px, int w, int h,
                  const std::string &text, const char *font)
{
    std::vector<Found> found;
    const Shape s = shapeOf(x.display(), text, font);
    // A pixel array shorter than w x h is refused here, because the lambda below indexes it
    // without a check of its own.
    if (s.width == 0 || px.size() < size_t(w) * size_t(h))
        return found;
    // The first glyph pixel of the top row anchors the search.
    int first = 0;
    while (!s.on[size_t(first)])
        ++first;
    // Only two columns on each side are checked, so another glyph of the same colour three or more
    // columns away does not prevent a match. Columns outside the area count as free.
    const int margin = 2;
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; };
    for (int oy = 0; oy + s.height <= h; ++oy)
        for (int ox = 0; ox + s.width <= w; ++ox)
        {
            // The colour is taken from the pixel under the anchor, so the caller need not know it.
            // With a top row of 0, 0, 1, 1 the anchor is 2 and the colour comes from ox + 2.
            const unsigned long colour = at(ox + first, oy);
            bool match = true;
            // The comparison works both ways: a glyph pixel must have the colour and a gap must
            // not. Without the second half, a flat area of one colour would match any text.
            for (int y = 0; y < s.height && match; ++y)
                for (int x = 0; x < s.width && match; ++x)
                    match = (at(ox + x, oy + y) == colour) == bool(s.on[size_t(y) * size_t(s.width) + size_t(x)]);
            // Nothing of the colour just beside it: the text is not part of
            // a longer one.
            for (int y = 0; y < s.height && match; ++y)
                for (int d = 1; d <= margin && match; ++d)
                    match = (ox - d < 0 || at(ox - d, oy + y) != colour) &&
                            (ox + s.width - 1 + d >= w || at(ox + s.width - 1 + d, oy + y) != colour);
            if (match)
                found.push_back(Found{ox, oy, s.width, s.height, colour});
        }
    return found;
}

bool
E2E_Text::shows(E2E_X11 &x, Window window, const std::string &text, const char *font)
{
    int w = 0, h = 0;
    const std::vector<unsigned long> px = x.readPixels(window, w, h);
    return !findAll(x, px, w, h, text, font).empty();
}

int
E2E_Text::widthOf(E2E_X11 &x, const std::string &text, const char *font)
{
    XFontStruct *f = loadFont(x.display(), font);
    if (!f)
        return 0;
    // This is the advance width, which includes the blank space around the glyphs, so it can
    // differ from Found::width, which spans drawn pixels only.
    const int width = XTextWidth(f, text.c_str(), int(text.size()));
    XFreeFont(x.display(), f);
    return width;
}
