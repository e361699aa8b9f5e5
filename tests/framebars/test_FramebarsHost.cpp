// framebars through the host's own loader: kept by the interactive
// program's kinds as the overlay "Mask 1:1.85", removed when its library
// is unloaded, and dropped without a word by the batch programs, whose
// renders it leaves byte for byte as they are.

#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "PI_RenderContext.h"
#include "PI_PluginSO.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "VRProgramTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// The viewer's side of an overlay drawing: records every call, as text.
class RecordingContext : public PI_RenderContext
{
public:
    std::vector<std::string> calls;

    void setColor(float r, float g, float b) override { add("color", {r, g, b}); }
    void drawFilledRect(float x1, float y1, float x2, float y2) override
    {
        add("filled", {x1, y1, x2, y2});
    }
    void startNewObject(int) override { add("other", {}); }
    void drawLine(float, float, float, float) override { add("other", {}); }
    void drawRect(float, float, float, float) override { add("other", {}); }
    void drawCircle(float, float, float) override { add("other", {}); }
    void drawFilledCircle(float, float, float) override { add("other", {}); }
    void drawEllipse(float, float, float, float) override { add("other", {}); }
    void drawFilledEllipse(float, float, float, float) override { add("other", {}); }
    void drawArc(float, float, float, float, float) override { add("other", {}); }
    void drawFilledArc(float, float, float, float, float) override { add("other", {}); }
    void beginLine() override { add("other", {}); }
    void lineVertex(float, float) override { add("other", {}); }
    void endLine() override { add("other", {}); }
    void beginPoly() override { add("other", {}); }
    void beginFilledPoly() override { add("other", {}); }
    void polyVertex(float, float) override { add("other", {}); }
    void endPoly() override { add("other", {}); }
    void beginBezier() override { add("other", {}); }
    void bezierVertex(float, float) override { add("other", {}); }
    void endBezier() override { add("other", {}); }
    void drawText(int, float, float, float, float, const char *) override { add("other", {}); }
    void startLineStyle(int) override { add("other", {}); }
    void endLineStyle() override { add("other", {}); }
    void doRedraw() override { add("other", {}); }
    void setSelectLock(bool) override { add("other", {}); }

private:
    void add(const char *what, const std::vector<float> &values)
    {
        std::string text = what;
        char number[32];
        for (float v : values)
        {
            std::snprintf(number, sizeof(number), " %.9g", double(v));
            text += number;
        }
        calls.push_back(text);
    }
};

const std::string theFramebars = std::string(VONK_PLUGIN_DIR) + "/framebars.so";
const uint32_t theGuiKinds = 0x1777;
const uint32_t theBatchKinds = theGuiKinds & ~PI_PluginMgr::OVERLAY;

// Starts the manager with the kinds and loads framebars; what the load
// printed and listed.
void
load(uint32_t kinds, std::string &printed, std::string &listed)
{
    UT_ErrorMgr::start();
    ASSERT_TRUE(PI_PluginMgr::start(kinds, PI_PluginMgr::FileList()));
    PI_PluginMgr::FileList files;
    files.emplace_back(theFramebars.c_str());
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    testing::internal::CaptureStdout();
    PI_PluginMgr::get()->initialize(files);
    printed = testing::internal::GetCapturedStdout();
    UT_ErrorMgr::get()->popErrorList();
    UT_CharString messages;
    errors.getMessages(messages);
    listed = messages.buffer() ? messages.buffer() : "";
}

void
stop()
{
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
}

} // namespace

TEST(FramebarsHost, OverlayRegisteredAndRemovedWithItsLibrary)
{
    std::string printed, listed;
    load(theGuiKinds, printed, listed);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(listed, "");
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    ASSERT_EQ(mgr->countLibraries(), 1);
    PI_PluginOverlay *overlay = mgr->findOverlay("framebars");
    ASSERT_NE(overlay, nullptr);
    EXPECT_STREQ(overlay->getLabel(), "Mask 1:1.85");
    EXPECT_STREQ(overlay->getInfo().vendor, "Tarnwick");
    EXPECT_STREQ(overlay->getInfo().version, "2.2");
    EXPECT_NE(overlay->getInfo().draw, nullptr);
    EXPECT_EQ(overlay->getLibrary(), mgr->getLibrary(0));

    // Drawn through the host's own table into the drawing the viewer makes
    // current: one colour and two bars; outside a drawing, nothing.
    RecordingContext context;
    overlay->getInfo().draw(nullptr, 0);
    mgr->setRenderContext(&context);
    overlay->getInfo().draw(nullptr, 0);
    mgr->clearRenderContext();
    overlay->getInfo().draw(nullptr, 0);
    EXPECT_EQ(context.calls, (std::vector<std::string>{"color 0 0 0", "filled 0 0 1 0.270270258",
                                                       "filled 0 0.810810804 1 1"}));

    // Unloading runs the plug-in's clean-up, which unregisters it.
    mgr->getLibrary(0)->unload();
    EXPECT_EQ(mgr->findOverlay("framebars"), nullptr);
    EXPECT_FALSE(mgr->getLibrary(0)->isLoaded());
    stop();
}

