/*
 * Draws lines of text into an image with FreeType, through an optional mask, in stages that keep
 * their results for later calls. loadFace opens the font, layout gives each character an
 * untransformed pen, and place applies scale, rotation and position and gathers the bounding box.
 * execute then renders the glyphs that touch the result window and starts the inherited run, which
 * draws through the line object from createLine. Outlines are cached by code point in
 * myGlyphCache, and the records in myGlyphs point into that cache. The stages share one recursive
 * lock because they call each other while holding it.
 */
#include "IM_Text.h"

#include "IM_FontStream.h"
#include "IM_Img.h"
#include "IM_TextRender.h"
#include "UT_ClassName.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// One character of a line: its code point and the bytes it came from.
struct Char
{
    uint32_t myCode;
    size_t myStart;
    size_t myLength;
};

// UTF-8, each byte that does not begin a well-formed sequence (overlong
// forms and surrogates included) read alone as a Latin-1 character.
std::vector<Char>
decode(const std::string &s)
{
    std::vector<Char> out;
    const auto *b = reinterpret_cast<const unsigned char *>(s.data());
    size_t n = s.size();
    for (size_t i = 0; i < n;)
    {
        unsigned c = b[i];
        size_t len = 1;
        uint32_t code = c;
        // The bound on i + k makes a sequence cut off by the end of the string fail the test, so
        // its bytes are read singly.
        auto cont = [&](size_t k) { return i + k < n && (b[i + k] & 0xC0) == 0x80; };
        // C0 and C1 could only begin overlong forms of codes below 80, so the range starts at C2.
        // The bytes C3 A9 give (3 << 6) | 29 = E9, all in hexadecimal.
        if (c >= 0xC2 && c <= 0xDF && cont(1))
        {
            len = 2;
            code = ((c & 0x1Fu) << 6) | (b[i + 1] & 0x3Fu);
        }
        else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2))
        {
            uint32_t v = ((c & 0x0Fu) << 12) | ((b[i + 1] & 0x3Fu) << 6) | (b[i + 2] & 0x3Fu);
            // When the value is refused, len stays 1 and the bytes after it are decoded on their
            // own: E0 80 80 becomes three characters.
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF))
            {
                len = 3;
                code = v;
            }
        }
        else if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3))
        {
            uint32_t v = ((c & 0x07u) << 18) | ((b[i + 1] & 0x3Fu) << 12) |
                         ((b[i + 2] & 0x3Fu) << 6) | (b[i + 3] & 0x3Fu);
            // F4 can still lead to values past 10FFFF, the last Unicode code point, so the upper
            // bound is needed besides the lead byte range.
            if (v >= 0x10000 && v <= 0x10FFFF)
            {
                len = 4;
                code = v;
            }
        }
        out.push_back({code, i, len});
        i += len;
    }
    return out;
}

// NaN fails both comparisons and infinity fails one, so neither counts as fitting.
bool
fitsInt(double v)
{
    return v >= double(std::numeric_limits<int32_t>::min()) &&
           v <= double(std::numeric_limits<int32_t>::max());
}

bool
fitsInt(FT_Pos v)
{
    return v >= FT_Pos(std::numeric_limits<int32_t>::min()) &&
           v <= FT_Pos(std::numeric_limits<int32_t>::max());
}

} // namespace

// The record points at this object's own counters, and the library keeps using the record until
// releaseFace, so the object must stay at its address while a library is open.
IM_Text::IM_Text()
{
    myMemory.user = &myMemoryUse;
    myMemory.alloc = ftAlloc;
    myMemory.free = ftFree;
    myMemory.realloc = ftRealloc;
}

IM_Text::~IM_Text()
{
    releaseGlyphs();
}

// ---------------------------------------------------------------------------
// FreeType's memory record and font stream.

void *
IM_Text::ftAlloc(FT_Memory memory, long size)
{
    auto *use = static_cast<MemoryUse *>(memory->user);
    // A size of zero still asks for one byte, so that a null return can only mean that memory ran
    // out.
    void *p = std::malloc(size_t(size > 0 ? size : 1));
    if (p)
    {
        ++use->myAllocations;
        ++use->myHeld;
    }
    return p;
}

void
IM_Text::ftFree(FT_Memory memory, void *block)
{
    if (!block)
        return;
    --static_cast<MemoryUse *>(memory->user)->myHeld;
    std::free(block);
}

