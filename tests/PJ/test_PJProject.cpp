// Projects: the project text, saves to plain and compressed files, a save
// that fails, and the actions and notifications a project handles.

#include "PJ_TestSupport.h"

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "COP_Network.h"
#include "MSG_Address.h"
#include "OP_Selection.h"
#include "PJ_ActionSample.h"
#include "PJ_Manager.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "PREF_Group.h"
#include "PREF_TestSupport.h"
#include "UT_StrStream.h"
#include "UT_String.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Each test makes a project by name, changes it directly or through a message, and then compares
// its text, its saved bytes or its state flags with expected values. Notifications are queued, so
// a test that counts them calls dispatch() once before its listener joins and again after each
// change. Text comparisons strip the line that holds the save date, because it differs from run to
// run. The two helpers give expected values from outside the project code: the output of a shell
// command, and a string quoted as the project text quotes it. One test also lowers a limit of the
// whole process and puts it back before checking anything.
class PJProject : public PJ_Fixture
{
protected:
    // The output of a shell command.
    static std::string run(const std::string &command)
    {
        // Stays empty when the pipe cannot be opened. The exit status is not looked at, so a
        // failing command shows up only as missing or short output.
        std::string out;
        if (std::FILE *pipe = popen(command.c_str(), "r"))
        {
            char buffer[4096];
            size_t n;
            // Appending by count keeps zero bytes in the output; fread answers 0 at the end or on
            // an error, which ends the loop.
            while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
                out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }
    static std::string quoted(const char *text)
    {
        // Holds the quoted text only until the return value has been built as a std::string of its
        // own.
        UT_CharString out;
        return UTquoteString(out, text);
    }
};

} // namespace

TEST_F(PJProject, NewProjectText)
{
    PJ_Project *p = project(newProject());
    ASSERT_NE(p, nullptr);
    UT_CharString job;
    // The JOB preference depends on where the test runs, so it is read here and quoted into the
    // expected text below instead of being written out.
    ASSERT_TRUE(p->getGlobals()->getString("JOB", job));
    std::string t = text(p);
    EXPECT_TRUE(p->isModified());

    // Cuts out the second line of the text, the only one that is checked by its shape. The prefix
    // takes up positions 0 to 8, so looking for " by " from position 10 demands at least one
    // character of date in between.
    std::string second = t.substr(t.find('\n') + 1);
    second = second.substr(0, second.find('\n'));
    // "// Saved <date> by <user>"
    EXPECT_TRUE(second.rfind("// Saved ", 0) == 0 && second.find(" by ", 10) != std::string::npos)
        << second;
    EXPECT_EQ(withoutSaveLine(t), "// Vonk 2.2 01-May-2002(Linux 2.4.5-pre3) by Tarnwick\n"
                                  "\n"
                                  "version 2.2 \"01-May-2002\";\n"
                                  "\n"
                                  "%% Node GUI\n"
                                  "\n"
                                  "// The time range and current time\n"
                                  "timerange 1 100;\n"
                                  "currenttime 1;\n"
                                  "\n"
                                  "////////////////////////////////////////\n"
                                  "%% Preferences\n"
                                  "\n"
                                  "// This section stores all the user or site specific\n"
                                  "// preferences for the project\n"
                                  "\n"
                                  "\"Globals/JOB\": " +
                                      quoted(job.buffer()) + ";\n");
}

