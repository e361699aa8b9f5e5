/*
 * Brings up the managers that projects depend on before each test and takes them down afterwards
 * in reverse order. In between, tests create projects through the manager, compare their written
 * text and exchange files in a per-test scratch directory.
 */
#include "PJ_TestSupport.h"

#include "COP_ParmStd.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "PREF_Manager.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_StrStream.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

void
PJ_Fixture::SetUp()
{
    COP_Fixture::SetUp();
    ASSERT_TRUE(OS_Env::start());
    ASSERT_TRUE(PREF_Manager::start());
    ASSERT_TRUE(COP_ParmStd::start());
    ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
    ASSERT_TRUE(PI_BuiltIns::start());
    ASSERT_TRUE(PJ_Manager::start("group"));
    char pattern[] = "/tmp/vonk_pj.XXXXXX";
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array; myDir is set
    // only once the directory exists.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    myDir = pattern;

    PRM_DeclList parms;
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size"),
                          PRM_DeclDefault(10.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    COP_Table::get()->add(new OP_Creator(
        &COPmakeTestNode<COP_TestSource>,
        new OP_Operator("plate", "Plate", &parms, nullptr, "", 0, 0, 1, 1, 0), nullptr));
    COPaddTestType<COP_TestFilter>("filter", "Filter", 1, 4, 1, 1);
}

void
PJ_Fixture::TearDown()
{
    PJ_Manager::stop();
    PI_BuiltIns::stop();
    // Whatever the plugin manager prints while stopping is captured and dropped, keeping it out of
    // the test output.
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
    COP_ParmStd::stop();
    PREF_Manager::stop();
    OS_Env::stop();
    // A failed ASSERT leaves SetUp early but TearDown still runs, so myDir may be empty here.
    if (!myDir.empty())
    {
        EXPECT_EQ(std::system(("rm -rf '" + myDir + "'").c_str()), 0);
    }
    COP_Fixture::TearDown();
}

std::string
PJ_Fixture::newProject(const char *filePath)
{
    UT_CharString name;
    EXPECT_TRUE(PJ_Manager::get()->newProject(name, filePath));
    return name.buffer() ? name.buffer() : "";
}

PJ_Project *
PJ_Fixture::project(const std::string &name)
{
    return PJ_Manager::get()->findProject(name.c_str());
}

std::string
PJ_Fixture::text(PJ_Project *project)
{
    UT_StrStream os;
    EXPECT_TRUE(project->write(0, &os));
    return os.getString() ? os.getString() : "";
}

std::string
PJ_Fixture::withoutSaveLine(const std::string &text)
{
    size_t first = text.find('\n');
    size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    // With fewer than two newlines the text comes back unchanged. For "a\nb\nc", first is 1 and
    // second is 3, giving "a\nc".
    if (second == std::string::npos)
        return text;
    return text.substr(0, first + 1) + text.substr(second + 1);
}

std::string
PJ_Fixture::readFile(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream data;
    // A missing or empty file yields an empty string, with no failure reported.
    data << in.rdbuf();
    return data.str();
}

void
PJ_Fixture::writeFile(const std::string &file, const std::string &data)
{
    // Replaces existing contents; the stream closes on return, so a reload right afterwards reads
    // the new data.
    std::ofstream out(file, std::ios::binary);
    out << data;
}

void
PJ_Fixture::dispatch()
{
    MSG_Queue::get()->dispatch(0);
}
