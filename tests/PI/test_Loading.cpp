#include "PI_HostFunctions.h"
#include "PI_PluginExpression.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "PI_PluginSO.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const uint32_t theBatchKinds = PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                               PI_PluginMgr::IMAGEREADER | PI_PluginMgr::IMAGEOP |
                               PI_PluginMgr::NODE | PI_PluginMgr::FILEIMPORT |
                               PI_PluginMgr::CURVEIO | PI_PluginMgr::EXPRESSION;
const uint32_t theGuiKinds = 0x37F7 & ~PI_PluginMgr::SCRIPT_OPTION;

std::string
pluginPath(const std::string &name)
{
    return std::string(VONK_BINARY_DIR) + "/tests/PI/plugins/" + name + ".so";
}

std::string
replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Loads the files into a fresh manager and answers what was printed; the
// messages the load added to the current error list go to listed.
// Without a list (withList false) nothing takes the messages.
std::string
load(uint32_t kinds, const std::vector<std::string> &paths, std::string *listed = nullptr,
     bool withList = true)
{
    PI_PluginMgr::FileList files;
    for (const std::string &path : paths)
        files.emplace_back(path.c_str());
    EXPECT_TRUE(PI_PluginMgr::start(kinds, PI_PluginMgr::FileList()));
    UT_ErrorMgr::start();
    UT_ErrorList errors;
    if (withList)
        UT_ErrorMgr::get()->pushErrorList(&errors);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(PI_PluginMgr::get()->initialize(files));
    std::string printed = testing::internal::GetCapturedStdout();
    if (withList)
        UT_ErrorMgr::get()->popErrorList();
    if (listed)
    {
        UT_CharString messages;
        errors.getMessages(messages);
        *listed = messages.buffer() ? messages.buffer() : "";
    }
    return printed;
}

std::string
stop()
{
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    return testing::internal::GetCapturedStdout();
}
} // namespace

// What the loader reports for each kind of file, and whether it keeps it:
// a refusal's reason goes to the caller's error list when there is one
// (printed as well it would show twice), else it is printed. "@" stands
// for the file's path.
TEST(PILoading, ReportsEachRefusalWithItsLine)
{
    const std::string text = std::string(VONK_TEST_DATA_DIR) + "/notaplugin.so";
    struct Case
    {
        std::string path;
        uint32_t kinds;
        std::string printed; // exact, or the start when prefixOnly
        bool prefixOnly;
        int kept;
    } cases[] = {
        {pluginPath("good"), theBatchKinds, "", false, 1},
        {text, theBatchKinds, "Unable to load so file '@': ", true, 0},
        {"/nonexistent/missing.so", theBatchKinds, "Unable to load so file '@': ", true, 0},
        {pluginPath("noinitptrs"), theBatchKinds,
         "Unable to find cpiInitFuncPtrs in file '@'- invalid plugin\n", false, 0},
        {pluginPath("version1"), theBatchKinds,
         "Unable to load plugin '@' because version 2.0 plugins are not supported\n", false, 0},
        {pluginPath("version0"), theBatchKinds,
         "Unable to load plugin '@' because version 1.0 plugins are not supported\n", false, 0},
        {pluginPath("noentry"), theBatchKinds,
         "@ is not a valid vonk plugin\nMissing rpiPluginInit!\ncleanup noentry\n", false, 0},
        {pluginPath("initfails"), theBatchKinds, "cleanup initfails\n", false, 0},
        // Only an overlay, which a batch program does not accept.
        {pluginPath("overlay"), theBatchKinds, "cleanup overlay\n", false, 0},
        {pluginPath("overlay"), theGuiKinds, "", false, 1},
    };
    for (const Case &c : cases)
        for (bool withList : {false, true})
        {
            SCOPED_TRACE(c.path + (withList ? " with a list" : " without a list"));
            std::string listed;
            const std::string printed = load(c.kinds, {c.path}, &listed, withList);
            const std::string expected = replaceAll(c.printed, "@", c.path);
            // The reason: what the refusal prints less its line feed; the
            // plug-in's own clean-up line is none.
            const std::string reason = expected.rfind("cleanup", 0) == 0
                                           ? std::string()
                                           : expected.substr(0, expected.find("\ncleanup"));
            if (!withList)
            {
                if (c.prefixOnly)
                {
                    EXPECT_EQ(printed.compare(0, expected.size(), expected), 0) << printed;
                    EXPECT_EQ(printed.back(), '\n');
                }
                else
                    EXPECT_EQ(printed, expected);
            }
            else if (c.kept || reason.empty())
            {
                EXPECT_EQ(listed, "");
                EXPECT_EQ(printed, expected);
            }
            else
            {
                // Listed once, and not printed.
                const std::string rest = expected.substr(reason.size());
                EXPECT_EQ(printed, rest.size() <= 1 ? "" : rest.substr(1)) << printed;
                if (c.prefixOnly)
                    EXPECT_EQ(listed.compare(0, expected.size(), expected), 0) << listed;
                else
                    EXPECT_EQ(listed, reason.back() == '\n' ? reason.substr(0, reason.size() - 1)
                                                          : reason);
            }
            EXPECT_EQ(PI_PluginMgr::get()->countLibraries(), c.kept);
            stop();
        }
}

