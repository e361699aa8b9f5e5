// Two-input nodes: compositing with a main input and premultiply toggles
// that follow their inputs, and arithmetic blends of equal channel counts.

#include "COP_BinaryComp.h"
#include "COP_BinaryOp.h"
#include "COP_TestNodes.h"

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Add.h"
#include "IM_Color.h"
#include "IM_Img.h"
#include "IM_KeepImg.h"
#include "IM_Over.h"
#include "IM_Premultiply.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// A compositing node type that keeps the operation it made last.
class TestComp : public COP_BinaryComp
{
public:
    // main is the index of the input that gives the node its size and frame range and that is
    // passed through when it stands alone: 0 for A, 1 for B.
    TestComp(const char *name, OP_Operator *op, bool hasA, bool hasB, bool aAlpha, bool bAlpha,
             int main)
        : COP_BinaryComp(name, nullptr, op, hasA, hasB, aAlpha, bAlpha, main)
    {
    }
    bool reloadFromText(const char *) override { return false; }
    // Called when a cook needs a real composite. When the main input is just passed through it is
    // not called, so made stays null and PassThroughOfTheMainInput can test for that.
    IM_Composite *newCompositeOp() override
    {
        // Kept as a plain pointer beside the one returned. The node never frees it, and the tests
        // look through it only while the process list holding the step is still alive.
        made = new IM_Over;
        return made;
    }
    IM_Composite *made = nullptr;
};

// A blend node type that records the contexts it made operations for.
class TestBlend : public COP_BinaryOp
{
public:
    TestBlend(const char *name, OP_Operator *op, bool premult)
        : COP_BinaryOp(name, nullptr, op, premult)
    {
    }
    bool reloadFromText(const char *) override { return false; }
    IM_BinaryOp *newBlendOp(const IM_Context &context) override
    {
        // Counts operations, not checks: BlendInputsAndCook runs checkInputs three times before
        // its cook and still expects exactly one here.
        ++made;
        frame = context.getFrame();
        return new IM_Add;
    }
    int made = 0;
    UT_Frame frame;
};

// A colour counting the pixels it fills.
class CountingColor : public IM_Color
{
public:
    // Adds the area of the result before handing over to the real fill, so pixels is the total
    // over all runs of this operation. A null result adds nothing.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        // The width is widened to 64 bits before the multiplication, so the product of two ints
        // cannot overflow.
        if (result)
            pixels += int64_t(result->getWidth()) * result->getHeight();
        return IM_Color::execute(result, inputs);
    }
    int64_t pixels = 0;
};

// A source node whose step is a counting colour of its descriptor.
class ColourSource : public COP_TestSource
{
public:
    using COP_TestSource::COP_TestSource;
    // Describes the image for the requested context first, then builds a colour with that
    // description and the test's values. The step has no inputs, and it is cached for the context
    // before it is returned.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override
    {
        IM_ImgDesc desc;
        computeInfo(desc, context);
        // A new operation for each cook, so its pixel count starts at zero. colour points to the
        // latest one and is null until the node has cooked.
        colour = new CountingColor;
        colour->setResultDesc(desc);
        colour->setValues(values);
        EXEC_ProcessNode *step = addStep(list, colour, {});
        cacheStep(step, context, false);
        return step;
    }
    // One value per channel, to be filled in by the test before the node cooks, because cook hands
    // them to the operation at that moment.
    std::vector<float> values;
    CountingColor *colour = nullptr;
};

// True when step is a premultiply with input as its one source; a null step gives false. Inputs
// are compared by pointer, so both steps have to come from the same process list.
bool
isPremultiplyOf(EXEC_ProcessNode *step, EXEC_ProcessNode *input)
{
    return step && dynamic_cast<IM_Premultiply *>(step->getOp()) && step->getNumInputs() == 1 &&
           step->getInput(0) == input;
}

