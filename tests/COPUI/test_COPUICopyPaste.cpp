// Copy, cut, paste and delete of nodes and parameters through the X
// clipboards, against the program's own server connection and a second
// client of the same X server.

#include "COPUI_CopyPaste.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "MSG_Undo.h"
#include "OP_Error.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "OS_Stream.h"
#include "PJ_Project.h"
#include "RE_Server.h"
#include "UT_CharString.h"
#include "UT_StrStream.h"

#include <X11/Xlib.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char **environ;

namespace {

// A node that notes what it is asked to read back as parameters.
class TEST_ParmNode : public COP_TestSource
{
public:
    using COP_TestSource::COP_TestSource;
    bool reloadFromText(const char *text) override
    {
        reloaded += text ? text : "";
        return true;
    }
    std::string reloaded;
};

// A node whose block comes out empty.
class TEST_SilentNode : public COP_TestSource
{
public:
    using COP_TestSource::COP_TestSource;
    bool saveNodeBlock(OP_SavedNodes &, int, OS_Stream &, bool) override { return true; }
};

// A node that reports a plain message whenever one is made.
class TEST_ChattyNode : public COP_TestSource
{
public:
    TEST_ChattyNode(const char *name, OP_Node *parent, OP_Operator *op)
        : COP_TestSource(name, parent, op)
    {
        message(OP_Error::NOT_CONNECTED, "Nothing");
    }
};

std::string
undoName()
{
    UT_CharString name;
    MSG_Undo::get()->getUndoName(name);
    return name.buffer() ? name.buffer() : "";
}

class COPUICopyPaste : public COPUI_Fixture
{
protected:
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        ASSERT_TRUE(COPUI_CopyPaste::start());
        copyPaste = COPUI_CopyPaste::get();
        first = project(newProject());
        ASSERT_TRUE(first);
        a = first->getNetwork()->createChild("plate", "a");
        b = first->getNetwork()->createChild("filter", "b");
        ASSERT_TRUE(a && b);
        b->setInput(0, a, 0);
    }
    void TearDown() override
    {
        COPUI_CopyPaste::stop();
        COPUI_Fixture::TearDown();
    }
    void select(std::initializer_list<OP_Node *> nodes)
    {
        first->getSelection()->clear();
        for (OP_Node *node : nodes)
            first->getSelection()->add(node->getAddress());
    }

    COPUI_CopyPaste *copyPaste = nullptr;
    PJ_Project *first = nullptr;
    OP_Node *a = nullptr;
    OP_Node *b = nullptr;
};

// Without an X server connection nothing can be put on a clipboard: the
// copy fails, so a cut deletes nothing.
TEST_F(COPUICopyPaste, AFailedCopyMakesCutDeleteNothing)
{
    ASSERT_EQ(RE_Server::get(), nullptr);
    select({a});
    EXPECT_FALSE(copyPaste->copyNodes(first));
    EXPECT_FALSE(copyPaste->cutNodes(first, first->getNetwork()));
    EXPECT_EQ(first->getNetwork()->findChild("a"), a);
    EXPECT_FALSE(copyPaste->cutNodes(nullptr, first->getNetwork()));
    EXPECT_FALSE(copyPaste->cutNodes(first, nullptr));

    // An empty selection has nothing to copy and is no failure.
    select({});
    EXPECT_TRUE(copyPaste->copyNodes(first));
    EXPECT_TRUE(copyPaste->cutNodes(first, first->getNetwork()));
    EXPECT_EQ(first->getNetwork()->getNumChildren(), 2);
}

TEST_F(COPUICopyPaste, DeleteIsOneUndoStep)
{
    select({a, b});
    const int before = MSG_Undo::get()->getNumUndoBlocks();
    EXPECT_TRUE(copyPaste->deleteNodes(first, first->getNetwork()));
    dispatch();
    EXPECT_EQ(first->getNetwork()->findChild("a"), nullptr);
    EXPECT_EQ(first->getNetwork()->findChild("b"), nullptr);
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), before + 1);
    EXPECT_EQ(undoName(), "node delete");
    MSG_Undo::get()->undo();
    dispatch();
    EXPECT_NE(first->getNetwork()->findChild("a"), nullptr);
    EXPECT_NE(first->getNetwork()->findChild("b"), nullptr);
}

TEST_F(COPUICopyPaste, ParameterOperationsWithoutANode)
{
    EXPECT_FALSE(copyPaste->copyParms(nullptr));
    EXPECT_FALSE(copyPaste->pasteParms(nullptr));
    EXPECT_FALSE(copyPaste->deleteParms(nullptr));
    EXPECT_FALSE(copyPaste->cutParms(nullptr));
    // They ran on a node: handled, whatever was removed.
    EXPECT_TRUE(copyPaste->deleteParms(a));
    EXPECT_TRUE(copyPaste->cutParms(a));
}