void *
IM_Text::ftRealloc(FT_Memory, long, long newSize, void *block)
{
    // A resized block is still one held block, so the counts do not change. On failure the old
    // block stays valid and null is returned.
    return std::realloc(block, size_t(newSize > 0 ? newSize : 1));
}

bool
IM_Text::openStream()
{
    // The face path is "manager|file"; without a manager there is no "|".
    std::string path = myFileManager.empty() ? myFontFile : myFileManager + "|" + myFontFile;
    if (!myStream)
        myStream.reset(new IM_FontStream);
    // The stream's open returns null on success and otherwise the reason, which is passed on as a
    // system error.
    if (const char *why = myStream->open(path))
    {
        systemError(why);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Settings.

void
IM_Text::freeRecords()
{
    // A record owns only its bitmap. Its myGlyph pointer belongs to the cache and is freed in
    // place or releaseGlyphs, so it must not be freed here.
    for (IM_TextGlyph &g : myGlyphs)
        if (g.myBitmap)
            FT_Done_Glyph(reinterpret_cast<FT_Glyph>(g.myBitmap));
    myGlyphs.clear();
    myPlaced = false;
}

void
IM_Text::setText(const char *text)
{
    std::lock_guard<std::recursive_mutex> guard(myLock);
    // Only the records go; the open face and the cached outlines do not depend on the text and are
    // used again.
    freeRecords();
    myLines.clear();
    myWidestLine = 0;
    myTextHeight = 0;
    if (!text)
        return;
    std::string s(text);
    size_t start = 0;
    for (size_t nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1)
        myLines.push_back(s.substr(start, nl - start));
    // The rest after the last newline is a line even when empty, so "a\n" makes two lines and ""
    // makes one. Empty lines still take up height in layout.
    myLines.push_back(s.substr(start));
}

void
IM_Text::setFont(const char *fontFile, const char *fileManager)
{
    // The names are read when a face is loaded. While one is open, a new name has no effect until
    // releaseGlyphs has closed it.
    myFontFile = fontFile ? fontFile : "";
    myFileManager = fileManager ? fileManager : "";
}

void
IM_Text::setPixelSize(int width, int height)
{
    myPixelWidth = width;
    myPixelHeight = height;
}

// Spacings are stored in 26.6 fixed point, the unit of the pens: 3 pixels become 192.
void IM_Text::setLetterSpacing(int pixels) { myLetterSpacing = FT_Pos(pixels) * 64; }
void IM_Text::setLineSpacing(int pixels) { myLineSpacing = FT_Pos(pixels) * 64; }
// Position, pivot, scale and rotation are read by place, which does nothing while myPlaced is set,
// so they must be set before the text is placed. Opacity and colour are read later, when a line
// object is created.
void IM_Text::setPosition(float x, float y) { myPositionX = x; myPositionY = y; }
void IM_Text::setPivot(float x, float y) { myPivotX = x; myPivotY = y; }
void IM_Text::setScale(float x, float y) { myScaleX = x; myScaleY = y; }
void IM_Text::setRotation(float radians) { myRotation = radians; }
void IM_Text::setOpacity(float opacity) { myOpacity = opacity; }
void IM_Text::setColor(const std::vector<float> &color) { myColor = color; }

// ---------------------------------------------------------------------------
// Layout and placing.

void
IM_Text::releaseFace()
{
    // The face goes before the library that owns it. Clearing both pointers lets this be called
    // again, or after a load that failed halfway.
    if (myFace)
        FT_Done_Face(myFace);
    myFace = nullptr;
    if (myLibrary)
        FT_Done_Library(myLibrary);
    myLibrary = nullptr;
    // FreeType closes the stream with the face, or when the face failed to
    // open; a stream it never took is closed here.
    if (myStream)
        myStream->close();
}

bool
IM_Text::loadFace()
{
    if (FT_New_Library(&myMemory, &myLibrary) != 0)
    {
        myLibrary = nullptr;
        error(ERR_TEXT, "Error initializing freetype");
        return false;
    }
    // A library made with FT_New_Library has no modules; without this call there would be no font
    // driver to open the face with.
    FT_Add_Default_Modules(myLibrary);
    bool ok = openStream();
    if (ok)
    {
        FT_Open_Args args = myStream->openArgs();
        // On failure FreeType closes the stream itself.
        if (FT_Open_Face(myLibrary, &args, 0, &myFace) != 0)
        {
            myFace = nullptr;
            ok = false;
        }
    }
    // A stream that did not open and a face that did not open both end here, and releaseFace also
    // takes down the library made above.
    if (!ok)
    {
        error(ERR_TEXT, (std::string("Error loading face '") + myFontFile + "'").c_str());
        releaseFace();
        return false;
    }
    // Negative sizes become 0, which FreeType reads as "same as the other side": 0 and 24 give 24
    // by 24.
    if (FT_Set_Pixel_Sizes(myFace, FT_UInt(myPixelWidth < 0 ? 0 : myPixelWidth),
                           FT_UInt(myPixelHeight < 0 ? 0 : myPixelHeight)) != 0)
    {
        error(ERR_TEXT, "Error initializing character size");
        releaseFace();
        return false;
    }
    // Set only after the size was accepted, so after a failed load the next layout tries again
    // from the start.
    myFaceLoaded = true;
    return true;
}

bool
IM_Text::layout()
{
    std::lock_guard<std::recursive_mutex> guard(myLock);
    if (!myFaceLoaded && !loadFace())
        return false;
    if (!myGlyphs.empty())
        return true;

    bool kerning = FT_HAS_KERNING(myFace);
    bool ok = true;
    FT_Pos penY = 0;
    FT_Pos widest = myWidestLine;
    // The last line is laid out first, at pen height 0, and earlier lines stack above it because y
    // grows upward. With a pixel height of 20 and a line spacing of 4, the first of two lines gets
    // penY = 24 * 64 = 1536.
    for (size_t li = myLines.size(); li-- > 0 && ok;)
    {
        const std::string &line = myLines[li];
        FT_Pos penX = 0;
        FT_UInt previous = 0;
        for (const Char &c : decode(line))
        {
            auto it = myGlyphCache.find(c.myCode);
            if (it == myGlyphCache.end())
            {
                CacheEntry entry;
                // Index 0 means the font lacks the character. That is no error: glyph 0, the
                // font's missing-character shape, is loaded instead.
                entry.myIndex = FT_Get_Char_Index(myFace, c.myCode);
                // FT_Get_Glyph takes a copy out of the face's slot, which the next load
                // overwrites. An entry joins the cache only when both calls succeed.
                if (FT_Load_Glyph(myFace, entry.myIndex, FT_LOAD_DEFAULT) == 0 &&
                    FT_Get_Glyph(myFace->glyph, &entry.myGlyph) == 0)
                {
                    // The slot's advance is in 26.6 like the pens, whereas the advance kept in an
                    // FT_Glyph is 16.16, so it is taken from the slot.
                    entry.myAdvanceX = myFace->glyph->advance.x;
                    entry.myAdvanceY = myFace->glyph->advance.y;
                    it = myGlyphCache.emplace(c.myCode, entry).first;
                }
            }
            if (it == myGlyphCache.end())
            {
                error(ERR_TEXT, (std::string("couldn't retrieve glyph for char '") +
                                 line.substr(c.myStart, c.myLength) + "' in string '" + line + "'")
                                    .c_str());
                ok = false;
                break;
            }
            const CacheEntry &entry = it->second;
            // Kerning needs a real glyph on both sides. previous is 0 at the start of a line and
            // after a missing character, so no pair is looked up there.
            if (kerning && previous && entry.myIndex)
            {
                FT_Vector delta;
                if (FT_Get_Kerning(myFace, previous, entry.myIndex, FT_KERNING_DEFAULT, &delta) == 0)
                    penX += delta.x;
            }
            // The spacing is added before every character, the first included: at 2 pixels a line
            // of three characters starts 2 pixels in and grows by 6.
            penX += myLetterSpacing;
            IM_TextGlyph record;
            record.myCode = c.myCode;
            record.myPenX = penX;
            record.myPenY = penY;
            myGlyphs.push_back(record);
            penX += entry.myAdvanceX;
            previous = entry.myIndex;
        }
        penY += FT_Pos(myPixelHeight) * 64 + myLineSpacing;
        widest = std::max(widest, penX / 64);
    }
    // The spacing after the topmost line is taken off again. For two lines of 20 with spacing 4,
    // penY ends at 3072, and (3072 - 256) / 64 = 44 = 20 + 4 + 20.
    FT_Pos height = (penY - myLineSpacing) / 64;
    myWidestLine = fitsInt(widest) ? int(widest) : std::numeric_limits<int>::max();
    myTextHeight = fitsInt(height) ? int(height) : std::numeric_limits<int>::max();
    return ok;
}

bool
IM_Text::getSize(int &width, int &height)
{
    std::lock_guard<std::recursive_mutex> guard(myLock);
    if (!layout())
        return false;
    // These are the layout's sizes in pixels, before scale and rotation. On failure neither output
    // is written.
    width = myWidestLine;
    height = myTextHeight;
    return true;
}

bool
IM_Text::place()
{
    std::lock_guard<std::recursive_mutex> guard(myLock);
    if (myPlaced || !myFaceLoaded)
        return true;
    // The 16.16 matrices and the 26.6 positions must fit 32 bits; a larger
    // value would wrap into another transform.
    double s[2] = {double(myScaleX) * 65536.0, double(myScaleY) * 65536.0};
    // A 16.16 value of 1.0 is 65536. A quarter turn gives 0, -65536, 65536, 0, which turns
    // counter-clockwise with y upward.
    double r[4] = {std::cos(double(myRotation)) * 65536.0, -std::sin(double(myRotation)) * 65536.0,
                   std::sin(double(myRotation)) * 65536.0, std::cos(double(myRotation)) * 65536.0};
    // Adding one half before floor rounds to the nearest 1/64 pixel: 1.01 becomes 64.64, then 65.
    double p[6] = {std::floor(double(myPositionX) * 64.0 + 0.5),
                   std::floor(double(myPositionY) * 64.0 + 0.5),
                   std::floor(double(myPivotX) * 64.0 + 0.5),
                   std::floor(double(myPivotY) * 64.0 + 0.5),
                   std::floor(-double(myPivotX) * 64.0 + 0.5),
                   std::floor(-double(myPivotY) * 64.0 + 0.5)};
    // All three tests come before the first cached outline is touched, so a refused transform
    // changes nothing. They also stop NaN and infinity before the casts to integers.
    for (double v : s)
        if (!fitsInt(v))
            return false;
    for (double v : r)
        if (!fitsInt(v))
            return false;
    for (double v : p)
        if (!fitsInt(v))
            return false;
    FT_Matrix scale = {FT_Fixed(s[0]), 0, 0, FT_Fixed(s[1])};
    FT_Matrix rotate = {FT_Fixed(r[0]), FT_Fixed(r[1]), FT_Fixed(r[2]), FT_Fixed(r[3])};
    FT_Vector position = {FT_Pos(p[0]), FT_Pos(p[1])};
    FT_Vector pivot = {FT_Pos(p[2]), FT_Pos(p[3])};
    FT_Vector back = {FT_Pos(p[4]), FT_Pos(p[5])};

    // Each character's outline is transformed once; a glyph is that
    // outline moved to its pen.
    for (auto &entry : myGlyphCache)
    {
        CacheEntry &c = entry.second;
        // Each placing starts again from the untouched myGlyph, so transforms do not add up, and
        // the copy of an earlier placing is freed first.
        if (c.myPlaced)
            FT_Done_Glyph(c.myPlaced);
        c.myPlaced = nullptr;
        if (!c.myGlyph || FT_Glyph_Copy(c.myGlyph, &c.myPlaced) != 0)
        {
            c.myPlaced = nullptr;
            continue;
        }
        // The order keeps the pivot fixed: move it to the origin, scale, rotate, move back. With a
        // pivot at x = 10 and a scale of 2, x = 10 stays and x = 14 goes to 4, 8, then 18. The
        // pivot is measured from each character's own origin, not from the start of the text.
        FT_Glyph_Transform(c.myPlaced, nullptr, &back);
        FT_Glyph_Transform(c.myPlaced, &scale, nullptr);
        FT_Glyph_Transform(c.myPlaced, &rotate, nullptr);
        FT_Glyph_Transform(c.myPlaced, nullptr, &pivot);
    }
    myBoundingBox = IM_Region();
    for (IM_TextGlyph &g : myGlyphs)
    {
        FT_Vector pen = {g.myPenX, g.myPenY};
        // The pen gets the same scale and rotation but no pivot, then the position. A pen at 10
        // pixels (640) with scale 2 and position 5 ends at 1280 + 320 = 1600, which is 25 pixels.
        FT_Vector_Transform(&pen, &scale);
        FT_Vector_Transform(&pen, &rotate);
        pen.x += position.x;
        pen.y += position.y;
        g.myPlacedPen = pen;
        auto it = myGlyphCache.find(g.myCode);
        // The record borrows the cache's outline, shared by every occurrence of the character. It
        // is null when the outline could not be copied, and the character then adds nothing to the
        // box.
        g.myGlyph = it == myGlyphCache.end() ? nullptr : it->second.myPlaced;
        if (!g.myGlyph)
            continue;
        // The box of the outline at the pen: a copy moved there, let go of
        // at once (it holds one character's outline at a time).
        FT_Glyph moved = nullptr;
        if (FT_Glyph_Copy(g.myGlyph, &moved) != 0)
            return false;
        FT_Glyph_Transform(moved, nullptr, &pen);
        FT_BBox box;
        // The pixel mode rounds the minimum down and the maximum up: an outline from 1.2 to 3.5
        // gives 1 and 4. The control box also spans the curves' control points, so it may be
        // larger than the ink.
        FT_Glyph_Get_CBox(moved, FT_GLYPH_BBOX_PIXELS, &box);
        FT_Done_Glyph(moved);
        // The extents are tested as well as the edges: -2000000000 and 2000000000 both fit 32
        // bits, but their width of 4000000001 does not.
        if (!fitsInt(box.xMin) || !fitsInt(box.yMin) || !fitsInt(box.xMax) || !fitsInt(box.yMax) ||
            !fitsInt(FT_Pos(box.xMax) - box.xMin + 1) || !fitsInt(FT_Pos(box.yMax) - box.yMin + 1))
            return false;
        g.myXMin = int(box.xMin);
        g.myYMin = int(box.yMin);
        g.myXMax = int(box.xMax);
        g.myYMax = int(box.yMax);
        IM_Region region;
        region.setBounds(g.myXMin, g.myXMax, g.myYMin, g.myYMax);
        myBoundingBox.unionWith(region);
    }
    myPlaced = true;
    return true;
}

bool
IM_Text::prepareLocked()
{
    bool ok = myFaceLoaded || layout();
    // place reports nothing itself, so its failure becomes an error here. The caller must hold
    // myLock.
    if (ok && !myPlaced && !place())
    {
        error(ERR_INVALID, "Transform");
        return false;
    }
    return ok;
}

bool
IM_Text::prepare()
{
    std::lock_guard<std::recursive_mutex> guard(myLock);
    return prepareLocked();
}

bool
IM_Text::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    bool ok = IM_UnaryMask::computeResultDesc(inputDescs, result);
    std::lock_guard<std::recursive_mutex> guard(myLock);
    // Text that cannot be prepared does not fail this step; the window is merely left as the base
    // class made it.
    if (ok && prepareLocked() && !myBoundingBox.isEmpty())
    {
        // Text that reaches past the image widens the window, but only by a
        // quarter of the image on each side: a long line of text would
        // otherwise make an image as wide as all its glyphs (gigabytes for a
        // page of text), of which a viewer shows the frame.
        IM_Region window = result.getWindow();
        IM_Region reach = window;
        reach.unionWith(myFrame);
        // With window and frame both 1920 x 1080 at the origin, the reach runs from x = -480 to
        // 2399, so a text box from 0 to 5000 widens the window to 2399.
        reach.expand(reach.getWidth() / 4, reach.getHeight() / 4);
        IM_Region box = myBoundingBox;
        // An empty window skips the intersection and takes the text's box uncut.
        if (window.isEmpty() || box.intersect(reach))
            window.unionWith(box);
        result.setWindow(window);
    }
    return ok;
}

bool
IM_Text::glyphOverlaps(const IM_TextGlyph &g, const IM_Region &r)
{
    if (r.isEmpty())
        return false;
    // Both boxes include their last pixel, so a glyph that ends in column 10 touches a window that
    // starts there.
    return g.myXMax >= r.getX() && r.getLastX() >= g.myXMin && g.myYMax >= r.getY() &&
           r.getTopY() >= g.myYMin;
}

bool
IM_Text::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!prepareMasked(result, source, mask))
        return false;
    // One execution at a time: the bitmaps are made here and read by the
    // workers of this run, and the run's images live in the operation.
    std::lock_guard<std::recursive_mutex> guard(myLock);
    if (!prepareLocked())
        return false;
    const IM_Region &window = result->getWindow();
    for (IM_TextGlyph &g : myGlyphs)
    {
        // Bitmaps from earlier runs are kept, and a run with another window adds only those it
        // lacks. Glyphs outside the window are not rendered, which saves memory for long text.
        if (g.myBitmap || !g.myGlyph || !glyphOverlaps(g, window))
            continue;
        // The shared outline moved to this character's pen, then rendered.
        FT_Glyph bitmap = nullptr;
        if (FT_Glyph_Copy(g.myGlyph, &bitmap) != 0)
            continue;
        FT_Glyph_Transform(bitmap, nullptr, &g.myPlacedPen);
        // A font with built-in bitmaps may have delivered one already, which needs no rendering.
        if (bitmap->format != FT_GLYPH_FORMAT_BITMAP)
        {
            FT_Glyph outline = bitmap;
            // The last argument makes FreeType free the outline on success and put the bitmap in
            // its place. On failure the outline is still ours and is freed here.
            if (FT_Glyph_To_Bitmap(&bitmap, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0)
            {
                FT_Done_Glyph(outline);
                continue;
            }
        }
        // From here the record owns the bitmap, until freeRecords.
        g.myBitmap = reinterpret_cast<FT_BitmapGlyph>(bitmap);
    }
    // The lock stays held while the workers read the records, so code on a worker's path must not
    // wait for it.
    return run(result, source, mask);
}