// Owns the operators, two sources and the composite nodes that comp makes. Tests work with plain
// pointers into these containers, which stay valid until the containers are cleared.
class COPBinary : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        mySourceOp.reset(new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
        a.reset(new COP_TestSource("a", nullptr, mySourceOp.get()));
        b.reset(new COP_TestSource("b", nullptr, mySourceOp.get()));
        // The two sources differ in size and in range, 64 by 32 over frames 1 to 10 against 128 by
        // 16 over 5 to 50, so a result shows which input it was taken from.
        setSource(*a, 4, 1, 64, 32, UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)));
        setSource(*b, 4, 1, 128, 16, UT_FrameRange(UT_Frame(5.0f), UT_Frame(50.0f)));
    }
    // The composite nodes go first because they are connected to a and b, and the operators follow
    // the nodes created from them. Relying on the member destructors would be too late, since
    // those run after the base TearDown.
    void TearDown() override
    {
        nodes.clear();
        a.reset();
        b.reset();
        ops.clear();
        mySourceOp.reset();
        COP_Fixture::TearDown();
    }
    // Gives a source a new description and range. It may be called again on a source that is
    // already connected, as ChannelRequirements does when b goes from three channels to four.
    static void setSource(COP_TestSource &src, int channels, int premult, int w, int h,
                          const UT_FrameRange &range)
    {
        IM_ImgDesc desc(IM_Region(w, h), 0, channels);
        desc.setPremultiplied(premult);
        src.setDesc(desc);
        src.setRange(range);
        // Announces the change for the full frame range, so that nodes already connected to the
        // source do not go on using results from its earlier description.
        src.setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    }
    // ops keeps the operator and the caller gets a plain pointer. Later calls may make the vector
    // grow, but that moves only the owning pointers, so operators handed out earlier stay where
    // they are.
    OP_Operator *makeOp(const char *name, PRM_DeclList &templates)
    {
        ops.emplace_back(new OP_Operator(name, name, &templates, nullptr, "", 2, 2, 1, 1, 0));
        return ops.back().get();
    }
    // The settings of the built-in compositing types.
    TestComp *comp(const std::string &type)
    {
        PRM_DeclList t;
        // These defaults have toggles for both inputs, need alpha in B and take B as main. Over
        // needs A's alpha instead of B's, under makes A the main input, inside drops the B toggle
        // and atop needs alpha in both. Any other type name gets the defaults unchanged.
        bool hasA = true, hasB = true, aAlpha = false, bAlpha = true;
        int main = 1;
        if (type == "over")
            aAlpha = true, bAlpha = false;
        else if (type == "under")
            main = 0;
        else if (type == "inside")
            hasB = false;
        else if (type == "atop")
            aAlpha = true;
        // The toggles have to be in the list before the operator is made from it. For inside only
        // premultiply_a is declared, so getParm gives null for premultiply_b.
        COP_BinaryComp::addPremultiplyParms(&t, hasA, "Premultiply A", hasB, "Premultiply B");
        auto *node = new TestComp(type.c_str(), makeOp(type.c_str(), t), hasA, hasB, aAlpha,
                                  bAlpha, main);
        nodes.emplace_back(node);
        return node;
    }
    // Starts from -1, which is neither state of a toggle, so a value that was never written fails
    // the comparison instead of passing as off.
    int toggle(COP_Node &node, const char *name)
    {
        int value = -1;
        node.evalInt(name, value, UT_Frame(1.0f));
        return value;
    }
    // Asks the source for its step at frame 1. Given the list that the tested node cooked into,
    // this has to yield the very step the node used, which is what the pointer comparisons rest
    // on.
    EXEC_ProcessNode *sourceStep(COP_TestSource &src, EXEC_ProcessList &list)
    {
        return src.getOutputOp(at1, list);
    }

    std::unique_ptr<OP_Operator> mySourceOp;
    std::vector<std::unique_ptr<OP_Operator>> ops;
    std::unique_ptr<COP_TestSource> a, b;
    std::vector<std::unique_ptr<COP_Node>> nodes;
    const IM_Context at1{UT_Frame(1.0f)};
};

} // namespace

TEST_F(COPBinary, ParametersAndLabels)
{
    PRM_DeclList comp, blend;
    COP_BinaryComp::addPremultiplyParms(&comp, true, "fg", true, "bg");
    // A null list must be accepted. The entry counts below show that the call added nothing to the
    // other lists.
    COP_BinaryComp::addPremultiplyParms(nullptr, true, "fg", true, "bg");
    COP_BinaryOp::addPremultiplyParms(&blend, true, "fg", true, "bg");
    ASSERT_EQ(comp.entries(), 2);
    ASSERT_EQ(blend.entries(), 2);
    TestComp over("over", makeOp("over", comp), true, true, true, false, 1);
    TestBlend add("add", makeOp("add", blend), true);
    // The starting values differ by kind: a composite begins with A off and B on, a blend with
    // both off.
    EXPECT_EQ(toggle(over, "premultiply_a"), 0);
    EXPECT_EQ(toggle(over, "premultiply_b"), 1);
    EXPECT_EQ(toggle(add, "premultiply_a"), 0);
    EXPECT_EQ(toggle(add, "premultiply_b"), 0);
    EXPECT_STREQ(over.getInputLabel(0), "A Image");
    // Index 3 lies past the two inputs and is still labelled as B; index 0 is the one that reads
    // as A.
    EXPECT_STREQ(over.getInputLabel(3), "B Image");
    EXPECT_STREQ(add.getInputLabel(1), "B Image");
}

