/*
 * Brings up the services that file tests rely on, gives each test a scratch directory and removes
 * it again. SetUp starts the services first, then makes the directory, and pushes the test's own
 * error list last; TearDown pops that list before it stops anything. The file helpers use streams
 * and POSIX calls rather than the layer under test, so their answers do not depend on it.
 */
#include "PI_FileTestSupport.h"

#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "UT_Error.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int
removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    // remove() unlinks a file and removes an empty directory, so one callback serves both; a
    // non-zero result would end the walk.
    return remove(path);
}
} // namespace

void
PI_FileFixture::SetUp()
{
    ASSERT_TRUE(OS_Env::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(PREF_Manager::start());
    ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
    ASSERT_TRUE(PI_BuiltIns::start());
    // Variables in file names look for project globals first.
    PI_PluginMgr::get()->setProjectName("project");
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/vonk_pi_files.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    myDir = pattern;
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
PI_FileFixture::TearDown()
{
    UT_ErrorMgr::get()->popErrorList();
    PI_PathCache::stop();
    PI_BuiltIns::stop();
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
    PREF_Manager::stop();
    MSG_Queue::stop();
    // Empty when SetUp stopped before the directory was made. FTW_DEPTH visits contents before
    // their directory, and FTW_PHYS removes a link instead of following it.
    if (!myDir.empty())
        nftw(myDir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void
PI_FileFixture::writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string
PI_FileFixture::readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A missing or empty file gives "".
    text << in.rdbuf();
    return text.str();
}

bool
PI_FileFixture::exists(const std::string &path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link still exists.
    return lstat(path.c_str(), &st) == 0;
}

void
PI_FileFixture::makeDirs(const std::string &relative) const
{
    std::string at = myDir;
    std::stringstream parts(relative);
    std::string part;
    while (std::getline(parts, part, '/'))
    {
        // For "a/b" this makes a, then a/b; a directory already there is simply kept.
        at += "/" + part;
        mkdir(at.c_str(), 0777);
    }
}

std::vector<std::string>
PI_FileFixture::listNames(const std::string &directory)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(directory.c_str()))
    {
        while (struct dirent *e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string
PI_FileFixture::pluginPath(const std::string &name)
{
    return std::string(VONK_BINARY_DIR) + "/tests/PI/plugins/" + name + ".so";
}

std::vector<std::string>
PI_FileFixture::takeErrors()
{
    std::vector<std::string> texts;
    for (int i = 0; i < myErrors.getNumErrors(); ++i)
    {
        UT_CharString text;
        myErrors.getError(i)->getMessage(text);
        texts.push_back(text.buffer() ? text.buffer() : "");
    }
    myErrors.clear();
    return texts;
}