class COPUIClipboard : public COPUICopyPaste
{
protected:
    void SetUp() override
    {
        COPUICopyPaste::SetUp();
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X server";
        testing::internal::CaptureStdout();
        const bool started = RE_Server::start(nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started) << out;
        client.reset(new TEST_Client);
        ASSERT_TRUE(client->isOpen());
        for (const char *atom : {"PRIMARY", "VonkClip_Nodes", "VonkClip_VarListParms"})
            client->setOwner(atom, false);
    }
    void TearDown() override
    {
        client.reset();
        RE_Server::stop();
        COPUICopyPaste::TearDown();
    }
    // The text as the project writer gives it for the selection.
    std::string expectedText()
    {
        UT_StrStream blocks;
        EXPECT_TRUE(OP_Node::saveSelection(*first->getSelection(), 0, blocks, false));
        UT_StrStream gui;
        EXPECT_TRUE(OP_Node::saveSelectionGUI(*first->getSelection(), 0, gui));
        return std::string(blocks.getString()) + "\n%% Node GUI\n\n" +
               (gui.getString() ? gui.getString() : "");
    }

    std::unique_ptr<TEST_Client> client;
};

TEST_F(COPUIClipboard, AnotherClientReadsTheCopiedNodes)
{
    select({a, b});
    ASSERT_TRUE(copyPaste->copyNodes(first));
    const std::string text = client->read("VonkClip_Nodes");
    EXPECT_EQ(text, expectedText());
    EXPECT_NE(text.find("plate"), std::string::npos);
    EXPECT_NE(text.find("\n%% Node GUI\n\n"), std::string::npos);

    // An empty selection leaves the clipboard as it was, and so does a
    // copy whose node blocks come out empty, which fails.
    select({});
    EXPECT_TRUE(copyPaste->copyNodes(first));
    EXPECT_EQ(client->read("VonkClip_Nodes"), text);
    COPaddTestType<TEST_SilentNode>("silent", "Silent", 0, 0, 1, 1);
    OP_Node *silent = first->getNetwork()->createChild("silent", "s");
    ASSERT_TRUE(silent);
    select({silent});
    EXPECT_FALSE(copyPaste->copyNodes(first));
    EXPECT_FALSE(copyPaste->cutNodes(first, first->getNetwork()));
    EXPECT_EQ(first->getNetwork()->findChild("s"), silent);
    EXPECT_EQ(client->read("VonkClip_Nodes"), text);
}

TEST_F(COPUIClipboard, PasteIsOneUndoStepAndSelectsWhatItMade)
{
    select({a, b});
    ASSERT_TRUE(copyPaste->copyNodes(first));
    PJ_Project *second = project(newProject());
    ASSERT_TRUE(second);
    COP_Network *network = second->getNetwork();
    const int before = MSG_Undo::get()->getNumUndoBlocks();
    OP_Selection made;
    copyPaste->pasteNodes(network, &made);
    dispatch();
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), before + 1);
    EXPECT_EQ(undoName(), "node paste");
    OP_Node *pastedA = network->findChild("a");
    OP_Node *pastedB = network->findChild("b");
    ASSERT_TRUE(pastedA && pastedB);
    EXPECT_EQ(pastedB->getInputNode(0), pastedA);
    EXPECT_EQ(made.getAddresses().size(), 2u);
    EXPECT_TRUE(made.contains(pastedA->getAddress()));
    EXPECT_TRUE(shown().empty());

    MSG_Undo::get()->undo();
    dispatch();
    EXPECT_EQ(network->getNumChildren(), 0);
}

// Plain messages of the reading are no error worth a dialog.
TEST_F(COPUIClipboard, MessagesOfThePasteShowNoDialog)
{
    COPaddTestType<TEST_ChattyNode>("chatty", "Chatty", 0, 0, 1, 1);
    OP_Node *chatty = first->getNetwork()->createChild("chatty", "c");
    ASSERT_TRUE(chatty);
    select({chatty});
    ASSERT_TRUE(copyPaste->copyNodes(first));
    PJ_Project *second = project(newProject());
    copyPaste->pasteNodes(second->getNetwork(), nullptr);
    EXPECT_NE(second->getNetwork()->findChild("c"), nullptr);
    EXPECT_TRUE(shown().empty());
}

