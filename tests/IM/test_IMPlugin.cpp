#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_MetaMap.h"
#include "IM_Plugin.h"
#include "IM_UtilPixel.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "imPluginContext.h"
#include "plugins/imageop_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using IMTest::ImgPtr;

struct OpDeleter
{
    void operator()(IM_Plugin *op) const { IM_Op::decRef(op); }
};
typedef std::unique_ptr<IM_Plugin, OpDeleter> PluginPtr;

ImgPtr
makeImage(const IM_Region &window, int depth, int channels)
{
    return ImgPtr(IM_Img::create(IM_ImgDesc(window, depth, channels), "test"));
}

float *
fpixel(IM_Img &image, int x, int y)
{
    return static_cast<float *>(image.getPixelAddr(x, y));
}

void
fillFloat(IM_Img &image, float v)
{
    for (int y = image.getY(); y <= image.getTopY(); ++y)
        for (int x = image.getX(); x <= image.getLastX(); ++x)
            for (int c = 0; c < image.getChannels(); ++c)
                fpixel(image, x, y)[c] = v;
}

void
fillRandom(IM_Img &image, unsigned seed)
{
    std::mt19937 rng(seed);
    for (int y = image.getY(); y <= image.getTopY(); ++y)
        for (int x = image.getX(); x <= image.getLastX(); ++x)
            for (int c = 0; c < image.getChannels(); ++c)
            {
                if (image.getBitDepth() == IM_BitDepth::FLOAT32)
                    fpixel(image, x, y)[c] = float(rng() % 1000) / 999.0f;
                else
                    static_cast<uint8_t *>(image.getPixelAddr(x, y))[c] = uint8_t(rng());
            }
}

constexpr auto bytes = IMTest::bytesOf;

// Every test here starts the worker pool and loads the test plug-in.
class IMPluginThreads : public IMTest::ErrorsTest
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(2));
        PI_PluginMgr::FileList files;
        files.emplace_back((std::string(VONK_BINARY_DIR) + "/tests/IM/plugins/imageops.so").c_str());
        testing::internal::CaptureStdout();
        ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::IMAGEOP, PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_PluginMgr::get()->initialize(files));
        IM_MetaMap::stop();
        ASSERT_TRUE(IM_MetaMap::start());
        ASSERT_TRUE(IM_Plugin::start());
        std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_EQ(printed, "");
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        IM_Plugin::stop();
        IM_MetaMap::stop();
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        IM_Op::stop();
    }
    void restartPool(int workers)
    {
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(workers));
    }

};

} // namespace

TEST_F(IMPluginThreads, RegisteredByName)
{
    IM_MetaMap *map = IM_MetaMap::get();
    for (const char *name : {"iminvert", "imlines", "imfull", "imexec", "imfail"})
        EXPECT_TRUE(map->contains(name)) << name;

    // The argument record of a plug-in operation is its private data.
    EXPECT_EQ(map->createArgs("iminvert"), nullptr);
    EXPECT_TRUE(map->destroyArgs("iminvert", nullptr));
    void *data = map->createArgs("imexec");
    ASSERT_NE(data, nullptr);
    static_cast<ImExecData *>(data)->actions = IMEXEC_RESULT_DESC;
    PluginPtr op(static_cast<IM_Plugin *>(map->createOp("imexec", data)));
    ASSERT_TRUE(op);
    EXPECT_EQ(op->getPrivateData(), data);
    EXPECT_EQ(op->getRefCount(), 1);
    EXPECT_EQ(op->getNumInputs(), 2);
    IM_ImgDesc result;
    ASSERT_TRUE(op->computeResultDesc({}, result));
    EXPECT_EQ(result.getWindow(), IM_Region(4, 2, 0, 0));
    EXPECT_EQ(result.getBitDepth(), IM_BitDepth::FLOAT32);
    // Releasing the operation has the plug-in destroy its data (checked by
    // AddressSanitizer for leaks).
    op.reset();

    void *other = map->createArgs("imexec");
    EXPECT_TRUE(map->destroyArgs("imexec", other));

    // A second start keeps the first owners.
    EXPECT_TRUE(IM_Plugin::start());
    EXPECT_EQ(messages(), "");
}

