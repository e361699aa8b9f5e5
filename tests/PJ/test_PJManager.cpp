// The project manager: naming, loading (current, untitled, older, newer,
// empty, damaged files), a load-save round trip, undo around loads and
// merges, its messages and paths.

#include "PJ_TestSupport.h"

#include "COP_Network.h"
#include "MSG_Name.h"
#include "MSG_Undo.h"
#include "OP_ActionBloc.h"
#include "OP_BlocType.h"
#include "OP_Selection.h"
#include "PJ_ActionFile.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "PJ_Query.h"
#include "PJ_ReturnString.h"
#include "PJ_Settings.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

class PJManager : public PJ_Fixture
{
protected:
    bool load(const std::string &name, const std::string &file, bool *converted = nullptr,
              bool untitled = false)
    {
        return PJ_Manager::get()->loadProject(name.c_str(), path(file).c_str(), "filemanager",
                                              nullptr, converted, untitled);
    }
};

const char *const theRoundTrip =
    "version 2.2 \"01-May-2002\";\n"
    "src = plate() { size: 4; }\n"
    "grp = group(src)\n"
    "{\n"
    "  inner = filter() {}\n"
    "  input inner 0;\n"
    "  output inner 0;\n"
    "}\n"
    "out = filter(grp) {}\n"
    "%% Node GUI\n"
    "src( 0,1 );\n"
    "grp( 1.5,3 )\n"
    "{\n"
    "  underlay: \"a note\" 0,0 2,1 3;\n"
    "  inner( 0,0 );\n"
    "}\n"
    "out( 3,5 thumbnail );\n"
    "selection out \"grp/inner\";\n"
    "timerange 1 3;\n"
    "currenttime 2;\n"
    "%% Preferences\n"
    "\"Settings/Time Display\": timecode;\n"
    "\"Settings/Frames Per Second\": 25;\n";

} // namespace

TEST_F(PJManager, NamesAreReused)
{
    PJ_Manager *mgr = PJ_Manager::get();
    EXPECT_EQ(newProject(), "project1");
    EXPECT_EQ(newProject(), "project2");
    EXPECT_EQ(newProject(), "project3");
    EXPECT_TRUE(mgr->closeProject("project1"));
    EXPECT_FALSE(mgr->closeProject("project1"));
    EXPECT_EQ(newProject(), "project1");
    EXPECT_EQ(mgr->getNumProjects(), 3);
    // The top network carries the project's name.
    EXPECT_STREQ(project("project1")->getNetwork()->getName().buffer(), "project1");
}