TEST(FramebarsHost, BatchKindsDropItQuietly)
{
    std::string printed, listed;
    load(theBatchKinds, printed, listed);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(listed, "");
    EXPECT_EQ(PI_PluginMgr::get()->countLibraries(), 0);
    EXPECT_EQ(PI_PluginMgr::get()->findOverlay("framebars"), nullptr);
    stop();
}

namespace
{

class FramebarsRender : public VRProgramTest
{
protected:
    // The output with each time taken ("...: 2.3e-05 seconds") as "S".
    static std::string withoutSeconds(std::string text)
    {
        for (size_t end = text.find(" seconds"); end != std::string::npos;
             end = text.find(" seconds", end))
        {
            const size_t start = text.rfind(": ", end);
            if (start == std::string::npos)
                break;
            text.replace(start + 2, end - start - 2, "S");
            end = start + 3 + 8;
        }
        return text;
    }
    std::string readAll(const std::string &file)
    {
        std::ifstream in(myDir + "/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace

// The bundled example renders to the same bytes whether framebars is on
// the plug-in path (the build tree's plug-in directory) or not (a
// directory with the two image formats alone), and prints the same.
TEST_F(FramebarsRender, BundledExampleUnchanged)
{
    const std::string render = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";
    ASSERT_EQ(mkdir((myDir + "/examples").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((myDir + "/out").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((myDir + "/formats").c_str(), 0755), 0);
    for (const char *file : {"example.vonk", "icon.tif"})
    {
        std::ifstream from(std::string(VONK_SOURCE_DIR) + "/examples/" + file, std::ios::binary);
        std::ofstream(myDir + "/examples/" + file, std::ios::binary) << from.rdbuf();
    }
    for (const char *format : {"tiff.so", "png.so"})
        ASSERT_EQ(symlink((std::string(VONK_PLUGIN_DIR) + "/" + format).c_str(),
                          (myDir + "/formats/" + format).c_str()),
                  0);
    std::ifstream probe(theFramebars);
    ASSERT_TRUE(probe.good()) << "framebars sits in the default plug-in directory";

    VRResult with = run(render, {"examples/example.vonk"});
    ASSERT_EQ(with.status, 0) << with.output;
    const std::string withBytes = readAll("out/example.0001.tif");
    ASSERT_FALSE(withBytes.empty());
    ASSERT_EQ(std::remove((myDir + "/out/example.0001.tif").c_str()), 0);

    VRResult without =
        run(render, {"examples/example.vonk"}, {"VONK_PLUGIN_PATH=" + myDir + "/formats"});
    ASSERT_EQ(without.status, 0) << without.output;
    EXPECT_TRUE(readAll("out/example.0001.tif") == withBytes);
    EXPECT_EQ(withoutSeconds(with.output), withoutSeconds(without.output));
    EXPECT_NE(withoutSeconds(with.output).find(": S seconds\n"), std::string::npos)
        << with.output;
}

// Two copies of the plug-in on the path (a user's plug-in folder and the
// install's): the second is refused for its name and not kept, and its
// clean-up leaves the first copy's overlay registered.
TEST(FramebarsHost, ARefusedSecondCopyLeavesTheFirst)
{
    char pattern[] = "/tmp/framebars_copy_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string copy = std::string(pattern) + "/framebars.so";
    {
        std::ifstream from(theFramebars, std::ios::binary);
        std::ofstream(copy, std::ios::binary) << from.rdbuf();
    }
    UT_ErrorMgr::start();
    ASSERT_TRUE(PI_PluginMgr::start(theGuiKinds, PI_PluginMgr::FileList()));
    PI_PluginMgr::FileList files;
    files.emplace_back(theFramebars.c_str());
    files.emplace_back(copy.c_str());
    testing::internal::CaptureStdout();
    PI_PluginMgr::get()->initialize(files);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Pre-existing overlay by that name 'framebars'\n");
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    ASSERT_EQ(mgr->countLibraries(), 1);
    EXPECT_STREQ(mgr->getLibrary(0)->getPath(), theFramebars.c_str());
    PI_PluginOverlay *overlay = mgr->findOverlay("framebars");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLibrary(), mgr->getLibrary(0));
    EXPECT_EQ(mgr->getLibrary(0)->getLiveRecords(), 1);
    EXPECT_EQ(mgr->getCleaningLibrary(), nullptr);
    // The kept copy's own clean-up still removes it.
    mgr->getLibrary(0)->unload();
    EXPECT_EQ(mgr->findOverlay("framebars"), nullptr);
    stop();
    std::remove(copy.c_str());
    rmdir(pattern);
}
