/*
 * Checks the compiled-in icon tables at three depths: as plain data, against a fresh run of
 * icon2c, and as pixmaps and masks held by an X server. The expected names and sizes are written
 * out here and merged by listedSizes, so adding, removing or resizing an icon means changing these
 * lists and the counts 167, 83 and 250 with them. The plain tests read table rows through
 * countRows and findRow, while the ICONStart tests need a running server and count registrations
 * from the number already cached. Magenta links the stages: it marks undrawn pixels in a row, is
 * the colour the registry is asked with, and turns into zero in the mask.
 */
#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The built-in icon tables: their rows against the application's list of
// icons, one row against icon2c's own output for its picture, and the two
// managers' start-up registering every icon with the X layer's registry.

#include "ICON_DefaultIconMgr.h"
#include "ICON_NodeIconMgr.h"
#include "ICON_Table.h"
#include "ICON_TableRow.h"
#include "RE_BaseIcon.h"
#include "RE_Icon.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UT_Colors.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Keyed by the full row name with its extension, the value being width, then height.
typedef std::map<std::string, std::pair<int, int>> SizeMap;

// The icons by size, as the application's list gives them.
struct SizeGroup
{
    // One size shared by all the names; these are bare, and listedSizes adds the extension.
    int width, height;
    std::vector<std::string> names;
};

// Builds the list for ICONdefaultTable, 167 names once the spinner frames are in. The order of
// groups and names is free, since listedSizes sorts them into a map, except that the 50 by 16
// group must stay third.
std::vector<SizeGroup>
generalGroups()
{
    std::vector<SizeGroup> groups = {
        {16, 16, {"CLUSquare", "EyeDropper", "FigureEditAddPoints", "FigureEditFreehand",
                  "FigureEditTranslate", "HSCircle", "Help", "Locked", "Loop", "LoopBounce",
                  "LoopStop", "OverlayOff", "OverlayOn", "SVSquare", "ScrollCenter",
                  "ScrollCentroid", "ScrollHome", "TitleClose", "TitleMenu", "Unlocked",
                  "VCRBegin", "VCRBeginSel", "VCREnd", "VCREndSel", "VCRPlayFwd", "VCRPlayFwdSel",
                  "VCRPlayRev", "VCRPlayRevSel", "VCRStepFwd", "VCRStepFwdDis", "VCRStepFwdSel",
                  "VCRStepRev", "VCRStepRevDis", "VCRStepRevSel", "VCRStop", "VCRStopSel",
                  "WipeBottomDiagonal", "WipeDiamond", "WipeDissolve", "WipeHorizontal",
                  "WipeIris", "WipeNone", "WipeRegion", "WipeTopDiagonal", "WipeVertical",
                  "fit"}},
        {26, 16, {"Animated", "AnimatedDisabled", "AnimatedError", "AnimatedInside",
                  "AnimatedInsideDisabled", "AnimatedInsideError", "Key", "KeyDisabled",
                  "KeyError", "KeyInside", "KeyInsideDisabled", "KeyInsideError", "NotAnimated",
                  "NotAnimatedDisabled", "NotAnimatedInside", "NotAnimatedInsideDisabled",
                  "NotAnimatedInsideError"}},
        {50, 16, {}},
        {26, 26, {"FigureEditBroken", "FigureEditColorAutoInc", "FigureEditEllipse",
                  "FigureEditPoints", "FigureEditRectangle", "FigureEditRotate",
                  "FigureEditScale", "FigureEditSpline", "MorphConnect", "MorphEditConnections",
                  "MorphViewBoundary", "MorphViewConnections", "MorphViewSource",
                  "MorphViewTarget"}},
        {23, 23, {"CreateGroup", "CreateUnderlay", "Find", "FitView", "GroupExtra", "GroupIO",
                  "GroupNP", "HueCircle", "Navigator", "SelectView", "UnGroup"}},
        {59, 24, {"NodeMenu/color", "NodeMenu/comp", "NodeMenu/convert", "NodeMenu/custom",
                  "NodeMenu/filter", "NodeMenu/importFootage", "NodeMenu/mattes",
                  "NodeMenu/plugins", "NodeMenu/sources", "NodeMenu/timing", "NodeMenu/xform"}},
        {24, 24, {"CCBCG", "CCChannelSwap", "CCContrastStretch", "CCCurves", "CCFstops",
                  "CCHueAdjust", "CCInvert", "CCMonochrome", "CCPrinterLights"}},
        {26, 18, {"trk_XY", "trk_match", "trk_name", "trk_path", "trk_points", "trk_search"}},
        {33, 18, {"channelSel", "pixelratio", "roiSel", "sizeSel", "sourceSel", "zoomSel"}},
        {18, 16, {"FolderNew", "FolderUp", "HiddenFilesOff", "HiddenFilesOn", "Refresh"}},
        {38, 38, {"messageError", "messageInfo", "messageQuestion", "messageWarning"}},
        {19, 16, {"ListCompression", "ListNoCompression", "controlOverlay"}},
        {20, 16, {"FileBrowse", "FileBrowseOpen", "TitleSplit"}},
        {83, 16, {"AutoKeyDisabled", "AutoKeyOff", "AutoKeyOn"}},
        {30, 16, {"FollowSelection", "FollowSelectionOff"}},
        {31, 16, {"statusNeedExec", "statusNoExec"}},
        {9, 9, {"x_large_black", "x_large_white"}},
        {7, 7, {"x_small_black", "x_small_white"}},
        {14, 15, {"SizeMenu"}},
        {23, 10, {"unpinned"}},
        {23, 12, {"pinned"}},
        {23, 24, {"trkNewPoint"}},
        {36, 18, {"ExtraParms"}},
    };
    // spinner.0001 to spinner.0016.
    for (int i = 1; i <= 16; ++i)
    {
        // The zero padding to four digits is part of the name: i = 1 gives spinner.0001 and i = 16
        // gives spinner.0016.
        char name[32];
        std::snprintf(name, sizeof(name), "spinner.%04d", i);
        // Index 2 is the 50 by 16 group, left empty above for these frames. A group inserted
        // before it would give the frames the wrong size.
        groups[2].names.push_back(name);
    }
    return groups;
}

