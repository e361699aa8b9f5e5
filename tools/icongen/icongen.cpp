// icongen: draws the picture of one built-in icon from a font of pictograms
// and writes it as an 8-bit RGB TIFF (a binary PPM when the output's name
// ends in ".ppm"), so that the icon tables are made at build time from the
// icon list and no binary icon is kept with the sources.
//
//   icongen <outputfile> <width> <height> <iconname> <symbolfont> <textfont>
//           [drawing ...]
//
// Each drawing word adds to the picture, in order:
//   GLYPH:RRGGBB[@SCALE][,DX,DY]  a glyph of the symbol font, found by its
//                  name, in the colour, fitted into the glyph box (the icon
//                  less a one-pixel margin, above the label when there is one)
//                  at SCALE times that box (1 by default), its centre moved by
//                  DX, DY pixels (right and down)
//   plate=RRGGBB   a filled plate with a darker rim under everything
//   text=LABEL     the label ("_" for a blank) in the text font along the
//                  bottom, in white, shrunk to fit the width
//   rot=DEGREES    turns the glyphs that follow anticlockwise
//   flip           mirrors the glyphs that follow left to right
//   fill=hue|sv|hs paints the glyphs that follow with a colour field instead
//                  of their colour (a hue wheel, a saturation-value square, a
//                  hue-saturation disc)
//   wipe=h|v|td|bd|iris|diamond|dissolve  a framed square split into the
//                  two images of a viewer wipe by the wipe's edge
//   tint=grey|red|gold  a state rule over the finished picture: greyed out
//                  (disabled, off), reddened (error), lit (selected)
//   mark=error|slash|box|plus  an overlay over the finished picture: a red
//                  dot with a bar (error), a red bar across (off), a frame
//                  (inside a group), a green plus (new)
// Pixels no drawing covers are magenta, the icons' transparent colour; edges
// are blended against a mid grey, as the interface's buttons are, and never
// become magenta. Exit status 0 when the file was written, 1 otherwise;
// messages go to standard error.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Icons are small; this bounds a mistyped size.
const long theMaxSize = 4096;
// What antialiased edges of transparent icons are blended against.
const float theMatte[3] = {0.38f, 0.38f, 0.38f};

struct Rgb
{
    float r = 0, g = 0, b = 0;
};

struct Picture
{
    int width = 0, height = 0;
    std::vector<Rgb> colour;
    std::vector<float> cover; // 0 untouched (transparent) to 1 opaque
    Rgb &at(int x, int y) { return colour[size_t(y) * size_t(width) + size_t(x)]; }
    float &coverAt(int x, int y) { return cover[size_t(y) * size_t(width) + size_t(x)]; }
    void blend(int x, int y, const Rgb &c, float a)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0)
            return;
        a = std::min(a, 1.0f);
        Rgb &p = at(x, y);
        float &k = coverAt(x, y);
        p.r = p.r * (1 - a) + c.r * a;
        p.g = p.g * (1 - a) + c.g * a;
        p.b = p.b * (1 - a) + c.b * a;
        k = k + a * (1 - k);
    }
};

bool
parseSize(const char *text, long &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 1 && value <= theMaxSize;
}

bool
parseColour(const std::string &text, Rgb &c)
{
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    c.r = float((v >> 16) & 0xff) / 255.0f;
    c.g = float((v >> 8) & 0xff) / 255.0f;
    c.b = float(v & 0xff) / 255.0f;
    return true;
}

