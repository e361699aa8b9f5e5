// File groups: a node whose contents are another project file, loaded
// before its other parameters apply, saved as parameters only, refused
// when the file is already being read further up, and loaded again when
// its file changes.

#include "PJ_TestSupport.h"

#include "COP_Network.h"
#include "PJ_Manager.h"
#include "PJ_Network.h"
#include "PJ_Project.h"
#include "UT_StrStream.h"

#include <unistd.h>

namespace {

class PJFileGroup : public PJ_Fixture
{
protected:
    void SetUp() override
    {
        PJ_Fixture::SetUp();
        // One exported input and output, one parameter offered as "psize".
        writeFile(path("inner.vonk"), "f = filter() {}\n"
                                      "p = plate() { size: 3; }\n"
                                      "input f 0;\n"
                                      "output f 0;\n"
                                      "import p size as psize;\n");
        // Two exported outputs.
        writeFile(path("wide.vonk"), "a = plate() {}\nb = plate() {}\n"
                                     "output a 0;\noutput b 0;\n");
    }
    // A file group block reading the file, with more parameter text.
    std::string fileGroup(const char *name, const std::string &file, const char *inputs = "",
                          const char *more = "")
    {
        return std::string(name) + " = filegroup(" + inputs + ") { file { file_id: \"" +
               path(file) + "\"; } " + more + " }\n";
    }
    bool load(const std::string &name, const std::string &file)
    {
        return PJ_Manager::get()->loadProject(name.c_str(), path(file).c_str(), "filemanager",
                                              nullptr, nullptr, false);
    }
    PJ_Network *group(const std::string &project, const char *name)
    {
        return dynamic_cast<PJ_Network *>(this->project(project)->getNetwork()->findChild(name));
    }
    static std::string nodeErrors(OP_Node *node)
    {
        UT_CharString text;
        node->getErrorMessages(text);
        return text.buffer() ? text.buffer() : "";
    }
    static float value(OP_Node *node, const char *parm)
    {
        float out = -1.0f;
        EXPECT_TRUE(node->evalFloat(parm, out, UT_Frame(1.0f)));
        return out;
    }
};

} // namespace

TEST_F(PJFileGroup, LoadsBeforeItsOtherParameters)
{
    writeFile(path("outer.vonk"),
              "src = plate() {}\n" + fileGroup("fg", "inner.vonk", "src", "psize: 7;") +
                  fileGroup("fg2", "inner.vonk") + "after = filter(fg) {}\n");
    std::string name = newProject();
    ASSERT_TRUE(load(name, "outer.vonk"));
    EXPECT_EQ(errors(), "");
    PJ_Network *fg = group(name, "fg");
    PJ_Network *fg2 = group(name, "fg2");
    ASSERT_TRUE(fg && fg2);
    ASSERT_NE(fg->getProject(), nullptr);
    ASSERT_NE(fg2->getProject(), nullptr);
    EXPECT_STREQ(fg->getProject()->getName().buffer(), "groupproject1");
    EXPECT_STREQ(fg2->getProject()->getName().buffer(), "groupproject2");
    EXPECT_EQ(fg->getNumChildren(), 1);

    // Ports and the imported parameter came before the rest of the block.
    EXPECT_EQ(fg->getNumInputs(), 1u);
    EXPECT_EQ(fg->getNumOutputs(), 1u);
    OP_Node *src = project(name)->getNetwork()->findChild("src");
    EXPECT_EQ(fg->getInputNode(0), src);
    // The loaded node behind the port is fed from outside.
    EXPECT_EQ(fg->getProject()->getNetwork()->findChild("f")->getInputNode(0), src);
    EXPECT_EQ(project(name)->getNetwork()->findChild("after")->getInputNode(0), fg);
    EXPECT_FLOAT_EQ(value(fg, "psize"), 7.0f);
    EXPECT_FLOAT_EQ(value(fg2, "psize"), 3.0f);
    EXPECT_EQ(nodeErrors(fg), "");

    // Saved as parameters only; the saved text reads back to itself.
    std::string saved = text(project(name));
    EXPECT_EQ(saved.find("groupproject"), std::string::npos) << saved;
    EXPECT_NE(saved.find("  psize: 7;\n"), std::string::npos) << saved;
    ASSERT_TRUE(PJ_Manager::get()->saveProject(name.c_str(), path("again.vonk").c_str()));
    std::string other = newProject();
    ASSERT_TRUE(load(other, "again.vonk"));
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(withoutSaveLine(text(project(other))), withoutSaveLine(saved));
    EXPECT_FLOAT_EQ(value(group(other, "fg"), "psize"), 7.0f);
}