TEST_F(PJManager, Loads)
{
    writeFile(path("current.vonk"), "version 2.2 \"01-May-2002\";\na = plate() {}\n");
    writeFile(path("older.vonk"), "version 1.1 \"01-Jan-2001\";\n"
                                  "d = diff() {}\nx = dissolve(d) {}\n");
    writeFile(path("newer.vonk"), "version 2.3 \"01-May-2002\";\na = plate() {}\n");
    writeFile(path("later.vonk"), "version 2.2 \"02-May-2002\";\na = plate() {}\n");
    // No version statement and no node: no project file at all.
    writeFile(path("empty.vonk"), "");
    writeFile(path("zeros.vonk"), std::string(100000, '\0'));
    writeFile(path("versiononly.vonk"), "version 2.2 \"01-May-2002\";\n");
    // Stopped part way: what was read before the stop stays as changes.
    writeFile(path("partial.vonk"), "version 2.2 \"01-May-2002\";\na = plate() {}\n"
                                    "version 2.3 \"01-May-2002\";\nb = plate() {}\n");
    COPaddTestType<COP_TestFilter>("difference", "Difference", 0, 2, 1, 1);
    COPaddTestType<COP_TestFilter>("dissolve", "Dissolve", 0, 2, 1, 1);

    struct Case
    {
        const char *file;
        bool untitled;
        bool ok, converted, saveAs, changed, hasPath;
        const char *node;    // a node the load made
        const char *error;   // part of the reported errors
    } cases[] = {
        {"current.vonk", false, true, false, false, false, true, "a", ""},
        {"current.vonk", true, true, false, true, true, false, "a", ""},
        {"older.vonk", false, true, true, true, true, true, "d", ""},
        {"newer.vonk", false, false, false, true, false, true, nullptr,
         "): version is newer"},
        {"later.vonk", false, false, false, true, false, true, nullptr,
         "): version is newer"},
        {"empty.vonk", false, false, false, true, false, true, nullptr,
         "empty.vonk is not a Vonk project file"},
        {"zeros.vonk", false, false, false, true, false, true, nullptr,
         "zeros.vonk is not a Vonk project file"},
        {"versiononly.vonk", false, true, false, false, false, true, nullptr, ""},
        {"partial.vonk", false, false, false, true, true, true, "a", "): version is newer"},
        {"missing.vonk", false, false, false, true, false, true, nullptr, nullptr},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + (c.untitled ? " untitled" : ""));
        std::string name = newProject(path(c.file).c_str());
        bool converted = !c.converted;
        EXPECT_EQ(load(name, c.file, &converted, c.untitled), c.ok);
        PJ_Project *p = project(name);
        EXPECT_EQ(converted, c.converted);
        EXPECT_EQ(p->isSaveAs(), c.saveAs);
        EXPECT_EQ(p->isNetworkChanged(), c.changed);
        EXPECT_EQ(!p->getFilePath().isEmpty(), c.hasPath);
        if (c.node)
        {
            EXPECT_NE(p->getNetwork()->findChild(c.node), nullptr);
        }
        std::string reported = errors();
        if (c.error)
        {
            EXPECT_NE(reported.find(c.error), std::string::npos) << reported;
        }
        PJ_Manager::get()->closeProject(name.c_str());
    }
    // No project of that name: nothing is read.
    EXPECT_FALSE(load("nosuchproject", "current.vonk"));
}

TEST_F(PJManager, DamagedCompressedFileFails)
{
    std::string name = newProject();
    for (int i = 0; i < 50; ++i)
        project(name)->getNetwork()->createChild("plate", ("p" + std::to_string(i)).c_str());
    ASSERT_TRUE(PJ_Manager::get()->saveProject(name.c_str(), path("whole.cvonk").c_str()));
    std::string packed = readFile(path("whole.cvonk"));
    writeFile(path("cut.cvonk"), packed.substr(0, packed.size() / 2));

    std::string other = newProject();
    EXPECT_FALSE(load(other, "cut.cvonk"));
    EXPECT_NE(errors().find("Unexpected EOF"), std::string::npos);
    std::string third = newProject();
    EXPECT_TRUE(load(third, "whole.cvonk"));
    EXPECT_EQ(errors(), "");
}

TEST_F(PJManager, RoundTrip)
{
    writeFile(path("start.vonk"), theRoundTrip);
    std::string first = newProject();
    ASSERT_TRUE(load(first, "start.vonk"));
    EXPECT_EQ(errors(), "");
    PJ_Project *p = project(first);
    EXPECT_EQ(p->getSelection()->getAddresses().size(), 2u);
    EXPECT_EQ(p->getUserTime().getStyle(), 3);
    EXPECT_FLOAT_EQ(p->getUserTime().getFramesPerSecond(), 25.0f);
    ASSERT_TRUE(PJ_Manager::get()->saveProject(first.c_str(), path("one.vonk").c_str()));

    std::string second = newProject();
    ASSERT_TRUE(load(second, "one.vonk"));
    EXPECT_EQ(errors(), "");
    ASSERT_TRUE(PJ_Manager::get()->saveProject(second.c_str(), path("two.vonk").c_str()));
    std::string one = readFile(path("one.vonk"));
    EXPECT_EQ(withoutSaveLine(one), withoutSaveLine(readFile(path("two.vonk"))));
    for (const char *line : {"\ntimerange 1 3;\ncurrenttime 2;\n", "underlay: \"a note\"",
                             "selection out \"grp/inner\";", "input inner 0;",
                             "output inner 0;", "thumbnail );", "Time Display\": timecode;"})
        EXPECT_NE(one.find(line), std::string::npos) << line << "\n" << one;
}

