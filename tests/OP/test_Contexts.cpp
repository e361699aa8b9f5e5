// What expressions and plug-ins see of a node: image variables, project
// globals and environment variables, parameter references, and the two
// plug-in contexts with their refusals.

#include "OP_ConstEvalContext.h"
#include "OP_ExprContext.h"
#include "OP_Operator.h"
#include "OP_ParmStd.h"
#include "OP_SetEvalContext.h"
#include "OP_TestNetwork.h"
#include "OS_Env.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Builds the parameter list that the src and mix operators share. The tests look up size, note and
// blob by these exact names, while the sequence range calls pass no name at all. The values from
// the declarations matter as well: size reads 10 and note reads hello until a test sets them, and
// the refusal checks use that to show that nothing was written.
PRM_DeclList
contextTemplates()
{
    PRM_DeclList list;
    list.append(OPsizeDecl());
    list.append(PRM_Decl(PRM_TYPE_DISPLAY_STRING, 0, PRM_Name("note"),
                         PRM_DeclDefault(UT_Value("hello"), 0), PRM_DeclRange(), PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_SAMPLE_REMAP, 0, PRM_Name("sequence_range"), PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_BINARY, 0, PRM_Name("blob"), PRM_UI_BY_TYPE));
    return list;
}

// Stands in for the project's standard parameters and answers one question, the frame range.
class RangeStd : public OP_ParmStd
{
public:
    const UT_FrameRange *getFrameRange(const char *name) const override
    {
        // Only the name proj, which SetUp gives to the network, gets a range. The pointer leads
        // into this object, so the object must outlive its use, and the name must not be null
        // because a std::string is built from it.
        return std::string(name) == "proj" ? &myRange : nullptr;
    }
    // The fractions make the rounding visible: 1.4 has to come out as 1 and 99.6 as 100, where
    // cutting off the fraction would give 99.
    UT_FrameRange myRange{UT_Frame(1.4f), UT_Frame(99.6f)};
};

// Builds a network proj in which mix has src on input 0 and wide on input 1. The tests mostly ask
// mix, so what they see of the other two nodes comes through its inputs or by path.
class OPContexts : public OP_NodeFixture
{
protected:
    void SetUp() override
    {
        OP_NodeFixture::SetUp();
        // Records whether this fixture was the one to start the environment. If it was already
        // running, start is not called and TearDown leaves it running.
        myEnvStarted = !OS_Env::get() && OS_Env::start();
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs; resetting the
        // empty pointers there does nothing.
        ASSERT_TRUE(PREF_Manager::start());
        PRM_DeclList templates = contextTemplates();
        mySourceOp.reset(new OP_Operator("src", "Source", &templates, nullptr, "", 0, 0, 1, 1, 0));
        myMixOp.reset(new OP_Operator("mix", "Mix", &templates, nullptr, "", 2, 4, 1, 1, 0));
        myNetOp.reset(new OP_Operator("net", "Net", nullptr, nullptr, "", 0, -1, 0, -1, 0));
        myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
        src = add("src", mySourceOp.get());
        wide = add("wide", mySourceOp.get());
        mix = add("mix", myMixOp.get());
        ASSERT_TRUE(mix->setInput(0, src, 0));
        ASSERT_TRUE(mix->setInput(1, wide, 0));
        // The third argument selects the depth that the variable Z reports on: 0 gives 255, 1
        // gives 65535, 2 gives 1, and 3 gives no answer.
        src->setImage(720, 576, 0);
        wide->setImage(1920, 1080, 2);
        dispatch();
    }
    void TearDown() override
    {
        // The network goes before the operators, because it and its nodes were built with raw
        // pointers to them.
        myNet.reset();
        mySourceOp.reset();
        myMixOp.reset();
        myNetOp.reset();
        // A test may have installed an object from its own stack, which is gone by now, so the
        // pointer is cleared before the next test.
        OP_ParmStd::install(nullptr);
        PREF_Manager::stop();
        if (myEnvStarted)
            OS_Env::stop();
        OP_NodeFixture::TearDown();
    }
    OP_TestNode *add(const char *name, OP_Operator *op)
    {
        auto *node = new OP_TestNode(name, myNet.get(), op);
        // From here on the fixture keeps only a raw pointer and does not delete the node itself;
        // dropping the network is its only cleanup.
        myNet->addChild(node);
        return node;
    }
    // The variable as text ("-" when unanswered), with the errors.
    std::string variable(const char *name)
    {
        UT_Value value;
        std::string out = "-";
        if (mix->getExprContext()->getVariable(name, value))
        {
            UT_CharString text;
            value.toString(text, false);
            // The buffer can be null, and a std::string must not be made from a null pointer.
            out = text.buffer() ? text.buffer() : "";
        }
        // The tables rely on errors() clearing what it returns: W9 reports an error, and Wx right
        // after it expects a bare dash.
        std::string reported = errors();
        return reported.empty() ? out : out + " | " + reported;
    }
    std::string printed(const std::function<bool()> &call)
    {
        // Refusals are printed to standard output, so the call runs between the start and the end
        // of the capture. Its result goes in front of the text, as in "false Cannot setBinary
        // now".
        testing::internal::CaptureStdout();
        bool ok = call();
        std::string text = testing::internal::GetCapturedStdout();
        return (ok ? "true " : "false ") + text;
    }