// Engine row y is plug-in line H - 1 - y; a two-worker split of rows 0-1079
// gives the bands (540, 1079) and (0, 539).
TEST_F(IMPluginThreads, LineNumbering)
{
    PluginPtr op(new IM_Plugin("imlines"));
    op->setFrameSize(1920, 1080);
    op->setScale(1.0f, 1.0f);
    EXPECT_EQ(op->getLineCount(), 1080);
    ImgPtr result = makeImage(IM_Region(3, 1080, 0, 0), IM_BitDepth::FLOAT32, 3);
    ASSERT_TRUE(op->execute(result.get(), {}));
    EXPECT_EQ(fpixel(*result, 0, 0)[0], 1079.0f);
    EXPECT_EQ(fpixel(*result, 2, 0)[1], 540.0f); // band y
    EXPECT_EQ(fpixel(*result, 2, 0)[2], 540.0f); // band height
    EXPECT_EQ(fpixel(*result, 1, 539)[0], 540.0f);
    EXPECT_EQ(fpixel(*result, 1, 540)[0], 539.0f);
    EXPECT_EQ(fpixel(*result, 1, 540)[1], 0.0f);
    EXPECT_EQ(fpixel(*result, 1, 1079)[0], 0.0f);

    // Half resolution: H = 540.
    op->setScale(0.5f, 0.5f);
    EXPECT_EQ(op->getLineCount(), 540);
    ImgPtr half = makeImage(IM_Region(2, 540, 0, 0), IM_BitDepth::FLOAT32, 3);
    ASSERT_TRUE(op->execute(half.get(), {}));
    EXPECT_EQ(fpixel(*half, 0, 0)[0], 539.0f);
    EXPECT_EQ(fpixel(*half, 0, 539)[0], 0.0f);

    // Lines that are not rows of the result are refused.
    EXPECT_FALSE(op->processLines(0, 10));

    EXPECT_FALSE(op->execute(nullptr, {}));
    EXPECT_EQ(messages(), "Image Result is NULL");
}

