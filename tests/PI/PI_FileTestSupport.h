#ifndef PI_FileTestSupport_h
#define PI_FileTestSupport_h

// Brings up what the file layer needs around each test (environment,
// messages, preferences, the plug-in manager with the built-ins) in a fresh
// scratch directory, with an error list of the test's own.

#include "UT_ErrorList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class PI_FileFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // dir() + "/" + name.
    std::string path(const std::string &name) const { return myDir + "/" + name; }
    const std::string &dir() const { return myDir; }

    // Whole files, through plain system calls.
    static void writeFile(const std::string &path, const std::string &bytes);
    static std::string readFile(const std::string &path);
    static bool exists(const std::string &path);
    // Makes the directories of the path (relative to dir()).
    void makeDirs(const std::string &relative) const;
    // The names in a directory, sorted, "." and ".." left out.
    static std::vector<std::string> listNames(const std::string &directory);

    // The path of a test plug-in built beside the tests.
    static std::string pluginPath(const std::string &name);

    // The texts of the errors in the test's list, and an empty list again.
    std::vector<std::string> takeErrors();

    UT_ErrorList myErrors;

private:
    std::string myDir;
};

#endif
