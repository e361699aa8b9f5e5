// The text operation: layout metrics with a real font, the file layer and
// memory record under FreeType, bad font files, the result window and the
// execution on the worker pool. Glyph pixels change between FreeType
// versions, so pixels are checked against the operation's own bitmaps.

#include "IMEngineTestUtil.h"
#include "IM_Text.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "UT_ClassName.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>

using namespace IMEngineTest;
using namespace IMTest;

namespace {

// The kerning and outline checks need a real scalable face, so these tests depend on this file
// being installed at this path.
const char *const theFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that can't be opened gives an empty string rather than an error, so the caller has to
// check the size.
std::string
readAll(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file manager and a device over bytes in memory: every byte FreeType
// reads goes through the device and is counted.
std::string theMemoryFile;
// One position serves every handle, so two files open on the device at once would move each
// other's place.
int64_t theMemoryPosition = 0;
// This only grows, in memRead; a test sets it to 0 before a load to see whether that load came
// through the device.
int64_t theMemoryBytesRead = 0;

// Any name is accepted and merely recorded. The device name must match the one the test registers,
// since that is what leads the open call to the callbacks below, whatever the font is called.
PI_Metadata *
memGetMetadata(void *, const char *name, float)
{
    PI_Metadata *md = fpiCreateMetadata();
    fpiSetFilename(md, name);
    fpiSetDeviceName(md, "memfont");
    return md;
}
int memList(void *, PI_FileIDList *, PI_FileIDList *, const char *, int, CPI_FileFilterFunc) { return 0; }
// Opening rewinds the shared position. The address returned is just a handle that isn't null; the
// other callbacks ignore it.
void *memOpen(PI_Metadata *) { theMemoryPosition = 0; return &theMemoryPosition; }
void memClose(void *) {}
int memIsOpen(void *) { return 1; }
int64_t memGetPosition(void *) { return theMemoryPosition; }
// Whence 0 counts from the start, 1 from the current position and any other value from the end. A
// position past the end is kept as it is, and memRead then returns 0.
int64_t
memSetPosition(void *, int64_t offset, unsigned char whence)
{
    int64_t base = whence == 0 ? 0 : whence == 1 ? theMemoryPosition : int64_t(theMemoryFile.size());
    theMemoryPosition = base + offset;
    return theMemoryPosition;
}
int memLength(void *, int64_t *size) { *size = int64_t(theMemoryFile.size()); return 1; }
// Reads up to count bytes and stops early at the end of the data: with 11 bytes, position 8 and
// count 10 it returns 3 and leaves the position at 11.
int64_t
memRead(void *, void *buffer, int64_t count)
{
    int64_t n = 0;
    while (n < count && theMemoryPosition < int64_t(theMemoryFile.size()))
        static_cast<char *>(buffer)[n++] = theMemoryFile[size_t(theMemoryPosition++)];
    theMemoryBytesRead += n;
    return n;
}

// Starts the services that font loading goes through, file managers and devices among them, around
// each test, and builds operations with settings the tests share.
class IMText : public ModuleTest
{
protected:
    // A failed start leaves SetUp at once and the test body is skipped, but TearDown still runs.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(OS_Env::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
    }
    // The services stopped here go down in the reverse order of their start, and the base fixture
    // goes last because it was set up first.
    void TearDown() override
    {
        PI_PathCache::stop();
        PI_BuiltIns::stop();
        // What the plug-in manager prints while stopping is captured and dropped, to keep it out
        // of the test output.
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        PREF_Manager::stop();
        MSG_Queue::stop();
        ModuleTest::TearDown();
    }

    // A text operation of DejaVu Sans at 24 pixels.
    std::unique_ptr<IM_Text, OpDeleter> makeText(const char *text, const char *font = theFont,
                                                 const char *manager = "filemanager")
    {
        // No layout is asked for here, so a test can still set spacing, position or scale before
        // its first getSize, layout or prepare.
        std::unique_ptr<IM_Text, OpDeleter> op(new IM_Text);
        op->setText(text);
        op->setFont(font, manager);
        op->setPixelSize(24, 24);
        op->setColor({1.0f, 0.5f, 0.25f, 1.0f});
        return op;
    }

    // The advance of a code point's glyph asked of the face directly.
    static FT_Pos advanceOf(FT_Face face, FT_ULong code)
    {
        // The advance is in 1/64 pixel and depends on the size set on the face, so the face comes
        // from an operation already laid out. Loading another glyph overwrites the face's one
        // glyph slot, hence the return by value.
        EXPECT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT), 0);
        return face->glyph->advance.x;
    }
};