    // The operators are declared before the network, so that even without TearDown the reverse
    // order of destruction removes the network first.
    std::unique_ptr<OP_Operator> mySourceOp, myMixOp, myNetOp;
    std::unique_ptr<OP_TestNetwork> myNet;
    OP_TestNode *src = nullptr, *wide = nullptr, *mix = nullptr;
    bool myEnvStarted = false;
};

} // namespace

// The letter picks the value and the digits pick the input, counted from zero: W is input 0 and
// gives 720, W1 is input 1 and gives 1920. The error text counts from one, so W2 complains about
// image 3.
TEST_F(OPContexts, ImageVariables)
{
    const struct
    {
        const char *name;
        const char *value;
    } cases[] = {
        {"W", "720"},   {"H", "576"},  {"W1", "1920"}, {"W01", "1920"},
        {"H1", "1080"}, {"Z", "255"},  {"Z1", "1"},
        {"W2", "- | Input image 3 is not connected"},
        {"W9", "- | Input Image is not connected"},
        // No image variables: without project globals nothing answers.
        {"Wx", "-"},    {"Width", "-"}, {"W-1", "-"},  {"W99999999999", "-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(variable(c.name), c.value) << c.name;

    src->setImage(720, 576, 1);
    // Earlier rows have already read Z at the old depth, so the node is marked out of date with a
    // new change stamp before it is asked again.
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXPECT_EQ(variable("Z"), "65535");
    // A depth not determined has no white level: unanswered, no stop.
    src->setImage(720, 576, 3);
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXPECT_EQ(variable("Z"), "-");

    // In an expression.
    OPsetExpression(mix->getParm("size"), "$W1 / 2");
    // W1 is 1920, the width of the second input, so the expression has to give 960.
    float size = 0;
    ASSERT_TRUE(mix->evalFloat("size", size, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(size, 960.0f);
}

TEST_F(OPContexts, GlobalsAndEnvironment)
{
    ::setenv("OP_TEST_SHOT", "sh010", 1);
    ::unsetenv("OP_TEST_NOTHING");
    // Without a globals group neither is consulted.
    EXPECT_EQ(variable("OP_TEST_SHOT"), "-");
    // Creating this value also brings the group proj/Globals into being. From then on a name is
    // looked up in the globals, then in the environment, and a name found in neither is an error
    // instead of silence.
    PREF_Manager::get()->createValue("proj/Globals/shot")->setString("42");
    EXPECT_EQ(variable("shot"), "42");
    EXPECT_EQ(variable("OP_TEST_SHOT"), "sh010");
    EXPECT_EQ(variable("OP_TEST_NOTHING"), "- | Variable 'OP_TEST_NOTHING' doesn't exist");
    EXPECT_NE(mix->getExprContext()->findGlobal("shot"), nullptr);
    // The direct lookup covers the globals group alone and answers a missing name with null.
    EXPECT_EQ(mix->getExprContext()->findGlobal("nothing"), nullptr);
    ::unsetenv("OP_TEST_SHOT");
}

// The arguments are the path of the node, the path of the parameter and the frame. An empty node
// path means the node that owns the context, here mix.
TEST_F(OPContexts, ParameterReferences)
{
    XPR_EvalContext *context = mix->getExprContext();
    UT_Value out;
    // The node itself, another node by path, at a given frame.
    ASSERT_TRUE(context->getParmValue({}, {UT_Value("size")}, UT_Value(), out));
    EXPECT_FLOAT_EQ(out.getFloat(), 10.0f);
    // The value is set at frame 1 and read at frame 5 below. It has no keys, so 3 holds there too,
    // and the path src is resolved from mix to its sibling.
    ASSERT_TRUE(src->setParmValue(PRM_Id(src->getParm("size")->getId()), UT_Value(3.0f),
                                  UT_Frame(1.0f), true));
    ASSERT_TRUE(context->getParmValue({UT_Value("src")}, {UT_Value("size")}, UT_Value(5), out));
    EXPECT_FLOAT_EQ(out.getFloat(), 3.0f);
    // An unknown node, a parameter path of two parts and numbers in place of names are each
    // answered with false.
    EXPECT_FALSE(context->getParmValue({UT_Value("nothing")}, {UT_Value("size")}, UT_Value(), out));
    EXPECT_FALSE(context->getParmValue({}, {UT_Value("size"), UT_Value("x")}, UT_Value(), out));
    EXPECT_FALSE(context->getParmValue({UT_Value(1.5f)}, {UT_Value(2)}, UT_Value(), out));
    EXPECT_EQ(errors(), "");
}

TEST_F(OPContexts, ReadOnlyPluginContextRefuses)
{
    std::unique_ptr<OP_ConstEvalContext> context(mix->createConstEvalContext());
    // The calls hold the context by reference, so the table must not outlive it. Each row pairs a
    // call with its result and printed text; canSetParameter refuses without printing.
    const struct
    {
        std::function<bool()> call;
        const char *result;
    } cases[] = {
        {[&] { return context->setParmValue(UT_Value(1.0f), "size", UT_Frame(1.0f), true); },
         "false Cannot call setParmValue now\n"},
        {[&] { return context->setBinaryParm("x", 1, 0, "blob"); }, "false Cannot setBinary now\n"},
        {[&] { return context->setSequenceParmRange(1, 2); },
         "false Cannot call setSequenceParmRange now!\n"},
        {[&] { return context->enableParm(false, "size"); }, "false Cannot call enableParm now!\n"},
        {[&] { return context->addInput(); }, "false Cannot call addInput now!\n"},
        {[&] { return context->removeInput(0); }, "false Cannot call removeInput now!\n"},
        {[&] { return context->addVarListGroup("l", "g"); },
         "false Cannot add var list groups now!\n"},
        {[&] { return context->removeVarListGroup("l", 0); },
         "false Cannot remove var list groups now!\n"},
        {[&] { return context->moveVarListGroup("l", 0, 1); },
         "false Cannot move var list groups now!\n"},
        {[&] { return context->canSetParameter("size", UT_Frame(1.0f)); }, "false "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printed(c.call), c.result);
    // Still 10, so the refused setParmValue of 1 above left the parameter alone.
    float size = 0;
    ASSERT_TRUE(mix->evalFloat("size", size, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(size, 10.0f);

    // What it reads.
    UT_Value value;
    ASSERT_TRUE(context->getParmValue(value, "note", UT_Frame(1.0f)));
    EXPECT_STREQ(value.getString(), "hello");
    EXPECT_FALSE(context->getParmValue(value, "nothing", UT_Frame(1.0f)));
    // Starting from -1 shows whether the call wrote a count at all.
    int count = -1;
    EXPECT_TRUE(context->getNumInputs(count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(context->isInputConnected(1));
    // Indices past the end and below zero count as not connected.
    EXPECT_FALSE(context->isInputConnected(2));
    EXPECT_FALSE(context->isInputConnected(-1));
    int width = 0, height = 0;
    ASSERT_TRUE(context->getInputFullSize(width, height, 1, 1.0f));
    EXPECT_EQ(width, 1920);
    CPI_ImageDesc desc{};
    EXPECT_TRUE(context->getInputDesc(desc, 0, 1.0f));
    EXPECT_FALSE(context->getInputDesc(desc, -3, 1.0f));
    EXPECT_STREQ(context->getProjectName(), "proj");
    // The clone belongs to the caller and must stay read-only, so its type is checked.
    std::unique_ptr<PI_EvalContext> copy(context->clone());
    EXPECT_NE(dynamic_cast<OP_ConstEvalContext *>(copy.get()), nullptr);

    // The project's frame range, rounded; none without the standard object.
    int first = 0, last = 0;
    EXPECT_FALSE(context->getGlobalFrameRange(first, last));
    RangeStd std;
    OP_ParmStd::install(&std);
    ASSERT_TRUE(context->getGlobalFrameRange(first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 100);
    errors();
}

TEST_F(OPContexts, SettingContextAndTheKeyFlag)
{
    PRM_Parm *size = mix->getParm("size");
    // Animated: keys at 1 and 10.
    ASSERT_TRUE(size->setKey(UT_Value(1.0f), UT_Frame(1.0f), true));
    // With keys at 1 and 10, frame 5 lies between them. A context without the key flag refuses to
    // set there, but may change the value at 10, where a key exists.
    ASSERT_TRUE(size->setKey(UT_Value(2.0f), UT_Frame(10.0f), true));
    ASSERT_TRUE(size->isAnimated());

    std::unique_ptr<OP_SetEvalContext> plain(mix->createSetEvalContext(false));
    EXPECT_FALSE(plain->setParmValue(UT_Value(5.0f), "size", UT_Frame(5.0f), true));
    EXPECT_FALSE(plain->canSetParameter("size", UT_Frame(5.0f)));
    EXPECT_TRUE(plain->canSetParameter("size", UT_Frame(10.0f)));
    EXPECT_TRUE(plain->setParmValue(UT_Value(7.0f), "size", UT_Frame(10.0f), true));
    float value = 0;
    ASSERT_TRUE(mix->evalFloat("size", value, UT_Frame(10.0f)));
    EXPECT_FLOAT_EQ(value, 7.0f);

    // With the key flag a user-set parameter gets a key where it had none.
    std::unique_ptr<OP_SetEvalContext> keyed(mix->createSetEvalContext(true));
    EXPECT_TRUE(keyed->canSetParameter("size", UT_Frame(5.0f)));
    EXPECT_TRUE(keyed->setParmValue(UT_Value(9.0f), "size", UT_Frame(5.0f), true));
    EXPECT_TRUE(size->isKeyAt(UT_Frame(5.0f)));
    std::unique_ptr<PI_EvalContext> clone(keyed->clone());
    auto *cloned = dynamic_cast<OP_SetEvalContext *>(clone.get());
    ASSERT_NE(cloned, nullptr);
    // The key flag does not travel with a clone: keyed was made with true, its clone reports
    // false.
    EXPECT_FALSE(cloned->getKeyFlag());

    // The placeholder, the sequence range, enabling, inputs, data blocks.
    EXPECT_TRUE(plain->setParmValue(UT_Value("bye"), "note", UT_Frame(1.0f), true));
    UT_Value note;
    ASSERT_TRUE(plain->getParmValue(note, "note", UT_Frame(1.0f)));
    EXPECT_STREQ(note.getString(), "bye");
    ASSERT_TRUE(plain->setSequenceParmRange(1, 100));
    int first = 0, last = 0;
    ASSERT_TRUE(plain->getSequenceParmRange(first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 100);
    EXPECT_TRUE(plain->enableParm(false, "size"));
    EXPECT_FALSE(size->getFlags() & PRM_Base::FLAG_ENABLED);
    EXPECT_FALSE(plain->enableParm(false, "nothing"));
    EXPECT_TRUE(plain->addInput());
    // Two inputs were connected, so the added one has index 2, which is the index removed next.
    EXPECT_EQ(mix->getNumInputs(), 3u);
    EXPECT_TRUE(plain->removeInput(2));
    EXPECT_FALSE(plain->removeInput(-1));
    EXPECT_TRUE(plain->setBinaryParm("abc", 3, 1, "blob"));
    void *data = nullptr;
    int64_t bytes = 0;
    unsigned char flag = 0;
    // The block is not freed here; the call hands back a pointer, the size and the flag.
    ASSERT_TRUE(plain->getBinaryParm(&data, &bytes, &flag, "blob"));
    EXPECT_EQ(bytes, 3);
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(plain->setBinaryParm("abc", -1, 0, "blob"));
    // The size is 8589934592, more than 32 bits hold, and is refused although the pointer is
    // valid. The cast comes before the shift because shifting a 32-bit int by 33 is undefined.
    EXPECT_FALSE(plain->setBinaryParm("abc", int64_t(1) << 33, 0, "blob"));
    EXPECT_FALSE(plain->getBinaryParm(nullptr, &bytes, &flag, "blob"));

    // Without a node or list: refusals, no stop.
    OP_SetEvalContext empty(nullptr, nullptr, false);
    int count = -1;
    // Without a node the count is a valid answer of zero, and enabling a parameter below also
    // reports success, while setting a value fails.
    EXPECT_TRUE(empty.getNumInputs(count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(empty.setParmValue(UT_Value(1.0f), "size", UT_Frame(1.0f), true));
    EXPECT_FALSE(empty.addVarListGroup("l", "g"));
    EXPECT_FALSE(empty.getInputFullSize(first, last, 0, 1.0f));
    EXPECT_TRUE(empty.enableParm(true, "size"));
    errors();
}
