// The image writing operation through the plug-in layer: a recording
// format plug-in that logs its calls and can fail any one of them, and the
// build tree's tiff and png plug-ins, with the built-in file manager and
// device.

#include "IMTestUtil.h"

#include "IM_Write.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_DefaultContext.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Metadata.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "plugins/recwriter_test.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using IMTest::ImgPtr;

// The file manager passed to the operation and to the open records in every test but the one that
// names "plainfm".
const char *const theFM = "filemanager";

std::string
recwriterPath()
{
    // SetUp() uses this path twice, first to have the plug-in manager load the plug-in and then to
    // look up the object already loaded, so both uses must name the same file.
    return std::string(VONK_BINARY_DIR) + "/tests/IM/plugins/recwriter.so";
}

std::string
readFile(const std::string &path)
{
    // A missing file gives an empty string and no error. The tests use that to compare a target
    // that doesn't exist yet with "", and list the directory as well where absence has to be told
    // from emptiness.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void
writeFile(const std::string &path, const std::string &bytes)
{
    // Binary mode and a string written by its length keep zero bytes intact, which the failure
    // test needs for its old target.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Resetting the pointer destroys the operation, which is itself a step under test: the tests reset
// first and then look at the directory, so that what destruction does to the files is covered too.
typedef std::unique_ptr<IM_Write, IMTest::OpDeleter> WritePtr;

// An image of that window whose rows carry `padding` pixels more, filled
// with a pattern of bytes (small exact floats for float images).
struct PaddedImage
{
    // Declared before the image because members are destroyed in reverse order: the window image
    // taken from the parent goes first, then the parent.
    ImgPtr parent;
    ImgPtr image;
};

PaddedImage
makeImage(const IM_Region &window, int depth, int channels, int padding, unsigned seed = 1)
{
    PaddedImage p;
    // The outer region keeps the window's origin and height and grows only in width, so the extra
    // pixels lie at the end of each row. A window 5 wide with padding 1 has a parent 6 wide.
    IM_Region outer(window.getWidth() + padding, window.getHeight(), window.getX(),
                    window.getY());
    p.parent.reset(IM_Img::create(IM_ImgDesc(outer, depth, channels), "parent"));
    // The pattern depends on the seed alone, so a failing case can be repeated exactly, and cases
    // given different seeds get different pixels.
    uint32_t state = seed;
    uint8_t *bytes = static_cast<uint8_t *>(p.parent->getData());
    // The whole parent is filled, padding included. A writer that ignored the row padding would
    // pick up pattern bytes from beside the window, and the comparison would show it.
    size_t count = size_t(p.parent->getBytesPerRow()) * size_t(outer.getHeight());
    if (depth == IM_BitDepth::FLOAT32)
        for (size_t i = 0; i < count / 4; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // The shift leaves 12 bits, 0 to 4095, so the values run from -2048 / 256 = -8 to 2047
            // / 256 = 7.99609375. Each is an exact float, and neither NaN nor infinity can occur,
            // as they could with random bytes.
            float v = float(int(state >> 20) - 2048) / 256.0f;
            memcpy(bytes + 4 * i, &v, 4);
        }
    else
        for (size_t i = 0; i < count; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat quickly: with
            // an odd multiplier and an odd increment the lowest bit merely alternates.
            bytes[i] = uint8_t(state >> 24);
        }
    p.image.reset(p.parent->getSubImage(window));
    return p;
}

// Reads a whole image back through a format plug-in.
std::vector<uint8_t>
readBack(const char *format, const std::string &path, int &width, int &height, int &channels,
         int &bits)
{
    PI_PluginImageReader *record = PI_PluginMgr::get()->findImageReader(format);
    PI_Metadata *file = fpiGetMetadataForOpen(path.c_str(), theFM, 0.0f);
    PI_Metadata *info = fpiCreateMetadata();
    PI_DefaultContext context(record->getInputDeclarations());
    PI_ImageReader reader(record);
    std::vector<uint8_t> pixels;
    int full[2], offset[2];
    // The order matters: openRead() is given the info record that the three getters then query. If
    // one link of the chain fails, the later ones don't run, their outputs keep the caller's
    // values and the result stays empty.
    if (reader.openRead(&context, file, info) &&
        fpiGetImageSize(info, &full[0], &full[1], &width, &height, &offset[0], &offset[1]) &&
        fpiGetImageChannels(info, &channels) && fpiGetImageBitDepth(info, &bits))
    {
        // Rows are packed with no padding. For example, 13 x 7 pixels of three 16-bit channels
        // take 13 * 7 * 3 * 2 = 546 bytes, the layout the callers compare with IMTest::bytesOf().
        pixels.resize(size_t(width) * size_t(height) * size_t(channels) * size_t(bits / 8));
        CPI_Image image;
        // Zeroing the record also sets the position and the row padding to 0, which matches the
        // packed buffer. The fields set below are the ones that differ from zero.
        memset(&image, 0, sizeof(image));
        image.width = width;
        image.height = height;
        image.channels = channels;
        image.bitsPerChannel = bits;
        image.data = pixels.data();
        // An empty result makes the caller's comparison fail, where a partly filled buffer could
        // mislead.
        if (!reader.readRegion(image))
            pixels.clear();
    }
    // The reader was opened with both records, so it is closed before they are deleted.
    reader.close();
    fpiDeleteMetadata(info);
    fpiDeleteMetadata(file);
    return pixels;
}

// Gives each test a scratch directory of its own and a freshly started set of managers. The tests
// steer the recording plug-in and read its log through myControl, which points into the loaded
// plug-in, and find the errors raised in myErrors.
class IMWrite : public IMTest::ErrorsTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_imwrite_XXXXXX";
        // mkdtemp() replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        UT_ErrorMgr::start();
        IM_Op::stop();
        // One thread: the operation never uses the pool.
        ASSERT_TRUE(IM_Op::start(1));
        ASSERT_TRUE(OS_Env::start());
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(PREF_Manager::start());
        // The manager starts with the plug-in kinds it will hold and an empty file list. The
        // built-in plug-ins are started next, and the shared objects are loaded last, by
        // initialize().
        ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                            PI_PluginMgr::IMAGEREADER,
                                        PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
        PI_PluginMgr::FileList files;
        files.emplace_back(recwriterPath().c_str());
        files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
        files.emplace_back(VONK_PLUGIN_DIR "/png.so");
        // Loading must print nothing. The captured text is taken before the first assertion, so
        // the capture has ended even when loading failed and the test returns early.
        testing::internal::CaptureStdout();
        bool loaded = PI_PluginMgr::get()->initialize(files);
        std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded);
        ASSERT_EQ(printed, "");
        // With RTLD_NOLOAD, dlopen() yields a handle only if the object is already in the process.
        // The control record is thus the one the manager's plug-in writes to, not that of a second
        // copy. The dlclose() below gives back just this extra reference; myControl is valid for
        // as long as the manager keeps the plug-in loaded.
        void *object = dlopen(recwriterPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(object, nullptr);
        auto control = reinterpret_cast<RecwControlFunc>(dlsym(object, "recwriterControl"));
        dlclose(object);
        ASSERT_NE(control, nullptr);
        myControl = control();
        // Zero means an empty log and no failure to inject. Tests that loop over cases clear the
        // record again for each case, because SetUp() runs once per test and not once per case.
        memset(myControl, 0, sizeof(*myControl));
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }

    void TearDown() override
    {
        // Undoes the push made at the end of SetUp(), so errors raised while the managers stop no
        // longer go to this test's list.
        UT_ErrorMgr::get()->popErrorList();
        PI_BuiltIns::stop();
        // What the manager prints while it stops is captured and dropped, to keep it out of the
        // test output.
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        PREF_Manager::stop();
        MSG_Queue::stop();
        IM_Op::stop();
        // The overload with an error code doesn't throw, so a directory that can't be removed
        // doesn't turn into a test failure.
        std::error_code ignored;
        std::filesystem::remove_all(myDir, ignored);
    }

    std::string path(const std::string &name) const { return myDir + "/" + name; }

    // The names in the scratch directory, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        // A directory that can't be opened gives an empty list, the same as an empty directory.
        if (DIR *dir = opendir(myDir.c_str()))
        {
            while (struct dirent *e = readdir(dir))
                if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                    out.push_back(e->d_name);
            closedir(dir);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The calls the recording plug-in has logged, of one kind or all.
    std::vector<const RecwCall *> calls(int kind = 0) const
    {
        std::vector<const RecwCall *> out;
        // The second bound keeps the loop inside the log array even if the count is larger than
        // the array. The pointers returned refer to the live record, so they must not be used
        // after the next memset() of myControl.
        for (int i = 0; i < myControl->calls && i < RECW_MAX_CALLS; ++i)
            if (!kind || myControl->log[i].kind == kind)
                out.push_back(&myControl->log[i]);
        return out;
    }

    // An operation for the image, set up to write `name` in the scratch
    // directory with that format; the real formats read their parameters'
    // defaults.
    WritePtr makeWriter(const std::string &name, const char *format, const IM_ImgDesc &desc)
    {
        WritePtr op(new IM_Write);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE(op->setFileName(path(name).c_str(), format, theFM)) << messages();
        op->setImgDesc(desc);
        // A format without a plug-in leaves the operation without a context. Tests that need such
        // a format, or another file manager, build the operation themselves.
        if (PI_PluginImageReader *r = PI_PluginMgr::get()->findImageReader(format))
            op->setPluginContext(new PI_DefaultContext(r->getOutputDeclarations()));
        return op;
    }

    // What the recording plug-in writes for an image.
    static std::string recorded(const IM_Img &image)
    {
        // For a 6 x 4 image of three 8-bit channels this is "REC\n", then "6x4\n", then 6 * 4 * 3
        // = 72 bytes, 80 in all. The row padding is not part of it.
        std::vector<uint8_t> bytes = IMTest::bytesOf(image);
        return "REC\n" + std::to_string(image.getWidth()) + "x" +
               std::to_string(image.getHeight()) + "\n" + std::string(bytes.begin(), bytes.end());
    }

    std::string myDir;
    RecwControl *myControl = nullptr;
};

const IM_Region theWindow(6, 4, 0, 0);
} // namespace