// The 83 names of ICONnodeTable without folder or extension; they need no sizes because
// listedSizes gives each of them 60 by 45.
std::vector<std::string>
nodeNames()
{
    return {"32pulldown", "32pushup", "add", "atop", "bitdepth", "blur", "brightness",
            "bumpmap", "channelswap", "chromakey", "color", "colorbars", "colorcorrect",
            "colorcurves", "comment", "contrast", "convolve", "cornerpin", "crop", "degrain",
            "deinterlace", "diff", "dissolve", "edge", "emboss", "erodedilate", "filegroup",
            "flipflop", "fstops", "gamma", "gradient", "grain", "group", "hueadjust", "imagein",
            "imageout", "indexedcolor", "inside", "interlace", "invert", "lintolog", "logtolin",
            "lumakey", "matchmove", "merge", "minmax", "monochrome", "morph", "multicomp",
            "multiply", "outside", "over", "pixmath", "plugins", "posterize", "premultiply",
            "printerlights", "rank", "resize", "roto", "sequence", "sharpen", "skew", "split",
            "stabilize", "subtract", "text", "timeblur", "track", "transform", "ultimatte",
            "ultimatteAE", "ultimatteCC", "ultimatteCSC", "ultimatteGK", "under", "unknown",
            "unpremultiply", "unsharpmask", "vectorblur", "vectorwarp", "videosafe", "zcomp"};
}

// Turns the lists into row names, so that "blur" becomes "Nodes/blur.tiff" and "zoomSel" becomes
// "zoomSel.tiff". A name listed twice collapses into one entry, which the caller notices as a size
// below the expected count.
SizeMap
listedSizes(bool nodes)
{
    SizeMap sizes;
    if (nodes)
        for (const std::string &n : nodeNames())
            sizes["Nodes/" + n + ".tiff"] = {60, 45};
    else
        for (const SizeGroup &g : generalGroups())
            for (const std::string &n : g.names)
                sizes[n + ".tiff"] = {g.width, g.height};
    return sizes;
}

// Counts up to the row whose name is null, which is not included. The table must end in such a
// row, as nothing else bounds the walk.
int
countRows(const ICON_TableRow *rows)
{
    int n = 0;
    while (rows[n].name)
        ++n;
    return n;
}