TEST_F(COPBinary, PassThroughOfTheMainInput)
{
    // Over with only B: B, premultiplied while its toggle is on.
    TestComp *over = comp("over");
    ASSERT_TRUE(over->setInput(1, b.get()));
    over->getParm("premultiply_b")->setInt(1, UT_Frame(1.0f), true, true);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = over->getOutputOp(at1, list);
    EXPECT_TRUE(isPremultiplyOf(step, sourceStep(*b, list)));
    over->getParm("premultiply_b")->setInt(0, UT_Frame(1.0f), true, true);
    // A second list, so that nothing built under the old toggle value can be found again. With the
    // toggle off the result must be b's own step, not a copy or a wrapper.
    EXEC_ProcessList plain;
    EXPECT_EQ(over->getOutputOp(at1, plain), sourceStep(*b, plain));
    EXPECT_EQ(over->made, nullptr);

    // Under with only A: A.
    TestComp *under = comp("under");
    ASSERT_TRUE(under->setInput(0, a.get()));
    EXEC_ProcessList underList;
    EXPECT_EQ(under->getOutputOp(at1, underList), sourceStep(*a, underList));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPBinary, MissingMainInput)
{
    // Inside has B as its main input and under has A, so each is given just the other one. The
    // check must fail and name the main input by its label.
    TestComp *inside = comp("inside");
    ASSERT_TRUE(inside->setInput(0, a.get()));
    EXPECT_FALSE(inside->checkInputs(at1));
    EXPECT_NE(errors().find("B Image is not connected"), std::string::npos);

    TestComp *under = comp("under");
    ASSERT_TRUE(under->setInput(1, b.get()));
    EXPECT_FALSE(under->checkInputs(at1));
    EXPECT_NE(errors().find("A Image is not connected"), std::string::npos);
}

TEST_F(COPBinary, ChannelRequirements)
{
    // With three channels in both sources, every alpha requirement is unmet. The number of reports
    // then equals the number of inputs whose alpha the type needs: one for over, under and inside,
    // two for atop.
    setSource(*a, 3, 1, 8, 8, UT_FrameRange(UT_Frame(1.0f), UT_Frame(1.0f)));
    setSource(*b, 3, 1, 8, 8, UT_FrameRange(UT_Frame(1.0f), UT_Frame(1.0f)));
    const struct
    {
        const char *type;
        bool ok;
        int reports;
    } cases[] = {{"over", false, 1}, {"atop", false, 2}, {"under", false, 1}, {"inside", false, 1}};
    for (const auto &t : cases)
    {
        SCOPED_TRACE(t.type);
        TestComp *node = comp(t.type);
        ASSERT_TRUE(node->setInput(0, a.get()));
        ASSERT_TRUE(node->setInput(1, b.get()));
        // Throws away whatever was reported while connecting, so the text counted below comes from
        // checkInputs alone.
        errors();
        EXPECT_EQ(node->checkInputs(at1), t.ok);
        const std::string text = errors();
        int count = 0;
        // Counts the occurrences by restarting the search one character after each hit; the phrase
        // cannot overlap itself, so none is counted twice.
        for (size_t at = text.find("needs at least 4"); at != std::string::npos;
             at = text.find("needs at least 4", at + 1))
            ++count;
        EXPECT_EQ(count, t.reports) << text;
        // One report does not say which input it blames, so for over the text must also name A,
        // the input whose alpha weights the background.
        if (std::string(t.type) == "over")
        {
            EXPECT_NE(text.find("Input A needs at least 4 channels"), std::string::npos) << text;
        }
    }
    // The main input alone is checked against its own requirement.
    TestComp *inside = comp("inside");
    ASSERT_TRUE(inside->setInput(1, b.get()));
    EXPECT_FALSE(inside->checkInputs(at1));
    EXPECT_NE(errors().find("Input B needs at least 4 channels"), std::string::npos);
    // With four channels in B the same node passes, although its A input is still empty.
    setSource(*b, 4, 1, 8, 8, UT_FrameRange(UT_Frame(1.0f), UT_Frame(1.0f)));
    EXPECT_TRUE(inside->checkInputs(at1));
}

