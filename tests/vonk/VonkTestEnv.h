#ifndef VonkTestEnv_h
#define VonkTestEnv_h

// Drives the front end in-process: the plug-in manager with the built-in
// script commands and the option table, a program object and its command
// line, with what it prints captured.

#include "PI_PluginMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "VONK.h"
#include "VONK_BuiltIns.h"
#include "VONK_OptList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vonktest
{

// Each test gets a fresh plug-in manager, so node names start at node1.
class Env : public testing::Test
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::SCRIPT_OPTION | PI_PluginMgr::IMAGEREADER,
                                        PI_PluginMgr::FileList()));
        ASSERT_TRUE(VONK_BuiltIns::start());
        ASSERT_TRUE(VONK_OptList::start());
    }
    void TearDown() override
    {
        VONK_OptList::stop();
        VONK_BuiltIns::stop();
        PI_PluginMgr::stop();
    }
};

// A command line with its own storage, sorted by a program object.
struct Sorted
{
    std::vector<std::string> words;
    std::vector<char *> argv;
    std::unique_ptr<VONK> vonk;
    bool ok = false;
    std::string printed;
};

inline std::unique_ptr<Sorted>
sort(const std::vector<std::string> &args)
{
    auto s = std::make_unique<Sorted>();
    s->words.push_back("vonk");
    s->words.insert(s->words.end(), args.begin(), args.end());
    for (std::string &w : s->words)
        s->argv.push_back(&w[0]);
    s->argv.push_back(nullptr);
    s->vonk = std::make_unique<VONK>();
    testing::internal::CaptureStdout();
    s->ok = s->vonk->parseOptions(int(s->words.size()), s->argv.data());
    s->printed = testing::internal::GetCapturedStdout();
    return s;
}

// The messages of an error list, one per line.
inline std::string
messages(const UT_ErrorList &errors)
{
    std::string out;
    for (int i = 0; i < errors.getNumErrors(); ++i)
    {
        UT_CharString m;
        errors.getError(i)->getMessage(m);
        out += m.buffer() ? m.buffer() : "";
        out += "\n";
    }
    return out;
}

} // namespace vonktest

#endif