// A linear search for the exact name, folder and extension included. It relies on the closing null
// row and returns null when the name is absent, so callers assert on the result before using it.
const ICON_TableRow *
findRow(const ICON_TableRow *rows, const char *name)
{
    for (; rows->name; ++rows)
        if (std::strcmp(rows->name, name) == 0)
            return rows;
    return nullptr;
}

} // namespace

// Three checks together prove a one to one match: the list and the table have equal counts, the
// rows never repeat a name, and each row is found in the list. None of them would do alone; a
// missing icon, for one, shows only in the count.
TEST(ICONTables, RowsMatchTheListInByteOrder)
{
    struct Case
    {
        const char *what;
        const ICON_TableRow *rows;
        bool nodes;
        int count;
    } cases[] = {
        {"general", ICONdefaultTable, false, 167},
        {"node", ICONnodeTable, true, 83},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const SizeMap listed = listedSizes(c.nodes);
        // Checks the list in this file first, so that a duplicate or forgotten name here is not
        // mistaken for a fault of the table.
        ASSERT_EQ(int(listed.size()), c.count);
        ASSERT_EQ(countRows(c.rows), c.count);
        // The closing row, which must be null throughout and not only in its name.
        const ICON_TableRow *end = c.rows + c.count;
        EXPECT_EQ(end->width, 0);
        EXPECT_EQ(end->height, 0);
        EXPECT_EQ(end->data, nullptr);
        for (const ICON_TableRow *row = c.rows; row != end; ++row)
        {
            SCOPED_TRACE(row->name);
            // Strictly ascending: byte order and no name twice.
            if (row != c.rows)
            {
                // Looking back one row is valid only because the first row is skipped.
                EXPECT_LT(std::strcmp(row[-1].name, row->name), 0);
            }
            auto it = listed.find(row->name);
            // Stops the test on an unlisted name, as the lines below read through the iterator.
            ASSERT_NE(it, listed.end());
            EXPECT_EQ(row->width, it->second.first);
            EXPECT_EQ(row->height, it->second.second);
            ASSERT_NE(row->data, nullptr);
        }
    }
    const ICON_TableRow *zoom = findRow(ICONdefaultTable, "zoomSel.tiff");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->width, 33);
    EXPECT_EQ(zoom->height, 18);
    const ICON_TableRow *blur = findRow(ICONnodeTable, "Nodes/blur.tiff");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->width, 60);
    EXPECT_EQ(blur->height, 45);
    // Capitals before lower case.
    EXPECT_STREQ(ICONdefaultTable[0].name, "Animated.tiff");
    // Index 166 is the last of the 167 rows, just before the null row.
    EXPECT_STREQ(ICONdefaultTable[166].name, "zoomSel.tiff");
    EXPECT_STREQ(ICONnodeTable[0].name, "Nodes/32pulldown.tiff");
}

