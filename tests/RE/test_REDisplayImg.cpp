/*
 * Checks display images by writing pixels into an image's memory, by hand, through RE_ImageBlit or
 * through RE_DispImgIO, and comparing the bytes either there or after a trip through a pixmap and
 * XGetImage. The fixture REDisplayImg connects to a chosen server with startOn, which comes before
 * an image is created because the image takes its layout and memory kind from that server.
 * REDispImgIO builds on it with the error manager, the TIFF plug-in and a scratch directory. The
 * attach hook and the server's shared memory flag are shared by the whole process, so tests set or
 * check them themselves and TearDown clears the hook.
 */
#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Display images on both test servers (with and without shared memory):
// byte offsets, image-row addressing, puts read back from a pixmap, the
// fallback when the server refuses the segment, and the removal of the
// segments; reading TIFF files into them through the plug-in.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "RE_DispImgIO.h"
#include "RE_DisplayImg.h"
#include "RE_ImageBlit.h"
#include "RE_ImageOp.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <tiffio.h>

#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// The segment ids of /proc/sysvipc/shm made by this process.
std::vector<int>
ownSegments()
{
    std::vector<int> ids;
    std::ifstream in("/proc/sysvipc/shm");
    std::string line;
    // The first line holds the column titles and is dropped.
    std::getline(in, line);
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        long key, id, perms, size, cpid;
        // The fifth column is the pid of the creator, so segments made by the X server or by
        // programs running at the same time are left out. A line that does not begin with five
        // numbers is skipped.
        if (words >> key >> id >> perms >> size >> cpid && cpid == long(getpid()))
            ids.push_back(int(id));
    }
    return ids;
}

bool
contains(const std::vector<int> &ids, int id)
{
    for (int i : ids)
        if (i == id)
            return true;
    return false;
}

// SetUp is inherited and no test here may count on a connection being there: each one calls
// startOn first, or has REDispImgIO's SetUp do it.
class REDisplayImg : public RE_Fixture
{
protected:
    void TearDown() override
    {
        // The hook is static and would otherwise stay in force for the tests that follow. The
        // renderer stops before the base class takes the connection down.
        RE_BaseDisplayImg::setAttachHook(nullptr);
        RE_Render::stop();
        RE_Fixture::TearDown();
    }
    // Both servers: the one with shared memory and the one without.
    std::vector<std::string> displays()
    {
        // The order carries meaning: the tests take index 0 to be the server with shared memory
        // and index 1 the one without. An unset variable shortens the list, which the tests catch
        // by asserting a size of 2.
        std::vector<std::string> out;
        if (const char *d = std::getenv("DISPLAY"))
            out.push_back(d);
        if (const char *d = std::getenv("VONK_TEST_DISPLAY_NOSHM"))
            out.push_back(d);
        return out;
    }
    bool startOn(const std::string &display)
    {
        // The renderer goes before the connection it draws through. On the first call in a test
        // neither is running, so both stops also have to accept that.
        RE_Render::stop();
        RE_Server::stop();
        testing::internal::CaptureStdout();
        bool ok = RE_Server::start(display.c_str());
        testing::internal::GetCapturedStdout();
        // The renderer starts only when the connection succeeded; its own failure also gives
        // false.
        return ok && RE_Render::start();
    }
};