// A new file and an overwrite are both written under a reserved name
// beside the target, which appears (or changes) only with finish(true); a
// user's file named "tmp.<target>" is never touched. The reserved file is
// written in place (no second temporary file beside it), so the content
// is renamed once.
TEST_F(IMWrite, TargetChangesOnlyWhenFinishedWithSuccess)
{
    for (bool existing : {false, true})
    {
        SCOPED_TRACE(existing ? "overwrite" : "new file");
        // Both passes share one fixture, so the directory is emptied by hand; otherwise the second
        // pass would find the files of the first.
        std::filesystem::remove_all(myDir);
        std::filesystem::create_directory(myDir);
        memset(myControl, 0, sizeof(*myControl));
        std::string target = existing ? "old.rec" : "new.rec";
        if (existing)
            writeFile(path(target), "old");
        // This file has the most obvious temporary name for the target. The operation has to
        // choose another one, and the file must keep its content to the end.
        writeFile(path("tmp." + target), "user's");
        PaddedImage in = makeImage(theWindow, IM_BitDepth::UINT8, 3, 2);

        WritePtr op = makeWriter(target, "recwriter", *in.image);
        ASSERT_TRUE(op->prepare()) << messages();
        ASSERT_EQ(calls(RECW_OPEN).size(), 1u);
        // The log is where the test learns the reserved name. Searching backwards from position 0
        // can match only at the start, so the next line checks that the path begins with the
        // directory and "tmp.".
        std::string written = calls(RECW_OPEN)[0]->file;
        EXPECT_EQ(written.rfind(path("tmp."), 0), 0u) << written;
        EXPECT_NE(written, path("tmp." + target));
        EXPECT_TRUE(op->execute(nullptr, {in.image.get()})) << messages();
        // The pixels are written by now but finish() hasn't run, so the target still has its old
        // content, or is absent and reads as "".
        EXPECT_EQ(readFile(path(target)), existing ? "old" : "");
        EXPECT_EQ(readFile(written), recorded(*in.image));
        // Cutting off the directory and its slash turns the full path into a name that can be
        // compared with names(). The exact list also shows that no further temporary file exists
        // at this point.
        std::vector<std::string> during = {written.substr(myDir.size() + 1), "tmp." + target};
        if (existing)
            during.push_back(target);
        std::sort(during.begin(), during.end());
        EXPECT_EQ(names(), during);
        EXPECT_TRUE(op->finish(true)) << messages();
        EXPECT_FALSE(op->isOpen());
        EXPECT_EQ(readFile(path(target)), recorded(*in.image));
        EXPECT_EQ(readFile(path("tmp." + target)), "user's");
        op.reset();
        // Destroying a finished operation must not touch the committed file, so the content is
        // checked once more after the reset.
        EXPECT_EQ(readFile(path(target)), recorded(*in.image));
        EXPECT_EQ(names(), (std::vector<std::string>{target, "tmp." + target}));
        EXPECT_EQ(messages(), "");
    }
}