namespace
{

// Runs icon2c on a picture of the build's icon folder into a fresh file;
// the bytes of its array.
std::vector<unsigned char>
icon2cBytes(const std::string &iconName, std::string &source)
{
    // Must be a writable array: mkstemp replaces the X's in place, and the result is then used as
    // the converter's output path.
    char pattern[] = "/tmp/icon_tables_XXXXXX";
    const int fd = mkstemp(pattern);
    EXPECT_GE(fd, 0);
    close(fd);
    std::remove(pattern);
    const std::string input = std::string(VONK_ICON_WORK_DIR) + "/" + iconName;
    const pid_t pid = fork();
    if (pid == 0)
    {
        // Sends the converter's standard output to /dev/null so that it does not mix with the
        // test's report; its standard error still shows.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, 1);
        // The arguments are the picture, the icon name and the output path. The cast matters
        // because execl is variadic and needs a null of pointer type as its end mark.
        execl(ICON2C_PATH, ICON2C_PATH, input.c_str(), iconName.c_str(), pattern,
              static_cast<char *>(nullptr));
        // Reached only when execl fails. _exit ends the child at once, without carrying on with
        // the tests or flushing output buffers copied from the parent, and the status check below
        // then sees 127.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(pattern);
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(pattern);
    std::vector<unsigned char> bytes;
    // The array body lies between the opening brace with its newline and tab, and the newline
    // before the closing brace.
    const size_t open = source.find("{\n\t");
    const size_t shut = source.find("\n};");
    if (open == std::string::npos || shut == std::string::npos)
        return bytes;
    // The opening mark is three characters long. With open at 10 and shut at 50 this takes 37
    // characters, from 13 up to 49.
    const std::string body = source.substr(open + 3, shut - open - 3);
    // strtoul accepts the 0x prefix and stops at the first character that is no hex digit, so
    // "0x1f," gives 31. The next search starts two characters on, past the prefix just read.
    for (size_t at = body.find("0x"); at != std::string::npos; at = body.find("0x", at + 2))
        bytes.push_back(static_cast<unsigned char>(std::strtoul(body.c_str() + at, nullptr, 16)));
    return bytes;
}

} // namespace

// Takes one icon from each table and compares the compiled-in bytes with a new conversion, so a
// table left behind by a changed picture or converter fails here.
TEST(ICONTables, RowEqualsIcon2cOutputForItsPicture)
{
    for (const char *name : {"zoomSel.tiff", "Nodes/blur.tiff"})
    {
        SCOPED_TRACE(name);
        const ICON_TableRow *row = findRow(ICONdefaultTable, name);
        if (!row)
            row = findRow(ICONnodeTable, name);
        ASSERT_NE(row, nullptr);
        std::string source;
        const std::vector<unsigned char> bytes = icon2cBytes(name, source);
        // Three bytes a pixel: 33 * 18 * 3 = 1782 for zoomSel and 60 * 45 * 3 = 8100 for blur. The
        // comparison below depends on this check for its length.
        ASSERT_EQ(bytes.size(), size_t(row->width) * size_t(row->height) * 3) << source;
        EXPECT_EQ(std::memcmp(bytes.data(), row->data, bytes.size()), 0);
        std::string prefix = name;
        // Rebuilds the macro prefix: "Nodes/blur.tiff" loses its extension, then its slash becomes
        // an underscore, giving Nodes_blur.
        prefix = prefix.substr(0, prefix.rfind('.'));
        for (char &ch : prefix)
            if (ch == '/' || ch == '.')
                ch = '_';
        // The newline in the searched text ends the number, so a width of 60 does not match a
        // macro of 600.
        EXPECT_NE(source.find("#define " + prefix + "_SIZEX " + std::to_string(row->width) + "\n"),
                  std::string::npos);
        EXPECT_NE(source.find("#define " + prefix + "_SIZEY " + std::to_string(row->height) + "\n"),
                  std::string::npos);
    }
    // Where nothing is drawn the icon is magenta, the transparent colour:
    // the corners of the zoom menu's magnifier; the glass and the plus are
    // not.
    const ICON_TableRow *zoom = findRow(ICONdefaultTable, "zoomSel.tiff");
    ASSERT_NE(zoom, nullptr);
    auto magenta = [zoom](int x, int y) {
        // Rows are stored top to bottom with no padding. The corner (32, 17) is pixel 17 * 33 + 32
        // = 593, at byte 1779, the last triple of the 1782.
        const unsigned char *p = zoom->data + (size_t(y) * size_t(zoom->width) + size_t(x)) * 3;
        return p[0] == 255 && p[1] == 0 && p[2] == 255;
    };
    for (auto xy : {std::make_pair(0, 0), std::make_pair(32, 0), std::make_pair(0, 17),
                    std::make_pair(32, 17)})
        EXPECT_TRUE(magenta(xy.first, xy.second));
    // Guards against a picture that is blank apart from its corners: more than 40 of the 594
    // pixels must be drawn.
    int opaque = 0;
    for (int y = 0; y < zoom->height; ++y)
        for (int x = 0; x < zoom->width; ++x)
            opaque += !magenta(x, y);
    EXPECT_GT(opaque, 40);
}

namespace
{

// With the server up: the registry from RE_Server::start to stop. No theme
// path is set up, so a look-up can be answered from the cache alone.
class ICONStart : public RE_Fixture
{
protected:
    // The base class comes first, then the server, and only then the count, so that icons cached
    // by that point are not taken for ones registered by a test.
    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
        myBefore = RE_BaseIcon::getNumCached();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the server goes before the base class takes down its own part.
        RE_Server::stop();
        RE_Fixture::TearDown();
    }
    // The number of cached icons before the test registers its own; expected counts are given
    // relative to it.
    int myBefore = 0;
};

} // namespace