TEST_F(REDisplayImg, LayoutPutsAndSegments)
{
    std::vector<std::string> names = displays();
    ASSERT_EQ(names.size(), 2u) << "set DISPLAY and VONK_TEST_DISPLAY_NOSHM";
    for (size_t k = 0; k < names.size(); ++k)
    {
        SCOPED_TRACE(names[k]);
        ASSERT_TRUE(startOn(names[k]));
        RE_Server *server = RE_Server::get();
        EXPECT_EQ(server->hasSharedMemory(), k == 0);
        // Two different odd sizes, so that a swap of width and height or a rounded-up row length
        // changes the results.
        const int W = 37, H = 23;
        std::unique_ptr<RE_BaseDisplayImg> base(RE_BaseDisplayImg::create(W, H, -1));
        ASSERT_NE(base, nullptr);
        auto *image = static_cast<RE_DisplayImg *>(base.get());
        EXPECT_EQ(image->isShared(), k == 0);
        EXPECT_EQ(image->getScreen(), -1);
        EXPECT_EQ(image->getBytesPerPixel(), 4);
        // 37 x 23 x 4 = 3404 bytes: rows follow each other without padding.
        EXPECT_EQ(image->getDataSize(), size_t(W * H * 4));
        // Red, green, blue and spare byte. A pixel value 0xRRGGBB stored with its low byte first
        // has blue at byte 0 and red at byte 2.
        const int expected[4] = { 2, 1, 0, 3 };
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(image->getChannelOffsets()[c], expected[c]) << c;

        // Image coordinates grow upward from the offset while memory rows run downward. With H =
        // 23 the top image row is 200 + 22 = 222 and is memory row 0; image row 200 is memory row
        // 22; image pixel (103, 201) is memory pixel (3, 21).
        image->setOffset(100, 200);
        EXPECT_EQ(image->getRight(), 100 + W - 1);
        EXPECT_EQ(image->getTop(), 200 + H - 1);
        EXPECT_EQ(image->getImageRow(image->getTop()), image->getPixel(0, 0));
        EXPECT_EQ(image->getImageRow(image->getYOffset()), image->getPixel(0, H - 1));
        EXPECT_EQ(image->getImagePixel(103, 201), image->getPixel(3, H - 2));

        // A pattern put into a pixmap reads back as written.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                // Red depends on x alone, green on y alone and blue on both, so swapped channels,
                // swapped axes or a shifted row all show. The largest values are 36 x 7 = 252 and
                // 22 x 11 = 242, so nothing wraps within a byte.
                unsigned char *p = image->getPixel(x, y);
                p[image->getRedOffset()] = static_cast<unsigned char>(x * 7);
                p[image->getGreenOffset()] = static_cast<unsigned char>(y * 11);
                p[image->getBlueOffset()] = static_cast<unsigned char>(x ^ y);
                // The comparison further down takes the whole pixel value without a mask, so the
                // spare byte is given a known value too.
                p[image->getAlphaOffset()] = 0;
            }
        TEST_Owner owner;
        // Ten pixels larger than the image each way, which leaves room for the second put beyond
        // the first one's corner.
        TEST_TopWindow window(owner.address(), 0, 0, W + 10, H + 10);
        window.open(nullptr);
        RE_Render *r = RE_Render::get();
        ASSERT_TRUE(r->begin(&window, RE_Rect(), false));
        r->putImage(image, 0, 0, W, H);
        // Copies 5 x 3 pixels from (30, 20) in the image to (37, 23), just past the corner of the
        // first copy, so the two do not overlap.
        r->putImagePart(image, 30, 20, W, H, 5, 3);   // bottom right corner again
        r->end();
        // Reads the back pixmap rather than the window, whose contents could depend on its being
        // mapped and uncovered. The 42 x 26 area takes in both copies.
        XImage *back = XGetImage(dpy(), window.getBackPixmap(), 0, 0, unsigned(W + 5),
                                 unsigned(H + 3), AllPlanes, ZPixmap);
        ASSERT_NE(back, nullptr);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                unsigned long want = (unsigned long)((x * 7) & 255) << 16 |
                                     (unsigned long)((y * 11) & 255) << 8 |
                                     (unsigned long)((x ^ y) & 255);
                wrong += XGetPixel(back, x, y) != want;
            }
        // The last pixel of the small copy: (41, 25) lies (4, 2) from its corner (37, 23), and so
        // does (34, 22) from the source corner (30, 20).
        EXPECT_EQ(XGetPixel(back, W + 4, H + 2), XGetPixel(back, 34, 22));
        XDestroyImage(back);
        EXPECT_EQ(wrong, 0);

        // A screen past the last is the last one.
        std::unique_ptr<RE_BaseDisplayImg> last(RE_BaseDisplayImg::create(4, 4, 5));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getScreen(), server->getNumXScreens() - 1);
        // This overload takes the screen from another image; with a null one it must give null
        // instead of choosing a screen.
        std::unique_ptr<RE_BaseDisplayImg> like(RE_BaseDisplayImg::create(2, 2, last.get()));
        ASSERT_NE(like, nullptr);
        EXPECT_EQ(like->getScreen(), last->getScreen());
        EXPECT_EQ(RE_BaseDisplayImg::create(2, 2, static_cast<RE_BaseDisplayImg *>(nullptr)),
                  nullptr);

        // Segments are private to the user and go with the image.
        if (image->isShared())
        {
            shmid_ds ds;
            ASSERT_EQ(shmctl(image->getShmId(), IPC_STAT, &ds), 0);
            // The mask keeps the permission bits alone, since the mode can also carry flags such
            // as SHM_DEST.
            EXPECT_EQ(ds.shm_perm.mode & 0777, 0600u);
            EXPECT_TRUE(contains(ownSegments(), image->getShmId()));
        }
        // Noted before the image goes, as it is needed to look for the segment afterwards. An id
        // of -1 means plain memory and skips the wait.
        int id = image->getShmId();
        base.reset();
        last.reset();
        like.reset();
        // The detach reaches the server with no later request of the
        // program's: the segment goes without a sync.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             id >= 0 && contains(ownSegments(), id) && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (id >= 0)
        {
            // The loop ends when the segment is gone or when 60 seconds have passed, so the list
            // is read once more to tell which.
            EXPECT_FALSE(contains(ownSegments(), id));
        }
    }
    // Also covers the segments of last and like, whose ids were not noted.
    EXPECT_TRUE(ownSegments().empty());
}