Rgb
fromHsv(float h, float s, float v)
{
    h = h - std::floor(h);
    const float i = std::floor(h * 6), f = h * 6 - i;
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (int(i) % 6)
    {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// The colour field's colour at a pixel of the box (x0, y0, w, h).
Rgb
fieldColour(const std::string &field, float u, float v)
{
    if (field == "sv")
        return fromHsv(0.0f, u, 1.0f - v);
    const float dx = u - 0.5f, dy = 0.5f - v;
    const float angle = std::atan2(dy, dx) / (2.0f * float(M_PI));
    const float radius = std::min(1.0f, 2.0f * std::sqrt(dx * dx + dy * dy));
    return fromHsv(angle, field == "hs" ? radius : 1.0f, 1.0f);
}

struct Box
{
    float x, y, w, h;
};

class Drawer
{
public:
    Drawer(Picture &pic, FT_Library lib, FT_Face symbols, FT_Face text)
        : myPic(pic), myLib(lib), mySymbols(symbols), myText(text)
    {
    }

    bool word(const std::string &w, std::string &error);
    void finish();

private:
    bool glyph(const std::string &w, std::string &error);
    void plate(const Rgb &c);
    void label(const std::string &text);
    void mark(const std::string &kind);
    bool wipe(const std::string &kind);
    // A wide, low icon has its label beside the glyph, any other under it.
    bool labelBeside() const { return myPic.width >= 2 * myPic.height && myPic.height < 30; }
    Box glyphBox() const
    {
        if (myLabelLeft > 0)
            return {2.0f, 2.0f, float(myLabelLeft - 3), float(myPic.height - 4)};
        const float bottom = myLabelTop > 0 ? float(myLabelTop) : float(myPic.height - 1);
        return {1.0f, 1.0f, float(myPic.width - 2), bottom - 1.0f};
    }

    Picture &myPic;
    FT_Library myLib;
    FT_Face mySymbols, myText;
    float myRotation = 0;
    bool myFlip = false;
    std::string myField;
    std::string myTint;
    std::vector<std::string> myMarks;
    std::string myLabel;
    int myLabelTop = 0;  // first row of a label under the glyph, else 0
    int myLabelLeft = 0; // first column of a label beside the glyph, else 0
};

bool
Drawer::word(const std::string &w, std::string &error)
{
    const size_t eq = w.find('=');
    const std::string key = eq == std::string::npos ? w : w.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
    if (key == "plate")
    {
        Rgb c;
        if (!parseColour(value, c))
            return error = "bad plate colour '" + value + "'", false;
        plate(c);
    }
    else if (key == "text")
    {
        myLabel = value;
        std::replace(myLabel.begin(), myLabel.end(), '_', ' ');
        label(myLabel);
    }
    else if (key == "rot")
        myRotation = float(std::atof(value.c_str()));
    else if (key == "flip")
        myFlip = !myFlip;
    else if (key == "fill")
    {
        if (value != "hue" && value != "sv" && value != "hs")
            return error = "unknown fill '" + value + "'", false;
        myField = value;
    }
    else if (key == "wipe")
    {
        if (!wipe(value))
            return error = "unknown wipe '" + value + "'", false;
    }
    else if (key == "tint")
    {
        if (value != "grey" && value != "red" && value != "gold")
            return error = "unknown tint '" + value + "'", false;
        myTint = value;
    }
    else if (key == "mark")
    {
        if (value != "error" && value != "slash" && value != "box" && value != "plus")
            return error = "unknown mark '" + value + "'", false;
        myMarks.push_back(value);
    }
    else
        return glyph(w, error);
    return true;
}

bool
Drawer::glyph(const std::string &w, std::string &error)
{
    const size_t colon = w.find(':');
    if (colon == std::string::npos || colon == 0)
        return error = "bad drawing word '" + w + "'", false;
    const std::string name = w.substr(0, colon);
    std::string rest = w.substr(colon + 1);
    float scale = 1.0f, dx = 0, dy = 0;
    const size_t comma = rest.find(',');
    if (comma != std::string::npos)
    {
        if (std::sscanf(rest.c_str() + comma, ",%f,%f", &dx, &dy) != 2)
            return error = "bad offset in '" + w + "'", false;
        rest.resize(comma);
    }
    const size_t at = rest.find('@');
    if (at != std::string::npos)
    {
        scale = float(std::atof(rest.c_str() + at + 1));
        rest.resize(at);
    }
    Rgb colour;
    if (!parseColour(rest, colour) || scale <= 0)
        return error = "bad colour or scale in '" + w + "'", false;
    const FT_UInt index = FT_Get_Name_Index(mySymbols, const_cast<char *>(name.c_str()));
    if (index == 0 || FT_Load_Glyph(mySymbols, index, FT_LOAD_NO_SCALE) != 0 ||
        mySymbols->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return error = "the symbol font has no glyph '" + name + "'", false;

    // Turn and mirror in font units, then fit the control box into the
    // glyph box; the outline is in 26.6 pixels from here on.
    FT_Outline &outline = mySymbols->glyph->outline;
    const double turn = double(myRotation) * M_PI / 180.0;
    FT_Matrix m;
    m.xx = FT_Fixed(std::cos(turn) * 65536.0 * (myFlip ? -1 : 1));
    m.xy = FT_Fixed(-std::sin(turn) * 65536.0);
    m.yx = FT_Fixed(std::sin(turn) * 65536.0 * (myFlip ? -1 : 1));
    m.yy = FT_Fixed(std::cos(turn) * 65536.0);
    FT_Outline_Transform(&outline, &m);
    FT_BBox cbox;
    FT_Outline_Get_CBox(&outline, &cbox);
    const Box box = glyphBox();
    const double cw = double(std::max<FT_Pos>(1, cbox.xMax - cbox.xMin));
    const double ch = double(std::max<FT_Pos>(1, cbox.yMax - cbox.yMin));
    const double s = std::min(box.w / cw, box.h / ch) * double(scale) * 64.0;
    FT_Matrix fit = {FT_Fixed(s * 65536.0), 0, 0, FT_Fixed(s * 65536.0)};
    FT_Outline_Transform(&outline, &fit);
    FT_Outline_Get_CBox(&outline, &cbox);
    // The bitmap's rows run down from the top; the outline's y runs up.
    const double cx = (double(box.x) + double(box.w) / 2.0 + double(dx)) * 64.0;
    const double cy = (double(myPic.height) - (double(box.y) + double(box.h) / 2.0 + double(dy))) * 64.0;
    FT_Outline_Translate(&outline, FT_Pos(std::lround(cx - double(cbox.xMin + cbox.xMax) / 2.0)),
                         FT_Pos(std::lround(cy - double(cbox.yMin + cbox.yMax) / 2.0)));

    std::vector<unsigned char> gray(size_t(myPic.width) * size_t(myPic.height), 0);
    FT_Bitmap bitmap;
    std::memset(&bitmap, 0, sizeof(bitmap));
    bitmap.rows = unsigned(myPic.height);
    bitmap.width = unsigned(myPic.width);
    bitmap.pitch = myPic.width;
    bitmap.buffer = gray.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(myLib, &outline, &bitmap) != 0)
        return error = "unable to render glyph '" + name + "'", false;
    const Box field = glyphBox();
    for (int y = 0; y < myPic.height; ++y)
        for (int x = 0; x < myPic.width; ++x)
        {
            const float a = float(gray[size_t(y) * size_t(myPic.width) + size_t(x)]) / 255.0f;
            if (a <= 0)
                continue;
            const Rgb c = myField.empty()
                              ? colour
                              : fieldColour(myField, (float(x) - field.x) / field.w,
                                            (float(y) - field.y) / field.h);
            myPic.blend(x, y, c, a);
        }
    return true;
}

void
Drawer::plate(const Rgb &c)
{
    const Rgb rim = {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f};
    const int w = myPic.width, h = myPic.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
            if (corner)
                continue;
            // A light top and a dark bottom give the plate some relief.
            const float shade = 1.08f - 0.16f * float(y) / float(h);
            myPic.blend(x, y,
                        edge ? rim
                             : Rgb{std::min(1.0f, c.r * shade), std::min(1.0f, c.g * shade),
                                   std::min(1.0f, c.b * shade)},
                        1.0f);
        }
}

void
Drawer::label(const std::string &text)
{
    // Beside the glyph the label has the width right of a square glyph box;
    // under it, the whole width and a third of the height.
    const bool beside = labelBeside();
    const int left = beside ? myPic.height : 2;
    const int room = myPic.width - left - 2;
    const int tallest = beside ? myPic.height / 2 : myPic.height / 3 + 2;
    // The largest size, from 11 pixels down to 6, at which the text fits.
    int size = 11, advance = 0;
    for (; size >= 6; --size)
    {
        FT_Set_Pixel_Sizes(myText, 0, FT_UInt(size));
        advance = 0;
        for (unsigned char ch : text)
            if (FT_Load_Char(myText, ch, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0)
                advance += int(myText->glyph->advance.x >> 6);
        if (advance <= room && size <= tallest)
            break;
    }
    const int ascent = int(myText->size->metrics.ascender >> 6);
    const int descent = int(-myText->size->metrics.descender >> 6);
    int baseline = myPic.height - 2 - std::max(0, descent - 1);
    int pen = left + (room - advance) / 2;
    if (beside)
    {
        baseline = (myPic.height + ascent - descent) / 2;
        myLabelLeft = left;
    }
    else
        myLabelTop = baseline - ascent;
    const Rgb white = {1.0f, 1.0f, 1.0f};
    for (unsigned char ch : text)
    {
        if (FT_Load_Char(myText, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot g = myText->glyph;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned c = 0; c < g->bitmap.width; ++c)
                myPic.blend(pen + g->bitmap_left + int(c), baseline - g->bitmap_top + int(r),
                            white, float(g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + c]) / 255.0f);
        pen += int(g->advance.x >> 6);
    }
}

void
Drawer::mark(const std::string &kind)
{
    const int w = myPic.width, h = myPic.height;
    const Rgb red = {0.92f, 0.16f, 0.12f}, white = {1, 1, 1}, green = {0.25f, 0.85f, 0.3f};
    if (kind == "box")
    {
        const Rgb frame = {0.95f, 0.85f, 0.35f};
        for (int x = 0; x < w; ++x)
        {
            myPic.blend(x, 0, frame, 1);
            myPic.blend(x, h - 1, frame, 1);
        }
        for (int y = 0; y < h; ++y)
        {
            myPic.blend(0, y, frame, 1);
            myPic.blend(w - 1, y, frame, 1);
        }
    }
    else if (kind == "slash")
    {
        // A two-pixel bar from the top right to the bottom left.
        for (int y = 0; y < h; ++y)
        {
            const float fx = float(w - 1) - float(y) * float(w - 1) / float(std::max(1, h - 1));
            for (int x = 0; x < w; ++x)
            {
                const float d = std::fabs(float(x) - fx) * float(h) / float(w);
                myPic.blend(x, y, red, std::max(0.0f, 1.3f - d));
            }
        }
    }
    else
    {
        // A disc in the bottom right corner with a bar (error) or a cross (new).
        const float r = std::max(2.5f, float(std::min(w, h)) * 0.24f);
        const float cx = float(w) - r - 0.5f, cy = float(h) - r - 0.5f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float dx = float(x) - cx, dy = float(y) - cy;
                const float d = std::sqrt(dx * dx + dy * dy);
                myPic.blend(x, y, kind == "error" ? red : green, std::max(0.0f, std::min(1.0f, r + 0.5f - d)));
                const bool bar = kind == "error" ? std::fabs(dx) < 0.8f && std::fabs(dy) < r * 0.6f
                                                 : (std::fabs(dx) < 0.8f || std::fabs(dy) < 0.8f) &&
                                                       d < r * 0.7f;
                if (bar)
                    myPic.blend(x, y, white, 1.0f);
            }
    }
}

bool
Drawer::wipe(const std::string &kind)
{
    const Rgb a = {0.88f, 0.88f, 0.88f}, b = {0.22f, 0.46f, 0.78f}, rim = {0.1f, 0.1f, 0.1f};
    const int x0 = 1, y0 = 1, x1 = myPic.width - 2, y1 = myPic.height - 2;
    const float cx = float(x0 + x1) / 2.0f, cy = float(y0 + y1) / 2.0f;
    const float r = float(std::min(x1 - x0, y1 - y0)) * 0.36f;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float u = float(x) - cx, v = float(y) - cy;
            bool first;
            if (kind == "h")
                first = u < 0;
            else if (kind == "v")
                first = v < 0;
            else if (kind == "td")
                first = u + v < 0;
            else if (kind == "bd")
                first = u - v < 0;
            else if (kind == "iris")
                first = u * u + v * v < r * r;
            else if (kind == "diamond")
                first = std::fabs(u) + std::fabs(v) < r * 1.3f;
            else if (kind == "dissolve")
                first = ((x * 7 + y * 13 + (x * y) % 5) % 3) == 0;
            else
                return false;
            const bool edge = x == x0 || y == y0 || x == x1 || y == y1;
            myPic.blend(x, y, edge ? rim : first ? a : b, 1.0f);
        }
    return true;
}