TEST_F(ICONStart, BothStartsRegisterEveryIcon)
{
    // Refused icons are reported on standard output, so an empty capture shows that no row was
    // turned down.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ICON_DefaultIconMgr::start());
    EXPECT_TRUE(ICON_NodeIconMgr::start());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // 167 general icons and 83 node icons.
    EXPECT_EQ(RE_BaseIcon::getNumCached(), myBefore + 250);

    // The icon catalogue's look-up, under magenta, finds the built-in image.
    RE_Icon *zoom = RE_BaseIcon::getIcon("zoomSel.tiff", UT_MAGENTA);
    ASSERT_NE(zoom, nullptr);
    // The same pointer, so getIcon answered with the registered icon and did not make another.
    EXPECT_EQ(zoom, RE_BaseIcon::findCachedIcon("zoomSel.tiff", UT_MAGENTA));
    EXPECT_EQ(zoom->getWidth(), 33);
    EXPECT_EQ(zoom->getHeight(), 18);
    RE_Icon *blur = RE_BaseIcon::findCachedIcon("Nodes/blur.tiff", UT_MAGENTA);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->getWidth(), 60);
    EXPECT_EQ(blur->getHeight(), 45);
    // Under black, the default colour value, nothing was registered.
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("zoomSel.tiff", UT_Color()), nullptr);

    // What the server holds: the row's pixels, masked out where magenta.
    const ICON_TableRow *row = findRow(ICONdefaultTable, "zoomSel.tiff");
    ASSERT_NE(row, nullptr);
    XVisualInfo *visual = RE_xlib(RE_Server::get()->getVisualInfo(0));
    ASSERT_NE(visual, nullptr);
    std::vector<unsigned long> pixels = readBack(dpy(), zoom->getPixmap(0), 33, 18);
    std::vector<unsigned long> mask = readBack(dpy(), zoom->getMask(0), 33, 18);
    ASSERT_EQ(pixels.size(), size_t(33 * 18));
    ASSERT_EQ(mask.size(), size_t(33 * 18));
    // Gives the position of a mask's lowest set bit: 0xff0000 gives 16 and 0xff gives 0. The test
    // for zero keeps an empty mask from looping for ever.
    auto shift = [](unsigned long m) {
        int s = 0;
        while (m && !(m & 1))
        {
            m >>= 1;
            ++s;
        }
        return s;
    };
    int wrong = 0;
    for (int i = 0; i < 33 * 18; ++i)
    {
        const unsigned char *p = row->data + size_t(i) * 3;
        // Puts each byte into its channel unscaled, which needs a visual with eight bits a
        // channel. With masks 0xff0000, 0xff00 and 0xff, the bytes 0x12, 0x34, 0x56 become
        // 0x123456.
        const unsigned long expected = (unsigned long)p[0] << shift(visual->red_mask) |
                                       (unsigned long)p[1] << shift(visual->green_mask) |
                                       (unsigned long)p[2] << shift(visual->blue_mask);
        // Leaves out pixel bits that belong to no colour channel, whose value says nothing about
        // the picture.
        const unsigned long rgbMask = visual->red_mask | visual->green_mask | visual->blue_mask;
        const bool transparent = p[0] == 255 && p[1] == 0 && p[2] == 255;
        // The colour under a transparent pixel is not compared, since the mask hides it; only its
        // mask bit is checked below.
        wrong += !transparent && (pixels[size_t(i)] & rgbMask) != expected;
        wrong += mask[size_t(i)] != (transparent ? 0u : 1u);
    }
    EXPECT_EQ(wrong, 0);

    // The stops leave the icons with the registry.
    ICON_DefaultIconMgr::stop();
    ICON_NodeIconMgr::stop();
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("zoomSel.tiff", UT_MAGENTA), zoom);
    EXPECT_EQ(RE_BaseIcon::getNumCached(), myBefore + 250);
}