// A file manager without temporary names and renaming writes the target
// itself; a failed write then removes the file that the operation wrote.
TEST_F(IMWrite, FileManagerWithoutTemporaryNamesWritesTheTarget)
{
    for (bool fail : {false, true})
    {
        SCOPED_TRACE(fail ? "failed write" : "good write");
        memset(myControl, 0, sizeof(*myControl));
        // 2 makes the write call fail, as FAIL_WRITE does in the next test; 0 lets every call
        // succeed.
        myControl->failAt = fail ? 2 : 0;
        PaddedImage in = makeImage(theWindow, IM_BitDepth::UINT8, 2, 1);
        WritePtr op(new IM_Write);
        ASSERT_TRUE(op->setFileName(path("d.rec").c_str(), "recwriter", "plainfm"));
        op->setImgDesc(*in.image);
        ASSERT_TRUE(op->prepare()) << messages();
        EXPECT_EQ(std::string(calls(RECW_OPEN)[0]->file), path("d.rec"));
        EXPECT_EQ(op->execute(nullptr, {in.image.get()}), !fail);
        // finish(false) gives the file up, and doing so counts as success, hence true in both
        // passes.
        EXPECT_TRUE(op->finish(!fail));
        op.reset();
        if (fail)
        {
            // The good pass comes first and its d.rec is still there when the failing pass starts.
            // This file manager has the target itself written, so the failing pass replaces that
            // file and then removes it, and the directory ends up empty.
            EXPECT_EQ(names(), std::vector<std::string>{});
        }
        else
        {
            EXPECT_EQ(readFile(path("d.rec")), recorded(*in.image));
        }
        messages();
    }
}

