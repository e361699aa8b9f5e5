#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Icons: the cache by (name, key colour), icons from RGB bytes and from the
// plug-ins' icon data, the pixmap, mask and half mask read back per X
// screen, drawIcon into a back buffer and a pick pass, and icon files found
// on the theme path and read through the tiff plug-in.

#include "PI_BuiltIns.h"
#include "PI_HostFunctions.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "RE_BaseIcon.h"
#include "RE_Icon.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const UT_Color theMagenta(UT_Color::RGB, 1.0f, 0.0f, 1.0f);
const UT_Color theGreen(UT_Color::RGB, 0.0f, 1.0f, 0.0f);
const UT_Color theWhite(UT_Color::RGB, 1.0f, 1.0f, 1.0f);

// An icon: width x height RGB triplets, rows from the top.
struct TEST_Icon
{
    int width, height;
    std::vector<unsigned char> rgb;

    const unsigned char *at(int x, int y) const
    {
        return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    }
    // Opaque: any byte differs from the key's.
    bool opaque(int x, int y, int kr = 255, int kg = 0, int kb = 255) const
    {
        const unsigned char *p = at(x, y);
        return p[0] != kr || p[1] != kg || p[2] != kb;
    }
    // The half mask's checkerboard, counted from the bottom-left corner.
    bool onBoard(int x, int y) const { return (x + height - 1 - y) % 2 == 0; }
};

// 5 x 3 with the key, colours one step away from it and plain colours.
TEST_Icon
sampleIcon()
{
    const int K[3] = { 255, 0, 255 };
    const int pixels[15][3] = {
        { K[0], K[1], K[2] }, { 255, 0, 254 }, { 10, 20, 30 },   { K[0], K[1], K[2] }, { 0, 0, 0 },
        { 255, 255, 255 },    { K[0], K[1], K[2] }, { 254, 0, 255 }, { 1, 0, 1 },      { 90, 0, 255 },
        { K[0], K[1], K[2] }, { K[0], K[1], K[2] }, { 200, 100, 50 }, { 0, 255, 0 },   { K[0], K[1], K[2] },
    };
    TEST_Icon icon{ 5, 3, {} };
    for (const auto &p : pixels)
        for (int c = 0; c < 3; ++c)
            icon.rgb.push_back(static_cast<unsigned char>(p[c]));
    return icon;
}

int
shiftOf(unsigned long mask)
{
    int s = 0;
    while (mask && !(mask & 1))
    {
        mask >>= 1;
        ++s;
    }
    return s;
}

// The pixel of 8-bit red, green, blue in a TrueColor visual.
unsigned long
pixelOf(const XVisualInfo *v, int r, int g, int b)
{
    return (unsigned long)r << shiftOf(v->red_mask) | (unsigned long)g << shiftOf(v->green_mask) |
           (unsigned long)b << shiftOf(v->blue_mask);
}

// Compares a read-back pixmap with the icon: colours (masked with the
// visual's masks), mask and half mask; the number of wrong pixels.
int
wrongPixels(Display *d, const RE_BaseIcon *icon, int screen, const TEST_Icon &expected,
            int kr = 255, int kg = 0, int kb = 255)
{
    XVisualInfo *v = RE_xlib(RE_Server::get()->getVisualInfo(screen));
    const unsigned long rgbMask = v->red_mask | v->green_mask | v->blue_mask;
    std::vector<unsigned long> colours =
        readBack(d, icon->getPixmap(screen), expected.width, expected.height);
    std::vector<unsigned long> mask =
        readBack(d, icon->getMask(screen), expected.width, expected.height);
    std::vector<unsigned long> half =
        readBack(d, icon->getHalfMask(screen), expected.width, expected.height);
    if (colours.empty() || mask.empty() || half.empty())
        return -1;
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
        {
            size_t i = size_t(y) * size_t(expected.width) + size_t(x);
            const unsigned char *p = expected.at(x, y);
            bool opaque = expected.opaque(x, y, kr, kg, kb);
            wrong += (colours[i] & rgbMask) != pixelOf(v, p[0], p[1], p[2]);
            wrong += mask[i] != (opaque ? 1u : 0u);
            wrong += half[i] != (opaque && expected.onBoard(x, y) ? 1u : 0u);
        }
    return wrong;
}

