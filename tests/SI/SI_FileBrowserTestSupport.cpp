/*
 * Brings up the services a file browser test needs on top of the dialog fixture, then makes a
 * fresh directory under /tmp. Time moves through advance, which steps the fixture's clock, hands
 * it to the timer and runs what came due. TearDown removes the directory first and stops the base
 * fixture last.
 */
#include "SI_FileBrowserTestSupport.h"

#include "MSG_Timer.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "SI_FileBrowserPrefs.h"
#include "UI_Value.h"
#include "Unix_FileManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

void
SI_FileBrowserFixture::SetUp()
{
    SI_DialogFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(OS_Env::start());
    ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
    ASSERT_TRUE(PI_BuiltIns::start());
    ASSERT_TRUE(SI_FileBrowserPrefs::start());
    ASSERT_TRUE(MSG_Timer::start());
    myClock.setToNow();
    MSG_Timer::get()->setTestTime(myClock);
    char pattern[] = "/tmp/vonk_si_browser.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    myDir = pattern;
}

void
SI_FileBrowserFixture::TearDown()
{
    if (!myDir.empty())
        std::system(("rm -rf '" + myDir + "'").c_str());
    MSG_Timer::stop();
    SI_FileBrowserPrefs::stop();
    PI_BuiltIns::stop();
    // Whatever the plug-in manager prints to standard output while stopping is captured and
    // dropped, so it stays out of the test's output.
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
    SI_DialogFixture::TearDown();
}

void
SI_FileBrowserFixture::touch(const std::string &relative) const
{
    FILE *f = std::fopen(path(relative).c_str(), "w");
    ASSERT_NE(f, nullptr) << relative;
    std::fputs("x", f);
    std::fclose(f);
}

void
SI_FileBrowserFixture::makeDir(const std::string &relative) const
{
    ASSERT_EQ(mkdir(path(relative).c_str(), 0755), 0) << relative;
}

void
SI_FileBrowserFixture::type(UI_Value &value, const char *text)
{
    value.setString(text);
    value.changed(nullptr, 1);
    settle();
}

void
SI_FileBrowserFixture::advance(float seconds)
{
    myClock.addSeconds(seconds);
    // The timer gets the new time before it processes events. Steps add up: two calls with 0.5
    // leave the clock one second past its SetUp time.
    MSG_Timer::get()->setTestTime(myClock);
    MSG_Timer::get()->processEvents();
    settle();
}

const char *
SI_TestExtList::getLabel(int entry)
{
    return entry >= 0 && entry < getNumExtensions() ? myEntries[size_t(entry)].label : nullptr;
}

const char *
SI_TestExtList::getExtensionPatterns(int entry)
{
    return entry >= 0 && entry < getNumExtensions() ? myEntries[size_t(entry)].patterns
                                                    : nullptr;
}

bool
SI_TestExtList::accepts(int entry, const char *, const char *extension)
{
    const char *patterns = getExtensionPatterns(entry);
    // Patterns are also null for an entry out of range, which therefore accepts every file.
    if (!patterns)
        return true;
    if (!extension)
        return false;
    std::string list(patterns), wanted = std::string("*.") + extension;
    size_t start = 0;
    while (start < list.size())
    {
        size_t comma = list.find(',', start);
        std::string piece = list.substr(start, comma == std::string::npos ? comma : comma - start);
        if (piece == wanted)
            return true;
        if (comma == std::string::npos)
            break;
        // Skips the comma and one space, so lists need both between patterns. With "*.exr, *.tif"
        // and extension "tif", the comma is at 5 and the next piece starts at 7 and matches.
        start = comma + 2;
    }
    return false;
}

namespace {

PI_Metadata *
standInFileInfo(void *, const char *path)
{
    const char *slash = path ? strrchr(path, '/') : nullptr;
    // A path needs a slash to match: "/a/remote.vonk" does, a bare "remote.vonk" gives null.
    if (!slash || strcmp(slash + 1, "remote.vonk") != 0)
        return nullptr;
    auto *md = new PI_Metadata;
    md->setInt64("FILESIZE", 10);
    return md;
}

} // namespace

const CPI_FileManagerInfo &
SIstandInFileManager()
{
    static CPI_FileManagerInfo info = [] {
        CPI_FileManagerInfo copy = Unix_FileManager::getInfo();
        copy.name = "standin";
        copy.label = "Stand-in";
        copy.getFileInfo = &standInFileInfo;
        return copy;
    }();
    return info;
}