// A failure at open, write or close, and destroying an operation whose
// file is open, leave an old target byte for byte, a new target absent,
// and no temporary file.
TEST_F(IMWrite, FailuresLeaveTheTargetAndNoTemporaryFile)
{
    // The first three values are also what failAt expects, so a case can be passed on as it is.
    // DESTROY_OPEN isn't a call of the plug-in and is kept out of failAt below.
    enum Stop
    {
        FAIL_OPEN = 1,
        FAIL_WRITE = 2,
        FAIL_CLOSE = 3,
        DESTROY_OPEN = 4
    };
    for (bool existing : {false, true})
        for (int stop : {FAIL_OPEN, FAIL_WRITE, FAIL_CLOSE, DESTROY_OPEN})
        {
            SCOPED_TRACE(std::string(existing ? "overwrite" : "new file") + ", case " +
                         std::to_string(stop));
            std::filesystem::remove_all(myDir);
            std::filesystem::create_directory(myDir);
            memset(myControl, 0, sizeof(*myControl));
            if (stop != DESTROY_OPEN)
                myControl->failAt = stop;
            // The length is given because the text holds a zero byte: 3 + 1 + 5 = 9. Without it
            // the string would end after "old", and a target cut off there would go unnoticed.
            std::string old = std::string("old\0bytes", 9);
            if (existing)
                writeFile(path("t.rec"), old);
            PaddedImage in = makeImage(theWindow, IM_BitDepth::UINT16, 4, 0);

            WritePtr op = makeWriter("t.rec", "recwriter", *in.image);
            bool prepared = op->prepare();
            // The plug-in's open happens within prepare(), so an open failure shows here and no
            // later.
            EXPECT_EQ(prepared, stop != FAIL_OPEN);
            if (!prepared)
            {
                // finish(false) is allowed after a failed prepare() too, and succeeds although no
                // file is open.
                EXPECT_EQ(messages(), "Failed opening for write!");
                EXPECT_TRUE(op->finish(false));
            }
            else
            {
                bool wrote = op->execute(nullptr, {in.image.get()});
                // A close failure can't show yet: the write succeeds, and the error comes from
                // finish(true), which closes the file before committing it.
                EXPECT_EQ(wrote, stop != FAIL_WRITE);
                if (stop == FAIL_CLOSE)
                    EXPECT_FALSE(op->finish(true));
                else if (stop == FAIL_WRITE)
                    EXPECT_TRUE(op->finish(false));
                else
                    EXPECT_TRUE(op->isOpen());
            }
            // For DESTROY_OPEN this is the step under test: the operation is destroyed with its
            // file open and has to remove the reserved file itself.
            op.reset();
            EXPECT_EQ(names(), existing ? std::vector<std::string>{"t.rec"}
                                        : std::vector<std::string>{});
            if (existing)
            {
                EXPECT_EQ(readFile(path("t.rec")), old);
            }
            messages();
        }
}

// Every frame of a range goes into one file, which is closed and committed
// once, by the finish(true) of the frame after which the next frame would
// pass the range end.
TEST_F(IMWrite, MultiFrameFileClosesAfterItsLastFrame)
{
    struct Case
    {
        // The range is 1 to 10. An increment of 4 visits 1, 5 and 9, and since 13 is past the end,
        // 9 is the last frame; an increment of 3 visits 1, 4, 7 and 10 and ends on the range end
        // itself.
        int increment;
        int lastFrame;
    } cases[] = {{1, 10}, {4, 9}, {3, 10}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.increment);
        memset(myControl, 0, sizeof(*myControl));
        PaddedImage in = makeImage(theWindow, IM_BitDepth::UINT8, 1, 0);
        WritePtr op = makeWriter("seq" + std::to_string(c.increment) + ".recm", "recmulti",
                                 *in.image);
        // The range is set before prepare() because the open call already carries it, in info
        // words 8 to 10.
        op->setRange(1, 10, c.increment, true);
        ASSERT_TRUE(op->prepare());
        std::string expected = "REC\n";
        int frames = 0;
        for (int f = 1; f <= 10; f += c.increment)
        {
            // The file stays open between frames. The prepare() calls in the loop must not open it
            // again, which the count of one open call after the loop confirms.
            ASSERT_TRUE(op->isOpen()) << f;
            EXPECT_TRUE(op->setFrame(f));
            EXPECT_TRUE(op->prepare());
            EXPECT_TRUE(op->execute(nullptr, {in.image.get()}));
            EXPECT_TRUE(op->finish(true));
            // The leading "REC\n" stands once per file, so its 4 characters are dropped from each
            // frame and just the size line and the pixels are added.
            expected += recorded(*in.image).substr(4);
            ++frames;
            EXPECT_EQ(op->isOpen(), f != c.lastFrame) << f;
            EXPECT_EQ(calls(RECW_CLOSE).size(), f == c.lastFrame ? 1u : 0u) << f;
        }
        EXPECT_EQ(calls(RECW_OPEN).size(), 1u);
        EXPECT_EQ(calls(RECW_WRITE).size(), size_t(frames));
        EXPECT_EQ(calls(RECW_FRAME).size(), size_t(frames));
        EXPECT_EQ(calls(RECW_FRAME).back()->frame, c.lastFrame);
        const int *info = calls(RECW_OPEN)[0]->info;
        EXPECT_EQ(info[8], 1);
        EXPECT_EQ(info[9], 10);
        EXPECT_EQ(info[10], c.increment);
        // Frame 11 lies past the range end of 10 and is refused.
        EXPECT_FALSE(op->setFrame(11));
        op.reset();
        EXPECT_EQ(readFile(path("seq" + std::to_string(c.increment) + ".recm")), expected);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"seq1.recm", "seq3.recm", "seq4.recm"}));
}