// Checks the pens and sizes of laid out text, first against fixed numbers that hold for any font
// at 24 pixels, then against advances and kerning asked of the face itself.
TEST_F(IMText, LayoutMetrics)
{
    struct Case
    {
        const char *what;
        const char *text;
        int letter, line;
        int glyphs;
        // Each line counts 24 pixels and each gap between lines adds the line spacing, so two
        // lines at spacing 5 give 24 * 2 + 5 = 53.
        int height;        // text height
        // Pens are in 1/64 pixel: a letter spacing of 4 puts the first pen at 4 * 64 = 256.
        FT_Pos firstPenX;  // pen x of the first glyph record
        // The last line sits at y 0 and earlier lines above it, so with spacing 5 the first of two
        // lines has its pen at 29 * 64 = 1856.
        FT_Pos lastPenY;   // pen y of the last record (the first line)
    } cases[] = {
        {"empty text is one empty line", "", 0, 0, 0, 24, 0, 0},
        {"a newline ends an empty last line", "a\n", 0, 3, 1, 24 * 2 + 3, 0, (24 + 3) * 64},
        {"two lines with spacing", "a\nb", 0, 5, 2, 24 * 2 + 5, 0, (24 + 5) * 64},
        {"letter spacing moves the first glyph", "ab", 4, 0, 2, 24, 4 * 64, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        auto op = makeText(c.text);
        op->setLetterSpacing(c.letter);
        op->setLineSpacing(c.line);
        // Starting at -1 makes the width 0 expected of the empty text a value that getSize must
        // have written.
        int w = -1, h = -1;
        ASSERT_TRUE(op->getSize(w, h)) << messages();
        EXPECT_EQ(h, c.height);
        ASSERT_EQ(int(op->getGlyphs().size()), c.glyphs);
        if (c.glyphs)
        {
            EXPECT_EQ(op->getGlyphs()[0].myPenX, c.firstPenX);
            EXPECT_EQ(op->getGlyphs().back().myPenY, c.lastPenY);
        }
        else
            EXPECT_EQ(w, 0);
    }

    // Kerning between A and V against the face asked directly, and the
    // widest line from the advances.
    auto op = makeText("AV");
    int w = 0, h = 0;
    ASSERT_TRUE(op->getSize(w, h));
    FT_Face face = op->getFace();
    ASSERT_TRUE(FT_HAS_KERNING(face));
    FT_Vector kern;
    ASSERT_EQ(FT_Get_Kerning(face, FT_Get_Char_Index(face, 'A'), FT_Get_Char_Index(face, 'V'),
                             FT_KERNING_DEFAULT, &kern), 0);
    // With a kerning of 0 the next check would also pass for a layout that ignores kerning.
    EXPECT_NE(kern.x, 0);
    FT_Pos a = advanceOf(face, 'A');
    EXPECT_EQ(op->getGlyphs()[1].myPenX, a + kern.x);
    // The width ends at the last pen plus that glyph's advance, brought from 1/64 pixel to whole
    // pixels by the division.
    EXPECT_EQ(w, (a + kern.x + advanceOf(face, 'V')) / 64);

    // U+00E9 from UTF-8 and from the Latin-1 byte alike.
    FT_Pos eAcute = advanceOf(face, 0xE9);
    // The byte 0xE9 opens a three-byte sequence in UTF-8, and an x can't continue it, so the
    // second string is not valid UTF-8 and its byte has to be taken as the code point itself.
    for (const char *text : {"\xc3\xa9x", "\xe9x"})
    {
        auto e = makeText(text);
        ASSERT_TRUE(e->layout());
        ASSERT_EQ(e->getGlyphs().size(), 2u);
        // The second pen is the first advance plus whatever kerning the face gives this pair, so
        // the check doesn't rest on a particular kerning value in the font.
        EXPECT_EQ(e->getGlyphs()[1].myPenX, eAcute + 0 /* no kerning asked for é-x */ +
                  (FT_HAS_KERNING(e->getFace()) ? [&] {
                      FT_Vector k;
                      FT_Get_Kerning(e->getFace(), FT_Get_Char_Index(e->getFace(), 0xE9),
                                     FT_Get_Char_Index(e->getFace(), 'x'), FT_KERNING_DEFAULT, &k);
                      return k.x;
                  }() : 0));
    }
    EXPECT_EQ(messages(), "");
}

// Registers a file manager and a device over theMemoryFile, then loads the font whole, cut short
// and corrupted through them.
TEST_F(IMText, FontBytesAndMemoryGoThroughTheFileLayerAndTheRecord)
{
    theMemoryFile = readAll(theFont);
    ASSERT_GT(theMemoryFile.size(), 1000u);
    theMemoryBytesRead = 0;
    CPI_FileManagerInfo fm = {};
    fm.name = "memfm";
    fm.label = "Memory";
    fm.listDirectory = memList;
    fm.getMetadata = memGetMetadata;
    ASSERT_EQ(fpiRegisterFileManager(&fm), 1);
    CPI_DeviceInfo dev = {};
    dev.name = "memfont";
    dev.label = "Memory font";
    dev.open = memOpen;
    dev.close = memClose;
    dev.isOpen = memIsOpen;
    dev.getPosition = memGetPosition;
    dev.setPosition = memSetPosition;
    dev.length = memLength;
    dev.read = memRead;
    ASSERT_EQ(fpiRegisterDevice(&dev), 1);

    // The file name is arbitrary, as memGetMetadata takes any; the manager name has to be the one
    // registered above.
    auto op = makeText("Hello", "anything.ttf", "memfm");
    ASSERT_TRUE(op->layout()) << messages();
    EXPECT_EQ(op->getGlyphs().size(), 5u);
    EXPECT_GT(theMemoryBytesRead, 0);
    EXPECT_GT(op->getFreeTypeAllocations(), 0);
    EXPECT_GT(op->getFreeTypeBlocksHeld(), 0);
    // The count of held blocks must drop to 0 while the operation is still alive, so releaseGlyphs
    // itself has to give back all that FreeType took, without help from the destructor.
    op->releaseGlyphs();
    EXPECT_EQ(op->getFreeTypeBlocksHeld(), 0);
    EXPECT_EQ(messages(), "");

    // Truncated and corrupt copies fail cleanly.
    std::string whole = theMemoryFile;
    // The fixed seed gives the same sequence of numbers on each run, so a failure on the corrupt
    // copy can be repeated.
    std::mt19937 rng(7);
    // The lengths run from no bytes at all to a single byte short of the whole font.
    for (size_t length : {size_t(0), size_t(11), size_t(100), size_t(1000), whole.size() / 3,
                          whole.size() - 1})
    {
        SCOPED_TRACE(length);
        theMemoryFile = whole.substr(0, length);
        auto t = makeText("Hi", "cut.ttf", "memfm");
        // Some long truncations still open: then glyphs may be missing,
        // but nothing crashes.
        if (!t->layout())
        {
            EXPECT_NE(messages().find("Error loading face 'cut.ttf'"), std::string::npos);
        }
        // Taking the messages empties the list, so each length starts without errors left by the
        // one before.
        messages();
    }
    // Corruption starts from the whole font again, so the length is right and only the contents
    // are wrong. Positions may repeat, so at most 2000 bytes change.
    theMemoryFile = whole;
    for (int i = 0; i < 2000; ++i)
        theMemoryFile[size_t(rng() % theMemoryFile.size())] = char(rng());
    {
        // Whether a corrupt font opens is left open, so the result of layout is ignored and the
        // test asks only that it returns. The block destroys this operation before its device is
        // unregistered below.
        auto t = makeText("Hi", "corrupt.ttf", "memfm");
        std::vector<IM_Img *> none;
        t->layout();
        messages();
    }
    fpiUnregisterDevice("memfont");
}

// One failure may report several messages, so each case searches for its text instead of comparing
// the whole. The first two cases share a path to find both the face error and the reason beneath
// it.
TEST_F(IMText, BadFontPathsReportTheirErrors)
{
    struct Case
    {
        const char *what, *font, *manager, *expect;
    } cases[] = {
        {"missing file", "/nonexistent/font.ttf", "filemanager", "Error loading face '/nonexistent/font.ttf'"},
        {"missing file's system error", "/nonexistent/font.ttf", "filemanager", "Unable to open font file"},
        {"no manager", "font.ttf", "", "File Manager Missing for font file"},
        {"unknown manager", "font.ttf", "nosuchmanager", "Unable to get metadata for font file"},
        {"not a font", "/etc/hostname", "filemanager", "Error loading face '/etc/hostname'"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        auto op = makeText("x", c.font, c.manager);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(op->layout());
        // A second attempt on the same operation must fail too: a failed layout must not count as
        // done.
        EXPECT_FALSE(op->prepare());
        testing::internal::GetCapturedStdout();
        std::string m = messages();
        EXPECT_NE(m.find(c.expect), std::string::npos) << m;
        // A load that fails partway must also give back what FreeType had allocated by then.
        EXPECT_EQ(op->getFreeTypeBlocksHeld(), 0);
    }
}

// Glyph boxes are known after prepare, while bitmaps appear only when execute meets a glyph inside
// its result window.
TEST_F(IMText, ResultWindowAndLateBitmaps)
{
    auto op = makeText("Wide text");
    op->setPosition(5.0f, 4.0f);
    ASSERT_TRUE(op->prepare());
    IM_Region box = op->getBoundingBox();
    ASSERT_FALSE(box.isEmpty());
    // Glyph boxes lie inside the bounding box and their union is it.
    IM_Region all;
    for (const IM_TextGlyph &g : op->getGlyphs())
    {
        IM_Region r;
        r.setBounds(g.myXMin, g.myXMax, g.myYMin, g.myYMax);
        all.unionWith(r);
    }
    EXPECT_EQ(all, box);

    // The text widens the window by at most a quarter of the image on each
    // side (2 pixels of 8): a long line of text costs what the image around
    // it costs, not what all its glyphs would cover.
    IM_ImgDesc src(IM_Region(8, 8, 0, 0), IM_BitDepth::FLOAT32, 4), out;
    ASSERT_TRUE(op->computeResultDesc({src, IM_ImgDesc()}, out));
    // The 8-pixel image grown by 8 / 4 = 2 on each side: 12 pixels from -2 to 9.
    IM_Region reach(12, 12, -2, -2), clipped = box;
    ASSERT_TRUE(clipped.intersect(reach));
    IM_Region want(8, 8, 0, 0);
    // The window starts from the whole source, so text can widen it but not shrink it.
    want.unionWith(clipped);
    EXPECT_EQ(out.getWindow(), want);
    EXPECT_TRUE(reach.contains(want));
    // Part of the text lies beyond the window, which shows that the limit really cut something
    // off.
    EXPECT_FALSE(want.contains(box));

    // A small window renders only the glyphs it touches.
    ImgPtr source = makeImage(IM_Region(8, 8, 0, 0), IM_BitDepth::FLOAT32, 4);
    ImgPtr small = makeImage(IM_Region(8, 8, 0, 0), IM_BitDepth::FLOAT32, 4);
    // The small window runs first, while no glyph has been rendered for a larger one; otherwise
    // bitmaps outside it could already be there.
    ASSERT_TRUE(op->execute(small.get(), {source.get()})) << messages();
    size_t rendered = 0, outside = 0;
    for (const IM_TextGlyph &g : op->getGlyphs())
    {
        bool in = IM_Text::glyphOverlaps(g, IM_Region(8, 8, 0, 0));
        outside += !in;
        EXPECT_EQ(g.myBitmap != nullptr, in);
        rendered += g.myBitmap != nullptr;
    }
    // Without a glyph outside the window, the check in the loop would say nothing about glyphs
    // being skipped.
    EXPECT_GT(outside, 0u);
    // A window over the whole box renders every glyph.
    IM_Region whole(8, 8, 0, 0);
    whole.unionWith(box);
    ImgPtr large = makeImage(whole, IM_BitDepth::FLOAT32, 4);
    // The source still covers only 8 by 8 pixels here, so execute must also accept a result that
    // reaches beyond its source.
    ASSERT_TRUE(op->execute(large.get(), {source.get()}));
    for (const IM_TextGlyph &g : op->getGlyphs())
    {
        // A glyph without ink, such as a space, can have an empty box and is not expected to get a
        // bitmap.
        if (g.myGlyph && g.myGlyph->format == FT_GLYPH_FORMAT_OUTLINE && g.myXMax >= g.myXMin)
        {
            EXPECT_NE(g.myBitmap, nullptr);
        }
    }

    // A default region is empty, and no glyph overlaps an empty region.
    EXPECT_FALSE(IM_Text::glyphOverlaps(op->getGlyphs()[0], IM_Region()));
}

// Each call breaks one precondition of execute or prepare: channel count, equal depths, a result,
// a source, a colour, and a scale that fits.
TEST_F(IMText, ExecuteChecks)
{
    auto op = makeText("x");
    ImgPtr two = makeImage(IM_Region(4, 4), IM_BitDepth::UINT8, 2);
    ImgPtr two2 = makeImage(IM_Region(4, 4), IM_BitDepth::UINT8, 2);
    EXPECT_FALSE(op->execute(two.get(), {two2.get()}));
    EXPECT_NE(messages().find("Image source needs 3 channels"), std::string::npos);
    ImgPtr a = makeImage(IM_Region(4, 4), IM_BitDepth::UINT8, 4);
    ImgPtr b = makeImage(IM_Region(4, 4), IM_BitDepth::UINT16, 4);
    EXPECT_FALSE(op->execute(a.get(), {b.get()}));
    EXPECT_FALSE(messages().empty());
    EXPECT_FALSE(op->execute(nullptr, {b.get()}));
    EXPECT_FALSE(op->execute(a.get(), {}));
    messages();
    // The images now agree in size, depth and channels, which leaves the empty colour as the
    // reason for the refusal.
    op->setColor({});
    ImgPtr c = makeImage(IM_Region(4, 4), IM_BitDepth::UINT8, 4);
    EXPECT_FALSE(op->execute(a.get(), {c.get()}));
    EXPECT_NE(messages().find("Color"), std::string::npos);
    // A scale past the fixed-point range fails prepare.
    auto big = makeText("x");
    // FreeType matrices hold 16.16 fixed-point numbers, whose whole part must stay below 32768; a
    // factor of a million is far beyond that.
    big->setScale(1e6f, 1.0f);
    EXPECT_FALSE(big->prepare());
    EXPECT_NE(messages().find("Transform"), std::string::npos);
}

// Renders a rotated, scaled two-line text over a noisy source with the
// given workers.
std::vector<uint8_t>
renderWith(IM_Text &op, int depth, const IM_Region &window)
{
    ImgPtr source = makeImage(window, depth, 4);
    // The same seed on each call gives the same source for the same window and depth, so differing
    // results come from the operation or the way it ran.
    std::mt19937 rng(5);
    // The top row and the last column are inclusive, hence the <= in both loops.
    for (int y = window.getY(); y <= window.getTopY(); ++y)
        for (int x = window.getX(); x <= window.getLastX(); ++x)
            for (int c = 0; c < 4; ++c)
                IMTest::setValue(*source, x, y, c, float(rng() % 1000) / 1000.0f);
    ImgPtr result = makeImage(window, depth, 4);
    // An ASSERT can't be used in a function that returns a value, so a failed run is recorded and
    // the bytes are still returned.
    EXPECT_TRUE(op.execute(result.get(), {source.get()}));
    return IMTest::bytesOf(*result);
}

// Characters of one code share one outline: a line of 800 characters
// holds no more of FreeType's memory once placed than one of 8, and only
// the characters a result shows get a bitmap.
TEST_F(IMText, RepeatedCharactersShareTheirOutline)
{
    auto shortLine = makeText(std::string(8, 'W').c_str());
    auto longLine = makeText(std::string(800, 'W').c_str());
    for (IM_Text *op : {shortLine.get(), longLine.get()})
    {
        // The transform makes the operation place changed outlines, so the comparison covers them
        // and not just the glyphs as loaded.
        op->setRotation(0.2f);
        op->setScale(1.5f, 1.0f);
        ASSERT_TRUE(op->prepare());
    }
    ASSERT_EQ(longLine->getGlyphs().size(), 800u);
    EXPECT_EQ(longLine->getFreeTypeBlocksHeld(), shortLine->getFreeTypeBlocksHeld());

    // At 24 pixels scaled by 1.5, only the first few of the 800 characters can reach a window 64
    // pixels wide.
    IM_Region window(64, 64, 0, -32);
    ImgPtr source = makeImage(window, IM_BitDepth::UINT8, 4);
    ImgPtr result = makeImage(window, IM_BitDepth::UINT8, 4);
    ASSERT_TRUE(longLine->execute(result.get(), {source.get()})) << messages();
    // shortLine is not executed, so its block count still stands for a line without bitmaps: 3
    // bitmaps must put longLine 6 blocks above it.
    size_t bitmaps = 0;
    for (const IM_TextGlyph &g : longLine->getGlyphs())
        bitmaps += g.myBitmap != nullptr;
    EXPECT_GT(bitmaps, 0u);
    EXPECT_LT(bitmaps, 10u);
    // A bitmap glyph is its record and its pixels.
    EXPECT_EQ(longLine->getFreeTypeBlocksHeld() - shortLine->getFreeTypeBlocksHeld(),
              2 * int64_t(bitmaps));
}

TEST_F(IMText, SameBytesOnAnyWorkerCount)
{
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
    {
        auto op = makeText("Tag\nline");
        op->setPosition(3.0f, 20.0f);
        op->setRotation(0.3f);
        op->setScale(1.2f, 0.9f);
        op->setPivot(10.0f, 5.0f);
        op->setOpacity(0.8f);
        ASSERT_TRUE(op->prepare());
        // The window has a negative origin, and its 53 rows don't divide evenly by 3 or 8.
        IM_Region window(61, 53, -3, -2);
        std::vector<uint8_t> first;
        // The run on one worker comes first and is the reference for the others.
        for (int workers : {1, 3, 8})
        {
            restart(workers);
            std::vector<uint8_t> bytes = renderWith(*op, depth, window);
            if (first.empty())
                first = bytes;
            else
                EXPECT_EQ(bytes, first) << workers;
        }
        // The text changed pixels.
        restart(1);
        // An empty text has no glyphs, so this renders the bare source. It also goes to execute
        // without a prepare before it.
        auto none = makeText("");
        EXPECT_NE(renderWith(*none, depth, window), first);
    }
}

TEST_F(IMText, TwoThreadsExecuteOneOperation)
{
    auto op = makeText("Threads");
    op->setPosition(2.0f, 6.0f);
    ASSERT_TRUE(op->prepare());
    IM_Region window(90, 30, 0, 0);
    std::vector<uint8_t> want = renderWith(*op, IM_BitDepth::UINT8, window);
    // A second operation is needed because the first already has its bitmaps; this one is only
    // prepared, so both threads can meet while glyphs are still to be rendered.
    auto fresh = makeText("Threads");
    fresh->setPosition(2.0f, 6.0f);
    ASSERT_TRUE(fresh->prepare());
    std::vector<uint8_t> a, b;
    std::thread t1([&] {
        UT_ErrorList errors;
        // Each thread reports into a list of its own, and pops it before the list goes out of
        // scope.
        UT_ErrorMgr::get()->pushErrorList(&errors);
        a = renderWith(*fresh, IM_BitDepth::UINT8, window);
        UT_ErrorMgr::get()->popErrorList();
    });
    std::thread t2([&] {
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        b = renderWith(*fresh, IM_BitDepth::UINT8, window);
        UT_ErrorMgr::get()->popErrorList();
    });
    t1.join();
    t2.join();
    EXPECT_EQ(a, want);
    EXPECT_EQ(b, want);
}

} // namespace

// The pointer has the base type, so the name must come from the object's dynamic type. Operations
// are counted, so decRef releases it instead of delete.
TEST(IMTextClassName, DynamicClassOfAnOperation)
{
    IM_Op *op = new IM_Text;
    EXPECT_EQ(className(op), "IM_Text");
    IM_Op::decRef(op);
}