TEST_F(PJProject, SelectionAndTimeLines)
{
    PJ_Project *p = project(newProject());
    COP_Network *net = p->getNetwork();
    OP_Node *a = net->createChild("plate", "a");
    OP_Node *b = net->createChild("plate", "b");
    OP_Node *c = net->createChild("plate", "c 1");
    ASSERT_TRUE(a && b && c);
    // Added in the order a, c, b but expected in the text as c, b, a, the reverse of their
    // creation: the written order does not follow the order of selecting. The name with a space in
    // it also has to come out quoted.
    for (OP_Node *node : {a, c, b})
        p->getSelection()->add(node->getAddress());
    // The second argument is a length, not a last frame: 1.5 + 10 - 1 = 10.5, so the range is
    // written as 2 to 11.
    p->setSampleRange(UT_FrameRange(UT_Frame(1.5f), 10.0f));
    std::string t = text(p);
    EXPECT_NE(t.find("\n// Nodes currently selected\nselection \"c 1\" b a;\n"), std::string::npos)
        << t;
    EXPECT_NE(t.find("\ntimerange 2 11;\ncurrenttime 1;\n"), std::string::npos) << t;

    // Read back: the project statements, rounded; a missing node is not
    // selected.
    PJ_Project *q = project(newProject());
    // Only b exists in this project, so the other name in the selection statement finds no node.
    // The read still has to answer true.
    q->getNetwork()->createChild("plate", "b");
    UT_StrStream in;
    in.setString("%% Node GUI\nselection b missing;\ntimerange 1.5 10.5;\ncurrenttime 7.6;\n");
    EXPECT_TRUE(q->read(in, nullptr, nullptr));
    EXPECT_EQ(q->getSelection()->getAddresses().size(), 1u);
    EXPECT_TRUE(q->getSelection()->contains(q->getNetwork()->findChild("b")->getAddress()));
    // Halves go up: 1.5 becomes 2 and 10.5 becomes 11, while 7.6 goes to the nearest frame, 8.
    EXPECT_FLOAT_EQ(q->getSampleRange().getStart(), 2.0f);
    EXPECT_FLOAT_EQ(q->getSampleRange().getLast(), 11.0f);
    EXPECT_FLOAT_EQ(q->getCurrentSample(), 8.0f);
}

TEST_F(PJProject, SampleActions)
{
    PJ_Project *p = project(newProject());
    PREF_Listener listener;
    // Delivers what is already queued before the listener joins, so that it cannot be counted.
    dispatch();
    p->addListener(listener.address());
    struct Case
    {
        int action;
        // The size of the step for the forward and reverse actions, and the frame to go to for
        // SET_CURRENT_SAMPLE. The begin and end cases pass 0 and take their frame from the range.
        float sample;
        float from;
        float expected;
        // A notification is expected only when the value really changes. Forward 5 from 98 would
        // be 103, stops at 100 and counts one; forward 1 from 100 stays there and counts none.
        int notes;
    } cases[] = {
        // A step stops at the ends of the range 1..100.
        {PJ_Action::SET_CURRENT_SAMPLE_FORWARD, 1.0f, 100.0f, 100.0f, 0},
        {PJ_Action::SET_CURRENT_SAMPLE_FORWARD, 5.0f, 98.0f, 100.0f, 1},
        {PJ_Action::SET_CURRENT_SAMPLE_FORWARD, 1.0f, 50.0f, 51.0f, 1},
        {PJ_Action::SET_CURRENT_SAMPLE_REVERSE, 2.0f, 1.0f, 1.0f, 0},
        {PJ_Action::SET_CURRENT_SAMPLE_REVERSE, 2.0f, 2.0f, 1.0f, 1},
        {PJ_Action::SET_CURRENT_SAMPLE, 42.0f, 1.0f, 42.0f, 1},
        {PJ_Action::SET_CURRENT_SAMPLE_BEGIN, 0.0f, 1.0f, 1.0f, 0},       // unchanged
        {PJ_Action::SET_CURRENT_SAMPLE_END, 0.0f, 1.0f, 100.0f, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.action);
        p->setCurrentSample(UT_Frame(c.from));
        // Setting the starting frame may itself notify. That has to be delivered and then cleared
        // before the action runs, or it would be added to the action's count.
        dispatch();
        listener.myReceived.clear();
        PJ_ActionSample action(MSG_Address(), c.action, "", UT_Frame(c.sample));
        EXPECT_EQ(p->handleMessage(&action), nullptr);
        dispatch();
        EXPECT_FLOAT_EQ(p->getCurrentSample(), c.expected);
        EXPECT_EQ(listener.count("pj_notify current_sample_changed"), c.notes);
    }
}