// A project tells whether its file changed on disk since this program read
// or wrote it: another writer's save (a new size or only a new time) does,
// its own save and a removed file do not, nor does a path it never read.
TEST_F(PJManager, FileChangedOnDiskSinceLoadOrSave)
{
    writeFile(path("shared.vonk"), theRoundTrip);
    std::string name = newProject(path("shared.vonk").c_str());
    ASSERT_TRUE(load(name, "shared.vonk"));
    PJ_Project *p = project(name);
    const std::string file = path("shared.vonk");
    EXPECT_FALSE(p->changedOnDisk(file.c_str()));
    EXPECT_FALSE(p->changedOnDisk(path("other.vonk").c_str()));

    struct Case
    {
        const char *what;
        std::function<void()> change;
        bool changed;
    };
    const Case cases[] = {
        {"another size", [&] { writeFile(file, std::string(theRoundTrip) + "\n"); }, true},
        {"another time, same size",
         [&] {
             struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 678}};
             utimensat(AT_FDCWD, file.c_str(), times, 0);
         },
         true},
        {"removed", [&] { std::remove(file.c_str()); }, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // The program's own save notes the file as it now is.
        ASSERT_TRUE(PJ_Manager::get()->saveProject(name.c_str(), file.c_str()));
        EXPECT_FALSE(p->changedOnDisk(file.c_str()));
        c.change();
        EXPECT_EQ(p->changedOnDisk(file.c_str()), c.changed);
    }
}

// A load fills a new project and leaves the undo history as it was; a merge
// arrives as one undo step that takes the merged nodes away again exactly
// and brings them back, keeping one record per node it made.
TEST_F(PJManager, LoadsRecordNoUndoAndMergesUndoExactly)
{
    MSG_Undo *undo = MSG_Undo::get();
    writeFile(path("start.vonk"), theRoundTrip);
    std::string name = newProject();
    PJ_Project *p = project(name);
    // A step of its own before the load (one that changed nothing would be
    // no step).
    undo->beginUndo("before");
    undo->addUndo(p->getNetwork()->getAddress(),
                  new OP_ActionBloc(MSG_Address(), OP_ACTION_END_BLOC, OP_BlocType::PARM, nullptr));
    undo->endUndo();
    const int blocks = undo->getNumUndoBlocks();
    ASSERT_TRUE(load(name, "start.vonk"));
    EXPECT_EQ(undo->getNumUndoBlocks(), blocks);
    UT_CharString last;
    EXPECT_TRUE(undo->getUndoName(last));
    EXPECT_STREQ(last.buffer(), "before");
    dispatch();

    // A name that is taken is renamed, and what reads from it follows.
    writeFile(path("more.vonk"), "version 2.2 \"01-May-2002\";\n"
                                 "src = plate() { size: 7; }\n"
                                 "soft = filter(src) {}\n"
                                 "tail = filter(out) {}\n"
                                 "%% Node GUI\n"
                                 "src( 6,1 );\nsoft( 6,3 );\ntail( 3,7 );\n");
    const std::string loaded = withoutSaveLine(text(p));
    ASSERT_TRUE(PJ_Manager::get()->mergeFile(name.c_str(), path("more.vonk").c_str(),
                                             "filemanager"));
    EXPECT_EQ(errors(), "");
    dispatch();
    const std::string merged = withoutSaveLine(text(p));
    EXPECT_NE(merged.find("soft = filter( src1 )"), std::string::npos) << merged;
    EXPECT_NE(merged.find("tail = filter( out )"), std::string::npos) << merged;
    ASSERT_EQ(undo->getNumUndoBlocks(), blocks + 1);
    // One record per node made, each input with its node's bloc around it,
    // and the network's own bloc: what the nodes' values were set to goes
    // with the nodes.
    EXPECT_LE(undo->getLastUndoBlock()->getNumEntries(), 3 + 2 * 3 + 2);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        undo->undo();
        dispatch();
        EXPECT_EQ(withoutSaveLine(text(p)), loaded);
        EXPECT_EQ(p->getNetwork()->findChild("src1"), nullptr);
        undo->redo();
        dispatch();
        EXPECT_EQ(withoutSaveLine(text(p)), merged);
    }
    EXPECT_EQ(errors(), "");
}