// Bad input stops before the plug-in writes anything, with a reason.
TEST_F(IMWrite, BadInputIsRefusedBeforeAnyWrite)
{
    IM_ImgDesc desc(IM_Region(640, 480, 0, 0), IM_BitDepth::UINT8, 3);
    PaddedImage tall = makeImage(IM_Region(640, 486, 0, 0), IM_BitDepth::UINT8, 3, 0);
    PaddedImage floats = makeImage(IM_Region(640, 480, 0, 0), IM_BitDepth::FLOAT32, 3, 0);
    PaddedImage rgba = makeImage(IM_Region(640, 480, 0, 0), IM_BitDepth::UINT8, 4, 0);
    // The expected message also fixes the order of the checks: the second case has both the wrong
    // depth and 4 channels instead of 3, and the depth is what gets reported.
    struct Case
    {
        const IM_Img *input;
        bool floatDesc;
        const char *message;
    } cases[] = {
        {tall.image.get(), false, "Images input and output descriptor are not the same size"},
        {rgba.image.get(), true, "Image input needs to be Float"},
        {floats.image.get(), false, "Image input needs to be 8_Bit"},
        {rgba.image.get(), false, "Image input needs 3 channels"},
        {nullptr, false, "Image input is NULL"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.message);
        memset(myControl, 0, sizeof(*myControl));
        IM_ImgDesc d = desc;
        if (c.floatDesc)
            d.setBitDepth(IM_BitDepth::FLOAT32);
        WritePtr op = makeWriter("bad.rec", "recwriter", d);
        ASSERT_TRUE(op->prepare());
        // The cast is there because the input list takes non-const pointers.
        EXPECT_FALSE(op->execute(nullptr, {const_cast<IM_Img *>(c.input)}));
        EXPECT_EQ(messages(), c.message);
        EXPECT_TRUE(calls(RECW_WRITE).empty());
        // An empty input list fails as well, but silently, unlike a null image in the list.
        EXPECT_FALSE(op->execute(nullptr, {}));
        EXPECT_EQ(messages(), "");
        EXPECT_TRUE(op->finish(false));
    }
    // writeImage itself checks the size too, and needs an open file.
    WritePtr direct(new IM_Write);
    EXPECT_FALSE(direct->writeImage(*tall.image));
    EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(IMWrite, FileAndFormatMustBeUsable)
{
    // No image format in the record.
    PI_Metadata *file = fpiGetMetadataForOpen(path("a.rec").c_str(), theFM, 0.0f);
    WritePtr noFormat(new IM_Write);
    EXPECT_FALSE(noFormat->setFile(file, nullptr));
    EXPECT_TRUE(noFormat->setFile(file, theFM));
    // The record goes before prepare() runs, so the operation must not depend on the caller
    // keeping it.
    fpiDeleteMetadata(file);
    noFormat->setImgDesc(IM_ImgDesc(theWindow, IM_BitDepth::UINT8, 3));
    EXPECT_FALSE(noFormat->prepare());
    EXPECT_EQ(messages(), "Image format for output not set!");
    EXPECT_TRUE(noFormat->finish(false));
    noFormat.reset();

    // A format no plug-in writes.
    WritePtr unknown(new IM_Write);
    ASSERT_TRUE(unknown->setFileName(path("a.xyz").c_str(), "nosuchformat", theFM));
    unknown->setImgDesc(IM_ImgDesc(theWindow, IM_BitDepth::UINT8, 3));
    // The missing plug-in is reported in two ways: a line on the standard output, captured here,
    // and the general open failure in the error list.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(unknown->prepare());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Image Reader Plugin 'nosuchformat' doesn't exist or is invalid\n");
    EXPECT_EQ(messages(), "Failed opening for write!");
    unknown.reset();

    // Setters refuse what names no file.
    WritePtr op(new IM_Write);
    EXPECT_FALSE(op->setFileName(path("b.rec").c_str(), "recwriter", ""));
    EXPECT_FALSE(op->setFileName(path("b.rec").c_str(), "recwriter", nullptr));
    EXPECT_FALSE(op->setFileName(nullptr, "recwriter", theFM));
    EXPECT_FALSE(op->setFileName("", "recwriter", theFM));
    EXPECT_FALSE(op->setFileName(path("b.rec").c_str(), "", theFM));
    EXPECT_FALSE(op->setFile(nullptr, theFM));
    op.reset();
    EXPECT_EQ(names(), std::vector<std::string>{});

    // An existing target that cannot be opened for writing.
    if (geteuid() != 0)
    {
        // Skipped for root, whom the permission bits don't stop.
        writeFile(path("locked.rec"), "locked");
        ASSERT_EQ(chmod(path("locked.rec").c_str(), 0444), 0);
        WritePtr locked(new IM_Write);
        // The refusal comes as early as setFileName(). Replacing a file by renaming needs write
        // permission on the directory and not on the file, so the read-only mode alone would not
        // protect this target at commit time.
        EXPECT_FALSE(locked->setFileName(path("locked.rec").c_str(), "recwriter", theFM));
        EXPECT_NE(messages().find("Permission denied"), std::string::npos);
        locked.reset();
        EXPECT_EQ(names(), std::vector<std::string>{"locked.rec"});
        EXPECT_EQ(readFile(path("locked.rec")), "locked");
    }
}

// The image metadata and the image record handed to the format: the window,
// channels, padding, bits, the address of the window's first pixel (no
// copy) and the description words of the descriptor.
TEST_F(IMWrite, RecordWordsComeFromImageAndDescriptor)
{
    struct Case
    {
        int depth, bits, channels, padding;
    } cases[] = {{IM_BitDepth::UINT8, 8, 1, 0},
                 {IM_BitDepth::UINT16, 16, 3, 3},
                 {IM_BitDepth::FLOAT32, 32, 4, 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.bits);
        memset(myControl, 0, sizeof(*myControl));
        IM_Region window(5, 3, 7, -2);
        PaddedImage in = makeImage(window, c.depth, c.channels, c.padding);
        // The descriptor starts as the image's own and is then given values the image doesn't
        // have, so the checks below can tell which of the two a word came from.
        IM_ImgDesc desc = *in.image;
        desc.setPixelAspect(2.0f);
        desc.setDataKind(IM_ImgDesc::LOG);
        desc.setPremultiplied(1);
        for (int ch = 0; ch < c.channels; ++ch)
            desc.setBackingColor(ch, 0.25f * float(ch + 1));
        WritePtr op = makeWriter("r.rec", "recwriter", desc);
        op->setRange(3, 8, 2, false);
        ASSERT_TRUE(op->prepare());
        ASSERT_TRUE(op->execute(nullptr, {in.image.get()}));
        ASSERT_TRUE(op->finish(true));

        const RecwCall *open = calls(RECW_OPEN)[0];
        EXPECT_STREQ(open->format, "recwriter");
        // The size 5 x 3 stands here twice, followed by the origin 7, -2, the channels, the bits
        // and the range 3 to 8 in steps of 2.
        const int expectedInfo[12] = {5, 3, 5, 3, 7, -2, c.channels, c.bits, 3, 8, 2, 1};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(open->info[i], expectedInfo[i]) << i;

        const CPI_Image &r = calls(RECW_WRITE)[0]->image;
        EXPECT_EQ(r.width, 5);
        EXPECT_EQ(r.height, 3);
        // The position in the record is 0, 0 although the window starts at 7, -2: the data pointer
        // already points at the window's own first pixel.
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.channels, c.channels);
        // The padding counts pixels, not bytes: 3 pixels of three 16-bit channels are 18 bytes at
        // the end of each row.
        EXPECT_EQ(r.rowPadding, c.padding);
        EXPECT_EQ(r.bitsPerChannel, c.bits);
        // The window covers rows -2 to -2 + 3 - 1 = 0, so row 0 is its top row and the address is
        // that of the top left pixel.
        EXPECT_EQ(r.data, in.image->getPixelAddr(7, 0));
        EXPECT_FLOAT_EQ(r.pixelRatio, 2.0f);
        EXPECT_EQ(r.dataKind, IM_ImgDesc::LOG);
        EXPECT_EQ(r.premultiplied, 1);
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_FLOAT_EQ(r.backing[ch], 0.25f * float(ch + 1));
        EXPECT_EQ(readFile(path("r.rec")), recorded(*in.image));
    }
}