TEST_F(PJProject, RemovingASelectedNodeSelectsItsInput)
{
    PJ_Project *p = project(newProject());
    COP_Network *net = p->getNetwork();
    OP_Node *a = net->createChild("plate", "a");
    OP_Node *b = net->createChild("filter", "b");
    OP_Node *c = net->createChild("plate", "c");
    ASSERT_TRUE(b->setInput(0, a, 0));
    p->getSelection()->add(b->getAddress());
    PREF_Listener listener;
    dispatch();
    p->addListener(listener.address());

    net->removeChild(c);    // not selected: nothing
    // A removed child is no longer the network's to delete, so the test deletes it.
    delete c;
    dispatch();
    EXPECT_EQ(listener.count("pj_notify selection_changed"), 0);
    net->removeChild(b);
    delete b;
    dispatch();
    // The count runs on from the check above, so it covers both removals. Dropping b and selecting
    // its input a together make one notification, not two.
    EXPECT_EQ(listener.count("pj_notify selection_changed"), 1);
    EXPECT_EQ(p->getSelection()->getAddresses(), std::set<MSG_Address>{a->getAddress()});
}

TEST_F(PJProject, PlainAndCompressedSaves)
{
    std::string name = newProject();
    PJ_Project *p = project(name);
    p->getNetwork()->createChild("plate", "a");
    // Taken before any save and used for every file below: the plain and the compressed saves must
    // hold the same text.
    std::string expected = withoutSaveLine(text(p));
    PJ_Manager *mgr = PJ_Manager::get();

    EXPECT_TRUE(mgr->saveProject(name.c_str(), path("p.vonk").c_str()));
    EXPECT_EQ(withoutSaveLine(readFile(path("p.vonk"))), expected);
    EXPECT_FALSE(p->isModified());
    EXPECT_FALSE(p->isSaveAs());
    EXPECT_FALSE(p->isNetworkChanged());

    EXPECT_TRUE(mgr->saveProject(name.c_str(), path("p.cvonk").c_str()));
    // A bzip2 stream starts with "BZh" and a digit for its block size, 9 being the largest.
    EXPECT_EQ(readFile(path("p.cvonk")).substr(0, 4), "BZh9");
    // Unpacked by the bzip2 program, so the check does not rest on the project's own reader.
    EXPECT_EQ(withoutSaveLine(run("bzip2 -dc '" + path("p.cvonk") + "'")), expected);
    EXPECT_EQ(p->getFilePath().buffer(), path("p.cvonk"));

    // Only the exact extension compresses; both kinds load back.
    EXPECT_TRUE(mgr->saveProject(name.c_str(), path("p.CVONK").c_str()));
    EXPECT_EQ(withoutSaveLine(readFile(path("p.CVONK"))), expected);
    for (const char *file : {"p.vonk", "p.cvonk", "p.CVONK"})
    {
        SCOPED_TRACE(file);
        // A fresh project for each file, so that node "a" can only have come from the load.
        std::string other = newProject();
        EXPECT_TRUE(mgr->loadProject(other.c_str(), path(file).c_str(), "filemanager", nullptr,
                                     nullptr, false));
        EXPECT_NE(project(other)->getNetwork()->findChild("a"), nullptr);
        EXPECT_EQ(errors(), "");
        mgr->closeProject(other.c_str());
    }
    EXPECT_FALSE(mgr->saveProject("nosuchproject", path("none.vonk").c_str()));
}