class REIcon : public RE_Fixture
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
    }
    void TearDown() override
    {
        RE_Render::stop();
        RE_Fixture::TearDown();
    }
};
} // namespace

TEST(REIconNames, RefusedNames)
{
    struct Case
    {
        const char *name;
        bool valid;
    } cases[] = {
        { "close.tif", true },
        { "Nodes/blur.tif", true },
        { "..hidden.tif", true },
        { "a/b../c.tif", true },
        { "caf\xc3\xa9.tif", true },
        { nullptr, false },
        { "", false },
        { "/etc/icon.tif", false },
        { "..", false },
        { "../outside.tif", false },
        { "Nodes/../blur.tif", false },
        { "Nodes/..", false },
        { "tab\there.tif", false },
        { "line\n.tif", false },
        { "del\x7f.tif", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RE_BaseIcon::isValidName(c.name), c.valid) << (c.name ? c.name : "null");
}

TEST_F(REIcon, CacheAndRegistration)
{
    RE_Server *server = RE_Server::get();
    // The server's start registered the three window-manager icons.
    ASSERT_EQ(RE_BaseIcon::getNumCached(), 3);
    const int sizes[3] = { 16, 32, 64 };
    for (int i = 0; i < 3; ++i)
    {
        RE_Icon *icon = RE_Server::getWindowIcon(i);
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_EQ(icon, RE_BaseIcon::getIcon(RE_Server::getWindowIconName(i), theMagenta));
        EXPECT_EQ(icon->getWidth(), sizes[i]);
        EXPECT_EQ(icon->getHeight(), sizes[i]);
        for (int s = 0; s < server->getNumXScreens(); ++s)
        {
            EXPECT_NE(icon->getPixmap(s), 0u);
            EXPECT_NE(icon->getMask(s), 0u);
            EXPECT_NE(icon->getHalfMask(s), 0u);
        }
        EXPECT_EQ(icon->getPixmap(-1), icon->getPixmap(server->getDefaultScreen()));
        EXPECT_EQ(icon->getPixmap(server->getNumXScreens()), 0u);
        EXPECT_EQ(icon->getMask(-2), 0u);
    }
    // What top-level windows ask for their window-manager hints.
    Pixmap pixmap = 0, mask = 0;
    ASSERT_TRUE(RE_BaseIcon::lookupWindowIcon("X Windows Icon 64x64", 1, pixmap, mask));
    EXPECT_EQ(pixmap, RE_Server::getWindowIcon(2)->getPixmap(1));
    EXPECT_EQ(mask, RE_Server::getWindowIcon(2)->getMask(1));
    EXPECT_FALSE(RE_BaseIcon::lookupWindowIcon("X Windows Icon 8x8", 0, pixmap, mask));
    EXPECT_STREQ(RE_Server::getWindowIconName(1), "X Windows Icon 32x32");
    EXPECT_EQ(RE_Server::getWindowIconName(3), nullptr);
    EXPECT_EQ(RE_Server::getWindowIcon(3), nullptr);
    EXPECT_EQ(RE_Server::getWindowIcon(-1), nullptr);

    const TEST_Icon sample = sampleIcon();
    EXPECT_TRUE(RE_BaseIcon::registerIcon("sample", theMagenta, sample.rgb.data(), 5, 3));
    RE_Icon *first = RE_BaseIcon::getIcon("sample", theMagenta);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 5);
    EXPECT_EQ(first->getHeight(), 3);
    // Equal key colours within the tolerance find it; another key colour
    // gives a second entry of the same name.
    EXPECT_EQ(RE_BaseIcon::getIcon("sample", UT_Color(UT_Color::RGB, 1.000001f, 0, 1)), first);
    EXPECT_EQ(RE_BaseIcon::getIcon("sample", theGreen), nullptr);
    std::vector<unsigned char> green(4 * 4 * 3, 0);
    EXPECT_TRUE(RE_BaseIcon::registerIcon("sample", theGreen, green.data(), 4, 4));
    RE_Icon *second = RE_BaseIcon::getIcon("sample", theGreen);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getWidth(), 4);
    // A second registration of a cached pair keeps the first icon.
    EXPECT_TRUE(RE_BaseIcon::registerIcon("sample", theMagenta, green.data(), 4, 4));
    EXPECT_EQ(RE_BaseIcon::getIcon("sample", theMagenta), first);
    EXPECT_EQ(first->getWidth(), 5);
    EXPECT_EQ(RE_BaseIcon::getNumCached(), 5);

    // Bytes that cannot make an icon are dropped, with true.
    struct Bad
    {
        const char *name;
        const void *data;
        int width, height;
    } bad[] = {
        { "no data", nullptr, 4, 4 },   { "no width", green.data(), 0, 4 },
        { "negative", green.data(), 4, -1 }, { "huge", green.data(), INT_MAX, INT_MAX },
        { nullptr, green.data(), 4, 4 }, { "", green.data(), 4, 4 },
    };
    for (const Bad &b : bad)
    {
        EXPECT_TRUE(RE_BaseIcon::registerIcon(b.name, theMagenta, b.data, b.width, b.height));
        if (b.name && *b.name)
        {
            EXPECT_EQ(RE_BaseIcon::getIcon(b.name, theMagenta), nullptr) << b.name;
        }
    }
    EXPECT_EQ(RE_BaseIcon::getNumCached(), 5);
    EXPECT_EQ(RE_BaseIcon::getIcon(nullptr, theMagenta), nullptr);
    EXPECT_EQ(RE_BaseIcon::getIcon("", theMagenta), nullptr);

    // Plug-ins reach the cache through the host's icon data, key colour in
    // bytes; their sizes are checked the same way.
    fpiRegisterIconData("plugin icon", 5, 3, sample.rgb.data(), 255, 0, 255);
    RE_Icon *fromPlugin = RE_BaseIcon::getIcon("plugin icon", theMagenta);
    ASSERT_NE(fromPlugin, nullptr);
    EXPECT_EQ(wrongPixels(dpy(), fromPlugin, 0, sample), 0);
    fpiRegisterIconData("plugin bad", -5, 3, sample.rgb.data(), 255, 0, 255);
    fpiRegisterIconData("plugin null", 5, 3, nullptr, 255, 0, 255);
    EXPECT_EQ(RE_BaseIcon::getNumCached(), 6);

    // After the stop nothing is cached, and plug-in data goes nowhere.
    RE_Server::stop();
    EXPECT_EQ(RE_BaseIcon::getNumCached(), 0);
    EXPECT_EQ(RE_BaseIcon::getIcon("sample", theMagenta), nullptr);
    EXPECT_TRUE(RE_BaseIcon::registerIcon("late", theMagenta, green.data(), 4, 4));
    fpiRegisterIconData("late", 4, 4, green.data(), 255, 0, 255);
    EXPECT_EQ(RE_BaseIcon::getNumCached(), 0);
}