// tiff stores associated alpha for a premultiplied image and unassociated
// alpha for one that is not.
TEST_F(IMWrite, TiffStoresAlphaAsTheImageHasIt)
{
    for (int premultiplied : {1, 0})
    {
        SCOPED_TRACE(premultiplied);
        PaddedImage in = makeImage(theWindow, IM_BitDepth::UINT8, 4, 0);
        // Set before makeWriter(), which takes the descriptor from the image.
        in.image->setPremultiplied(premultiplied);
        std::string name = "alpha" + std::to_string(premultiplied) + ".tif";
        WritePtr op = makeWriter(name, "tiff", *in.image);
        ASSERT_TRUE(op->prepare()) << messages();
        ASSERT_TRUE(op->execute(nullptr, {in.image.get()})) << messages();
        ASSERT_TRUE(op->finish(true)) << messages();
        op.reset();
        // The file is opened with libtiff directly, so the stored tag is checked without going
        // through the plug-in that wrote it. The array behind kinds belongs to the TIFF handle and
        // is read before TIFFClose().
        TIFF *tif = TIFFOpen(path(name).c_str(), "r");
        ASSERT_NE(tif, nullptr);
        uint16_t count = 0;
        uint16_t *kinds = nullptr;
        ASSERT_EQ(TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds), 1);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(kinds[0], premultiplied ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA);
        TIFFClose(tif);
    }
}

// Images with padded rows written through tiff and png read back through
// the plug-ins byte for byte.
TEST_F(IMWrite, RoundTripsThroughTiffAndPng)
{
    struct Case
    {
        const char *format;
        int depth, bits;
    } cases[] = {{"tiff", IM_BitDepth::UINT8, 8},
                 {"tiff", IM_BitDepth::UINT16, 16},
                 {"tiff", IM_BitDepth::FLOAT32, 32},
                 {"png", IM_BitDepth::UINT8, 8},
                 {"png", IM_BitDepth::UINT16, 16}};
    for (const Case &c : cases)
        for (int channels : {1, 3, 4})
        {
            SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.bits) + " bits, " +
                         std::to_string(channels) + " channels");
            // The odd size, the origin away from zero and 5 pixels of padding let mistakes in row
            // length or offset show. The seed differs for each pair of bits and channels, for
            // example 8 * 10 + 3 = 83.
            PaddedImage in = makeImage(IM_Region(13, 7, 2, 3), c.depth, channels, 5,
                                       unsigned(c.bits * 10 + channels));
            // png holds straight alpha: a straight image's bytes are its
            // file's (a premultiplied one is handed over divided by alpha).
            if (std::string(c.format) == "png")
                in.image->setPremultiplied(0);
            std::string name = std::string("rt") + std::to_string(c.bits) + "_" +
                               std::to_string(channels) + "." + c.format;
            WritePtr op = makeWriter(name, c.format, *in.image);
            ASSERT_TRUE(op->prepare()) << messages();
            ASSERT_TRUE(op->execute(nullptr, {in.image.get()})) << messages();
            ASSERT_TRUE(op->finish(true)) << messages();
            op.reset();
            int width = 0, height = 0, readChannels = 0, bits = 0;
            std::vector<uint8_t> back = readBack(c.format, path(name), width, height,
                                                 readChannels, bits);
            EXPECT_EQ(width, 13);
            EXPECT_EQ(height, 7);
            EXPECT_EQ(readChannels, channels);
            EXPECT_EQ(bits, c.bits);
            EXPECT_TRUE(back == IMTest::bytesOf(*in.image));
            EXPECT_EQ(messages(), "");
        }
}