TEST_F(COPBinary, CompositeCook)
{
    const struct
    {
        // The operation is told about both toggles, but only the main input may get a premultiply
        // step in front of it. Over with both toggles on therefore expects true for A and B on the
        // operation and a wrapper on B alone.
        const char *type;
        int premultA, premultB;
        bool wrapA, wrapB;
    } cases[] = {
        {"over", 1, 1, false, true},  // only the main input gets a step of its own
        {"over", 1, 0, false, false},
        {"under", 1, 1, true, false},
        {"inside", 1, 0, false, false}, // no B toggle: B's setting stays off
    };
    for (const auto &t : cases)
    {
        SCOPED_TRACE(t.type);
        TestComp *node = comp(t.type);
        ASSERT_TRUE(node->setInput(0, a.get()));
        ASSERT_TRUE(node->setInput(1, b.get()));
        node->getParm("premultiply_a")->setInt(t.premultA, UT_Frame(1.0f), true, true);
        // Inside declares no B toggle, so looking it up would give null and the call through it
        // would crash.
        if (node->hasPremultB())
            node->getParm("premultiply_b")->setInt(t.premultB, UT_Frame(1.0f), true, true);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = node->getOutputOp(at1, list);
        ASSERT_TRUE(step);
        ASSERT_TRUE(node->made);
        EXPECT_EQ(step->getOp(), node->made);
        EXPECT_EQ(node->made->getPremultiplyA(), t.premultA != 0);
        EXPECT_EQ(node->made->getPremultiplyB(), t.premultB != 0);
        // A composite step has four input slots. The first two are A and B, and the others must be
        // present but empty here.
        ASSERT_EQ(step->getNumInputs(), 4);
        EXPECT_EQ(step->getInput(2), nullptr);
        EXPECT_EQ(step->getInput(3), nullptr);
        EXPECT_EQ(dynamic_cast<IM_Premultiply *>(step->getInput(0)->getOp()) != nullptr, t.wrapA);
        EXPECT_EQ(dynamic_cast<IM_Premultiply *>(step->getInput(1)->getOp()) != nullptr, t.wrapB);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(COPBinary, TogglesFollowTheInputUntilUserSet)
{
    TestComp *over = comp("over");
    // A straight source has to switch the toggle on and a premultiplied one has to switch it off.
    setSource(*b, 4, 0, 8, 8, UT_FrameRange(UT_Frame(1.0f), UT_Frame(1.0f)));
    // The third argument is false here, which leaves the value open to being replaced when an
    // input is connected. Starting from 0 makes the change to 1 visible.
    over->getParm("premultiply_b")->setInt(0, UT_Frame(1.0f), false, true);
    ASSERT_TRUE(over->setInput(1, b.get()));
    EXPECT_EQ(toggle(*over, "premultiply_b"), 1);

    COP_TestSource pre("pre", nullptr, mySourceOp.get());
    setSource(pre, 4, 1, 8, 8, UT_FrameRange(UT_Frame(1.0f), UT_Frame(1.0f)));
    ASSERT_TRUE(over->setInput(1, &pre));
    EXPECT_EQ(toggle(*over, "premultiply_b"), 0);
    ASSERT_TRUE(over->setInput(0, b.get())); // A follows too
    EXPECT_EQ(toggle(*over, "premultiply_a"), 1);

    // Set with true as the third argument, the value counts as the user's. Reconnecting the
    // premultiplied source would otherwise turn it back to 0.
    over->getParm("premultiply_b")->setInt(1, UT_Frame(1.0f), true, true);
    ASSERT_TRUE(over->setInput(1, nullptr));
    ASSERT_TRUE(over->setInput(1, &pre));
    EXPECT_EQ(toggle(*over, "premultiply_b"), 1);

    // An undeclared toggle is left alone.
    TestComp *inside = comp("inside");
    ASSERT_TRUE(inside->setInput(1, b.get()));
    EXPECT_EQ(inside->getParm("premultiply_b"), nullptr);
    // pre is a local and ends with this test, while over lives on in nodes until TearDown, so the
    // connections are undone here first.
    ASSERT_TRUE(over->setInput(1, nullptr));
    ASSERT_TRUE(over->setInput(0, nullptr));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPBinary, SizeAndRangeFromTheMainInput)
{
    for (const char *type : {"over", "under"})
    {
        SCOPED_TRACE(type);
        TestComp *node = comp(type);
        ASSERT_TRUE(node->setInput(0, a.get()));
        ASSERT_TRUE(node->setInput(1, b.get()));
        // Over takes its values from b, 128 by 16 and frames 5 to 50, and under from a, 64 by 32
        // and frames 1 to 10.
        COP_TestSource &main = node->getMainInput() == 0 ? *a : *b;
        IM_Context output{UT_Frame(1.0f)};
        output.setReferenceKind(IM_Context::OUTPUT);
        int w = 0, h = 0;
        ASSERT_TRUE(node->computeFullSize(w, h, output));
        int mw = 0, mh = 0;
        ASSERT_TRUE(main.getFullSize(mw, mh, output));
        EXPECT_EQ(w, mw);
        EXPECT_EQ(h, mh);
        UT_FrameRange range, mainRange;
        ASSERT_TRUE(node->computeSampleRange(range, IM_Context::OUTPUT, 0));
        ASSERT_TRUE(main.getSampleRange(mainRange, IM_Context::OUTPUT, 0));
        EXPECT_EQ(range.getStart(), mainRange.getStart());
        EXPECT_EQ(range.getEnd(), mainRange.getEnd());
        // Other requests follow input 0.
        ASSERT_TRUE(node->computeSampleRange(range, IM_Context::OUTPUT + 1, 0));
        // For over this is the telling case: its main input starts at frame 5, but the range must
        // now start at 1, as A's does.
        ASSERT_TRUE(a->getSampleRange(mainRange, IM_Context::OUTPUT, 0));
        EXPECT_EQ(range.getStart(), mainRange.getStart());
    }
}

TEST_F(COPBinary, BlendInputsAndCook)
{
    PRM_DeclList t;
    COP_BinaryOp::addPremultiplyParms(&t, true, "fg", true, "bg");
    TestBlend add("add", makeOp("add", t), true);
    ASSERT_TRUE(add.setInput(0, a.get()));
    EXPECT_FALSE(add.checkInputs(at1));
    EXPECT_NE(errors().find("B Image is not connected"), std::string::npos);

    // Three channels against four: a blend works channel by channel, so unequal counts are refused
    // whichever input has more.
    setSource(*a, 3, 1, 8, 8, UT_FrameRange(UT_Frame(1.0f), UT_Frame(1.0f)));
    ASSERT_TRUE(add.setInput(1, b.get()));
    EXPECT_FALSE(add.checkInputs(at1));
    EXPECT_NE(errors().find("same number of channels"), std::string::npos);
    setSource(*a, 4, 1, 8, 8, UT_FrameRange(UT_Frame(1.0f), UT_Frame(1.0f)));
    EXPECT_TRUE(add.checkInputs(at1));

    add.getParm("premultiply_b")->setInt(1, UT_Frame(1.0f), true, true);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = add.getOutputOp(at1, list);
    ASSERT_TRUE(step);
    EXPECT_EQ(add.made, 1);
    // A blend step has exactly two inputs, unlike the four slots of a composite, and a toggle on
    // either input puts a premultiply step in front of it.
    ASSERT_EQ(step->getNumInputs(), 2);
    EXPECT_EQ(step->getInput(0), sourceStep(*a, list));
    EXPECT_TRUE(isPremultiplyOf(step->getInput(1), sourceStep(*b, list)));

    // Without toggles nothing is evaluated or premultiplied.
    PRM_DeclList none;
    TestBlend diff("diff", makeOp("diff", none), false);
    ASSERT_TRUE(diff.setInput(0, a.get()));
    ASSERT_TRUE(diff.setInput(1, b.get()));
    EXEC_ProcessList diffList;
    step = diff.getOutputOp(at1, diffList);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->getInput(0), sourceStep(*a, diffList));
    EXPECT_EQ(step->getInput(1), sourceStep(*b, diffList));
    EXPECT_EQ(errors(), "");
}

// A colour under over is composited from its colour: the over step asks
// for none of it, the colour never fills its frame, and the pixels are
// those of the filled frame (here A + B (1 - A's alpha), exact in floats).
TEST_F(COPBinary, ConstantColourBackgroundIsNotFilled)
{
    // This test also runs its process list, so the work is enclosed between start and stop.
    ASSERT_TRUE(IM_Op::start(3));
    const struct
    {
        int premultB;
        float alpha;
        std::vector<float> constant; // as B's pixels hold it
    } cases[] = {
        {0, 0.5f, {0.25f, 0.5f, 1.0f, 0.5f}},
        {1, 0.5f, {0.125f, 0.25f, 0.5f, 0.5f}},
        {1, 1.0f, {0.25f, 0.5f, 1.0f, 1.0f}},
    };
    // Values and alphas are small binary fractions, so products such as 0.125 * 0.5 have no
    // rounding error and the pixels can be compared with EXPECT_EQ.
    const std::vector<float> fg = {0.5f, 0.25f, 0.0f, 0.5f};
    for (const auto &t : cases)
    {
        SCOPED_TRACE(std::to_string(t.premultB) + " " + std::to_string(t.alpha));
        ColourSource front("f", nullptr, mySourceOp.get());
        ColourSource back("c", nullptr, mySourceOp.get());
        IM_ImgDesc desc(IM_Region(5, 7), 2, 4);
        desc.setPremultiplied(1);
        desc.setBackingColor({0.0f, 0.0f, 0.0f, 0.0f});
        front.setDesc(desc);
        front.values = fg;
        // Six wide and four high with its corner at 1,2, so B covers x 1 to 6 and y 2 to 5.
        // Filling it would count 24 pixels, against the single one expected below.
        desc.setWindow(IM_Region(6, 4, 1, 2));
        // B is declared straight, so its toggle matters: red 0.25 with alpha 0.5 becomes 0.125
        // when the toggle is on, and alpha itself stays 0.5.
        desc.setPremultiplied(0);
        back.setDesc(desc);
        back.values = {0.25f, 0.5f, 1.0f, t.alpha};
        for (ColourSource *s : {&front, &back})
            s->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        TestComp *node = comp("over");
        ASSERT_TRUE(node->setInput(0, &front));
        ASSERT_TRUE(node->setInput(1, &back));
        node->getParm("premultiply_a")->setInt(0, UT_Frame(1.0f), true, true);
        node->getParm("premultiply_b")->setInt(t.premultB, UT_Frame(1.0f), true, true);
        // Made on the heap so that it can be deleted before the pixels are examined; the image
        // taken from keep has its own owner and outlives the list.
        auto *list = new EXEC_ProcessList;
        EXEC_ProcessNode *step = node->getOutputOp(at1, *list);
        ASSERT_TRUE(step);
        ASSERT_TRUE(node->made && back.colour);
        EXPECT_TRUE(node->made->hasConstantB());
        auto *keep = new IM_KeepImg;
        // Appends an operation that keeps the composite's result. The test gives up its own
        // reference with decRef once it has the image.
        list->addOp(keep, step);
        IM_ImgDesc out;
        ASSERT_TRUE(node->getInfo(out, at1));
        // A covers x 0 to 4 and y 0 to 6, so 7 by 7 is the smallest region from the origin that
        // holds both windows. The region is set before plan, and plan comes before execute.
        list->setResultRegion(IM_Region(7, 7));
        uint64_t bytes = 0;
        ASSERT_TRUE(list->plan(bytes));
        EXPECT_EQ(list->execute(), nullptr);
        // One pixel, read when the over step is built.
        EXPECT_EQ(back.colour->pixels, 1);
        std::unique_ptr<IM_Img> image(keep->getImage("over"));
        IM_Op::decRef(keep);
        delete list;
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getWindow(), IM_Region(7, 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
            {
                const bool inA = x < 5, inB = x >= 1 && y >= 2 && y < 6;
                const float *p = static_cast<const float *>(image->getPixelAddr(x, y));
                ASSERT_TRUE(p);
                for (int c = 0; c < 4; ++c)
                {
                    // Outside its window an input counts as zero. In the second case red at 2,3 is
                    // 0.5 + 0.125 * 0.5 = 0.5625, at 5,3, outside A, it is 0.125, and at 0,0,
                    // outside B, it is 0.5.
                    const float a = inA ? fg[size_t(c)] : 0.0f;
                    const float b = inB ? t.constant[size_t(c)] : 0.0f;
                    EXPECT_EQ(p[c], a + b * (1.0f - (inA ? fg[3] : 0.0f)))
                        << x << "," << y << " channel " << c;
                }
            }
        // front and back end with this pass of the loop, so the node connected to them has to be
        // destroyed before they are.
        nodes.clear();
    }
    IM_Op::stop();
    EXPECT_EQ(errors(), "");
}