TEST_F(REIcon, PixmapsAndMasksOnEveryScreen)
{
    RE_Server *server = RE_Server::get();
    ASSERT_GE(server->getNumXScreens(), 2) << "the test server has two screens";
    const TEST_Icon sample = sampleIcon();
    ASSERT_TRUE(RE_BaseIcon::registerIcon("sample", theMagenta, sample.rgb.data(), 5, 3));
    RE_Icon *icon = RE_BaseIcon::getIcon("sample", theMagenta);
    ASSERT_NE(icon, nullptr);
    for (int s = 0; s < server->getNumXScreens(); ++s)
    {
        EXPECT_EQ(wrongPixels(dpy(), icon, s, sample), 0) << "screen " << s;
        Window root;
        int x, y;
        unsigned w, h, border, depth;
        ASSERT_TRUE(XGetGeometry(dpy(), icon->getPixmap(s), &root, &x, &y, &w, &h, &border,
                                 &depth));
        EXPECT_EQ(root, RootWindow(dpy(), s));
        EXPECT_EQ(int(depth), server->getDepth(s));
        ASSERT_TRUE(XGetGeometry(dpy(), icon->getHalfMask(s), &root, &x, &y, &w, &h, &border,
                                 &depth));
        EXPECT_EQ(depth, 1u);
        EXPECT_EQ(w, 5u);
        EXPECT_EQ(h, 3u);
    }

    // A key colour that is one of the pixels: that pixel turns transparent
    // and the magenta ones opaque.
    const UT_Color key(UT_Color::RGB, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f);
    ASSERT_TRUE(RE_BaseIcon::registerIcon("sample", key, sample.rgb.data(), 5, 3));
    RE_Icon *other = RE_BaseIcon::getIcon("sample", key);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(wrongPixels(dpy(), other, 1, sample, 10, 20, 30), 0);

    // All key: both masks empty.
    std::vector<unsigned char> allKey;
    for (int i = 0; i < 6; ++i)
        allKey.insert(allKey.end(), { 255, 0, 255 });
    ASSERT_TRUE(RE_BaseIcon::registerIcon("all key", theMagenta, allKey.data(), 3, 2));
    RE_Icon *empty = RE_BaseIcon::getIcon("all key", theMagenta);
    ASSERT_NE(empty, nullptr);
    std::vector<unsigned long> zeros(6, 0);
    EXPECT_EQ(readBack(dpy(), empty->getMask(0), 3, 2), zeros);
    EXPECT_EQ(readBack(dpy(), empty->getHalfMask(0), 3, 2), zeros);
}