// The walk ends at the null row, and at the first icon the registry drops,
// which a warning names; the rows after it are not registered.
TEST_F(ICONStart, WalkStopsAtTheNullRowOrTheFirstRefusal)
{
    // Twelve bytes, enough for a 2 by 2 icon; the 1 by 2 icon needs only the first six.
    const unsigned char rgb[2 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3};
    struct Case
    {
        const char *what;
        std::vector<ICON_TableRow> rows;
        int registered;
        std::string printed;
    } cases[] = {
        {"empty", {{nullptr, 0, 0, nullptr}}, 0, ""},
        {"two", {{"a.tiff", 2, 2, rgb}, {"b.tiff", 1, 2, rgb}, {nullptr, 0, 0, nullptr}}, 2, ""},
        {"refused second",
         {{"c.tiff", 2, 2, rgb}, {"d.tiff", 0, 2, rgb}, {"e.tiff", 2, 2, rgb},
          {nullptr, 0, 0, nullptr}},
         1, "WARNING: Unable to register the built-in icon 'd.tiff'\n"},
        {"no data",
         {{"f.tiff", 2, 2, nullptr}, {"g.tiff", 2, 2, rgb}, {nullptr, 0, 0, nullptr}}, 0,
         "WARNING: Unable to register the built-in icon 'f.tiff'\n"},
    };
    int total = myBefore;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        EXPECT_EQ(ICON_Table::registerRows(c.rows.data()), c.registered);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        total += c.registered;
        EXPECT_EQ(RE_BaseIcon::getNumCached(), total);
    }
    EXPECT_NE(RE_BaseIcon::findCachedIcon("b.tiff", UT_MAGENTA), nullptr);
    // Both this icon and g.tiff are valid rows, so their absence comes from the walk having
    // stopped before them.
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("e.tiff", UT_MAGENTA), nullptr);
    EXPECT_EQ(RE_BaseIcon::findCachedIcon("g.tiff", UT_MAGENTA), nullptr);
    // A null table is accepted and counts as empty, like a table holding just the null row.
    EXPECT_EQ(ICON_Table::registerRows(nullptr), 0);
}