// Over the common window the input is inverted; outside it the result shows
// its backing colour. The same bytes on 1, 3 and 8 workers.
TEST_F(IMPluginThreads, IntersectingRunOnEveryPoolSize)
{
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::FLOAT32})
    {
        ImgPtr input = makeImage(IM_Region(40, 30, 5, 7), depth, 4);
        fillRandom(*input, 9);
        std::vector<uint8_t> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            PluginPtr op(new IM_Plugin("iminvert"));
            op->setFrameSize(60, 50);
            op->setScale(1.0f, 1.0f);
            ImgPtr result = makeImage(IM_Region(60, 50, 0, 0), depth, 4);
            result->setBackingColor({0.0f, 1.0f, 0.0f, 1.0f});
            ASSERT_TRUE(op->execute(result.get(), {input.get()}));
            std::vector<uint8_t> got = bytes(*result);
            if (first.empty())
                first = got;
            EXPECT_EQ(got, first) << workers << " workers";
        }
        ImgPtr result = makeImage(IM_Region(60, 50, 0, 0), depth, 4);
        std::memcpy(result->getData(), first.data(), first.size());
        for (int y : {0, 7, 20, 36, 49})
            for (int x : {0, 5, 20, 44, 59})
                for (int c = 0; c < 4; ++c)
                {
                    bool inside = input->getWindow().contains(x, y);
                    float got = depth == IM_BitDepth::FLOAT32
                                    ? fpixel(*result, x, y)[c]
                                    : IMtoFloat(static_cast<uint8_t *>(result->getPixelAddr(x, y))[c]);
                    float expected;
                    if (!inside)
                        expected = (c == 1 || c == 3) ? 1.0f : 0.0f;
                    else if (depth == IM_BitDepth::FLOAT32)
                        expected = 1.0f - fpixel(*input, x, y)[c];
                    else
                        expected = IMtoFloat(uint8_t(
                            255 - static_cast<uint8_t *>(input->getPixelAddr(x, y))[c]));
                    EXPECT_EQ(got, expected) << x << ", " << y << " channel " << c;
                }
    }

    // A missing input or windows that do not meet end the run.
    PluginPtr op(new IM_Plugin("iminvert"));
    op->setFrameSize(10, 10);
    ImgPtr result = makeImage(IM_Region(10, 10, 0, 0), IM_BitDepth::FLOAT32, 4);
    ImgPtr far = makeImage(IM_Region(4, 4, 50, 50), IM_BitDepth::FLOAT32, 4);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(op->execute(result.get(), {nullptr}));
    EXPECT_FALSE(op->execute(result.get(), {far.get()}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Trying to intersect with a NULL image!Regions hold no intersection!\n");
}

// In full-result mode each input record holds only the lines its window
// has; the others get no address.
TEST_F(IMPluginThreads, FullResultClipsInputs)
{
    restartPool(3);
    ImgPtr input = makeImage(IM_Region(6, 4, 0, 2), IM_BitDepth::FLOAT32, 2);
    fillRandom(*input, 4);
    for (int inputHeight : {10, 12, 0})
    {
        PluginPtr op(new IM_Plugin("imfull"));
        op->setFrameSize(6, 10);
        op->setInputFrameSize(0, 6, inputHeight);
        ImgPtr result = makeImage(IM_Region(6, 10, 0, 0), IM_BitDepth::FLOAT32, 2);
        ASSERT_TRUE(op->execute(result.get(), {input.get()}));
        for (int y = 0; y < 10; ++y)
        {
            // Result line 9 - y reads input row inputHeight - 1 - (9 - y).
            int row = inputHeight - 1 - (9 - y);
            bool held = inputHeight > 0 && input->getWindow().contains(0, row);
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(fpixel(*result, 3, y)[c], held ? fpixel(*input, 3, row)[c] : -1.0f)
                    << "frame " << inputHeight << " row " << y;
        }
    }
}

// An error raised in a band reaches the caller, and the run fails.
TEST_F(IMPluginThreads, BandErrorReachesTheCaller)
{
    restartPool(3);
    PluginPtr op(new IM_Plugin("imfail"));
    op->setFrameSize(9, 9);
    ImgPtr result = makeImage(IM_Region(9, 9, 0, 0), IM_BitDepth::FLOAT32, 1);
    EXPECT_FALSE(op->execute(result.get(), {}));
    EXPECT_EQ(messages(), "band of lines 0 to 2 failed");
}

// The execute callback drives the run: fpiCompute runs the lines, the
// region services copy and fill, and a plug-in image of another depth is
// converted into a new image, never over the plug-in's buffer.
TEST_F(IMPluginThreads, ExecuteCallbackAndRegionServices)
{
    PluginPtr op(new IM_Plugin("imexec"));
    op->setFrameSize(8, 8);
    auto *data = static_cast<ImExecData *>(op->getPrivateData());
    ASSERT_NE(data, nullptr);
    for (size_t i = 0; i < sizeof(data->buffer); ++i)
        data->buffer[i] = uint8_t(i * 7 + 3);
    const std::vector<uint8_t> original(data->buffer, data->buffer + sizeof(data->buffer));
    ImgPtr a = makeImage(IM_Region(8, 8, 0, 0), IM_BitDepth::FLOAT32, 4);
    ImgPtr b = makeImage(IM_Region(6, 6, 0, 0), IM_BitDepth::FLOAT32, 4);
    auto run = [&](int actions, const std::vector<int> &region) {
        ImgPtr result = makeImage(IM_Region(8, 8, 0, 0), IM_BitDepth::FLOAT32, 4);
        fillFloat(*result, -1.0f);
        std::memset(data->answers, 0x55, sizeof(data->answers));
        data->actions = actions;
        data->linesRun = 0;
        for (int i = 0; i < 4; ++i)
            data->region[i] = region[size_t(i)];
        EXPECT_TRUE(op->execute(result.get(), {a.get(), b.get()}));
        return result;
    };

    // Without fpiCompute nothing runs and nothing is filled.
    ImgPtr untouched = run(0, {0, 0, 0, 0});
    EXPECT_EQ(data->linesRun, 0);
    EXPECT_EQ(fpixel(*untouched, 7, 7)[0], -1.0f);

    // fpiCompute runs the lines over the common window only.
    ImgPtr computed = run(IMEXEC_COMPUTE, {0, 0, 0, 0});
    EXPECT_EQ(data->answers[0], 1);
    EXPECT_EQ(data->linesRun, 6);
    EXPECT_EQ(fpixel(*computed, 5, 5)[2], 0.25f);
    EXPECT_EQ(fpixel(*computed, 7, 7)[2], -1.0f);

    // Copy from the 8-bit buffer at (0, 0) into the float result; the part
    // of the region past the buffer is left out.
    data->bufferX = 0;
    data->bufferY = 0;
    ImgPtr copied = run(IMEXEC_COPY, {3, 2, 2, 1});
    EXPECT_EQ(data->answers[1], 1);
    EXPECT_EQ(std::vector<uint8_t>(data->buffer, data->buffer + sizeof(data->buffer)), original);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            bool inside = x >= 2 && x <= 3 && y >= 1 && y <= 2;
            // Buffer rows are stored top first: row y is stored at 3 - y.
            float expected = inside ? IMtoFloat(original[size_t(((3 - y) * 4 + x) * 4 + 1)]) : -1.0f;
            EXPECT_EQ(fpixel(*copied, x, y)[1], expected) << x << ", " << y;
        }

    // Outside a region: the buffer's pixels, its backing colour (0) where
    // it has none; the region itself untouched.
    ImgPtr outside = run(IMEXEC_COPY_OUTSIDE, {2, 2, 1, 1});
    EXPECT_EQ(data->answers[2], 1);
    EXPECT_EQ(fpixel(*outside, 1, 1)[0], -1.0f);
    EXPECT_EQ(fpixel(*outside, 0, 0)[0], IMtoFloat(original[size_t((3 * 4 + 0) * 4)]));
    EXPECT_EQ(fpixel(*outside, 6, 6)[3], 0.0f);
    EXPECT_EQ(std::vector<uint8_t>(data->buffer, data->buffer + sizeof(data->buffer)), original);

    // Fills inside and outside a region.
    ImgPtr filled = run(IMEXEC_FILL_INSIDE | IMEXEC_FILL_OUTSIDE, {2, 2, 3, 3});
    EXPECT_EQ(data->answers[3], 1);
    EXPECT_EQ(data->answers[4], 1);
    EXPECT_EQ(fpixel(*filled, 4, 4)[0], 0.5f);
    EXPECT_EQ(fpixel(*filled, 0, 7)[3], 0.75f);

    // Regions that miss, or make no sense, answer 0.
    run(IMEXEC_COPY | IMEXEC_FILL_INSIDE, {2, 2, 40, 40});
    EXPECT_EQ(data->answers[1], 0);
    EXPECT_EQ(data->answers[3], 0);
    run(IMEXEC_COPY | IMEXEC_FILL_OUTSIDE, {-2, 2, 0, 0});
    EXPECT_EQ(data->answers[1], 0);
    EXPECT_EQ(data->answers[4], 0);
    run(IMEXEC_COPY, {2, 2, 2147483647, 0});
    EXPECT_EQ(data->answers[1], 0);

    // Intersections: disjoint windows leave the result description alone.
    const int wa[4] = {4, 4, 0, 0};
    const int wb[4] = {4, 4, 10, 10};
    const int wc[4] = {4, 4, 2, 3};
    std::memcpy(data->windowA, wa, sizeof(wa));
    std::memcpy(data->windowB, wb, sizeof(wb));
    for (int &v : data->intersection)
        v = 77;
    run(IMEXEC_INTERSECT, {0, 0, 0, 0});
    EXPECT_EQ(data->answers[5], 0);
    EXPECT_EQ(data->intersection[0], 77);
    EXPECT_EQ(data->intersection[3], 77);
    std::memcpy(data->windowB, wc, sizeof(wc));
    run(IMEXEC_INTERSECT, {0, 0, 0, 0});
    EXPECT_EQ(data->answers[5], 1);
    EXPECT_EQ(std::vector<int>(data->intersection, data->intersection + 4),
              (std::vector<int>{2, 1, 2, 3}));
    EXPECT_EQ(messages(), "");
}