TEST(PILoading, AKeptLibraryServesItsRecordsUntilStop)
{
    const std::string good = pluginPath("good");
    const std::string text = std::string(VONK_TEST_DATA_DIR) + "/notaplugin.so";
    // A bad file does not stop the next one.
    load(theBatchKinds, {text, good});
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    ASSERT_EQ(mgr->countLibraries(), 1);
    PI_PluginSO *library = mgr->getLibrary(0);
    EXPECT_EQ(library->getLiveRecords(), 1);

    PI_PluginExpression *record = mgr->findExpression("testexpr");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getLibrary(), library);
    EXPECT_EQ(record->getInterfaceVersion(), 2);
    EXPECT_STREQ(record->getInfo().help, "sum(a, b, ...)");
    EXPECT_STREQ(fpiGetLibraryName("testexpr"), good.c_str());
    EXPECT_STREQ(fpiGetLibraryPath("testexpr"),
                 (std::string(VONK_BINARY_DIR) + "/tests/PI/plugins").c_str());

    // The plug-in reaches the host through its copy of the table.
    const float arguments[] = {1.5f, 2.0f};
    float result = 0.0f;
    EXPECT_EQ(record->getInfo().evaluate(arguments, 2, &result), 1);
    EXPECT_EQ(result, 3.5f);

    // Stopping shuts the record down, then runs the library's clean-up,
    // whose unregistration finds no table any more.
    EXPECT_EQ(stop(), "cleanup good\n");
    EXPECT_EQ(PI_PluginMgr::get(), nullptr);
}

TEST(PILoading, RecordsOfALibraryThatFailsGoWithIt)
{
    load(theBatchKinds, {pluginPath("initfails")});
    EXPECT_EQ(PI_PluginMgr::get()->findExpression("failexpr"), nullptr);
    stop();
}

TEST(PILoading, ASecondPluginOfTheSameNameIsRefused)
{
    std::string printed = load(theBatchKinds, {pluginPath("good"), pluginPath("duplicate")});
    EXPECT_EQ(printed, "Pre-existing expression by that name 'testexpr'\n");
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    EXPECT_EQ(mgr->countLibraries(), 1);
    ASSERT_NE(mgr->findExpression("testexpr"), nullptr);
    EXPECT_EQ(mgr->findExpression("testexpr")->getLibrary(), mgr->getLibrary(0));
    stop();
}

TEST(PILoading, OverlayKeptByTheInteractiveKinds)
{
    load(theGuiKinds, {pluginPath("overlay")});
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_PluginOverlay *overlay = mgr->findOverlay("testoverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_STREQ(overlay->getLabel(), "Test Overlay");
    EXPECT_EQ(overlay->getHelpFile(), nullptr);
    // The mirror's texts are the record's own copies, null where the
    // descriptor had none.
    EXPECT_EQ(overlay->getInfo().name, overlay->getName());
    EXPECT_EQ(overlay->getInfo().label, overlay->getLabel());
    EXPECT_EQ(overlay->getInfo().extra, nullptr);
    EXPECT_EQ(stop(), "cleanup overlay\n");
}