// A project's settings belong to whichever project reads the file: saved by
// one project, loaded and saved again by another, they still apply. Files
// that wrapped the settings in a block named after the saving project are
// read into the loading project too.
TEST_F(PJManager, SettingsFollowTheLoadingProject)
{
    PREF_Manager *prefs = PREF_Manager::get();
    auto settingsOf = [&](const std::string &name) {
        PREF_Group *group = prefs->findGroup(name.c_str());
        int w = 0, h = 0;
        float fps = 0.0f;
        EXPECT_TRUE(group && group->getFloat((name + "/Settings/Frames Per Second").c_str(), fps));
        EXPECT_TRUE(group && group->getInt((name + "/Node Defaults/Default Size X").c_str(), w));
        EXPECT_TRUE(group && group->getInt((name + "/Node Defaults/Default Size Y").c_str(), h));
        return std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(int(fps));
    };

    std::string first = newProject();
    PREF_Group *own = prefs->findGroup(first.c_str());
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->setFloat((first + "/Settings/Frames Per Second").c_str(), 25.0f));
    ASSERT_TRUE(own->setInt((first + "/Node Defaults/Default Size X").c_str(), 1024));
    ASSERT_TRUE(own->setInt((first + "/Node Defaults/Default Size Y").c_str(), 512));
    ASSERT_TRUE(PJ_Manager::get()->saveProject(first.c_str(), path("one.vonk").c_str()));
    std::string one = readFile(path("one.vonk"));
    EXPECT_EQ(one.find("\n" + first + "\n{"), std::string::npos) << one;

    std::string second = newProject();
    ASSERT_TRUE(load(second, "one.vonk"));
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(settingsOf(second), "1024x512@25");
    EXPECT_EQ(prefs->findGroup((second + "/" + first).c_str()), nullptr);
    ASSERT_TRUE(PJ_Manager::get()->saveProject(second.c_str(), path("two.vonk").c_str()));
    std::string third = newProject();
    ASSERT_TRUE(load(third, "two.vonk"));
    EXPECT_EQ(settingsOf(third), "1024x512@25");

    // The older form: one block headed by the saving project's name.
    writeFile(path("old.vonk"), "version 2.2 \"01-May-2002\";\n"
                                "%% Preferences\n"
                                "project9\n{\n"
                                "  Settings\n  {\n    \"Frames Per Second\": 30;\n  }\n"
                                "  \"Node Defaults\"\n  {\n"
                                "    \"Default Size X\": 640;\n    \"Default Size Y\": 480;\n"
                                "  }\n"
                                "  Globals\n  {\n    JOB: \"/tmp\";\n  }\n"
                                "}\n");
    std::string fourth = newProject();
    ASSERT_TRUE(load(fourth, "old.vonk"));
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(settingsOf(fourth), "640x480@30");
    EXPECT_EQ(prefs->findGroup((fourth + "/project9").c_str()), nullptr);
}