TEST_F(PJFileGroup, FilesThatIncludeThemselvesAreRefused)
{
    ASSERT_EQ(symlink(path("a.vonk").c_str(), path("a-link.vonk").c_str()), 0);
    writeFile(path("self.vonk"), fileGroup("me", "self.vonk"));
    writeFile(path("a.vonk"), fileGroup("toB", "b.vonk"));
    writeFile(path("b.vonk"), fileGroup("toA", "a-link.vonk"));

    std::string name = newProject();
    EXPECT_TRUE(load(name, "self.vonk"));
    PJ_Network *me = group(name, "me");
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->getProject(), nullptr);
    EXPECT_EQ(nodeErrors(me), "Project file '" + path("self.vonk") + "' includes itself");

    std::string second = newProject();
    EXPECT_TRUE(load(second, "a.vonk"));
    PJ_Network *toB = group(second, "toB");
    ASSERT_NE(toB, nullptr);
    ASSERT_NE(toB->getProject(), nullptr);
    PJ_Network *toA =
        dynamic_cast<PJ_Network *>(toB->getProject()->getNetwork()->findChild("toA"));
    ASSERT_NE(toA, nullptr);
    EXPECT_EQ(toA->getProject(), nullptr);
    EXPECT_EQ(nodeErrors(toA), "Project file '" + path("a-link.vonk") + "' includes itself");

    // The same file side by side is no cycle.
    writeFile(path("twice.vonk"), fileGroup("x", "inner.vonk") + fileGroup("y", "inner.vonk"));
    std::string third = newProject();
    EXPECT_TRUE(load(third, "twice.vonk"));
    EXPECT_NE(group(third, "x")->getProject(), nullptr);
    EXPECT_NE(group(third, "y")->getProject(), nullptr);
    errors();
}

TEST_F(PJFileGroup, LaterChangesLoad)
{
    writeFile(path("outer.vonk"), fileGroup("fg", "inner.vonk"));
    std::string name = newProject();
    ASSERT_TRUE(load(name, "outer.vonk"));
    PJ_Network *fg = group(name, "fg");
    ASSERT_NE(fg->getProject(), nullptr);
    EXPECT_EQ(fg->getNumOutputs(), 1u);

    // A reload after the file gained an output keeps the connections.
    COP_Network *net = project(name)->getNetwork();
    OP_Node *src = net->createChild("plate", "src");
    OP_Node *after = net->createChild("filter", "after");
    ASSERT_TRUE(fg->setInput(0, src, 0));
    ASSERT_TRUE(after->setInput(0, fg, 0));
    writeFile(path("inner.vonk"), "f = filter() {}\ng = plate() {}\n"
                                  "input f 0;\noutput f 0;\noutput g 0;\n");
    PJ_Network::reloadPressed(fg->getAddress());
    EXPECT_EQ(fg->getNumOutputs(), 2u);
    EXPECT_EQ(fg->getInputNode(0), src);
    EXPECT_EQ(after->getInputNode(0), fg);
    EXPECT_EQ(errors(), "");

    // The first change after the read loads at once.
    PRM_Base *file = fg->findParm("file.file_id");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(fg->setParmValue(file->getId(), UT_Value(path("wide.vonk").c_str()),
                                 UT_Frame(1.0f), true));
    ASSERT_NE(fg->getProject(), nullptr);
    EXPECT_EQ(fg->getNumOutputs(), 2u);
    EXPECT_EQ(fg->getNumInputs(), 0u);

    // The reload button loads again; so does a change inside a bloc, once,
    // when the bloc ends.
    // Each load makes a project of a new name.
    auto loaded = [&]() { return std::string(fg->getProject()->getName().buffer()); };
    std::string before = loaded();
    PJ_Network::reloadPressed(fg->getAddress());
    EXPECT_NE(loaded(), before);
    EXPECT_EQ(fg->getNumOutputs(), 2u);

    before = loaded();
    fg->beginBloc(0, "edit");
    ASSERT_TRUE(fg->setParmValue(file->getId(), UT_Value(path("inner.vonk").c_str()),
                                 UT_Frame(1.0f), true));
    EXPECT_EQ(loaded(), before);
    fg->endBloc(0);
    ASSERT_NE(fg->getProject(), nullptr);
    EXPECT_NE(loaded(), before);
    EXPECT_EQ(fg->getNumOutputs(), 2u);

    // A file that cannot be read leaves the group empty.
    ASSERT_TRUE(fg->setParmValue(file->getId(), UT_Value(path("missing.vonk").c_str()),
                                 UT_Frame(1.0f), true));
    EXPECT_EQ(fg->getProject(), nullptr);
    EXPECT_EQ(fg->getNumChildren(), 0);
    EXPECT_EQ(fg->getNumOutputs(), 0u);
    errors();
}