// Icons from bytes cost the server nothing until drawn: registering one
// sends no request, the pixmaps of a screen are made when first asked for
// (from a copy of the bytes, so the caller's buffer may be gone by then),
// and each screen's are made once.
TEST_F(REIcon, PixmapsMadeOnFirstRequestFromACopy)
{
    RE_Server *server = RE_Server::get();
    ASSERT_GE(server->getNumXScreens(), 2) << "the test server has two screens";
    const TEST_Icon sample = sampleIcon();
    std::vector<unsigned char> bytes = sample.rgb;
    XSync(dpy(), False);
    const unsigned long before = XNextRequest(dpy());
    ASSERT_TRUE(RE_BaseIcon::registerIcon("lazy", theMagenta, bytes.data(), 5, 3));
    EXPECT_EQ(XNextRequest(dpy()), before) << "registering sent requests";
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();

    RE_Icon *icon = RE_BaseIcon::findCachedIcon("lazy", theMagenta);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getWidth(), 5);
    EXPECT_EQ(icon->getHeight(), 3);
    // The second screen first; the mask alone makes all three.
    const Pixmap mask = icon->getMask(1);
    ASSERT_NE(mask, 0u);
    EXPECT_EQ(wrongPixels(dpy(), icon, 1, sample), 0);
    EXPECT_EQ(icon->getMask(1), mask);
    XSync(dpy(), False);
    const unsigned long made = XNextRequest(dpy());
    EXPECT_EQ(icon->getHalfMask(1), icon->getHalfMask(1));
    EXPECT_EQ(XNextRequest(dpy()), made) << "made twice";
    EXPECT_EQ(wrongPixels(dpy(), icon, 0, sample), 0);
    EXPECT_EQ(icon->getPixmap(server->getNumXScreens()), 0u);

    // Masks of rows longer than a byte: every third pixel the key colour.
    TEST_Icon wide{ 19, 2, {} };
    for (int i = 0; i < 19 * 2; ++i)
        wide.rgb.insert(wide.rgb.end(), { static_cast<unsigned char>(i % 3 ? i * 6 : 255),
                                          0, static_cast<unsigned char>(i % 3 ? 7 : 255) });
    ASSERT_TRUE(RE_BaseIcon::registerIcon("wide", theMagenta, wide.rgb.data(), 19, 2));
    RE_Icon *wideIcon = RE_BaseIcon::findCachedIcon("wide", theMagenta);
    ASSERT_NE(wideIcon, nullptr);
    EXPECT_EQ(wrongPixels(dpy(), wideIcon, 0, wide), 0);

    // Static bytes (compiled-in tables) are read in place, not copied.
    static TEST_Icon table = sampleIcon();
    const TEST_Icon original = table;
    std::fill(table.rgb.begin(), table.rgb.end(), 0);
    ASSERT_TRUE(RE_BaseIcon::registerIcon("in place", theMagenta, table.rgb.data(), 5, 3, true));
    table.rgb = original.rgb;
    RE_Icon *inPlace = RE_BaseIcon::findCachedIcon("in place", theMagenta);
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(wrongPixels(dpy(), inPlace, 0, original), 0);
}
TEST_F(REIcon, DrawIconFullHalfAndPick)
{
    const int W = 40, H = 30;
    TEST_Owner owner;
    TEST_TopWindow window(owner.address(), 0, 0, W, H);
    window.open(nullptr);
    ASSERT_NE(window.getXWindow(), 0u);
    ASSERT_TRUE(RE_Render::start());
    RE_Render *r = RE_Render::get();
    XVisualInfo *v = RE_xlib(RE_Server::get()->getVisualInfo(0));
    const unsigned long rgbMask = v->red_mask | v->green_mask | v->blue_mask;
    const unsigned long white = pixelOf(v, 255, 255, 255);

    const TEST_Icon sample = sampleIcon();
    ASSERT_TRUE(RE_BaseIcon::registerIcon("sample", theMagenta, sample.rgb.data(), 5, 3));
    RE_Icon *icon = RE_BaseIcon::getIcon("sample", theMagenta);
    std::vector<unsigned char> allKey(5 * 3 * 3);
    for (size_t i = 0; i < allKey.size(); i += 3)
        allKey[i] = allKey[i + 2] = 255;
    ASSERT_TRUE(RE_BaseIcon::registerIcon("all key", theMagenta, allKey.data(), 5, 3));
    RE_Icon *empty = RE_BaseIcon::getIcon("all key", theMagenta);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(empty, nullptr);

    // On white, at (ix + ox, iy + oy) under an origin; a clip rectangle
    // that does not cover the icon does not limit it, and is in force again
    // afterwards.
    struct Case
    {
        const char *label;
        RE_Icon *icon;
        bool full;
    } cases[] = {
        { "full", icon, true }, { "half", icon, false }, { "all key", empty, true },
    };
    const int ix = 7, iy = 5, ox = 3, oy = 2;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(r->begin(&window, RE_Rect(), false));
        r->pushColor(theWhite);
        r->fillRectI(0, 0, W, H);
        r->popColor();
        r->pushClip(0, 0, 2, 2);
        r->pushOrigin(ox, oy);
        r->drawIcon(c.icon, ix, iy, c.full);
        r->popOrigin();
        r->fillRectI(30, 20, 5, 5);     // outside the clip: not drawn
        r->popClip();
        r->end();
        std::vector<unsigned long> pixels = readBack(dpy(), window.getBackPixmap(), W, H);
        ASSERT_EQ(pixels.size(), size_t(W * H));
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                unsigned long expected = white;
                int sx = x - ix - ox, sy = y - iy - oy;
                if (c.icon == icon && sx >= 0 && sx < 5 && sy >= 0 && sy < 3 &&
                    sample.opaque(sx, sy) && (c.full || sample.onBoard(sx, sy)))
                {
                    const unsigned char *p = sample.at(sx, sy);
                    expected = pixelOf(v, p[0], p[1], p[2]);
                }
                wrong += (pixels[size_t(y * W + x)] & rgbMask) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }

    // A pick pass marks exactly the opaque pixels of the chosen mask.
    const RE_Rect rect{ 4, 3, 20, 16 };
    for (bool full : { true, false })
    {
        SCOPED_TRACE(full ? "pick full" : "pick half");
        ASSERT_TRUE(r->beginPick(&window, rect));
        r->pushPickId(MSG_Address(7), 70);
        r->drawIcon(icon, ix, iy, full);
        MSG_Address address;
        int value = 0;
        r->endPick(address, value);
        std::vector<unsigned long> pixels =
            readBack(dpy(), r->getPickPixmap(), rect.width, rect.height);
        ASSERT_EQ(pixels.size(), size_t(rect.width * rect.height));
        int wrong = 0, marked = 0;
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x)
            {
                int sx = x + rect.x - ix, sy = y + rect.y - iy;
                bool expected = sx >= 0 && sx < 5 && sy >= 0 && sy < 3 && sample.opaque(sx, sy) &&
                                (full || sample.onBoard(sx, sy));
                unsigned long p = pixels[size_t(y * rect.width + x)];
                wrong += p != (expected ? 1u : 0u);
                marked += p != 0;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(marked, full ? 9 : 4);
    }

    // Nothing without a pass or an icon.
    r->drawIcon(icon, 0, 0, true);
    ASSERT_TRUE(r->begin(&window, RE_Rect(), false));
    r->drawIcon(nullptr, 0, 0, true);
    r->end();
}