// A blit at zoom 2 into the server's own display image, put on a pixmap and
// read back: each image pixel covers 2x2 window pixels (y down), and the
// backing colour fills the rest of the frame.
TEST_F(REDisplayImg, BlitIntoServerImage)
{
    std::vector<std::string> names = displays();
    ASSERT_EQ(names.size(), 2u) << "set DISPLAY and VONK_TEST_DISPLAY_NOSHM";
    ASSERT_TRUE(RE_ImageOp::start(3));
    IM_ImgDesc desc(IM_Region(5, 4, 0, 0), IM_BitDepth::UINT8, 3);
    // The expected pixel is 0xff0080: 1.0 becomes 255, and 0.5 x 255 = 127.5 is taken as 128.
    desc.setBackingColor({1.0f, 0.0f, 0.5f});
    IM_Img img(desc, "blit");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
        {
            // The largest values are 160, 180 and 31, so no channel wraps and neighbouring pixels
            // differ in at least one channel.
            unsigned char *p = static_cast<unsigned char *>(img.getPixelAddr(x, y));
            p[0] = static_cast<unsigned char>(x * 40);
            p[1] = static_cast<unsigned char>(y * 60);
            p[2] = static_cast<unsigned char>(x * 7 + y);
        }
    for (const std::string &name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(startOn(name));
        // The frame below spans 6 x 5 image pixels, which at zoom 2 is 12 x 10 display pixels. It
        // fills the height; the two columns on the right lie outside it and are not compared.
        const int W = 14, H = 10;
        std::unique_ptr<RE_BaseDisplayImg> display(RE_BaseDisplayImg::create(W, H, -1));
        ASSERT_NE(display, nullptr);
        RE_ImageBlit blit;
        blit.setZoom(2, 2);
        // The frame is one image pixel wider and higher than the 5 x 4 image, so a strip on the
        // right and one at the top must show the backing colour.
        ASSERT_TRUE(blit.blit(display.get(), &img, IM_Region(6, 5, 0, 0), nullptr, IM_Region(), nullptr));
        TEST_Owner owner;
        TEST_TopWindow window(owner.address(), 0, 0, W, H);
        window.open(nullptr);
        RE_Render *r = RE_Render::get();
        ASSERT_TRUE(r->begin(&window, RE_Rect(), false));
        r->putImage(display.get(), 0, 0, W, H);
        r->end();
        XImage *back = XGetImage(dpy(), window.getBackPixmap(), 0, 0, unsigned(W), unsigned(H), AllPlanes,
                                 ZPixmap);
        ASSERT_NE(back, nullptr);
        int wrong = 0;
        for (int wy = 0; wy < H; ++wy)
            for (int x = 0; x < 12; ++x)
            {
                // Window row 9 is display row 0 and shows image row 0; window row 0 is display row
                // 9, above the image.
                int y = H - 1 - wy; // display rows grow upward
                unsigned long want;
                // The image covers 5 x 2 = 10 columns and 4 x 2 = 8 rows. Display pixel (9, 7)
                // halves to image pixel (4, 3), its last one.
                if (x < 10 && y < 8)
                {
                    const unsigned char *p = static_cast<const unsigned char *>(img.getPixelAddr(x / 2, y / 2));
                    want = (unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2];
                }
                else if (y < 10)
                    want = 0xff0080; // the backing colour (1, 0, 0.5)
                else
                    continue;
                // The spare byte is not the blitter's: the plain image's
                // memory may carry anything there.
                wrong += (XGetPixel(back, x, wy) & 0xffffff) != want;
            }
        XDestroyImage(back);
        EXPECT_EQ(wrong, 0);
    }
    RE_ImageOp::stop();
}

