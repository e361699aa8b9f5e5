/*
 * Checks that an image file read through IM_Read comes out as its reader describes it, whether
 * whole, cropped or scaled down. A test fills in a control record with a size, a window, channels
 * and bits, and passes its address to the reader plug-in through the file's metadata. It then
 * compares the pixels, and the log of requests that the reader leaves in the same record. A read
 * goes through computeResultDesc or prepare, then execute, and needs prepare again after finish.
 * Error texts gather in messages(), which the tests empty as they go.
 */
#include "IMOpsTestUtil.h"

#include "IM_Read.h"
#include "IM_Scale.h"
#include "PI_BuiltIns.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "UT_Matrix3.h"
#include "plugins/reader_test.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace imtest;
using namespace imtest::shared;

namespace {

using ReadPtr = std::unique_ptr<IM_Read, OpDeleter>;

// Every test starts the pool and loads the recording readers.
class IMRead : public OpsTest
{
protected:
    void SetUp() override
    {
        OpsTest::SetUp();
        PI_PluginMgr::FileList files;
        files.emplace_back((std::string(VONK_BINARY_DIR) + "/tests/IM/plugins/imreader.so").c_str());
        testing::internal::CaptureStdout();
        ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::IMAGEREADER | PI_PluginMgr::FILEMANAGER |
                                            PI_PluginMgr::DEVICE,
                                        PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_BuiltIns::start());
        ASSERT_TRUE(PI_PluginMgr::get()->initialize(files));
        ASSERT_EQ(testing::internal::GetCapturedStdout(), "");
        // describe sets just the description, so the counters, the log and the failure setting are
        // cleared here for each test.
        memset(&myControl, 0, sizeof myControl);
        describe(8, 8, 6, 8, 0, 0, 3, 8);
    }
    void TearDown() override
    {
        testing::internal::CaptureStdout();
        PI_BuiltIns::stop();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        OpsTest::TearDown();
    }
    // Sets what the reader reports and marks size, channels and bits as known, so a test that
    // wants one of them unknown clears its flag after this call. The counters, premultiplied and
    // failCall keep their values.
    void describe(int fullWidth, int fullHeight, int width, int height, int x, int y,
                  int channels, int bits)
    {
        ReaderTest &t = myControl;
        t.hasSize = t.hasChannels = t.hasBits = 1;
        t.fullWidth = fullWidth;
        t.fullHeight = fullHeight;
        t.width = width;
        t.height = height;
        t.x = x;
        t.y = y;
        t.channels = channels;
        t.bits = bits;
    }
    // An operation set to a file read by the named reader.
    ReadPtr open(const char *reader = "imread", ReaderTest *control = nullptr)
    {
        PI_Metadata *file = fpiCreateMetadata();
        fpiSetFilename(file, "frame.imt");
        file->setImageFormat(reader);
        // The record travels as a bare address in the metadata, so it must outlive the operation:
        // myControl is a fixture member, and a test with a record of its own declares it before
        // the read.
        fpiSetMetaInt64(file, "TEST_READER", int64_t(intptr_t(control ? control : &myControl)));
        ReadPtr read(new IM_Read);
        read->setFile(file, "filemanager");
        fpiDeleteMetadata(file);
        return read;
    }
    // The result the operation describes, read.
    ImgPtr readAll(IM_Read &read, bool expect = true)
    {
        IM_ImgDesc desc;
        // The description is asked for before prepare, and both have to succeed even when execute
        // is expected to fail; the image is returned in either case.
        EXPECT_TRUE(read.computeResultDesc({}, desc));
        ImgPtr image(IM_Img::create(desc, "read"));
        EXPECT_TRUE(read.prepare());
        EXPECT_EQ(read.execute(image.get(), Inputs{}), expect);
        return image;
    }
    // The sample the reader writes at frame column x and row r (upward).
    double level(int depth, int x, int r, int c) const
    {
        // File rows count from the top and image rows from the bottom, hence the flip: with a full
        // height of 8, image row 2 is file row 5. A 16-bit sample is the level times 257, which
        // takes 255 to 65535. The float quotient is computed in float, so that it can equal the
        // stored sample exactly.
        const int v = READER_TEST_LEVEL(x, myControl.fullHeight - 1 - r, c);
        return depth == F32 ? double(float(v) / 250.0f) : depth == U16 ? v * 257.0 : double(v);
    }
    // The first seven words of a logged request, in the order width, height, x, y, channels, a
    // word that is 0 in these tests, and bits per channel; y counts from the top of the full
    // frame.
    std::vector<int> words(int call) const
    {
        const ReaderTestRequest &r = myControl.log[call];
        return std::vector<int>(r.words, r.words + 7);
    }

