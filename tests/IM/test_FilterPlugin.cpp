// The plug-in look-up-table filter with the test plug-in "lutinvert",
// which records its opens, closes and, per apply call, the current context
// and the thread.

#include "IMOpsTestUtil.h"

#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_FilterPlugin.h"
#include "PI_PluginMgr.h"
#include "pilutDefaultContext.h"

#include "plugins/lut_test.h"

#include <dlfcn.h>
#include <string>

using namespace imtest;

namespace {

const std::string thePluginPath = std::string(VONK_BINARY_DIR) + "/tests/IM/plugins/luts.so";

// A context that answers its own name as the project name; its clones
// answer the name with a quote added.
class NamedContext : public pilutDefaultContext
{
public:
    explicit NamedContext(const std::string &name) : pilutDefaultContext(nullptr), myName(name) {}
    const char *getProjectName() override { return myName.c_str(); }
    PI_EvalContext *clone() const override { return new NamedContext(myName + "'"); }

private:
    std::string myName;
};

class IMLutPlugin : public OpsTest
{
protected:
    void SetUp() override
    {
        OpsTest::SetUp();
        restartPool(8);
        PI_PluginMgr::FileList files;
        files.emplace_back(thePluginPath.c_str());
        testing::internal::CaptureStdout();
        ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::LUT, PI_PluginMgr::FileList()));
        ASSERT_TRUE(PI_PluginMgr::get()->initialize(files));
        ASSERT_EQ(testing::internal::GetCapturedStdout(), "");
        void *module = dlopen(thePluginPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(module, nullptr);
        myStats = static_cast<LutTestStats *>(dlsym(module, "lutTestStats"));
        dlclose(module);
        ASSERT_NE(myStats, nullptr);
        *myStats = LutTestStats();
    }
    void TearDown() override
    {
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
        OpsTest::TearDown();
    }

    LutTestStats *myStats = nullptr;
};

} // namespace

TEST_F(IMLutPlugin, OneInstanceUnderItsContextOnEveryWorker)
{
    IM_ImgDesc desc(IM_Region(64, 48, 2, 3), IM_BitDepth::FLOAT32, 3);
    desc.setBackingColor(0, 0.25f);
    desc.setDataKind(IM_ImgDesc::LOG);
    {
        IM_ApplyLUT lut;
        lut.addFilter(new IM_FilterPlugin("lutinvert", new NamedContext("first"), desc));
        EXPECT_EQ(myStats->opens, 1);
        EXPECT_STREQ(myStats->openContext, "first");
        EXPECT_EQ(myStats->openWidth, 64);
        EXPECT_EQ(myStats->openHeight, 48);
        EXPECT_EQ(myStats->openChannels, 3);
        EXPECT_EQ(myStats->openBits, 32);
        EXPECT_EQ(myStats->openDataKind, 1);
        EXPECT_EQ(myStats->openBacking0, 0.25f);

        // A float image line by line on 8 workers, and a table.
        ImgPtr source = makeImage(64, 240, 0, 0, IM_BitDepth::FLOAT32, 3);
        fillPattern(source.get(), 5);
        ImgPtr result = makeImage(64, 240, 0, 0, IM_BitDepth::FLOAT32, 3);
        ASSERT_TRUE(lut.execute(result.get(), source.get(), nullptr));
        EXPECT_EQ(sample(result.get(), 9, 77, 2),
                  float(1.0f - float(sample(source.get(), 9, 77, 2))));
        ImgPtr bytes = makeImage(64, 240, 0, 0, IM_BitDepth::UINT8, 3);
        fillPattern(bytes.get(), 6);
        ImgPtr byteResult = makeImage(64, 240, 0, 0, IM_BitDepth::UINT8, 3);
        ASSERT_TRUE(lut.execute(byteResult.get(), bytes.get(), nullptr));
        EXPECT_EQ(sample(byteResult.get(), 5, 5, 0), 255 - sample(bytes.get(), 5, 5, 0));

        EXPECT_GE(myStats->applies, 240);
        EXPECT_EQ(myStats->contextMismatches, 0);
        // The workers call the one instance at once, without a lock; how
        // many took a band, and so how many calls overlapped, depends on
        // the machine's load. The context must be current on whichever
        // did.
        EXPECT_GE(myStats->maxConcurrent, 1);

        // A combination clones the filter: a second instance under a
        // context of its own; destroying it closes only that one.
        IM_ApplyLUT *other = new IM_ApplyLUT;
        IM_Op *combined = other->combine(&lut);
        ASSERT_NE(combined, nullptr);
        EXPECT_EQ(myStats->opens, 2);
        EXPECT_STREQ(myStats->openContext, "first'");
        auto *combinedLut = static_cast<IM_ApplyLUT *>(combined);
        ASSERT_TRUE(combinedLut->execute(result.get(), source.get(), nullptr));
        EXPECT_EQ(myStats->contextMismatches, 0);
        IM_Op::decRef(combined);
        IM_Op::decRef(other);
        EXPECT_EQ(myStats->closes, 1);
    }
    EXPECT_EQ(myStats->closes, 2);

    // An identity remap next to it leaves a clone in its place: a new
    // instance opens, the first closes.
    IM_ApplyLUT chain;
    chain.addFilter(new IM_FilterPlugin("lutinvert", new NamedContext("third"), desc));
    chain.addFilter(new IM_BitDepthRemapFilter);
    EXPECT_EQ(chain.getFilters().size(), 1u);
    EXPECT_EQ(myStats->opens, 4);
    EXPECT_EQ(myStats->closes, 3);
    EXPECT_FALSE(chain.isNoOp());
    EXPECT_EQ(messages(), "");
}

// Without the plug-in or without a context values pass unchanged, with the
// reason printed (an unknown name) and left as a warning.
TEST_F(IMLutPlugin, MissingPluginOrContextPassesValues)
{
    IM_ImgDesc desc(IM_Region(4, 4), IM_BitDepth::FLOAT32, 2);
    testing::internal::CaptureStdout();
    IM_FilterPlugin unknown("nosuchlut", new NamedContext("x"), desc);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LUT Plugin 'nosuchlut' doesn't exist or is invalid\n");
    EXPECT_EQ(messages(), "LUT Plugin 'nosuchlut' doesn't exist or is invalid");
    IM_FilterPlugin noContext("lutinvert", nullptr, desc);
    EXPECT_EQ(messages(), "LUT Plugin 'lutinvert' has no evaluation context");
    EXPECT_EQ(myStats->opens, 0);
    for (const IM_FilterPlugin *f : {&unknown, &noContext})
    {
        float src[4] = {0.1f, 0.2f, 0.3f, 0.4f}, dst[4] = {9, 9, 9, 9};
        f->apply(dst, src, 2, 2);
        EXPECT_EQ(dst[0], 0.1f);
        EXPECT_EQ(dst[3], 0.4f);
        f->apply(src, src, 2, 2);
        EXPECT_EQ(src[2], 0.3f);
    }
    EXPECT_EQ(myStats->applies, 0);
}