void
IM_Text::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    // The base fills in the rules first; the lines after it replace single fields and would be
    // lost if they came before.
    IM_UnaryMaskOp::getMaskRules(rules);
    rules.anyDepth = false;
    rules.channelsNamedSourceFirst = true;
    rules.minChannels = 3;
}

bool
IM_Text::checkMaskRun(const IM_Img &, const IM_Img &, const IM_Img *)
{
    if (myColor.empty())
    {
        error(ERR_INVALID, "Color");
        return false;
    }
    return true;
}

unsigned
IM_Text::refineMode(unsigned mode, const std::vector<float> &sourceBacking,
                    const std::vector<float> &maskBacking)
{
    // A part that would only be filled must still be computed, since glyphs may lie there. The
    // source's backing colour takes the place of its pixels, and the mask's backing is used only
    // if there is one.
    if ((mode & ACTION_BITS) == FILL)
        return COMPUTE | SOURCE_BACKING | (maskBacking.empty() ? 0u : unsigned(MASK_BACKING));
    return IM_UnaryMaskOp::refineMode(mode, sourceBacking, maskBacking);
}

IM_MaskOpLine *
IM_Text::createLine(int resultDepth, int, int maskDepth, int maskMode, int, int)
{
    // The line gets a pointer to the record list, not a copy, so the list must not change while
    // lines are in use.
    IM_MaskOpLine *line = IMcreateTextRender(resultDepth, maskDepth, maskMode, &myGlyphs, myColor,
                                             myOpacity, myResult ? myResult->getX() : 0);
    if (!line)
    {
        // Valid images never come here; the band fails instead of the
        // program.
        if (resultDepth < 0 || resultDepth > 2)
            std::fprintf(stderr, "%s: Unknown bit depth %d.\n", className(this).c_str(),
                         resultDepth);
        else
            std::fprintf(stderr, "%s: Unknown mask type %d.\n", className(this).c_str(),
                         maskMode);
    }
    return line;
}

void
IM_Text::releaseGlyphs()
{
    std::lock_guard<std::recursive_mutex> guard(myLock);
    freeRecords();
    for (auto &entry : myGlyphCache)
    {
        if (entry.second.myGlyph)
            FT_Done_Glyph(entry.second.myGlyph);
        if (entry.second.myPlaced)
            FT_Done_Glyph(entry.second.myPlaced);
    }
    myGlyphCache.clear();
    // Glyph objects use the library's memory record when they are freed, so the bitmaps and
    // outlines must go before the library is closed here.
    releaseFace();
    myFaceLoaded = false;
    myPlaced = false;
}