    ReaderTest myControl;
};

TEST_F(IMRead, DescriptionAndRegionRead)
{
    struct Case { int bits, depth; };
    for (const Case &c : {Case{8, U8}, Case{12, U16}, Case{16, U16}, Case{24, F32}, Case{32, F32}})
    {
        myControl.calls = 0;
        myControl.opens = 0;
        describe(10, 8, 6, 4, 1, 2, 3, c.bits);
        ReadPtr read = open();
        ImgPtr image = readAll(*read);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getWindow(), IM_Region(6, 4, 1, 2));
        EXPECT_EQ(image->getBitDepth(), c.depth);
        EXPECT_EQ(image->getBitsPerChannel(), c.bits);
        EXPECT_EQ(std::string(read->getFormatName().buffer()), "imread");
        // One region request; y is the full height minus the window's top.
        ASSERT_EQ(myControl.calls, 1);
        EXPECT_EQ(myControl.log[0].lines, 0);
        // The reader is asked for the bits of the image's samples, not the file's: a 12-bit file
        // is requested as 16 and a 24-bit one as 32. The window's rows 2 to 5 end at edge 6, so y
        // is 8 - 6 = 2.
        const int bits = c.depth == F32 ? 32 : c.depth == U16 ? 16 : 8;
        EXPECT_EQ(words(0), (std::vector<int>{6, 4, 1, 2, 3, 0, bits}));
        for (int r = 2; r < 6; ++r)
            for (int x = 1; x < 7; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(sample(image.get(), x, r, ch), level(c.depth, x, r, ch));
        EXPECT_TRUE(read->finish(true));
        // finish ends the prepared state: execute fails until prepare opens the file a second
        // time. The description and the first prepare shared one open, so the count comes to 2.
        EXPECT_FALSE(read->execute(image.get(), Inputs{}));
        EXPECT_TRUE(read->prepare());
        EXPECT_TRUE(read->execute(image.get(), Inputs{}));
        EXPECT_EQ(myControl.opens, 2);
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMRead, RefusedDescriptions)
{
    struct Case { void (*edit)(ReaderTest &); const char *message; };
    // Each row spoils a description that is otherwise valid. The last two are too large: x =
    // 2147483645 plus a width of 6 passes the largest 32-bit int, and a row of 2^30 pixels with 3
    // float channels takes 12 GiB. A negative channel count is told as unknown, a huge one as
    // invalid.
    const Case cases[] = {
        {[](ReaderTest &t) { t.bits = 33; }, "Bits Per Pel is invalid"},
        {[](ReaderTest &t) { t.bits = 0; }, "Bits Per Pel is invalid"},
        {[](ReaderTest &t) { t.hasSize = 0; }, "Unknown file format for file: Unknown full size"},
        {[](ReaderTest &t) { t.hasChannels = 0; }, "Unknown file format for file: Unknown channels"},
        {[](ReaderTest &t) { t.channels = -2; }, "Unknown file format for file: Unknown channels"},
        {[](ReaderTest &t) { t.channels = 2000000000; }, "Channel count of image file is invalid"},
        {[](ReaderTest &t) { t.hasBits = 0; }, "Unknown file format for file: Unknown Bits Per Pel"},
        {[](ReaderTest &t) { t.width = 0; }, "Image size is invalid"},
        {[](ReaderTest &t) { t.height = -5; }, "Image size is invalid"},
        {[](ReaderTest &t) { t.x = 2147483645; }, "Image size is invalid"},
        {[](ReaderTest &t) { t.width = 1 << 30; t.bits = 32; }, "Image size is invalid"},
    };
    for (const Case &c : cases)
    {
        describe(8, 8, 6, 8, 0, 0, 3, 8);
        c.edit(myControl);
        ReadPtr read = open();
        IM_ImgDesc desc;
        EXPECT_FALSE(read->prepare()) << c.message << " " << (&c - cases);
        EXPECT_EQ(messages(), c.message);
        // computeResultDesc refuses the file as well; its messages are taken out unread so that
        // the next row compares its own alone.
        EXPECT_FALSE(read->computeResultDesc({}, desc));
        messages();
        EXPECT_EQ(myControl.calls, 0);
        EXPECT_EQ(myControl.opens, myControl.closes); // every failed open closed again
    }
    // Two failures are both reported.
    describe(8, 8, 6, 8, 0, 0, 3, 40);
    // Cleared after describe, which sets the flag. The message for the channels comes before the
    // one for the 40 bits.
    myControl.hasChannels = 0;
    EXPECT_FALSE(open()->prepare());
    EXPECT_EQ(messages(), "Unknown file format for file: Unknown channels\nBits Per Pel is invalid");

    // No reader can open it.
    PI_Metadata *file = fpiCreateMetadata();
    fpiSetFilename(file, "/nonexistent/frame.xyz");
    ReadPtr read(new IM_Read);
    read->setFile(file, "filemanager");
    fpiDeleteMetadata(file);
    EXPECT_FALSE(read->prepare());
    EXPECT_EQ(messages(), "Cannot open file with the attributes: /nonexistent/frame.xyz");
    // A read without a file fails without a message: the check below finds only the one from
    // execute, which reports the missing output image although prepare had failed.
    EXPECT_FALSE(IM_Read().prepare());
    EXPECT_FALSE(read->execute(nullptr, Inputs{}));
    EXPECT_EQ(messages(), "Image output is NULL");
}

// A scaled read through the line reader stops at the abort flag before it
// reads a line, and fails; without the flag it reads every line.
TEST_F(IMRead, AbortStopsScaledLineReads)
{
    describe(6, 8, 6, 8, 0, 0, 3, 8);
    for (bool aborted : {true, false})
    {
        myControl.calls = 0;
        ReadPtr read = open("imread");
        read->setScaleKind(1);
        read->setOutputRegion(IM_Region(3, 4));
        // The flag belongs to the operations' base and not to this read, so it is lowered again
        // before the next round. The description and prepare still succeed while it is raised.
        if (aborted)
            IM_Op::setAbort();
        ImgPtr proxy = readAll(*read, !aborted);
        IM_Op::clearAbort();
        EXPECT_EQ(myControl.calls, aborted ? 0 : 8);
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMRead, CroppedReads)
{
    for (const char *reader : {"imread", "imreadwhole"})
    {
        describe(12, 10, 6, 5, 2, 3, 2, 16);
        myControl.calls = 0;
        ReadPtr read = open(reader);
        read->setBackingColor(std::vector<float>{0.5f, 1.0f});
        ASSERT_TRUE(read->prepare());
        // Inside the data window, and reaching past it on every side.
        for (const IM_Region &w : {IM_Region(3, 2, 4, 5), IM_Region(12, 9, -1, 1)})
        {
            const int before = myControl.calls;
            IM_ImgDesc desc = read->getImgDesc();
            desc.setWindow(w);
            ImgPtr image(IM_Img::create(desc, "crop"));
            // The pattern makes a pixel that execute leaves unwritten show up as wrong.
            fillPattern(image.get(), 3);
            ASSERT_TRUE(read->execute(image.get(), Inputs{}));
            const IM_Region data(6, 5, 2, 3);
            for (int r = w.getY(); r <= w.getTopY(); ++r)
                for (int x = w.getX(); x <= w.getLastX(); ++x)
                    for (int c = 0; c < 2; ++c)
                        ASSERT_EQ(sample(image.get(), x, r, c),
                                  data.contains(x, r) ? level(U16, x, r, c) : (c ? 65535 : 32768))
                            << reader << " " << x << "," << r;
            if (std::string(reader) == "imread")
            {
                // The file's lines the window needs, top down, each once.
                IM_Region rows = w;
                // The data window covers rows 3 to 7. The first window, rows 5 and 6, needs 2
                // lines; the second, rows 1 to 9, needs the 5 lines that hold data.
                rows.intersect(data);
                ASSERT_EQ(myControl.calls - before, rows.getHeight());
                for (int i = 0; i < rows.getHeight(); ++i)
                {
                    EXPECT_EQ(myControl.log[before + i].lines, 1);
                    // A line is asked for at the data window's full 6 columns, even where the crop
                    // takes 3. For the first window y is 10 - 1 - 6 = 3, then 4.
                    EXPECT_EQ(words(before + i),
                              (std::vector<int>{6, 1, 2, 10 - 1 - (rows.getTopY() - i), 2, 0, 16}));
                }
            }
            else
                EXPECT_EQ(myControl.calls - before, 1);
        }
    }
    // A failed line read ends the read with false.
    describe(12, 10, 6, 5, 2, 3, 2, 16);
    myControl.calls = 0;
    // The window's rows 3 to 6 would take 4 lines; the second request fails and no third one
    // follows. describe does not clear this setting, so the case comes last in the test.
    myControl.failCall = 2;
    ReadPtr read = open();
    ASSERT_TRUE(read->prepare());
    IM_ImgDesc desc = read->getImgDesc();
    desc.setWindow(IM_Region(3, 4, 3, 3));
    ImgPtr image(IM_Img::create(desc, "crop"));
    EXPECT_FALSE(read->execute(image.get(), Inputs{}));
    EXPECT_EQ(myControl.calls, 2);
    EXPECT_EQ(messages(), "");
}

// A half-size bilinear proxy reads each file line once, top first, and
// gives what the scale gives on the whole image.
TEST_F(IMRead, HalfSizeProxy)
{
    for (int depth : {U8, F32})
        for (const char *reader : {"imread", "imreadwhole"})
        {
            describe(6, 8, 6, 8, 0, 0, 3, depth == F32 ? 32 : 8);
            myControl.calls = 0;
            ReadPtr whole = open(reader);
            ImgPtr full = readAll(*whole);
            myControl.calls = 0;

            ReadPtr read = open(reader);
            read->setScaleKind(1);
            read->setOutputRegion(IM_Region(3, 4));
            ImgPtr proxy = readAll(*read);
            ASSERT_TRUE(proxy);
            EXPECT_EQ(proxy->getWindow(), IM_Region(3, 4));
            if (std::string(reader) == "imread")
            {
                ASSERT_EQ(myControl.calls, 8);
                for (int i = 0; i < 8; ++i)
                    EXPECT_EQ(words(i), (std::vector<int>{6, 1, 0, i, 3, 0, depth == F32 ? 32 : 8}));
            }
            else
                EXPECT_EQ(myControl.calls, 1);

            std::unique_ptr<IM_Scale, OpDeleter> scale(
                IM_Scale::create(1, 5, 4, 1.0f, 0.33333334f, 0.33333334f, 6.5f));
            UT_Matrix3 m;
            m.scale(0.5f, 0.5f);
            scale->setMatrix(m);
            ImgPtr want(IM_Img::create(*proxy, "want"));
            ASSERT_TRUE(scale->execute(want.get(), Inputs{full.get()}));
            // The scale runs its vertical pass first on a halving (equal
            // costs); the read runs the horizontal one first.
            for (int r = 0; r < 4; ++r)
                for (int x = 0; x < 3; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(sample(proxy.get(), x, r, c), sample(want.get(), x, r, c),
                                    depth == F32 ? 1e-6 : 1.0)
                            << reader;
            // Row r blends file rows 2r + 1 and 2r half and half.
            for (int r = 0; depth == F32 && r < 4; ++r)
                EXPECT_NEAR(sample(proxy.get(), 1, r, 0),
                                0.5 * (sample(full.get(), 2, 2 * r, 0) + sample(full.get(), 3, 2 * r, 0)) * 0.5 +
                                    0.5 * (sample(full.get(), 2, 2 * r + 1, 0) +
                                           sample(full.get(), 3, 2 * r + 1, 0)) * 0.5,
                                1e-5);
        }

    // A matrix: the description is the mapped window.
    ReadPtr read = open();
    // The 6 x 8 window maps to 1.5 x 4, and the part column counts as a whole one, which gives 2 x
    // 4.
    UT_Matrix3 m;
    m.scale(0.25f, 0.5f);
    read->setScaleMatrix(m);
    IM_ImgDesc desc;
    ASSERT_TRUE(read->computeResultDesc({}, desc));
    EXPECT_EQ(desc.getWindow(), IM_Region(2, 4));
    EXPECT_EQ(messages(), "");
}

TEST_F(IMRead, PremultipliedPerFile)
{
    ReaderTest second;
    memset(&second, 0, sizeof second);
    // Copied before the flag is set on myControl, so this record describes the same image without
    // premultiplied.
    second = myControl;
    myControl.premultiplied = 1;
    ReadPtr read = open();
    IM_ImgDesc desc;
    ASSERT_TRUE(read->computeResultDesc({}, desc));
    EXPECT_TRUE(desc.getPremultiplied());

    PI_Metadata *file = fpiCreateMetadata();
    fpiSetFilename(file, "other.imt");
    file->setImageFormat("imread");
    fpiSetMetaInt64(file, "TEST_READER", int64_t(intptr_t(&second)));
    read->setFile(file, "filemanager");
    fpiDeleteMetadata(file);
    ASSERT_TRUE(read->computeResultDesc({}, desc));
    EXPECT_FALSE(desc.getPremultiplied());

    // The caller's setting marks every file.
    read->setPremultiplied(true);
    // finish makes the next prepare open the file again. Its record still says not premultiplied,
    // so the flag found then comes from the caller's setting.
    read->finish(true);
    ASSERT_TRUE(read->prepare());
    EXPECT_TRUE(read->getImgDesc().getPremultiplied());
    EXPECT_EQ(messages(), "");
}

} // namespace