// ---------------------------------------------------------------------------
// Icon files on the theme path

namespace {
const char *const thePathVariables[] = { "VONK_PREFERENCES_PATH", "VONK_THEME_PATH",
                                         "VONK_LAYOUT_PATH",      "VONK_DOCUMENT_PATH",
                                         "VONK_PLUGIN_PATH",      "VONK_PRESET_PATH",
                                         "VONK_CUSTOMNODE_PATH",  "VONK_FONT_PATH" };

// An 8-bit TIFF of the icon, rows from the top, with an alpha channel of
// 99 when channels is 4.
bool
writeTiff(const std::string &path, const TEST_Icon &icon, int channels)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(icon.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(icon.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
    if (channels == 4)
    {
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    bool ok = true;
    std::vector<unsigned char> row(size_t(icon.width) * size_t(channels));
    for (int y = 0; y < icon.height && ok; ++y)
    {
        for (int x = 0; x < icon.width; ++x)
        {
            for (int c = 0; c < 3; ++c)
                row[size_t(x * channels + c)] = icon.at(x, y)[c];
            if (channels == 4)
                row[size_t(x * channels + 3)] = 99;
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

int
removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return std::remove(path);
}

class REIconFile : public REIcon
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/re_icon.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        ASSERT_EQ(mkdir((myDir + "/Icons").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((myDir + "/Icons/Nodes").c_str(), 0700), 0);
        // Every kind points into the scratch directory, the theme at it.
        for (const char *name : thePathVariables)
            setenv(name, myDir.c_str(), 1);
        REIcon::SetUp();
        ASSERT_TRUE(UT_ErrorMgr::start());
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::FILEMANAGER | PI_PluginMgr::IMAGEREADER,
                                        PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
        PI_PluginMgr::FileList files;
        files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
        testing::internal::CaptureStdout();
        bool loaded = PI_PluginMgr::get()->initialize(files);
        std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << printed;
        ASSERT_TRUE(PI_PathCache::start());
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        // The icons go with the server, while the plug-ins are still here.
        RE_Server::stop();
        PI_PathCache::stop();
        PI_BuiltIns::stop();
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        PREF_Manager::stop();
        UT_ErrorMgr::stop();
        REIcon::TearDown();
        for (const char *name : thePathVariables)
            unsetenv(name);
        if (!myDir.empty())
            nftw(myDir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    std::string path(const std::string &relative) const { return myDir + "/" + relative; }
    // getIcon with what it printed.
    RE_Icon *get(const char *name, const UT_Color &key, std::string &printed)
    {
        testing::internal::CaptureStdout();
        RE_Icon *icon = RE_BaseIcon::getIcon(name, key);
        printed = testing::internal::GetCapturedStdout();
        return icon;
    }

    std::string myDir;
    UT_ErrorList myErrors;
};
} // namespace

TEST_F(REIconFile, LoadedThroughTheThemePath)
{
    const TEST_Icon sample = sampleIcon();
    ASSERT_TRUE(writeTiff(path("Icons/sample.tif"), sample, 3));
    ASSERT_TRUE(writeTiff(path("Icons/Nodes/alpha.tif"), sample, 4));
    const int before = RE_BaseIcon::getNumCached();
    struct Case
    {
        const char *name;
        UT_Color key;
        int kr, kg, kb;
    } cases[] = {
        { "sample.tif", theMagenta, 255, 0, 255 },
        { "Nodes/alpha.tif", theMagenta, 255, 0, 255 },
        // The same file under another key colour: a second entry.
        { "sample.tif", UT_Color(UT_Color::RGB, 0, 1, 0), 0, 255, 0 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string printed;
        RE_Icon *icon = get(c.name, c.key, printed);
        ASSERT_NE(icon, nullptr) << printed;
        EXPECT_EQ(printed, "");
        EXPECT_EQ(icon->getWidth(), 5);
        EXPECT_EQ(icon->getHeight(), 3);
        for (int s = 0; s < RE_Server::get()->getNumXScreens(); ++s)
            EXPECT_EQ(wrongPixels(dpy(), icon, s, sample, c.kr, c.kg, c.kb), 0) << "screen " << s;
        // Loaded once: the next request is answered from the cache.
        EXPECT_EQ(get(c.name, c.key, printed), icon);
    }
    EXPECT_EQ(RE_BaseIcon::getNumCached(), before + 3);
    EXPECT_EQ(myErrors.getNumErrors(), 0);
}

TEST_F(REIconFile, MissingUnreadableAndRefusedNames)
{
    const TEST_Icon sample = sampleIcon();
    const int before = RE_BaseIcon::getNumCached();
    std::string printed;

    // No file: null each time, without a message.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(get("missing.tif", theMagenta, printed), nullptr);
        EXPECT_EQ(printed, "");
    }

    // A file no plug-in reads: the loading step's message, nothing cached,
    // and a good file in its place is read at the next request.
    {
        std::ofstream junk(path("Icons/late.tif"));
        junk << "not an image\n";
    }
    EXPECT_EQ(get("late.tif", theMagenta, printed), nullptr);
    EXPECT_EQ(printed, "Couldn't open icon file " + path("Icons/late.tif") + "\n");
    EXPECT_EQ(RE_BaseIcon::getNumCached(), before);
    ASSERT_TRUE(writeTiff(path("Icons/late.tif"), sample, 3));
    RE_Icon *late = get("late.tif", theMagenta, printed);
    ASSERT_NE(late, nullptr) << printed;
    EXPECT_EQ(wrongPixels(dpy(), late, 0, sample), 0);

    // Names that would lead out of the icon folder are not looked up, even
    // where a readable file answers them.
    ASSERT_TRUE(writeTiff(path("outside.tif"), sample, 3));
    ASSERT_TRUE(writeTiff(path("Icons/sample.tif"), sample, 3));
    ASSERT_TRUE(writeTiff(path("Icons/ctrl\x01.tif"), sample, 3));
    const std::string absolute = path("Icons/sample.tif");
    for (const char *name : { "../outside.tif", "Nodes/../sample.tif", "ctrl\x01.tif",
                              absolute.c_str() })
    {
        EXPECT_EQ(get(name, theMagenta, printed), nullptr) << name;
        EXPECT_EQ(printed, "");
    }
    EXPECT_NE(get("sample.tif", theMagenta, printed), nullptr);
    EXPECT_EQ(RE_BaseIcon::getNumCached(), before + 2);
}

// The cache-only look-up answers what is cached and never reads a file,
// even where the theme path holds one; a dropped registration shows as
// null, which is how callers tell a refused icon.
TEST_F(REIconFile, CacheOnlyLookUpReadsNoFile)
{
    const TEST_Icon sample = sampleIcon();
    ASSERT_TRUE(writeTiff(path("Icons/ondisk.tif"), sample, 3));
    const int before = RE_BaseIcon::getNumCached();
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("ondisk.tif", theMagenta), nullptr);
    EXPECT_EQ(RE_BaseIcon::getNumCached(), before);
    std::string printed;
    RE_Icon *loaded = get("ondisk.tif", theMagenta, printed);
    ASSERT_NE(loaded, nullptr) << printed;
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("ondisk.tif", theMagenta), loaded);
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("ondisk.tif", theGreen), nullptr);

    EXPECT_TRUE(RE_BaseIcon::registerIcon("kept", theMagenta, sample.rgb.data(), 5, 3));
    RE_Icon *kept = RE_BaseIcon::findCachedIcon("kept", theMagenta);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getWidth(), 5);
    EXPECT_TRUE(RE_BaseIcon::registerIcon("dropped", theMagenta, nullptr, 5, 3));
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("dropped", theMagenta), nullptr);
    EXPECT_EQ(RE_BaseIcon::findCachedIcon(nullptr, theMagenta), nullptr);
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("", theMagenta), nullptr);
    EXPECT_EQ(RE_BaseIcon::getNumCached(), before + 2);

    // Without a cache there is nothing to find.
    RE_Server::stop();
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("kept", theMagenta), nullptr);
}