void
Drawer::finish()
{
    // Marks first, so that a disabled state greys them with the rest.
    for (const std::string &m : myMarks)
        mark(m);
    for (int y = 0; y < myPic.height; ++y)
        for (int x = 0; x < myPic.width; ++x)
        {
            // The rules work on plain colours: undo the blend over black.
            const float k = myPic.coverAt(x, y);
            if (k <= 0)
                continue;
            Rgb &p = myPic.at(x, y);
            p = {p.r / k, p.g / k, p.b / k};
            if (myTint == "grey")
            {
                const float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
                p = {0.35f + 0.35f * l, 0.35f + 0.35f * l, 0.35f + 0.35f * l};
            }
            else if (myTint == "red")
                p = {std::min(1.0f, p.r * 0.5f + 0.5f), p.g * 0.35f, p.b * 0.3f};
            else if (myTint == "gold")
                p = {std::min(1.0f, p.r * 0.4f + 0.6f), std::min(1.0f, p.g * 0.5f + 0.45f),
                     p.b * 0.25f};
            p = {p.r * k, p.g * k, p.b * k};
        }
}

std::vector<unsigned char>
toBytes(Picture &pic)
{
    std::vector<unsigned char> rgb(size_t(pic.width) * size_t(pic.height) * 3);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
        {
            unsigned char *out = &rgb[(size_t(y) * size_t(pic.width) + size_t(x)) * 3];
            const float k = pic.coverAt(x, y);
            if (k < 0.3f)
            {
                out[0] = 255, out[1] = 0, out[2] = 255;
                continue;
            }
            // Colours were blended over black: spread the rest over the matte.
            const Rgb &p = pic.at(x, y);
            const float c[3] = {p.r + theMatte[0] * (1 - k), p.g + theMatte[1] * (1 - k),
                                p.b + theMatte[2] * (1 - k)};
            for (int i = 0; i < 3; ++i)
                out[i] = static_cast<unsigned char>(std::lround(std::min(1.0f, std::max(0.0f, c[i])) * 255.0f));
            // Never the key colour.
            if (out[0] == 255 && out[1] == 0 && out[2] == 255)
                out[1] = 1;
        }
    return rgb;
}