TEST_F(COPUIClipboard, CutTakesTheNodesAwayInOneStep)
{
    select({a});
    const int before = MSG_Undo::get()->getNumUndoBlocks();
    EXPECT_TRUE(copyPaste->cutNodes(first, first->getNetwork()));
    dispatch();
    EXPECT_EQ(first->getNetwork()->findChild("a"), nullptr);
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), before + 1);
    EXPECT_EQ(undoName(), "Cut selected nodes");
    copyPaste->pasteNodes(first->getNetwork(), nullptr);
    EXPECT_NE(first->getNetwork()->findChild("a"), nullptr);
}

// Foreign text: only a node fragment on the "Nodes" clipboard is read,
// never the primary selection; bad text is reported once.
TEST_F(COPUIClipboard, UntrustedTextIsReadOnlyAsANodeFragment)
{
    COP_Network *network = first->getNetwork();
    select({a});
    ASSERT_TRUE(copyPaste->copyNodes(first));
    const std::string fragment = client->read("VonkClip_Nodes");
    ASSERT_FALSE(fragment.empty());

    // The fragment as primary text, with no clipboard owner: nothing.
    client->setOwner("VonkClip_Nodes", false);
    RE_Server::get()->setSelection(UT_CharString(fragment.c_str()), nullptr);
    client->setOwner("VonkClip_Nodes", false);
    copyPaste->pasteNodes(network, nullptr);
    EXPECT_EQ(network->getNumChildren(), 2);
    TEST_ParmNode *node = nullptr;
    COPaddTestType<TEST_ParmNode>("parmnode", "Parm Node", 0, 0, 1, 1);
    node = dynamic_cast<TEST_ParmNode *>(network->createChild("parmnode", "p"));
    ASSERT_TRUE(node);
    EXPECT_FALSE(copyPaste->pasteParms(node));
    EXPECT_EQ(node->reloaded, "");

    // Text without the node marker is not read into nodes.
    RE_Server::get()->setSelection(UT_CharString("plate x\n{\n}\n"), "Nodes");
    copyPaste->pasteNodes(network, nullptr);
    EXPECT_EQ(network->getNumChildren(), 3);
    EXPECT_TRUE(shown().empty());

    // A damaged fragment: what can be read is, and the errors are shown once.
    RE_Server::get()->setSelection(UT_CharString("}}} {{ %% Node GUI\n\n"), "Nodes");
    copyPaste->pasteNodes(network, nullptr);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].rfind("Error pasting text:\n", 0), 0u) << shown()[0];
    EXPECT_GT(shown()[0].size(), strlen("Error pasting text:\n"));

    // Parameter text on its own clipboard reaches the node.
    RE_Server::get()->setSelection(UT_CharString("size 3"), "VarListParms");
    EXPECT_TRUE(copyPaste->pasteParms(node));
    EXPECT_EQ(node->reloaded, "size 3");
}

// The other process of PasteIntoAnotherProcess: pastes the program's
// "Nodes" clipboard into a project of its own and writes what it made.
class COPUIClipboardChild : public COPUICopyPaste
{
protected:
    void SetUp() override
    {
        if (!std::getenv("VONK_COPUI_PASTE_OUT"))
            GTEST_SKIP() << "run by COPUIClipboard.PasteIntoAnotherProcess";
        COPUICopyPaste::SetUp();
        testing::internal::CaptureStdout();
        const bool started = RE_Server::start(nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started) << out;
    }
    void TearDown() override
    {
        if (!std::getenv("VONK_COPUI_PASTE_OUT"))
            return;
        RE_Server::stop();
        COPUICopyPaste::TearDown();
    }
};

TEST_F(COPUIClipboardChild, PastesIntoItsOwnProject)
{
    PJ_Project *mine = project(newProject());
    ASSERT_TRUE(mine);
    copyPaste->pasteNodes(mine->getNetwork(), nullptr);
    std::string made;
    for (const char *name : {"a", "b", "c"})
        if (OP_Node *node = mine->getNetwork()->findChild(name))
            made += std::string(name) + (node->getInputNode(0) ? "<" : "") + ";";
    writeFile(std::getenv("VONK_COPUI_PASTE_OUT"), made);
}

TEST_F(COPUIClipboard, PasteIntoAnotherProcess)
{
    select({a, b});
    ASSERT_TRUE(copyPaste->copyNodes(first));
    XSync(RE_Server::get()->getDisplay(), False);
    const std::string out = path("pasted");
    setenv("VONK_COPUI_PASTE_OUT", out.c_str(), 1);
    char self[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=COPUIClipboardChild.PastesIntoItsOwnProject";
    char *argv[] = {self, filter, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, nullptr, nullptr, argv, environ);
    unsetenv("VONK_COPUI_PASTE_OUT");
    ASSERT_EQ(spawned, 0);
    // The program serves its clipboard while the other process reads it.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
    {
        RE_Server::get()->processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (done == 0)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the other process did not end";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(out), "a;b<;");
}

} // namespace
