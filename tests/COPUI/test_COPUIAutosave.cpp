// Autosave of the environment's project: naming, rotation, files of other
// runs, the project's changed flag, the timer, and the clean-up at close.
// Timer notices are sent by hand.

#include "COPUI_Environment.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "MSG_Queue.h"
#include "MSG_TimerNotify.h"
#include "PJ_Project.h"

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <memory>
#include <cstdio>
#include <string>

namespace {

bool
exists(const std::string &file)
{
    struct stat st;
    return stat(file.c_str(), &st) == 0;
}

class COPUIAutosave : public COPUI_Fixture
{
protected:
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        autosaves = path("autosave");
        setSetting("Autosave Directory", ("filemanager|" + autosaves).c_str());
    }
    // A change to the project's network.
    void change(PJ_Project *p) { p->getNetwork()->createChild("plate", nullptr); }
    std::string file(const char *name) const { return autosaves + "/" + name; }

    std::string autosaves;
};

TEST_F(COPUIAutosave, StepsOfOneProject)
{
    const std::string name = newProject(path("shot.vonk").c_str());
    COPUI_Environment env(name.c_str());
    PJ_Project *p = env.getProject();
    ASSERT_TRUE(p);
    // A file of the first name from a run that crashed with the same tag.
    ASSERT_EQ(mkdir(autosaves.c_str(), 0700), 0);
    writeFile(file("shot.auto1_4711.vonk"), "another run");
    setSetting("Autosaves To Keep", 2);

    struct Step
    {
        bool change;
        bool written;
        const char *file;  // written, or expected absent when not written
    } steps[] = {
        {false, false, "shot.auto2_4711.vonk"},  // unchanged: no file
        {true, true, "shot.auto2_4711.vonk"},    // the crashed run's #1 is kept
        {false, false, "shot.auto3_4711.vonk"},  // nothing new since then
        {true, true, "shot.auto3_4711.vonk"},
        {true, true, "shot.auto4_4711.vonk"},  // rotation takes #2, not #1
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(s.file);
        if (s.change)
            change(p);
        EXPECT_EQ(env.autosave(), s.written);
        EXPECT_EQ(exists(file(s.file)), s.written);
        // The project still asks to be saved.
        if (s.change)
        {
            EXPECT_TRUE(p->isNetworkChanged());
        }
    }
    EXPECT_EQ(readFile(file("shot.auto1_4711.vonk")), "another run");
    EXPECT_FALSE(exists(file("shot.auto2_4711.vonk")));
    EXPECT_TRUE(exists(file("shot.auto3_4711.vonk")));
    EXPECT_EQ(withoutSaveLine(readFile(file("shot.auto4_4711.vonk"))),
              withoutSaveLine(text(p)));
    EXPECT_TRUE(shown().empty());
}

TEST_F(COPUIAutosave, RotationRemovesOnlyThisRunsFiles)
{
    COPUI_Environment env(newProject(path("shot.vonk").c_str()).c_str());
    PJ_Project *p = env.getProject();
    for (int i = 0; i < 20; ++i)
    {
        change(p);
        ASSERT_TRUE(env.autosave());
    }
    EXPECT_TRUE(exists(file("shot.auto1_4711.vonk")));
    change(p);
    ASSERT_TRUE(env.autosave());
    EXPECT_FALSE(exists(file("shot.auto1_4711.vonk")));
    EXPECT_TRUE(exists(file("shot.auto2_4711.vonk")));
    EXPECT_TRUE(exists(file("shot.auto21_4711.vonk")));
    change(p);
    ASSERT_TRUE(env.autosave());
    EXPECT_FALSE(exists(file("shot.auto2_4711.vonk")));

    // A new project starts again at 1.
    env.setProject(newProject().c_str());
    change(env.getProject());
    ASSERT_TRUE(env.autosave());
    EXPECT_TRUE(exists(file("untitled.auto1_4711.vonk")));
}

TEST_F(COPUIAutosave, TheTimerRunsWhenEnabled)
{
    COPUI_Environment env(newProject().c_str());
    const int id = env.getAutosaveTimer();
    ASSERT_NE(id, 0);
    change(env.getProject());
    // A notice of another timer does nothing.
    MSG_TimerNotify other;
    other.setId(id + 1000);
    other.addTarget(env.getAddress());
    MSG_Queue::sendToTargets(&other);
    EXPECT_FALSE(exists(file("untitled.auto1_4711.vonk")));
    MSG_TimerNotify notice;
    notice.setId(id);
    notice.addTarget(env.getAddress());
    MSG_Queue::sendToTargets(&notice);
    EXPECT_TRUE(exists(file("untitled.auto1_4711.vonk")));
    EXPECT_NE(env.getAutosaveTimer(), 0);
    EXPECT_NE(env.getAutosaveTimer(), id);

    setToggle("Autosave Enable", false);
    COPUI_Environment off(newProject().c_str());
    EXPECT_EQ(off.getAutosaveTimer(), 0);
}

TEST_F(COPUIAutosave, AFileAsTheDirectoryIsReportedEveryPeriodAndShownOnce)
{
    writeFile(autosaves, "not a directory");
    // A project with a folder of the test's own, so that the changes the
    // autosave folder cannot take land there, not in the real temporary
    // folder.
    COPUI_Environment env(newProject(path("shot.vonk").c_str()).c_str());
    // Each period says why; the changes go beside the project instead,
    // named once.
    const std::string elsewhere = "could not take the unsaved changes: they are in '";
    for (int period = 0; period < 3; ++period)
    {
        change(env.getProject());
        testing::internal::CaptureStdout();
        EXPECT_TRUE(env.autosave());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("Autosave dir isn't a directory ( " + autosaves + " )\n", 0), 0u);
        EXPECT_EQ(out.find(elsewhere) != std::string::npos, period == 0) << out;
        const size_t at = out.find(elsewhere);
        if (at != std::string::npos)
        {
            const size_t begin = at + elsewhere.size();
            std::remove(out.substr(begin, out.find('\'', begin) - begin).c_str());
        }
    }
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], "Autosave dir isn't a directory ( " + autosaves + " )");

    // A folder that cannot be made.
    const std::string below = autosaves + "/sub";
    setSetting("Autosave Directory", ("filemanager|" + below).c_str());
    change(env.getProject());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(env.autosave());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Couldn't create autosave dir ( " + below + " )\n");
    EXPECT_EQ(shown().size(), 1u);
}

// Only old files of the autosave form go, whatever project or run wrote
// them, so a project folder used as the autosave folder loses nothing.
TEST_F(COPUIAutosave, CleanUpAtCloseRemovesOnlyOldAutosaves)
{
    ASSERT_EQ(mkdir(autosaves.c_str(), 0700), 0);
    const time_t old = time(nullptr) - 30 * 86400;
    struct File
    {
        const char *name;
        bool old;
        bool kept;
    } files[] = {
        {"a.vonk", true, true},
        {"b.auto2_99.vonk", true, false},
        {"c.txt", true, true},
        {"d.auto1_5.vonk", false, true},
        {"e.auto_5.vonk", true, true},
        {"f.autox2_5.vonk", true, true},
    };
    for (const File &f : files)
    {
        writeFile(file(f.name), "x");
        if (f.old)
        {
            struct utimbuf times = {old, old};
            ASSERT_EQ(utime(file(f.name).c_str(), &times), 0);
        }
    }
    {
        COPUI_Environment env(newProject().c_str());
    }
    for (const File &f : files)
        EXPECT_EQ(exists(file(f.name)), f.kept) << f.name;
}

} // namespace