// The time range and current time of a project text: numbers that are not
// finite, do not fit a frame or run backwards are refused with a report,
// and the project keeps a range it can write and read back.
TEST_F(PJManager, TimeStatementsAreCheckedFrames)
{
    struct Case
    {
        const char *statement;
        const char *error;  // the whole report, empty for none
        const char *saved;  // the time lines of the next save
    } cases[] = {
        {"timerange 3 7;", "", "timerange 3 7;\ncurrenttime 1;"},
        {"timerange nan 5;", "Error on line 3 (col 15): timerange needs 2 numbers",
         "timerange 1 100;\ncurrenttime 1;"},
        {"timerange 1 inf;", "Error on line 3 (col 15): timerange needs 2 numbers",
         "timerange 1 100;\ncurrenttime 1;"},
        {"timerange 10 5;", "Error on line 3 (col 14): timerange ends before it starts: 10 to 5",
         "timerange 1 100;\ncurrenttime 1;"},
        {"timerange 1 3e9;", "Error on line 3 (col 15): timerange needs 2 frame numbers",
         "timerange 1 100;\ncurrenttime 1;"},
        {"currenttime nan;", "Error on line 3 (col 15): currenttime needs a single number",
         "timerange 1 100;\ncurrenttime 1;"},
        {"currenttime 1e20;", "Error on line 3 (col 16): currenttime needs a frame number",
         "timerange 1 100;\ncurrenttime 1;"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statement);
        writeFile(path("time.vonk"),
                  std::string("version 2.2 \"01-May-2002\";\n%% Node GUI\n") + c.statement + "\n");
        std::string name = newProject();
        EXPECT_TRUE(load(name, "time.vonk"));
        EXPECT_EQ(errors(), c.error);
        ASSERT_TRUE(PJ_Manager::get()->saveProject(name.c_str(), path("again.vonk").c_str()));
        std::string saved = readFile(path("again.vonk"));
        EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
        // What was written loads again without a word.
        std::string again = newProject();
        EXPECT_TRUE(load(again, "again.vonk"));
        EXPECT_EQ(errors(), "");
        PJ_Manager::get()->closeProject(again.c_str());
        PJ_Manager::get()->closeProject(name.c_str());
    }
}

TEST_F(PJManager, MessagesAndPaths)
{
    PJ_Manager *mgr = PJ_Manager::get();
    MSG_Address address;
    ASSERT_TRUE(address.fromName("projects"));
    EXPECT_EQ(address, mgr->getAddress());

    PJ_Query query(MSG_Address(), PJ_Query::NEW, MSG_Address());
    std::unique_ptr<MSG_Message> reply(mgr->handleMessage(&query));
    auto *name = dynamic_cast<PJ_ReturnString *>(reply.get());
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->getString().buffer(), "project1");
    EXPECT_EQ(name->getSender(), mgr->getAddress());
    PJ_Project *p = project("project1");
    ASSERT_NE(p, nullptr);
    OP_Node *blur = p->getNetwork()->createChild("plate", "blur1");

    struct Path
    {
        const char *path;
        MSG_Address expected;
    } paths[] = {
        {"projects/project1", p->getAddress()},
        {"projects/project1/project1", p->getNetwork()->getAddress()},
        {"projects/project1/project1/blur1", blur->getAddress()},
        {"projects/project2", MSG_Address()},
        {"projects/project1/other", MSG_Address()},
    };
    for (const Path &c : paths)
    {
        SCOPED_TRACE(c.path);
        MSG_Address found;
        EXPECT_EQ(found.fromName(c.path), c.expected != MSG_Address());
        EXPECT_EQ(found, c.expected);
    }

    PJ_ActionFile save(MSG_Address(), PJ_Action::SAVE, "project1", path("m.vonk").c_str());
    EXPECT_EQ(mgr->handleMessage(&save), nullptr);
    EXPECT_NE(readFile(path("m.vonk")).find("blur1 = plate"), std::string::npos);
    EXPECT_FALSE(p->isSaveAs());

    PJ_Action close(MSG_Address(), PJ_Action::CLOSE, "project1");
    EXPECT_EQ(mgr->handleMessage(&close), nullptr);
    EXPECT_EQ(project("project1"), nullptr);

    testing::internal::CaptureStdout();
    PJ_Action other(MSG_Address(), PJ_Action::SET_CURRENT_SAMPLE_END, "project1");
    EXPECT_EQ(mgr->handleMessage(&other), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "should not have been reached:\n\tUnknown Project action\n"),
              std::string::npos);
}