// A premultiplied image with an alpha reaches png, which holds straight
// alpha, with each colour divided by its alpha: the nearest level (a tie to
// the even one), at most the top level, exact under zero or full alpha;
// whole or in parts from the top, and the image itself left as it was.
TEST_F(IMWrite, PngGetsTheStraightColoursOfAPremultipliedImage)
{
    struct Case
    {
        int depth, bits;
    } cases[] = {{IM_BitDepth::UINT8, 8}, {IM_BitDepth::UINT16, 16}};
    for (const Case &c : cases)
        for (int channels : {2, 4})
            for (bool parts : {false, true})
            {
                SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(channels) +
                             " channels" + (parts ? ", in parts" : ""));
                PaddedImage in = makeImage(IM_Region(13, 7, 2, 3), c.depth, channels, 5,
                                           unsigned(c.bits + channels));
                in.image->setPremultiplied(1);
                const uint32_t top = c.bits == 8 ? 255u : 65535u;
                // Takes a sample index, not a byte index, and reads 16-bit samples in the
                // machine's byte order.
                auto get = [&](const std::vector<uint8_t> &b, size_t i) {
                    return c.bits == 8 ? uint32_t(b[i])
                                       : uint32_t(reinterpret_cast<const uint16_t *>(b.data())[i]);
                };
                // Each row's first pixel is clear, its second opaque, its
                // third a colour at a tie (c * top / a = q + 1/2).
                for (int y = in.image->getY(); y <= in.image->getTopY(); ++y)
                    for (int x = 0; x < 3; ++x)
                    {
                        void *px = in.image->getPixelAddr(in.image->getX() + x, y);
                        // The third pixel has alpha 2 and colour 1: 1 * 255 / 2 = 127.5 goes to
                        // the even 128, and 1 * 65535 / 2 = 32767.5 to the even 32768.
                        const uint32_t a = x == 0 ? 0u : x == 1 ? top : 2u;
                        const uint32_t v = x == 2 ? 1u : a;
                        for (int ch = 0; ch < channels; ++ch)
                        {
                            // The last channel is the alpha. The clear pixel gets colour 7 under
                            // alpha 0, a value that can't be divided and has to arrive as 7.
                            const uint32_t value = ch == channels - 1 ? a : (x == 0 ? 7u : v);
                            if (c.bits == 8)
                                static_cast<uint8_t *>(px)[ch] = uint8_t(value);
                            else
                                static_cast<uint16_t *>(px)[ch] = uint16_t(value);
                        }
                    }
                // Taken after the special pixels are set. It serves as the source of the expected
                // values and as proof that writing didn't change the image.
                const std::vector<uint8_t> before = IMTest::bytesOf(*in.image);
                const std::string name = "straight" + std::to_string(c.bits) + "_" +
                                         std::to_string(channels) + (parts ? "p" : "") + ".png";
                WritePtr op = makeWriter(name, "png", *in.image);
                ASSERT_TRUE(op->prepare()) << messages();
                if (parts)
                {
                    // The arguments are the first row, counted from the top, and the number of
                    // rows: 3 + 4 make up the 7 rows of the window.
                    ASSERT_TRUE(op->writeImageRows(*in.image, 0, 3)) << messages();
                    ASSERT_TRUE(op->writeImageRows(*in.image, 3, 4)) << messages();
                }
                else
                    ASSERT_TRUE(op->execute(nullptr, {in.image.get()})) << messages();
                ASSERT_TRUE(op->finish(true)) << messages();
                op.reset();
                EXPECT_TRUE(IMTest::bytesOf(*in.image) == before);
                int width = 0, height = 0, readChannels = 0, bits = 0;
                const std::vector<uint8_t> back =
                    readBack("png", path(name), width, height, readChannels, bits);
                ASSERT_EQ(back.size(), before.size());
                ASSERT_EQ(readChannels, channels);
                int wrong = 0;
                for (size_t i = 0; i < back.size() / size_t(c.bits / 8); ++i)
                {
                    // The index of the alpha of the pixel that sample i belongs to. With 4
                    // channels and i = 6 it is 6 - 2 + 3 = 7.
                    const size_t alphaAt = i - i % size_t(channels) + size_t(channels) - 1;
                    const uint32_t a = get(before, alphaAt), v = get(before, i);
                    uint32_t expected = v;
                    // The alpha itself and colours under zero or full alpha are expected
                    // unchanged. Others are divided and capped: 200 under 100 at 8 bits gives 510,
                    // which becomes 255. nearbyint() rounds ties to even in the default rounding
                    // mode.
                    if (i != alphaAt && a != 0 && a != top)
                        expected = uint32_t(std::min(
                            double(top), std::nearbyint(double(v) * double(top) / double(a))));
                    // The counter advances only on a mismatch, so the first five are reported and
                    // a wholly wrong image doesn't flood the output.
                    if (get(back, i) != expected && ++wrong <= 5)
                        ADD_FAILURE() << "sample " << i << ": " << get(back, i) << ", not "
                                      << expected << " (" << v << " under " << a << ")";
                }
                EXPECT_EQ(messages(), "");
            }
}