namespace
{

// One icon as the server shows it over a button's grey: 0xRRGGBB a pixel.
struct ShownIcon
{
    std::string name;
    int width, height;
    // Holds width * height values, row by row from the top.
    std::vector<uint32_t> rgb;
};

// Stands in for transparent pixels, both on the sheet and when icons are compared.
const uint32_t theSheetGrey = 0x6b6b6b;

// Writes the icons side by side in rows, named by nothing but their place
// in the tables' order, as a binary PPM for a person to look at.
void
writeContactSheet(const std::vector<ShownIcon> &icons, const std::string &path)
{
    const int sheetWidth = 720, gap = 4;
    struct Place
    {
        int x, y;
    };
    std::vector<Place> places;
    int x = gap, y = gap, rowHeight = 0;
    for (const ShownIcon &icon : icons)
    {
        // Starts a new row when the icon and its right margin no longer fit. Icons 60 wide stand
        // at 4, 68 and so on up to 644; the next, at 708, would need 772 and wraps. An icon must
        // be at most 712 wide to fit a row at all.
        if (x + icon.width + gap > sheetWidth)
        {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += icon.width + gap;
        // The tallest icon so far sets how far down the next row begins.
        rowHeight = std::max(rowHeight, icon.height);
    }
    const int sheetHeight = y + rowHeight + gap;
    // Filled with a grey darker than theSheetGrey, so that the edges of each icon's tile can be
    // seen.
    std::vector<unsigned char> sheet(size_t(sheetWidth) * size_t(sheetHeight) * 3, 0x40);
    for (size_t i = 0; i < icons.size(); ++i)
        for (int v = 0; v < icons[i].height; ++v)
            for (int u = 0; u < icons[i].width; ++u)
            {
                const uint32_t c = icons[i].rgb[size_t(v) * size_t(icons[i].width) + size_t(u)];
                unsigned char *p =
                    &sheet[(size_t(places[i].y + v) * size_t(sheetWidth) + size_t(places[i].x + u)) * 3];
                // The casts keep the low eight bits: 0x123456 is written as 0x12, 0x34, 0x56.
                p[0] = static_cast<unsigned char>(c >> 16);
                p[1] = static_cast<unsigned char>(c >> 8);
                p[2] = static_cast<unsigned char>(c);
            }
    std::ofstream out(path, std::ios::binary);
    // The header must end in exactly one newline after the maximum value 255; the pixel bytes
    // follow directly.
    out << "P6\n" << sheetWidth << " " << sheetHeight << "\n255\n";
    out.write(reinterpret_cast<const char *>(sheet.data()), std::streamsize(sheet.size()));
}

} // namespace

// The contact sheet: every built-in icon drawn by the server from its
// registered pixmap and mask, over a button's grey. Each is a picture of
// its own: no two icons of different names look the same, and each shows
// more than three colours (a glyph's antialiased edge, a plate and its
// label), where the old placeholders had a frame and two stripes. The
// sheet is written beside the icons' pictures in the build.
TEST_F(ICONStart, ContactSheetShowsEveryIconAsItsOwnPicture)
{
    ASSERT_TRUE(ICON_DefaultIconMgr::start());
    ASSERT_TRUE(ICON_NodeIconMgr::start());
    XVisualInfo *visual = RE_xlib(RE_Server::get()->getVisualInfo(0));
    ASSERT_NE(visual, nullptr);
    auto shift = [](unsigned long m) {
        int s = 0;
        while (m && !(m & 1))
        {
            m >>= 1;
            ++s;
        }
        return s;
    };
    const int red = shift(visual->red_mask), green = shift(visual->green_mask),
              blue = shift(visual->blue_mask);

    std::vector<ShownIcon> shown;
    // The general table goes first, then the node table, which fixes the order of the icons on the
    // sheet.
    for (const ICON_TableRow *rows : {ICONdefaultTable, ICONnodeTable})
        for (const ICON_TableRow *row = rows; row->name; ++row)
        {
            SCOPED_TRACE(row->name);
            RE_Icon *icon = RE_BaseIcon::findCachedIcon(row->name, UT_MAGENTA);
            ASSERT_NE(icon, nullptr);
            const std::vector<unsigned long> pixels =
                readBack(dpy(), icon->getPixmap(0), row->width, row->height);
            const std::vector<unsigned long> mask =
                readBack(dpy(), icon->getMask(0), row->width, row->height);
            ASSERT_EQ(pixels.size(), size_t(row->width) * size_t(row->height));
            ASSERT_EQ(mask.size(), pixels.size());
            ShownIcon one{row->name, row->width, row->height, {}};
            for (size_t i = 0; i < pixels.size(); ++i)
            {
                const unsigned long p = pixels[i];
                // Brings the server's pixel into 0xRRGGBB whatever the order of the visual's
                // channels, or takes the button grey where the mask is zero.
                one.rgb.push_back(mask[i] ? uint32_t((p & visual->red_mask) >> red) << 16 |
                                                uint32_t((p & visual->green_mask) >> green) << 8 |
                                                uint32_t((p & visual->blue_mask) >> blue)
                                          : theSheetGrey);
            }
            shown.push_back(std::move(one));
        }
    ASSERT_EQ(shown.size(), 250u);
    // Written before the comparisons below, so the sheet is there to look at when one of them
    // fails. The path leads one folder above VONK_ICON_WORK_DIR.
    writeContactSheet(shown, std::string(VONK_ICON_WORK_DIR) + "/../icon-contact-sheet.ppm");

    // The size is part of the key because the pixel list alone does not tell a 2 by 3 icon from a
    // 3 by 2 one.
    std::map<std::pair<std::pair<int, int>, std::vector<uint32_t>>, std::string> seen;
    for (const ShownIcon &icon : shown)
    {
        SCOPED_TRACE(icon.name);
        // The grey shown through transparent pixels counts as one of the colours.
        std::set<uint32_t> colours(icon.rgb.begin(), icon.rgb.end());
        EXPECT_GT(colours.size(), 3u);
        // On a duplicate, emplace keeps the earlier entry and returns it, so the message below can
        // name the icon this one resembles.
        auto inserted = seen.emplace(std::make_pair(std::make_pair(icon.width, icon.height), icon.rgb),
                                     icon.name);
        EXPECT_TRUE(inserted.second) << "looks the same as " << inserted.first->second;
    }
}