// A binary PPM, for tests that compare what the program shows with a
// picture drawn alone.
bool
writePpm(const char *path, int width, int height, const std::vector<unsigned char> &rgb)
{
    FILE *out = std::fopen(path, "wb");
    if (!out)
        return false;
    bool ok = std::fprintf(out, "P6\n%d %d\n255\n", width, height) > 0 &&
              std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

bool
writeTiff(const char *path, int width, int height, const std::vector<unsigned char> &rgb)
{
    TIFF *tif = TIFFOpen(path, "w");
    if (!tif)
        return false;
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height)) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8)) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB)) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT)) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE)) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    for (int y = 0; ok && y < height; ++y)
        ok = TIFFWriteScanline(tif, const_cast<unsigned char *>(&rgb[size_t(y) * size_t(width) * 3]),
                               uint32_t(y), 0) == 1;
    TIFFClose(tif);
    return ok;
}

} // namespace

int
main(int argc, char **argv)
{
    if (argc < 7)
    {
        std::fprintf(stderr,
                     "Usage: %s <outputfile> <width> <height> <iconname> <symbolfont> "
                     "<textfont> [drawing ...]\n",
                     argc > 0 ? argv[0] : "icongen");
        return 1;
    }
    long width = 0, height = 0;
    if (!parseSize(argv[2], width) || !parseSize(argv[3], height))
    {
        std::fprintf(stderr, "icongen: bad size '%s' x '%s' for icon '%s' (1 to %ld)\n", argv[2],
                     argv[3], argv[4], theMaxSize);
        return 1;
    }
    FT_Library lib = nullptr;
    FT_Face symbols = nullptr, text = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
    {
        std::fprintf(stderr, "icongen: unable to start FreeType\n");
        return 1;
    }
    const char *fonts[2] = {argv[5], argv[6]};
    FT_Face *faces[2] = {&symbols, &text};
    for (int i = 0; i < 2; ++i)
        if (FT_New_Face(lib, fonts[i], 0, faces[i]) != 0)
        {
            std::fprintf(stderr, "icongen: unable to read the font '%s'\n", fonts[i]);
            FT_Done_FreeType(lib);
            return 1;
        }
    Picture pic;
    pic.width = int(width);
    pic.height = int(height);
    pic.colour.assign(size_t(width) * size_t(height), Rgb());
    pic.cover.assign(size_t(width) * size_t(height), 0.0f);
    Drawer drawer(pic, lib, symbols, text);
    int status = 0;
    for (int i = 7; i < argc && status == 0; ++i)
    {
        std::string error;
        if (!drawer.word(argv[i], error))
        {
            std::fprintf(stderr, "icongen: icon '%s': %s\n", argv[4], error.c_str());
            status = 1;
        }
    }
    if (status == 0)
    {
        drawer.finish();
        const std::string path = argv[1];
        const bool ppm = path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
        const std::vector<unsigned char> rgb = toBytes(pic);
        if (!(ppm ? writePpm : writeTiff)(argv[1], int(width), int(height), rgb))
        {
            std::fprintf(stderr, "icongen: unable to write '%s'\n", argv[1]);
            status = 1;
        }
    }
    FT_Done_Face(symbols);
    FT_Done_Face(text);
    FT_Done_FreeType(lib);
    return status;
}