// Services without an image, and host functions without a context.
TEST_F(IMPluginThreads, ServicesWithoutAnImage)
{
    PluginPtr op(new IM_Plugin("imexec"));
    imPluginContext context(op.get(), nullptr, nullptr);
    uint8_t pixels[16] = {};
    CPI_Image image;
    std::memset(&image, 0, sizeof(image));
    image.width = 2;
    image.height = 2;
    image.channels = 4;
    image.bitsPerChannel = 8;
    image.data = pixels;
    const int region[4] = {1, 1, 0, 0};
    PI_PluginMgr::get()->pushImContext(&context);
    EXPECT_EQ(fpiCompute(0), 0);
    EXPECT_EQ(fpiCopyRegion(region, &image), 0);
    EXPECT_EQ(fpiCopyOutsideRegion(region, &image), 0);
    EXPECT_EQ(fpiSetColorInsideRegion(region, 1, 1, 1, 1), 0);
    EXPECT_EQ(fpiSetColorOutsideRegion(region, 1, 1, 1, 1), 0);
    CPI_ImageDesc a;
    std::memset(&a, 0, sizeof(a));
    a.width = 3;
    a.height = 3;
    CPI_ImageDesc b = a;
    b.x = 2;
    CPI_ImageDesc merged;
    EXPECT_EQ(fpiMergeRegions(a, b, &merged), 1);
    EXPECT_EQ(merged.width, 5);
    PI_PluginMgr::get()->popImContext();

    testing::internal::CaptureStdout();
    EXPECT_EQ(fpiCopyRegion(region, &image), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cpiCopyRegion called when not able to call!\n");
}

TEST_F(IMPluginThreads, DescriptorsAndRegions)
{
    PluginPtr exec(new IM_Plugin("imexec"));
    std::vector<IM_Region> needed;
    ASSERT_TRUE(exec->computeInputDescs(IM_Region(10, 8, 4, 5), needed));
    ASSERT_EQ(needed.size(), 2u);
    EXPECT_EQ(needed[0], IM_Region(12, 10, 3, 4));
    EXPECT_EQ(needed[1], IM_Region(10, 8, 4, 5)); // declined: the wanted region

    // Without the plug-in's answer: the first input's descriptor, or false
    // without inputs.
    IM_ImgDesc in(IM_Region(5, 5, 1, 1), IM_BitDepth::UINT16, 3);
    IM_ImgDesc result;
    ASSERT_TRUE(exec->computeResultDesc({in, in}, result));
    EXPECT_EQ(result, in);
    EXPECT_FALSE(exec->computeResultDesc({}, result));

    PluginPtr lines(new IM_Plugin("imlines"));
    needed.clear();
    EXPECT_TRUE(lines->computeInputDescs(IM_Region(10, 8, 4, 5), needed));
    EXPECT_TRUE(needed.empty());

    // A plug-in that does not exist.
    testing::internal::CaptureStdout();
    PluginPtr missing(new IM_Plugin("nosuchplugin"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Image Op Plugin 'nosuchplugin' doesn't exist of is invalid\n");
    ASSERT_TRUE(missing->computeResultDesc({in}, result));
    EXPECT_EQ(result, in);
    ImgPtr out = makeImage(IM_Region(5, 5, 1, 1), IM_BitDepth::UINT16, 3);
    ImgPtr src = makeImage(IM_Region(5, 5, 1, 1), IM_BitDepth::UINT16, 3);
    EXPECT_FALSE(missing->execute(out.get(), {src.get()}));
}