// A save whose file stops taking bytes after 1 KiB answers false, keeps the
// old file byte for byte and keeps the project's unsaved state.
TEST_F(PJProject, FailedSaveKeepsTheOldFile)
{
    std::string name = newProject();
    PJ_Project *p = project(name);
    // Names that compress badly, so that even the compressed text is
    // larger than what the file takes.
    unsigned seed = 12345;
    // Twelve letters picked from 26 carry about 56 bits, or 7 bytes, so 200 names need roughly
    // 1400 bytes even when packed well, which is more than the 1024 allowed below.
    for (int i = 0; i < 200; ++i)
    {
        std::string name = "n";
        for (int k = 0; k < 12; ++k)
        {
            // The unsigned arithmetic wraps, which is well defined, so every run makes the same
            // names. The letter is taken from the higher bits because the low bits of such a
            // generator repeat after a short cycle.
            seed = seed * 1103515245u + 12345u;
            name += char('a' + (seed >> 16) % 26);
        }
        p->getNetwork()->createChild("plate", name.c_str());
    }
    ASSERT_GT(text(p).size(), 4096u);
    // The length is given because the text holds a zero byte: 3 + 1 + 7 + 1 = 12. Without it the
    // string would end after "old".
    std::string old("old\0content\xff", 12);
    for (const char *file : {"f.vonk", "f.cvonk"})
    {
        SCOPED_TRACE(file);
        writeFile(path(file), old);
        p->setModified(true);
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
        // limit, but could not undo a lowered hard limit.
        small.rlim_cur = 1024;
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error that the save can report. It is ignored before the
        // limit drops and restored only after the limit is back.
        void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool ok = PJ_Manager::get()->saveProject(name.c_str(), path(file).c_str());
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
        EXPECT_FALSE(ok);
        EXPECT_EQ(readFile(path(file)), old);
        EXPECT_TRUE(p->isNetworkChanged());
        EXPECT_TRUE(p->isModified());
        EXPECT_TRUE(p->isSaveAs());
        errors();
    }
    // The listing is exact, so a temporary file left by either failed save would show up here.
    EXPECT_EQ(run("ls '" + myDir + "'"), "f.cvonk\nf.vonk\n");
}

// The hot keys that the manager registers move the current sample of the
// project they are aimed at.
TEST_F(PJProject, HotKeys)
{
    PJ_Project *p = project(newProject());
    CMD_Manager *commands = CMD_Manager::get();
    // The cases form a chain, each starting at the frame where the one before ended: 1 to 100,
    // back to 99, forward to 100, then to 1. Reordering them changes the expected values.
    struct Case
    {
        const char *command;
        float expected;
    } cases[] = {
        {"Current Sample End", 100.0f},
        {"Current Sample Back One", 99.0f},
        {"Current Sample Forward One", 100.0f},
        {"Current Sample Beginning", 1.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.command);
        CMD_Command *command = commands->findCommand(nullptr, c.command);
        ASSERT_NE(command, nullptr);
        // A message command answers false whether or not it arrived.
        commands->runCommand(command, p->getAddress(), 0);
        // The command only sends a message; the sample moves when that is delivered.
        dispatch();
        EXPECT_FLOAT_EQ(p->getCurrentSample(), c.expected);
    }
}

TEST_F(PJProject, SavedSelection)
{
    PJ_Project *p = project(newProject());
    OP_Node *a = p->getNetwork()->createChild("plate", "a");
    p->getNetwork()->createChild("plate", "b");
    // With nothing selected the save answers false, and no text can be read from the path
    // afterwards.
    EXPECT_FALSE(p->saveSelection(path("none.custom").c_str()));
    EXPECT_EQ(readFile(path("none.custom")), "");

    p->getSelection()->add(a->getAddress());
    EXPECT_TRUE(p->saveSelection(path("a.custom").c_str()));
    std::string saved = readFile(path("a.custom"));
    // The leading newline ties the match to the start of a line, so a longer name ending in "a"
    // would not pass.
    EXPECT_NE(saved.find("\na = plate"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("b = plate"), std::string::npos) << saved;

    // Merged into another project, as changes.
    std::string other = newProject();
    PJ_Project *q = project(other);
    // Clears the change state first, so that the flags checked after the merge can only have been
    // set by it.
    q->clearChanged();
    EXPECT_TRUE(PJ_Manager::get()->mergeFile(other.c_str(), path("a.custom").c_str(),
                                             "filemanager"));
    EXPECT_NE(q->getNetwork()->findChild("a"), nullptr);
    EXPECT_TRUE(q->isNetworkChanged());
    EXPECT_TRUE(q->isSaveAs());
    EXPECT_EQ(errors(), "");
}
