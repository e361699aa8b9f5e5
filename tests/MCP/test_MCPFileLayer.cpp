// Preference loading once the file layer has started: the files come from
// the search-path cache's preference path and are read through the
// built-in file manager and device.

#include "MCP.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "UT_ErrorList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
void
writeText(const std::string &path, const std::string &text)
{
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before anything reads it.
    std::ofstream(path) << text;
}

// The test points each of these at its own directory and unsets them at the end, so no search path
// set by the caller's environment reaches it.
const char *const theVariables[] = {"VONK_PREFERENCES_PATH", "VONK_THEME_PATH",
                                    "VONK_LAYOUT_PATH",      "VONK_PLUGIN_PATH",
                                    "VONK_PRESET_PATH",      "VONK_CUSTOMNODE_PATH",
                                    "VONK_FONT_PATH"};
} // namespace

TEST(MCPFileLayer, PreferencesComeFromTheSearchPathCache)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array, copied into
    // dir only afterwards.
    char pattern[] = "/tmp/vonk_mcp_files.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(mkdir((dir + "/first").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/second").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/second/sub").c_str(), 0700), 0);
    // Each file gives T/x a different number, so the value found at the end tells which file was
    // read last.
    writeText(dir + "/first/a.pref", "\"T/x\": 1;\n\"T/y\": 1;\n");
    writeText(dir + "/second/b.pref", "\"T/x\": 2;\n");
    writeText(dir + "/second/notes.txt", "\"T/x\": 8;\n");
    writeText(dir + "/second/sub/c.pref", "\"T/x\": 9;\n");
    writeText(dir + "/ignored.pref", "\"T/x\": 7;\n");

    for (const char *name : theVariables)
        setenv(name, dir.c_str(), 1);
    // This has to follow the loop, which set the same variable to the parent directory. The order
    // of the two entries is the load order checked below.
    setenv("VONK_PREFERENCES_PATH", (dir + "/first:" + dir + "/second").c_str(), 1);
    ASSERT_TRUE(OS_Env::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(PREF_Manager::start());
    ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
    ASSERT_TRUE(PI_BuiltIns::start());
    ASSERT_TRUE(PI_PathCache::start());

    // The program's own path gives way to the cache's.
    MCP program(false);
    // This directory holds ignored.pref, which would turn up in the list if the program's own path
    // were still used.
    program.setPreferencePath({UT_CharString(dir.c_str())});
    std::vector<UT_CharString> files;
    program.findPreferenceFiles(files);
    std::vector<std::string> names;
    for (const UT_CharString &f : files)
        names.push_back(f.buffer());
    // notes.txt lacks the .pref ending and sub/c.pref lies one level down, so neither is listed.
    EXPECT_EQ(names, (std::vector<std::string>{dir + "/first/a.pref", dir + "/second/b.pref"}));

    UT_ErrorList errors;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(program.loadPreferences(&errors));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(errors.getNumErrors(), 0);
    int x = 0, y = 0;
    ASSERT_NE(PREF_Manager::get()->findValue("T/x"), nullptr);
    EXPECT_TRUE(PREF_Manager::get()->findValue("T/x")->getInt(x));
    EXPECT_TRUE(PREF_Manager::get()->findValue("T/y")->getInt(y));
    // b.pref is read after a.pref and replaces T/x, 1 becoming 2. T/y is set by a.pref alone and
    // keeps its 1.
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);

    // The stops run in the reverse order of the starts.
    PI_PathCache::stop();
    PI_BuiltIns::stop();
    // Whatever this stop prints is swallowed and not checked.
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
    PREF_Manager::stop();
    MSG_Queue::stop();
    for (const char *name : theVariables)
        unsetenv(name);
    std::system(("rm -rf '" + dir + "'").c_str());
}