// A frame handed to the format in parts from the top makes the same file
// as the frame handed over whole; a part that does not start at the next
// row, or reaches past the frame, is refused.
TEST_F(IMWrite, FramesWrittenInPartsEqualFramesWrittenWhole)
{
    struct Case
    {
        const char *format;
        int depth;
    } cases[] = {{"tiff", IM_BitDepth::UINT8}, {"tiff", IM_BitDepth::UINT16},
                 {"png", IM_BitDepth::UINT8}, {"png", IM_BitDepth::UINT16}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " depth " + std::to_string(c.depth));
        PaddedImage in = makeImage(IM_Region(11, 9, 1, 2), c.depth, 3, 3, unsigned(c.depth));
        const std::string whole = std::string("whole.") + c.format;
        const std::string parts = std::string("parts.") + c.format;
        WritePtr a = makeWriter(whole, c.format, *in.image);
        ASSERT_TRUE(a->prepare()) << messages();
        ASSERT_TRUE(a->writeImage(*in.image)) << messages();
        ASSERT_TRUE(a->finish(true)) << messages();
        WritePtr b = makeWriter(parts, c.format, *in.image);
        ASSERT_TRUE(b->prepare()) << messages();
        // Rows 7 to 9 reach past the last row, 8, and a part of no rows is refused too. Neither
        // refusal raises a message or uses up rows: the next part still starts at row 0.
        EXPECT_FALSE(b->writeImageRows(*in.image, 7, 3));
        EXPECT_FALSE(b->writeImageRows(*in.image, 0, 0));
        ASSERT_TRUE(b->writeImageRows(*in.image, 0, 4)) << messages();
        ASSERT_TRUE(b->writeImageRows(*in.image, 4, 1)) << messages();
        // The parts of 4, 1 and 4 rows add up to the 9 rows of the image; one of them is a single
        // row.
        ASSERT_TRUE(b->writeImageRows(*in.image, 5, 4)) << messages();
        ASSERT_TRUE(b->finish(true)) << messages();
        a.reset();
        b.reset();
        const std::string made = readFile(path(parts));
        EXPECT_FALSE(made.empty());
        EXPECT_TRUE(made == readFile(path(whole)));
        EXPECT_EQ(messages(), "");
        // A gap: the format refuses the part after it.
        WritePtr gap = makeWriter(std::string("gap.") + c.format, c.format, *in.image);
        ASSERT_TRUE(gap->prepare()) << messages();
        ASSERT_TRUE(gap->writeImageRows(*in.image, 0, 4)) << messages();
        // Rows 6 to 8 lie within the image, so it's the missing rows 4 and 5 that make this part
        // fail, this time with a message.
        EXPECT_FALSE(gap->writeImageRows(*in.image, 6, 3));
        EXPECT_NE(messages(), "");
        // Emptied so that the check after the two finish(false) calls sees just what those calls
        // report.
        myErrors.clear();
        // Files given up, after some rows or none: they go, and the format
        // says nothing of the rows they lack.
        WritePtr none = makeWriter(std::string("none.") + c.format, c.format, *in.image);
        ASSERT_TRUE(none->prepare()) << messages();
        EXPECT_TRUE(gap->finish(false));
        EXPECT_TRUE(none->finish(false));
        EXPECT_EQ(messages(), "");
        gap.reset();
        none.reset();
        const std::vector<std::string> left = names();
        // Looking for the name anywhere in the entry also catches a reserved file whose name
        // contains that of the target.
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string &n) {
                                    return n.find("gap.") != std::string::npos ||
                                           n.find("none.") != std::string::npos;
                                }),
                  0);
    }
}

// png has no float samples: the open fails with the plug-in's reason and
// no file is left.
TEST_F(IMWrite, FloatThroughPngFailsAndLeavesNoFile)
{
    PaddedImage in = makeImage(theWindow, IM_BitDepth::FLOAT32, 3, 0);
    WritePtr op = makeWriter("f.png", "png", *in.image);
    EXPECT_FALSE(op->prepare());
    std::string text = messages();
    // Two messages are expected, one that names the file and the general one from the operation.
    // Just the file's own name is looked for, since the scratch directory differs from run to run.
    EXPECT_NE(text.find("f.png"), std::string::npos) << text;
    EXPECT_NE(text.find("Failed opening for write!"), std::string::npos) << text;
    EXPECT_TRUE(op->finish(false));
    op.reset();
    EXPECT_EQ(names(), std::vector<std::string>{});
}