TEST_F(REDisplayImg, RefusedAttachFallsBackToPlainMemory)
{
    const char *display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(startOn(display));
    ASSERT_TRUE(RE_Server::get()->hasSharedMemory());
    // The hook is a lambda without captures, so the counter it raises is static. It is set to 0 by
    // hand because a static keeps its value if the test is repeated in the same process.
    static int attaches;
    attaches = 0;
    RE_BaseDisplayImg::setAttachHook([](Display *, int) -> bool {
        ++attaches;
        return false;
    });
    testing::internal::CaptureStdout();
    std::unique_ptr<RE_BaseDisplayImg> first(RE_BaseDisplayImg::create(16, 16, -1));
    std::unique_ptr<RE_BaseDisplayImg> second(RE_BaseDisplayImg::create(16, 16, -1));
    std::string out = testing::internal::GetCapturedStdout();
    // Falling back is silent: a refused attach must print nothing.
    EXPECT_EQ(out, "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->isShared());
    EXPECT_FALSE(second->isShared());
    // Two images but one attempt: the first refusal turns shared memory off for the whole server,
    // so the second image goes straight to plain memory.
    EXPECT_EQ(attaches, 1);
    EXPECT_FALSE(RE_Server::get()->hasSharedMemory());
    // No wait is needed here as in the layout test: the hook stood in for the attach, so the
    // server holds nothing that could delay the removal.
    EXPECT_TRUE(ownSegments().empty());
}


namespace {
int
shiftOf(unsigned long mask)
{
    int s = 0;
    // The test for zero ends the loop for an empty mask, which has no low bit to find; the result
    // is then 0. For 0xff0000 the loop runs 16 times.
    while (mask && !(mask & 1))
    {
        mask >>= 1;
        ++s;
    }
    return s;
}
} // namespace

// An unshared image is heap memory even where the server offers shared
// memory: no segment, no attach (a round trip), the server keeps its
// extension, and a put of it still shows its pixels.
TEST_F(REDisplayImg, UnsharedImageTakesNoSegment)
{
    const char *display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(startOn(display));
    ASSERT_TRUE(RE_Server::get()->hasSharedMemory());
    static int attaches;
    attaches = 0;
    // The hook accepts, so an attempt to attach would succeed and show both in the count and in
    // isShared.
    RE_BaseDisplayImg::setAttachHook([](Display *, int) -> bool {
        ++attaches;
        return true;
    });
    std::unique_ptr<RE_BaseDisplayImg> image(RE_BaseDisplayImg::createUnshared(6, 4, -1));
    RE_BaseDisplayImg::setAttachHook(nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->isShared());
    EXPECT_EQ(image->getShmId(), -1);
    EXPECT_EQ(attaches, 0);
    EXPECT_TRUE(ownSegments().empty());
    EXPECT_TRUE(RE_Server::get()->hasSharedMemory());

    unsigned char *p = image->getPixel(2, 1);
    ASSERT_NE(p, nullptr);
    p[image->getRedOffset()] = 200;
    p[image->getGreenOffset()] = 100;
    p[image->getBlueOffset()] = 50;
    // Plain Xlib calls do the drawing here, so the put does not depend on RE_Render's choice
    // between its ways of sending an image.
    Display *d = RE_Server::get()->getDisplay();
    const int screen = DefaultScreen(d);
    // XPutImage fails with BadMatch when the depths of image and drawable differ, so the pixmap
    // takes the depth the server reports for the screen.
    Pixmap pixmap = XCreatePixmap(d, RootWindow(d, screen), 6, 4,
                                  unsigned(RE_Server::get()->getDepth(screen)));
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XPutImage(d, pixmap, gc, image->getXImage(), 0, 0, 0, 0, 6, 4);
    XImage *back = XGetImage(d, pixmap, 0, 0, 6, 4, AllPlanes, ZPixmap);
    ASSERT_NE(back, nullptr);
    // The written pixel in the visual's layout, the rest black.
    const unsigned long sent = XGetPixel(image->getXImage(), 2, 1);
    const XImage *layout = image->getXImage();
    // The masks come from the image itself, so the check holds for either channel order. With a
    // red mask of 0xff0000 the expected part is 200 << 16 = 0xc80000.
    EXPECT_EQ(sent & layout->red_mask, (200ul << shiftOf(layout->red_mask)) & layout->red_mask);
    EXPECT_EQ(sent & layout->blue_mask, (50ul << shiftOf(layout->blue_mask)) & layout->blue_mask);
    EXPECT_EQ(XGetPixel(back, 2, 1), sent);
    // A new pixmap has undefined contents, and the put covers all 6 x 4 pixels, so black at two
    // opposite corners has to come from the image's own memory.
    EXPECT_EQ(XGetPixel(back, 0, 0), 0u);
    EXPECT_EQ(XGetPixel(back, 5, 3), 0u);
    XDestroyImage(back);
    XFreeGC(d, gc);
    XFreePixmap(d, pixmap);
}
// ---------------------------------------------------------------------------
// Files

// A TIFF of w x h with pixel (x, y) = x * 10 + c, y * 20 + c, ... per channel.
bool
writeTiff(const std::string &file, int w, int h, int channels, int bits)
{
    TIFF *tif = TIFFOpen(file.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    // Fewer than three channels are written as grey, which uses one sample per pixel; three or
    // more are written as RGB.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    // With two or four channels there is one sample more than the photometric type accounts for,
    // and TIFF wants such a sample declared.
    if (channels == 4 || channels == 2)
    {
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The whole picture is one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    const int bytes = bits / 8;
    std::vector<unsigned char> row(size_t(w * channels * bytes));
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
    {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
            {
                // Channels 0 to 3 hold x * 10, y * 20, 200 and 99, so pixel (2, 1) of a
                // four-channel file is 20, 20, 200, 99.
                unsigned v = unsigned(c == 0 ? x * 10 : c == 1 ? y * 20 : c == 2 ? 200 : 99);
                unsigned char *p = &row[size_t((x * channels + c) * bytes)];
                // A 16-bit sample carries the value in its first byte and 0 in the second. The
                // only such file here is refused for its pixel type, so its values are not
                // compared.
                p[0] = static_cast<unsigned char>(v);
                if (bytes == 2)
                    p[1] = 0;
            }
        // TIFFWriteScanline returns 1 on success. A failure ends the loop, but the file is still
        // closed below.
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y)) == 1;
    }
    // Closing writes out the directory, without which the file cannot be read back.
    TIFFClose(tif);
    return ok;
}

// A display image laid out red, green, blue from byte 0.
class TEST_RGBImage : public RE_DisplayImg
{
public:
    // The base constructor sets up the server's layout and only the offsets change afterwards. The
    // order now matches that of the samples in a file, which lets a four-channel file be read
    // straight in. The tests compare such an image in memory and do not send it to a server.
    TEST_RGBImage(int w, int h) : RE_DisplayImg(w, h, -1) { setChannelOffsets(0, 1, 2, 3); }
};

// Adds what reading files needs. Errors raised during a test collect in myErrors, where error()
// turns a single one into text for comparison.
class REDispImgIO : public REDisplayImg
{
protected:
    void SetUp() override
    {
        REDisplayImg::SetUp();
        ASSERT_TRUE(UT_ErrorMgr::start());
        // The index is the error code, so 22 empty entries come before the one message these tests
        // meet, code 22. The array is static and stays valid after SetUp returns.
        static const char *const formats[23] = {
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            "Cannot open file with the attributes: %s",
        };
        UT_ErrorMgr::registerErrorTable("IM", formats, 23);
        // The manager starts with no files; the built-ins come next, and the TIFF plug-in is
        // loaded last through initialize.
        ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::FILEMANAGER | PI_PluginMgr::IMAGEREADER,
                                        PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
        PI_PluginMgr::FileList files;
        files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
        // Whatever loading prints is held back and shown only if it fails.
        testing::internal::CaptureStdout();
        bool loaded = PI_PluginMgr::get()->initialize(files);
        std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << printed;
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/re_dispimg.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        // Pushed after the plug-ins are up, so errors from starting them do not count in the
        // tests.
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
        ASSERT_TRUE(startOn(std::getenv("DISPLAY")));
    }
    void TearDown() override
    {
        // The list is a member of this fixture and is taken off while the manager still exists;
        // the rest stops in the reverse order of starting.
        UT_ErrorMgr::get()->popErrorList();
        PI_BuiltIns::stop();
        PI_PluginMgr::stop();
        UT_ErrorMgr::stop();
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        REDisplayImg::TearDown();
    }
    std::string path(const char *name) const { return myDir + "/" + name; }
    // The one error's message, or the count.
    std::string error() const
    {
        // A count other than one comes back as text such as "0 errors", so a failed comparison
        // shows how many there were.
        if (myErrors.getNumErrors() != 1)
            return std::to_string(myErrors.getNumErrors()) + " errors";
        const UT_Error *e = myErrors.getError(0);
        UT_CharString text;
        e->getMessage(text);
        // Type, code, severity and message, separated by spaces, as in "IM 22 3 Cannot open file
        // ...".
        return std::string(e->getType().buffer()) + " " + std::to_string(e->getCode()) + " " +
               std::to_string(e->getSeverity()) + " " + text.buffer();
    }

    std::string myDir;
    UT_ErrorList myErrors;
};

TEST_F(REDispImgIO, ReadsThreeAndFourChannels)
{
    const int W = 6, H = 4;
    for (int channels : { 3, 4 })
        for (bool rgbLayout : { false, true })
        {
            SCOPED_TRACE(std::to_string(channels) + (rgbLayout ? " rgb layout" : " server layout"));
            std::string file = path(("c" + std::to_string(channels) + ".tif").c_str());
            ASSERT_TRUE(writeTiff(file, W, H, channels, 8));
            RE_DispImgIO io(file.c_str());
            int w = 0, h = 0;
            ASSERT_TRUE(io.open(w, h)) << error();
            EXPECT_EQ(w, W);
            EXPECT_EQ(h, H);
            EXPECT_TRUE(io.isOpen());
            std::unique_ptr<RE_DisplayImg> image(rgbLayout ? new TEST_RGBImage(w, h)
                                                           : new RE_DisplayImg(w, h, -1));
            ASSERT_NE(image->getData(), nullptr);
            // 0x77 is 119, a value that none of the written channels takes, so a byte the reader
            // left alone can be told from one it wrote.
            std::memset(image->getData(), 0x77, image->getDataSize());
            ASSERT_TRUE(io.read(image.get()));
            // Only a 4-channel file read straight in writes the spare byte.
            const int spare = channels == 4 && rgbLayout ? 99 : 0x77;
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                {
                    // Memory row y must hold scanline y of the file: the first scanline is the top
                    // row, although image coordinates grow upward.
                    const unsigned char *p = image->getPixel(x, y);
                    wrong += p[image->getRedOffset()] != x * 10;
                    wrong += p[image->getGreenOffset()] != y * 20;
                    wrong += p[image->getBlueOffset()] != 200;
                    wrong += p[image->getAlphaOffset()] != spare;
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(myErrors.getNumErrors(), 0);
        }
    // The file exists from the loop above, so only the absent call to open can make the read fail.
    RE_DispImgIO closed(path("c3.tif").c_str());
    RE_DisplayImg image(W, H, -1);
    EXPECT_FALSE(closed.read(&image));
}

TEST_F(REDispImgIO, RefusedFiles)
{
    {
        // The inner block closes the stream, which puts the text on disk before the file is opened
        // below.
        std::ofstream junk(path("junk.xyz"));
        junk << "not an image\n";
    }
    struct Case
    {
        const char *name;
        int channels, bits;
        const char *reason;
    };
    // Zero channels means no TIFF is written for the case: junk.xyz exists already and missing.tif
    // must not exist. The reasons are compared letter for letter, spelling included.
    const Case cases[] = {
        { "one.tif", 1, 8, "Display image must be 3 or 4 channels" },
        { "two.tif", 2, 8, "Display image must be 3 or 4 channels" },
        { "deep.tif", 3, 16, "Bad pixel type for a display image" },
        { "junk.xyz", 0, 0, "Unable to determin file type" },
        { "missing.tif", 0, 0, "Unable to determin file type" },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // error() expects exactly one error, so those of the previous case, including any from its
        // read, have to go first.
        myErrors.clear();
        if (c.channels)
        {
            ASSERT_TRUE(writeTiff(path(c.name), 3, 2, c.channels, c.bits));
        }
        RE_DispImgIO io(path(c.name).c_str());
        // Started at -1 so that the zeros checked below can only come from open, which must clear
        // both sizes when it fails.
        int w = -1, h = -1;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(io.open(w, h));
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(io.isOpen());
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(error(), std::string("IM 22 3 Cannot open file with the attributes: ") + c.reason);
        // The image has the size of the files written above, so a mismatch in size is not what
        // makes the read fail.
        RE_DisplayImg image(3, 2, -1);
        EXPECT_FALSE(io.read(&image));
    }
    // A null name is accepted by the constructor, and the failure shows up in open.
    RE_DispImgIO unnamed(nullptr);
    int w, h;
    EXPECT_FALSE(unnamed.open(w, h));
}
} // namespace
