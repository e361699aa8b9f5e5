// The node types that remap time or weave fields: the frame arithmetic
// they share, the source frames their inputs stand for, and the steps and
// ranges they report.

#include "COP_FrameMaps.h"
#include "COP_Interlace.h"
#include "COP_Node.h"
#include "COP_Sequence.h"
#include "COP_Split.h"
#include "COP_TestNodeTypes.h"
#include "COP_VideoField.h"

#include "IM_ApplyLUT.h"
#include "IM_Deinterlace.h"
#include "IM_Interlace.h"
#include "IM_TimeBlur.h"
#include "OP_Action.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmTwoIndices.h"
#include "MSG_Queue.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclChoices.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Base.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::pair<int, int> Pair;

// Lists the early and late source frame of each output frame from first to last, both included, so
// that a whole cadence group compares in one go.
std::vector<Pair>
cadence(bool pushup, int phase, int first, int last)
{
    std::vector<Pair> out;
    for (int f = first; f <= last; ++f)
    {
        int early = 0, late = 0;
        EXPECT_TRUE(COP_FrameMaps::cadenceFrames(pushup, phase, float(f), early, late));
        out.emplace_back(early, late);
    }
    return out;
}

// The fixture for single-input nodes, and the base of the field and sequence fixtures further
// down, which share its output(), frameOf() and range().
class COPTimeTypes : public COP_NodeTypesFixture
{
protected:
    // "src" (a test source of the size over the frames) feeding a node "n"
    // of the type with the statements.
    void make(const std::string &type, const std::string &statements, float first = 1.0f,
              float last = 4.0f, int width = 8, int height = 6, int depth = 0)
    {
        // The statements are pasted between the braces as they are, so each must end its own line
        // or semicolon.
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + type + "( src )\n{\n" + statements +
                         "}\n\n"));
        setSource("src", width, height, depth, 4);
        // Two frames give the range by its first and last frame, both included. Frame 1 to 4 is
        // thus a source of four frames.
        get<COP_TestSource>("src")->setRange(UT_FrameRange(UT_Frame(first), UT_Frame(last)));
        ASSERT_EQ(errors(), "");
    }
    // Steps are looked up by node address and context, so the cooks and the searches in the tests
    // both take their context from here. A lookup with another output or kind would ask for a
    // different step.
    static IM_Context output(float frame)
    {
        IM_Context context{UT_Frame(frame)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return context;
    }
    // The frame of "src" whose step this is, found among the list's steps;
    // -1000 when it is none of them.
    int frameOf(const EXEC_ProcessNode *step, EXEC_ProcessList &list)
    {
        // The search compares step pointers, so it finds a frame just when the very step of "src"
        // was handed on unchanged. The span from -20 to 300 covers the frames used in these tests,
        // and a null step ends at -1000 too.
        const MSG_Address &address = node("src")->getAddress();
        for (int f = -20; f <= 300; ++f)
            if (step && list.findStep(address, output(float(f))) == step)
                return f;
        return -1000;
    }
    UT_FrameRange range(const char *name, int kind = IM_Context::OUTPUT, int index = 0)
    {
        UT_FrameRange r;
        EXPECT_TRUE(node(name)->getSampleRange(r, kind, index));
        return r;
    }
};

} // namespace

// ---------------------------------------------------------------- frame maps

TEST(COPFrameMaps, CadenceTables)
{
    // Indexed by phase, then by output frame from 1; each pair is (early, late). Four source
    // frames fill five output frames: in phase 0, output frame 3 mixes source frames 2 and 3, and
    // frame 5 has come to no more than source frame 4.
    const std::vector<std::vector<Pair>> pulldown = {
        {{1, 1}, {2, 2}, {2, 3}, {3, 4}, {4, 4}}, {{1, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 4}},
        {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 4}}, {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {3, 4}},
        {{1, 1}, {2, 2}, {3, 3}, {3, 4}, {4, 5}},
    };
    // The way back: five source frames make four output frames. The first number of a pair can be
    // the larger one here, as in {4, 3}, because it names the source of the field that comes first
    // in time, not the lower frame.
    const std::vector<std::vector<Pair>> pushup = {
        {{1, 1}, {2, 2}, {4, 3}, {5, 4}}, {{1, 1}, {3, 2}, {4, 3}, {5, 5}},
        {{2, 1}, {3, 2}, {4, 4}, {5, 5}}, {{2, 1}, {3, 3}, {4, 4}, {6, 5}},
        {{1, 0}, {2, 2}, {3, 3}, {5, 4}},
    };
    for (int phase = 0; phase < 5; ++phase)
    {
        SCOPED_TRACE(phase);
        // The lengths differ because a pulldown group has five output frames and a pushup group
        // four.
        EXPECT_EQ(cadence(false, phase, 1, 5), pulldown[size_t(phase)]);
        EXPECT_EQ(cadence(true, phase, 1, 4), pushup[size_t(phase)]);
    }
    // The next group, and the group before frame 1 (frame 0 is the last
    // position of group -1); fractional frames round to the nearest.
    EXPECT_EQ(cadence(false, 0, 6, 10),
              (std::vector<Pair>{{5, 5}, {6, 6}, {6, 7}, {7, 8}, {8, 8}}));
    // Phase 0 ends its group with {4, 4}; one group earlier means four source frames less, hence
    // {0, 0}.
    EXPECT_EQ(cadence(false, 0, 0, 0), (std::vector<Pair>{{0, 0}}));
    // Pushup groups are four frames long, so frame -3 is the first position of the group before.
    // That position holds {1, 1}, and five source frames less give {-4, -4}.
    EXPECT_EQ(cadence(true, 0, -3, -3), (std::vector<Pair>{{-4, -4}}));
    int early = 0, late = 0;
    // 2.6 rounds to frame 3, whose pair in phase 0 is {2, 3}.
    EXPECT_TRUE(COP_FrameMaps::cadenceFrames(false, 0, 2.6f, early, late));
    EXPECT_EQ(Pair(early, late), Pair(2, 3));
    // The phases run from 0 to 4; one step beyond either end must be refused and not wrapped
    // round.
    for (int phase : {-1, 5})
        EXPECT_FALSE(COP_FrameMaps::cadenceFrames(false, phase, 1.0f, early, late)) << phase;
}

TEST(COPFrameMaps, MergeAndSplitFrames)
{
    // Merge: two input frames per output frame, counted from the input's
    // first frame.
    EXPECT_EQ(COP_FrameMaps::mergeSourceFrame(1.0f, 1.0f, 0), 1);
    EXPECT_EQ(COP_FrameMaps::mergeSourceFrame(1.0f, 1.0f, 1), 2);
    // Four frames past the first skip eight source frames: 1 + 2 x 4 = 9 for the first field and
    // 10 for the second.
    EXPECT_EQ(COP_FrameMaps::mergeSourceFrame(5.0f, 1.0f, 0), 9);
    EXPECT_EQ(COP_FrameMaps::mergeSourceFrame(5.0f, 1.0f, 1), 10);
    EXPECT_EQ(COP_FrameMaps::mergeSourceFrame(11.0f, 11.0f, 1), 12);
    // Split: each input frame twice; rounding toward minus infinity
    // before the first frame.
    const int split[][3] = {{1, 1, 1}, {2, 1, 1}, {3, 1, 2}, {4, 1, 2}, {0, 1, 0}, {-1, 1, 0},
                            {-2, 1, -1}, {10, 10, 10}, {13, 10, 11}};
    // The columns are output frame, first input frame and expected source. Frame 0 with first
    // frame 1 is half a pair before the start; rounding down gives 1 - 1 = 0, where rounding
    // toward zero would give 1.
    for (const auto &c : split)
        EXPECT_EQ(COP_FrameMaps::splitSourceFrame(float(c[0]), float(c[1])), c[2]) << c[0];
    // The first frame of each pair shows the field that comes first.
    EXPECT_FALSE(COP_FrameMaps::splitShowsFieldOne(1.0f, 1.0f, false));
    EXPECT_TRUE(COP_FrameMaps::splitShowsFieldOne(2.0f, 1.0f, false));
    EXPECT_TRUE(COP_FrameMaps::splitShowsFieldOne(1.0f, 1.0f, true));
    // Pairs go on backwards before the first frame: -1 and 0 form one. Frame 0 is its second half
    // and shows field two when field one comes first.
    EXPECT_FALSE(COP_FrameMaps::splitShowsFieldOne(0.0f, 1.0f, true));
}

TEST(COPFrameMaps, TimeWindows)
{
    struct Case
    {
        int direction, size, offset;
        // firstWeight is the index in the kernel of the weight that the window's first frame
        // takes. With size 5 around frame 10, FUTURE drops frames 8 and 9, so the window starts at
        // 10 with weight 2 and has 3 frames.
        int start, length, firstWeight;
    } cases[] = {
        {COP_FrameMaps::BOTH, 3, 0, 9, 3, 0},    {COP_FrameMaps::BOTH, 5, 2, 6, 5, 0},
        {COP_FrameMaps::PAST, 5, 0, 8, 3, 0},    {COP_FrameMaps::FUTURE, 5, 0, 10, 3, 2},
        {COP_FrameMaps::PAST, 5, 1, 7, 4, 0},    {COP_FrameMaps::FUTURE, 5, -1, 10, 4, 1},
        // Offsets beyond half the kernel are held to it: one frame at
        // least, and no weight past either end of the kernel.
        {COP_FrameMaps::PAST, 5, 9, 6, 5, 0},    {COP_FrameMaps::PAST, 5, -9, 10, 1, 0},
        {COP_FrameMaps::FUTURE, 5, 9, 10, 1, 4}, {COP_FrameMaps::FUTURE, 5, -9, 10, 5, 0},
        {COP_FrameMaps::BOTH, 5, 9, 6, 5, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.direction) + " " + std::to_string(c.size) + " " +
                     std::to_string(c.offset));
        COP_FrameMaps::TimeWindow w;
        // Frame 10.2 counts as 10. A positive offset moves the window back: PAST with size 5 and
        // offset 1 covers 7 to 11, and the cut after the current frame leaves 7 to 10, four
        // frames.
        ASSERT_TRUE(COP_FrameMaps::timeWindow(c.direction, 10.2f, c.size, c.offset, w));
        EXPECT_EQ(w.start, c.start);
        EXPECT_EQ(w.length, c.length);
        EXPECT_EQ(w.firstWeight, c.firstWeight);
        // A window that broke this rule would make its users read weights past the end of the
        // kernel.
        EXPECT_LE(w.firstWeight + w.length, c.size);
    }
    COP_FrameMaps::TimeWindow w;
    // A direction outside the three known ones gives no window, and the caller has to check the
    // result.
    EXPECT_FALSE(COP_FrameMaps::timeWindow(3, 1.0f, 3, 0, w));

    // The used weights gain what they lack of 1, shared evenly.
    std::vector<float> weights = {0.1f, 0.2f, 0.4f, 0.2f, 0.1f};
    COP_FrameMaps::TimeWindow future;
    ASSERT_TRUE(COP_FrameMaps::timeWindow(COP_FrameMaps::FUTURE, 1.0f, 5, 0, future));
    // The window uses weights 2 to 4, which add up to 0.4 + 0.2 + 0.1 = 0.7. The missing 0.3 is
    // shared by three weights, 0.1 each, and the two weights outside the window stay as they were.
    COP_FrameMaps::rebalanceWeights(weights, future);
    EXPECT_FLOAT_EQ(weights[0], 0.1f);
    EXPECT_FLOAT_EQ(weights[1], 0.2f);
    EXPECT_FLOAT_EQ(weights[2], 0.4f + 0.1f);
    EXPECT_FLOAT_EQ(weights[3], 0.2f + 0.1f);
    EXPECT_FLOAT_EQ(weights[4], 0.1f + 0.1f);
}

// ---------------------------------------------------------------- menus

TEST_F(COPTimeTypes, FieldMenus)
{
    // Defaults and items as project files store them.
    struct Menu
    {
        void (*add)(PRM_DeclList &);
        const char *name;
        // The default is an index into the items, so their order matters as much as their names:
        // field_order 1 means field_two_field_one. Moving an item would change what a stored
        // number selects.
        int def;
        std::vector<std::string> items;
    } menus[] = {
        {&COP_VideoField::addField, "field", 1, {"field_one", "field_two"}},
        {&COP_VideoField::addOtherFieldFill, "other_field_fill", 1,
         {"black", "copy", "average", "throw_away"}},
        {&COP_VideoField::addFieldOrder, "field_order", 1,
         {"field_one_field_two", "field_two_field_one"}},
        {&COP_VideoField::addInputStyle, "input_style", 0, {"copied", "thrown_away"}},
        {&COP_VideoField::addPhaseShift, "phase_shift", 0, {"a", "b", "c", "d", "e"}},
    };
    for (const Menu &m : menus)
    {
        SCOPED_TRACE(m.name);
        PRM_DeclList list;
        m.add(list);
        // Each function must add exactly one parameter to the list, as the checks below look at
        // the first entry alone.
        ASSERT_EQ(list.entries(), 1);
        const PRM_Decl &decl = list(0);
        EXPECT_STREQ(decl.getName().buffer(), m.name);
        ASSERT_NE(decl.getChoices(), nullptr);
        const PRM_NameList *menu = decl.getChoices()->getItems(nullptr, nullptr);
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> items;
        for (const PRM_Name &item : *menu)
            items.push_back(item.getName().buffer());
        EXPECT_EQ(items, m.items);
        EXPECT_EQ(decl.getDefault().getValue().getInt(), m.def);
    }
}

// A field order of 2 (an expression result, say) is no order.
TEST_F(COPTimeTypes, FieldOrderAndHeightQueries)
{
    make("pulldown", "");
    auto *n = get<COP_Node>("n");
    // Starts opposite to the expected default, so a query that succeeded without writing its
    // result would fail the next check.
    bool first = true;
    ASSERT_TRUE(COP_VideoField::getFieldOneFirst(*n, UT_Frame(1.0f), first));
    EXPECT_FALSE(first);
    setParms("n", "field_order: \"field_one_field_two\";\n");
    ASSERT_TRUE(COP_VideoField::getFieldOneFirst(*n, UT_Frame(1.0f), first));
    EXPECT_TRUE(first);
    setParms("n", "field_order: 2;\n");
    // The query reports the bad value just through its result and logs nothing. The message comes
    // from the cook below, so the two error checks must stay in this order.
    EXPECT_FALSE(COP_VideoField::getFieldOneFirst(*n, UT_Frame(1.0f), first));
    EXPECT_EQ(errors(), "");
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list, output(1.0f)), nullptr);
    EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");

    for (int height : {485, 486})
    {
        // One odd and one even height. The cadence keeps the size of its input, so both queries
        // must agree for each of them.
        setSource("src", 720, height, 0, 4);
        bool even = false;
        ASSERT_TRUE(COP_VideoField::getOutputHeightEven(*n, output(1.0f), even));
        EXPECT_EQ(even, height == 486) << height;
        ASSERT_TRUE(COP_VideoField::getInputHeightEven(*n, output(1.0f), even));
        EXPECT_EQ(even, height == 486) << height;
    }
}

// The interlace step of a cadence node weaves the two source frames of
// its table, the early one in the field that comes first.
TEST_F(COPTimeTypes, CadenceSteps)
{
    struct Case
    {
        const char *type, *statements;
        float frame;
        // The expected source frames of step inputs 0 and 1. Pulldown frame 3 stands for (2, 3):
        // with field two first, the early frame 2 goes to field two and the late frame 3 to field
        // one, which gives 3, 2. The other field order swaps them.
        int fieldOne, fieldTwo;
    } cases[] = {
        // Field two first by default: the late frame feeds field one.
        {"pulldown", "", 3.0f, 3, 2},
        {"pulldown", "field_order: \"field_one_field_two\";\n", 3.0f, 2, 3},
        {"pulldown", "phase_shift: \"b\";\n", 2.0f, 2, 1},
        {"pulldown", "", 8.0f, 7, 6},
        {"pushup", "", 3.0f, 3, 4},
        {"pushup", "phase_shift: \"d\";\n", 4.0f, 5, 6},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.statements + std::to_string(c.frame));
        resetProject();
        // The longer range keeps the source frames of the second group, 6 and 7 for frame 8,
        // inside the input; pulldown refuses frames beyond it.
        make(c.type, c.statements, 1.0f, 20.0f);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, output(c.frame));
        ASSERT_NE(step, nullptr) << errors();
        auto *op = dynamic_cast<IM_Interlace *>(step->getOp());
        ASSERT_NE(op, nullptr);
        // Both inputs are whole frames of full height, and the step takes the odd lines from input
        // 0 and the others from input 1.
        EXPECT_FALSE(op->getInputsAreFields());
        EXPECT_TRUE(op->getOddLinesFromA());
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_EQ(frameOf(step->getInputs()[0], list), c.fieldOne);
        EXPECT_EQ(frameOf(step->getInputs()[1], list), c.fieldTwo);
    }
}

TEST_F(COPTimeTypes, CadenceRanges)
{
    make("pulldown", "", 1.0f, 4.0f);
    // A frame and a number give the range by its start and length, unlike the form with two
    // frames. Four source frames become 4 x 5 / 4 = 5.
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(1.0f), 5.0f));
    get<COP_TestSource>("src")->setRange(UT_FrameRange(UT_Frame(1.0f), 97.0f));
    // The test source is changed directly, so it is marked out of date for the nodes behind it to
    // work out their ranges again.
    node("src")->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    // 97 x 5 / 4 is 121.25 and is reported as 121.
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(1.0f), 121.0f));
    // Another output, or a disabled node: the input's range.
    EXPECT_EQ(range("n", IM_Context::OUTPUT, 1), UT_FrameRange(UT_Frame(1.0f), 97.0f));
    get<COP_Node>("n")->setDisabled(true);
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(1.0f), 97.0f));

    resetProject();
    make("pushup", "", 11.0f, 131.0f);
    // Frames 11 to 131 are 121 frames, and 121 x 4 / 5 = 96.8 is reported as 97. The start stays
    // at the input's first frame.
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(11.0f), 97.0f));
    get<COP_Node>("n")->setDisabled(true);
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(11.0f), 121.0f));
    // Disabled, the input passes through at the frame asked for.
    EXEC_ProcessList list;
    // Frame 3 lies before the input's first frame 11; the pass-through neither shifts it nor tests
    // the range.
    EXPECT_EQ(frameOf(cook("n", list, output(3.0f)), list), 3);
}

TEST_F(COPTimeTypes, CadenceChecks)
{
    struct Case
    {
        const char *type, *statements;
        float frame;
        int height;
        // An empty text means the cook must succeed. Phase c turns frame 1 into (0, 1), and phase
        // e turns frame 5 into (4, 5), so one misses the input 1 to 4 with its early frame and the
        // other with its late one. Frame 6 stands for (5, 5) and still gives a single message.
        const char *error;
    } cases[] = {
        {"pulldown", "phase_shift: \"c\";\n", 1.0f, 6,
         "Unable to get field One because input frame 0 is out of range in node 'n'"},
        {"pulldown", "", 6.0f, 6, "Unable to get field One because input frame 5 is out of range in node 'n'"},
        {"pulldown", "phase_shift: \"e\";\n", 5.0f, 6,
         "Unable to get field Two because input frame 5 is out of range in node 'n'"},
        {"pulldown", "", 1.0f, 7, "Input needs to have an even number of lines in node 'n'"},
        {"pushup", "", 4.0f, 7, "Input needs to have an even number of lines in node 'n'"},
        // Pushup does not test the range: its source frames pass through.
        {"pushup", "phase_shift: \"e\";\n", 1.0f, 6, ""},
        {"pulldown", "phase_shift: 7;\n", 1.0f, 6, "Unable to get value for parameter in node 'n'"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.statements + std::to_string(c.frame));
        resetProject();
        make(c.type, c.statements, 1.0f, 4.0f, 8, c.height);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, output(c.frame));
        // A step must come back exactly when no message is expected, so neither a silent failure
        // nor a step with a message passes.
        EXPECT_EQ(step != nullptr, c.error[0] == 0);
        EXPECT_EQ(errors(), c.error);
    }
    // Unconnected.
    resetProject();
    ASSERT_TRUE(read("n = pulldown( )\n{\n}\n\n"));
    EXEC_ProcessList list;
    // A node with no input at all must fail with a message of its own before any frame arithmetic
    // matters.
    EXPECT_EQ(cook("n", list, output(1.0f)), nullptr);
    EXPECT_EQ(errors(), "Input image 1 is not connected");
}

// ---------------------------------------------------------------- time blur

namespace {

struct BlurFrame
{
    // The frame actually read, after holding to the input's range, which is why a chain can have
    // fewer entries than the kernel has weights.
    int source;
    float weight;
    bool current;
};

// The chain of accumulation steps ending in the step: per step its
// source frame, weight and current-frame flag, first frame first. Each
// step after the first accumulates onto the one before; only the last is
// final.
std::vector<BlurFrame>
blurChain(EXEC_ProcessNode *step, const std::function<int(const EXEC_ProcessNode *)> &frameOf)
{
    // The walk starts at the result and goes back through input 1, the sum so far, while input 0
    // is the frame being added. Inserting at the front turns the order round, so the first frame
    // comes first.
    std::vector<BlurFrame> chain;
    bool last = true;
    while (step)
    {
        auto *op = dynamic_cast<IM_TimeBlur *>(step->getOp());
        EXPECT_NE(op, nullptr);
        // EXPECT lets the function go on, so the loop has to stop here before it uses a null
        // operation.
        if (!op)
            break;
        // The step met first in the walk is the last one to run, and it alone must be marked
        // final.
        EXPECT_EQ(op->getFinal(), last);
        last = false;
        EXPECT_EQ(step->getNumInputs(), 2);
        chain.insert(chain.begin(),
                     {frameOf(step->getInputs()[0]), op->getWeight(), op->getCurrentFrame()});
        // The first step of the chain has the same two inputs as the others, but its second is
        // null, and that ends the loop.
        step = step->getInputs()[1];
    }
    return chain;
}

} // namespace

TEST_F(COPTimeTypes, TimeBlurWindows)
{
    // A triangle of size 5 has weights 1, 3, 5, 3, 1, which add up to 13, hence t. A one-sided
    // window keeps 9/13 and shares the missing 4/13 over three frames, 4/39 each: 3/39 + 4/39 =
    // 7r, then 13r and 19r.
    const float t = 1.0f / 13.0f, r = 1.0f / 39.0f;
    struct Case
    {
        const char *statements;
        float frame;
        // With a box of size 5 at frame 1 the window is -1 to 3. Frames -1, 0 and 1 all read frame
        // 1, so they become one step of weight 3 x 0.2 = 0.6, marked as the current frame. At
        // frame 20 with size 3, frames 20 and 21 merge into 2/3.
        std::vector<BlurFrame> chain;
    } cases[] = {
        {"kernel_shape: \"box\";\n", 10.0f, {{9, 1 / 3.0f, false}, {10, 1 / 3.0f, true}, {11, 1 / 3.0f, false}}},
        // An even size is the next odd one.
        {"kernel_size: 4;\nkernel_shape: \"triangle\";\n", 10.0f,
         {{8, t, false}, {9, 3 * t, false}, {10, 5 * t, true}, {11, 3 * t, false}, {12, t, false}}},
        // One-sided windows spread the weight they lack over their frames.
        {"kernel_size: 5;\nkernel_shape: \"triangle\";\ndirection: \"past\";\n", 10.0f,
         {{8, 7 * r, false}, {9, 13 * r, false}, {10, 19 * r, true}}},
        {"kernel_size: 5;\nkernel_shape: \"triangle\";\ndirection: \"future\";\n", 10.0f,
         {{10, 19 * r, true}, {11, 13 * r, false}, {12, 7 * r, false}}},
        {"kernel_size: 5;\nkernel_shape: \"box\";\ndirection: \"past\";\n", 10.0f,
         {{8, 1 / 3.0f, false}, {9, 1 / 3.0f, false}, {10, 1 / 3.0f, true}}},
        // Frames before the input's range repeat its first frame, after it
        // its last one: one step for each run on a held frame, with the
        // run's summed weight.
        {"kernel_size: 5;\nkernel_shape: \"box\";\n", 1.0f,
         {{1, 0.6f, true}, {2, 0.2f, false}, {3, 0.2f, false}}},
        {"kernel_shape: \"box\";\n", 20.0f, {{19, 1 / 3.0f, false}, {20, 2 / 3.0f, true}}},
        // The offset shifts the window into the past.
        {"kernel_size: 5;\nkernel_shape: \"box\";\nframe_offset: 2;\n", 10.0f,
         {{6, 0.2f, false}, {7, 0.2f, false}, {8, 0.2f, false}, {9, 0.2f, false}, {10, 0.2f, true}}},
        // Beyond half the kernel it is held there.
        {"kernel_size: 5;\nkernel_shape: \"triangle\";\nframe_offset: 9;\ndirection: \"past\";\n",
         10.0f, {{6, t, false}, {7, 3 * t, false}, {8, 5 * t, false}, {9, 3 * t, false}, {10, t, true}}},
        {"kernel_size: 5;\nkernel_shape: \"triangle\";\nframe_offset: 9;\ndirection: \"future\";\n",
         10.0f, {{10, 1.0f, true}}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        make("timeblur", c.statements, 1.0f, 20.0f);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, output(c.frame));
        ASSERT_NE(step, nullptr) << errors();
        std::vector<BlurFrame> chain =
            blurChain(step, [&](const EXEC_ProcessNode *s) { return frameOf(s, list); });
        // The sizes must match before the loop indexes both chains side by side.
        ASSERT_EQ(chain.size(), c.chain.size());
        for (size_t i = 0; i < chain.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(chain[i].source, c.chain[i].source);
            // The weights come from sums and divisions in float, so they are compared with a small
            // tolerance, while frames and flags must match exactly.
            EXPECT_NEAR(chain[i].weight, c.chain[i].weight, 1e-6);
            EXPECT_EQ(chain[i].current, c.chain[i].current);
        }
    }
}

TEST_F(COPTimeTypes, TimeBlurDefaultsAndFailures)
{
    // Three Gaussian weights, symmetric and adding up to 1, over every
    // channel the preference selects.
    make("timeblur", "", 1.0f, 20.0f);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list, output(10.0f));
    ASSERT_NE(step, nullptr) << errors();
    std::vector<BlurFrame> chain =
        blurChain(step, [&](const EXEC_ProcessNode *s) { return frameOf(s, list); });
    ASSERT_EQ(chain.size(), 3u);
    // The default size is 3, so frame 10 reads 9 to 11.
    EXPECT_EQ(chain[0].source, 9);
    EXPECT_EQ(chain[2].source, 11);
    EXPECT_NEAR(chain[0].weight + chain[1].weight + chain[2].weight, 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(chain[0].weight, chain[2].weight);
    EXPECT_GT(chain[1].weight, chain[0].weight);
    EXPECT_EQ(dynamic_cast<IM_TimeBlur *>(step->getOp())->getChannelMask(), 31);
    setParms("n", "channel_select: 5;\n");
    // A new list, so the step looked at next is built after the mask was changed.
    EXEC_ProcessList masked;
    step = cook("n", masked, output(10.0f));
    ASSERT_NE(step, nullptr) << errors();
    EXPECT_EQ(dynamic_cast<IM_TimeBlur *>(step->getOp())->getChannelMask(), 5);

    // Numbers outside the menus, which an expression could yield. Either one must stop the cook
    // with a message and not fall back to a default.
    for (const char *statements : {"kernel_shape: 5;\n", "direction: 3;\n"})
    {
        SCOPED_TRACE(statements);
        resetProject();
        make("timeblur", statements, 1.0f, 20.0f);
        EXEC_ProcessList none;
        EXPECT_EQ(cook("n", none, output(10.0f)), nullptr);
        EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");
    }
    resetProject();
    ASSERT_TRUE(read("n = timeblur( )\n{\n}\n\n"));
    EXEC_ProcessList none;
    EXPECT_EQ(cook("n", none, output(1.0f)), nullptr);
    EXPECT_EQ(errors(), "Input image 1 is not connected");
}

// The input descriptor is the frame's own, its window holding the windows
// of the frames around it; the frame itself must be in the input's range.
TEST_F(COPTimeTypes, TimeBlurInputInfo)
{
    make("timeblur", "", 1.0f, 20.0f, 8, 6, 2);
    auto *n = get<COP_Node>("n");
    IM_ImgDesc desc;
    // At frame 10 the neighbours 9 to 11 all have the same 8 x 6 window, so the union is that
    // window again, and the bit depth of 2 comes through unchanged.
    ASSERT_TRUE(n->getInputInfo(desc, output(10.0f), 0));
    EXPECT_EQ(desc.getWindow(), IM_Region(8, 6));
    EXPECT_EQ(desc.getBitDepth(), 2);
    // Frame 20 is the last of the range and succeeds although its window reaches on to 21; asking
    // for frame 21 itself fails.
    EXPECT_TRUE(n->getInputInfo(desc, output(20.0f), 0));
    EXPECT_FALSE(n->getInputInfo(desc, output(21.0f), 0));
}

// Text of versions before 1.2 of 14 September 2001: the filter options
// group is dropped and its filter type names the kernel shape.
TEST_F(COPTimeTypes, TimeBlurOlderText)
{
    struct Case
    {
        const char *body;
        // The index in the kernel shape menu. Triangle and cubic convert to 1 and 3; in the other
        // rows the shape stays at 4, with a message where the old name had no counterpart. The old
        // no_filter becomes a disabled node.
        int shape;
        bool disabled;
        const char *error;
    } cases[] = {
        {"filtops { filttype: triangle; }", 1, false, ""},
        {"filttype: cubic;", 3, false, ""},
        {"filtops { filttype: mitchell; }", 4, false,
         "Can't convert old time blur filter type to version 1.2"},
        {"filter: no_filter;", 4, true, ""},
        {"filter: advanced;", 4, false, ""},
        {"filter: gaussian;", 4, false, "Can't convert old time blur filter type to version 1.2"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.body);
        resetProject();
        // The version line at the top decides whether the old names are converted. The result of
        // the read is not asserted, since some of these texts report a message.
        read(std::string("version 1.2 \"10-Sep-2001\";\nsrc = src( ) { }\nn = timeblur( src ) { ") +
             c.body + " }");
        EXPECT_NE(errors().find(c.error), std::string::npos);
        auto *n = get<COP_Node>("n");
        ASSERT_NE(n, nullptr);
        int shape = -1;
        EXPECT_TRUE(n->evalInt("kernel_shape", shape, UT_Frame(1.0f)));
        EXPECT_EQ(shape, c.shape);
        EXPECT_EQ(n->isDisabled(), c.disabled);
    }
    // Later text keeps the group's name as it stands.
    resetProject();
    // With a later version line nothing is converted, so the old name is an unknown parameter and
    // must be reported.
    read("version 1.2 \"20-Sep-2001\";\nn = timeblur( ) { filttype: triangle; }");
    EXPECT_NE(errors(), "");
}

// ---------------------------------------------------------------- fields

namespace {

class COPFieldTypes : public COPTimeTypes
{
protected:
    // Sources "a" and "b" feeding an interlace "n".
    void makeInterlace(const std::string &statements)
    {
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = interlace( a, b )\n{\n" +
                         statements + "}\n\n"));
        ASSERT_EQ(errors(), "");
    }
    void setDesc(const char *name, const IM_ImgDesc &desc)
    {
        // The descriptor is replaced on the test source directly, so the source must then be
        // marked out of date, or the interlace could go on with the old size.
        get<COP_TestSource>(name)->setDesc(desc);
        node(name)->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    }
    // The offset comes last although it belongs to the region, so that most cases can leave it
    // out: desc(720, 486, 0, 4, 2, 0) is a four-channel image moved 2 pixels in x.
    static IM_ImgDesc desc(int width, int height, int depth = 0, int channels = 4, int x = 0,
                           int y = 0)
    {
        return IM_ImgDesc(IM_Region(width, height, x, y), depth, channels);
    }
};

} // namespace

TEST_F(COPFieldTypes, InterlaceSizesAndChecks)
{
    struct Case
    {
        const char *statements;
        IM_ImgDesc a, b;
        // The output height is expected for refused inputs too, since the size query does not run
        // the checks. Copied fields keep the height of the first input; thrown-away ones stack,
        // 243 + 243 = 486.
        int height;
        const char *error;
    } cases[] = {
        {"", desc(720, 486), desc(720, 486), 486, ""},
        {"input_style: \"thrown_away\";\n", desc(720, 243), desc(720, 243), 486, ""},
        {"", desc(720, 243), desc(720, 243), 243, "Input needs to have an even number of lines in node 'n'"},
        {"", desc(720, 486, 1), desc(720, 486, 0), 486,
         "Input A and Input B require the same bit depth in node 'n'"},
        // Every mismatch is reported.
        {"", desc(720, 486, 0, 4, 2, 0), desc(720, 484, 0, 3), 486,
         "Input A and Input B require the same size in node 'n'\n"
         "Input A and B require the same number of channels in node 'n'\n"
         "Input A and Input B require the same offset in node 'n'"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements + std::to_string(c.a.getWindow().getHeight()) + c.error);
        resetProject();
        makeInterlace(c.statements);
        setDesc("a", c.a);
        setDesc("b", c.b);
        int width = 0, height = 0;
        ASSERT_TRUE(node("n")->getFullSize(width, height, output(1.0f)));
        EXPECT_EQ(width, 720);
        EXPECT_EQ(height, c.height);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, output(1.0f));
        EXPECT_EQ(errors(), c.error);
        // A refused case has no step to look into, so the rest of the loop body is skipped.
        if (c.error[0])
        {
            EXPECT_EQ(step, nullptr);
            continue;
        }
        ASSERT_NE(step, nullptr);
        auto *op = dynamic_cast<IM_Interlace *>(step->getOp());
        ASSERT_NE(op, nullptr);
        // Inputs are single fields exactly when the output is taller than they are, as with 243
        // lines giving 486.
        EXPECT_EQ(op->getInputsAreFields(), c.height != c.a.getWindow().getHeight());
        EXPECT_TRUE(op->getOddLinesFromA());
        // Field two comes first by default: input 1 feeds field one.
        EXPECT_EQ(step->getInputs()[0], list.findStep(node("b")->getAddress(), output(1.0f)));
        EXPECT_EQ(step->getInputs()[1], list.findStep(node("a")->getAddress(), output(1.0f)));
    }
    // Field one first: the first input feeds it.
    resetProject();
    makeInterlace("field_order: \"field_one_field_two\";\n");
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list, output(1.0f));
    ASSERT_NE(step, nullptr) << errors();
    // The order changes which source goes to step input 0; that input stands for field one in
    // either case.
    EXPECT_EQ(step->getInputs()[0], list.findStep(node("a")->getAddress(), output(1.0f)));
    // One input missing.
    resetProject();
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nn = interlace( a )\n{\n}\n\n"));
    EXEC_ProcessList none;
    EXPECT_EQ(cook("n", none, output(1.0f)), nullptr);
    EXPECT_EQ(errors(), "Input image 2 is not connected");
}

TEST_F(COPFieldTypes, MergeFramesAndRange)
{
    make("merge", "", 1.0f, 10.0f);
    // Ten source frames make five output frames, and the range keeps the input's first frame.
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(1.0f), 5.0f));
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list, output(5.0f));
    ASSERT_NE(step, nullptr) << errors();
    ASSERT_NE(dynamic_cast<IM_Interlace *>(step->getOp()), nullptr);
    // Frame 10 (the second field) feeds field one by default.
    EXPECT_EQ(frameOf(step->getInputs()[0], list), 10);
    EXPECT_EQ(frameOf(step->getInputs()[1], list), 9);
    auto *merge = get<COP_Merge>("n");
    ASSERT_NE(merge, nullptr);
    int source = 0;
    // The second argument picks the field by time, 0 for the first and 1 for the second, so frame
    // 1 gives 2.
    ASSERT_TRUE(merge->getFieldSourceFrame(UT_Frame(1.0f), 1, source));
    EXPECT_EQ(source, 2);
    // Thrown-away fields stack to twice the height.
    setParms("n", "input_style: \"thrown_away\";\n");
    int width = 0, height = 0;
    ASSERT_TRUE(merge->getFullSize(width, height, output(2.0f)));
    // The source is 6 lines high, and two fields of 6 lines stack to 12.
    EXPECT_EQ(height, 12);
    merge->setDisabled(true);
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(1.0f), 10.0f));
    EXEC_ProcessList passed;
    EXPECT_EQ(frameOf(cook("n", passed, output(3.0f)), passed), 3);

    resetProject();
    make("merge", "", 11.0f, 19.0f);
    // Frames 11 to 19 are nine frames, and the range reports the plain half, 4.5. It is the cook
    // that refuses the odd count, even for frame 11, whose own pair is complete.
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(11.0f), 4.5f));
    EXEC_ProcessList odd;
    EXPECT_EQ(cook("n", odd, output(11.0f)), nullptr);
    EXPECT_EQ(errors(), "Input sequence needs to have an even number of frames in node 'n'");
}

TEST_F(COPFieldTypes, SplitFramesFieldsAndRange)
{
    // Each output frame: the input frame it shows and whether it keeps
    // field one, under the default order (field two first) and the other.
    struct Case
    {
        const char *statements;
        float first, last;
        float frame;
        int source;
        bool fieldOne;
    } cases[] = {
        {"", 1.0f, 5.0f, 1.0f, 1, false},
        {"", 1.0f, 5.0f, 2.0f, 1, true},
        {"", 1.0f, 5.0f, 3.0f, 2, false},
        {"", 1.0f, 5.0f, 10.0f, 5, true},
        {"field_order: \"field_one_field_two\";\n", 1.0f, 5.0f, 1.0f, 1, true},
        {"field_order: \"field_one_field_two\";\n", 1.0f, 5.0f, 2.0f, 1, false},
        // Pairs count from the input's first frame.
        {"", 11.0f, 15.0f, 11.0f, 11, false},
        {"", 11.0f, 15.0f, 12.0f, 11, true},
        {"", 11.0f, 15.0f, 13.0f, 12, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.statements) + std::to_string(c.first) + " " +
                     std::to_string(c.frame));
        resetProject();
        make("split", c.statements, c.first, c.last);
        // Each input frame is shown twice, so frames 1 to 5 become ten frames that start at the
        // same place.
        EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(c.first), 2.0f * (c.last - c.first + 1)));
        auto *split = get<COP_Split>("n");
        ASSERT_NE(split, nullptr);
        int source = 0;
        ASSERT_TRUE(split->getSourceFrame(UT_Frame(c.frame), source));
        // Frame 10 with first frame 1 is nine steps in; 9 / 2 rounds down to 4, which gives source
        // frame 5. It is the second of its pair, so it keeps field one under the default order.
        EXPECT_EQ(source, c.source);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, output(c.frame));
        ASSERT_NE(step, nullptr) << errors();
        auto *op = dynamic_cast<IM_Deinterlace *>(step->getOp());
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->getKeepFieldOne(), c.fieldOne);
        EXPECT_TRUE(op->getFieldOneOdd());
        // Without a setting the lines of the dropped field are copied, which matches the default
        // of the fill menu.
        EXPECT_EQ(op->getFill(), int(IM_Deinterlace::COPY));
        ASSERT_EQ(step->getInputs().size(), 1u);
        EXPECT_EQ(frameOf(step->getInputs()[0], list), c.source);
    }
}

TEST_F(COPFieldTypes, SplitChecksSizesAndDisabled)
{
    make("split", "other_field_fill: \"throw_away\";\n", 1.0f, 5.0f);
    int width = 0, height = 0;
    ASSERT_TRUE(node("n")->getFullSize(width, height, output(4.0f)));
    // Throwing the other field away halves the 6 lines to 3.
    EXPECT_EQ(height, 3);
    // The source frame's height must be even.
    setSource("src", 8, 7, 0, 4);
    EXEC_ProcessList odd;
    EXPECT_EQ(cook("n", odd, output(4.0f)), nullptr);
    EXPECT_EQ(errors(), "Input needs to have an even number of lines in node 'n'");
    // An order outside the menu builds nothing.
    setSource("src", 8, 6, 0, 4);
    setParms("n", "field_order: 2;\n");
    EXEC_ProcessList bad;
    // The height is even again at this point, so the message can come from the field order alone.
    EXPECT_EQ(cook("n", bad, output(4.0f)), nullptr);
    EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");
    // Disabled: the input's range, and its frame at the frame asked.
    get<COP_Split>("n")->setDisabled(true);
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(1.0f), 5.0f));
    EXEC_ProcessList passed;
    // Split would show source frame 2 at frame 3; once disabled, it hands on frame 3 itself.
    EXPECT_EQ(frameOf(cook("n", passed, output(3.0f)), passed), 3);
}

// ---------------------------------------------------------------- sequence

namespace {

std::vector<int>
clipFrames(const COP_FrameMaps::Clip &clip)
{
    std::vector<int> frames;
    // Positions in a clip count from 1 to its length, both included, the same count that
    // findClip() gives as its local position.
    for (int a = 1; a <= clip.length(); ++a)
        frames.push_back(clip.sourceFrame(a));
    return frames;
}

// The defaults describe a plain clip played once without holds, so each case spells out just the
// settings it tests.
COP_FrameMaps::Clip
clip(int begin, int end, int increment = 1, int multiple = 1, int first = 0, int last = 0,
     int loopType = 0, int loops = 1)
{
    COP_FrameMaps::Clip c;
    c.begin = begin;
    c.end = end;
    c.increment = increment;
    c.multiple = multiple;
    c.holdFirst = first;
    c.holdLast = last;
    c.loopType = loopType;
    c.loops = loops;
    return c;
}

} // namespace

TEST(COPFrameMaps, ClipFrames)
{
    using C = COP_FrameMaps::Clip;
    struct Case
    {
        COP_FrameMaps::Clip clip;
        // Holds are extra copies: a first hold of 2 shows frame 5 three times. A bounce does not
        // repeat the frame it turns on, so 1 to 3 bounced twice has 4 + 4 + 1 = 9 frames. With
        // holds of 1 at both ends the way out takes 5 frames and the way back 3.
        std::vector<int> frames;
    } cases[] = {
        {clip(1, 3), {1, 2, 3}},
        {clip(1, 3, 1, 2), {1, 1, 2, 2, 3, 3}},
        {clip(5, 8, 1, 1, 2, 1), {5, 5, 5, 6, 7, 8, 8}},
        {clip(10, 6, 2), {10, 8, 6}},
        {clip(1, 3, 1, 1, 0, 0, C::CYCLE, 2), {1, 2, 3, 1, 2, 3}},
        {clip(1, 3, 1, 1, 0, 0, C::BOUNCE, 2), {1, 2, 3, 2, 1, 2, 3, 2, 1}},
        // The way back ends on the held first frame, never before it.
        {clip(1, 3, 1, 1, 1, 1, C::BOUNCE, 1), {1, 1, 2, 3, 3, 2, 1, 1}},
        {clip(1, 3, 1, 1, 2, 0, C::BOUNCE, 1), {1, 1, 1, 2, 3, 2, 1, 1, 1}},
        // The loop count only counts for a loop.
        {clip(1, 2, 1, 1, 0, 0, C::NO_LOOP, 5), {1, 2}},
        // An increment that does not reach the end stops before it.
        {clip(1, 6, 2), {1, 3, 5}},
        // Increment 0 counts as 1; a negative one as its size, begin and
        // end giving the direction.
        {clip(1, 3, 0), {1, 2, 3}},
        {clip(10, 6, -2), {10, 8, 6}},
        {clip(6, 10, -2), {6, 8, 10}},
        {clip(4, 4), {4}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.clip.begin) + "-" + std::to_string(c.clip.end) + " by " +
                     std::to_string(c.clip.increment) + " loop " +
                     std::to_string(c.clip.loopType));
        EXPECT_EQ(clipFrames(c.clip), c.frames);
    }

    size_t index = 0;
    int local = 0;
    const std::vector<int> lengths = {10, 5};
    // With lengths 10 and 5, position 10 is the last of the first clip and 11 the first of the
    // second. Positions 0 and 16 lie outside both and give no clip.
    ASSERT_TRUE(COP_FrameMaps::findClip(lengths, 10, index, local));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(local, 10);
    ASSERT_TRUE(COP_FrameMaps::findClip(lengths, 11, index, local));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(local, 1);
    EXPECT_FALSE(COP_FrameMaps::findClip(lengths, 16, index, local));
    EXPECT_FALSE(COP_FrameMaps::findClip(lengths, 0, index, local));
}

namespace {

class COPSequence : public COPTimeTypes
{
protected:
    // Sources "a" (frames 1-10) and "b" (1-5) feeding a sequence "n".
    void makeSequence(const std::string &statements)
    {
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = sequence( a, b )\n{\n" +
                         statements + "}\n\n"));
        // The ranges can be set after reading only, because setRange() also needs the sequence to
        // be there.
        setRange("a", 1.0f, 10.0f);
        setRange("b", 1.0f, 5.0f);
        ASSERT_EQ(errors(), "");
    }
    void setRange(const char *name, float first, float last)
    {
        get<COP_TestSource>(name)->setRange(UT_FrameRange(UT_Frame(first), UT_Frame(last)));
        node(name)->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        auto *n = get<COP_Sequence>("n");
        // A node may feed several inputs, so each slot connected to it is told of the change. The
        // displays are refreshed last, since they depend on the ranges that the items take over
        // from their clips.
        for (unsigned i = 0; i < n->getNumInputs(); ++i)
            if (n->getInputNode(i) == node(name))
                n->inputChanged(i);
        n->updateDisplays();
    }
    std::string member(unsigned item, const char *name)
    {
        UT_CharString out;
        PRM_List *list = get<COP_Sequence>("n")->getParmList("inputlist");
        PRM_List *entry = list ? dynamic_cast<PRM_List *>(list->getParm(item)) : nullptr;
        int value = 0;
        if (entry && std::string(name) != "display" &&
            get<COP_Sequence>("n")->evalInt(entry, name, value, UT_Frame(1.0f)))
            return std::to_string(value);
        if (!entry || !get<COP_Sequence>("n")->evalString(entry, name, out, UT_Frame(1.0f)))
            return "<none>";
        return out.buffer() ? out.buffer() : "";
    }
    // The input node name and source frame of the step of an output frame.
    std::string sourceOf(float frame)
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, output(frame));
        // A failed cook returns its message, so a test compares a source such as "a1" or an error
        // in the same way.
        if (!step)
            return errors();
        for (const char *name : {"a", "b", "c", "plate"})
            for (int f = -5; f <= 50 && node(name); ++f)
                if (list.findStep(node(name)->getAddress(), output(float(f))) == step)
                    return std::string(name) + std::to_string(f);
        // A step that is not itself a source step, such as a depth conversion, ends here.
        return "?";
    }
};

} // namespace

TEST_F(COPSequence, ClipsEndToEnd)
{
    makeSequence("");
    auto *n = get<COP_Sequence>("n");
    ASSERT_EQ(n->getListSize("inputlist"), 2u);
    // Connecting fills the items from the clips: their ranges and names.
    EXPECT_EQ(member(0, "range.begin"), "1");
    EXPECT_EQ(member(0, "range.end"), "10");
    EXPECT_EQ(member(1, "range.end"), "5");
    // The displays show the output frames: the first clip takes 10 frames, so the second starts at
    // 11 and ends at 15.
    EXPECT_EQ(member(0, "display"), "1 - 10");
    EXPECT_EQ(member(1, "display"), "11 - 15");
    UT_FrameRange r = range("n");
    EXPECT_TRUE(r.contains(UT_Frame(1.0f)));
    EXPECT_TRUE(r.contains(UT_Frame(15.0f)));
    EXPECT_FALSE(r.contains(UT_Frame(16.0f)));
    EXPECT_FLOAT_EQ(r.getLength(), 15.0f);
    EXPECT_EQ(sourceOf(1.0f), "a1");
    EXPECT_EQ(sourceOf(10.0f), "a10");
    EXPECT_EQ(sourceOf(11.0f), "b1");
    EXPECT_EQ(sourceOf(15.0f), "b5");
    // The sequence does not hold its ends: a frame before the first clip or after the last is an
    // error.
    EXPECT_EQ(sourceOf(16.0f), "Frame 16 is out of range in node 'n'");
    EXPECT_EQ(sourceOf(0.0f), "Frame 0 is out of range in node 'n'");

    setParms("n", "startframe: 101;\n");
    n->updateDisplays();
    EXPECT_EQ(member(0, "display"), "101 - 110");
    EXPECT_EQ(member(1, "display"), "111 - 115");
    // Starting at 101 moves both clips along, so 101 + 10 = 111 is the first frame of the second
    // one, and frame 100 is now too early.
    EXPECT_EQ(sourceOf(111.0f), "b1");
    EXPECT_EQ(sourceOf(100.0f), "Frame 100 is out of range in node 'n'");
}

TEST_F(COPSequence, ItemSettings)
{
    makeSequence("");
    auto *n = get<COP_Sequence>("n");
    COP_FrameMaps::Clip c;
    ASSERT_TRUE(n->getClip(0, c));
    EXPECT_EQ(c.begin, 1);
    EXPECT_EQ(c.end, 10);
    EXPECT_EQ(c.multiple, 1);
    // A clip of 20-40 names its item after its node.
    setRange("a", 20.0f, 40.0f);
    EXPECT_EQ(member(0, "range.begin"), "20");
    EXPECT_EQ(member(0, "range.end"), "40");
    PRM_List *list = n->getParmList("inputlist");
    ASSERT_NE(list, nullptr);
    UT_CharString name;
    ASSERT_TRUE(list->getChildName(name, list->getParm(0), list));
    EXPECT_STREQ(name.buffer(), "a_1");
    // Renaming the clip's node renames the item it names.
    ASSERT_TRUE(node("a")->setName("plate"));
    // The rename reaches the sequence as a queued message, so the item keeps its old name until
    // the queue is dispatched.
    MSG_Queue::get()->dispatch(0);
    name.clear();
    ASSERT_TRUE(list->getChildName(name, list->getParm(0), list));
    EXPECT_STREQ(name.buffer(), "plate_1");
    // Disabled, the node reports its first input's range.
    n->setDisabled(true);
    // This is the form with first and last frame, 20 to 40. The disabled node neither starts at
    // its own start frame nor adds the second clip.
    EXPECT_EQ(range("n"), UT_FrameRange(UT_Frame(20.0f), UT_Frame(40.0f)));
    n->setDisabled(false);
    // An inactive item takes no frames.
    list->getParm(0)->setFlag(PRM_Base::FLAG_ACTIVE, false);
    // Setting the flag by hand sends no notice here, so the node is marked out of date to count
    // its clips again. The 5 frames left are those of b, which now starts at frame 1.
    n->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXPECT_FLOAT_EQ(range("n").getLength(), 5.0f);
    EXPECT_EQ(sourceOf(1.0f), "b1");
}

TEST_F(COPSequence, ChecksDepthsAndListEdits)
{
    makeSequence("");
    // Steps come at the deepest depth of the clips: the 8-bit clip is
    // converted, the float one passes as it is.
    setSource("b", 8, 6, 2, 4);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list, output(2.0f));
    ASSERT_NE(step, nullptr) << errors();
    ASSERT_NE(dynamic_cast<IM_ApplyLUT *>(step->getOp()), nullptr);
    EXPECT_EQ(step->getInputs()[0], list.findStep(node("a")->getAddress(), output(2.0f)));
    // Frame 12 is the second frame of b. Finding the source step itself shows that no conversion
    // was put behind it.
    EXPECT_EQ(sourceOf(12.0f), "b2");

    // Clips of another channel count are refused.
    setSource("b", 8, 6, 0, 3);
    EXEC_ProcessList refused;
    // Frame 1 belongs to clip a alone, yet the other clip's channel count stops it: the check
    // covers the clips together, not just the one being shown.
    EXPECT_EQ(cook("n", refused, output(1.0f)), nullptr);
    EXPECT_EQ(errors(), "Input A and B require the same number of channels in node 'n'");
    // The matching channel count is put back, or the cooks after the move would still be refused.
    setSource("b", 8, 6, 0, 4);

    // Moving an item moves its input; a move or removal that fails is
    // reported.
    auto *n = get<COP_Sequence>("n");
    OP_ActionParmTwoIndices move(MSG_Address(), OP_ACTION_MOVE_LIST_PARM, "inputlist", 1, 0);
    EXPECT_EQ(n->handleMessage(&move), nullptr);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(n->getInputNode(0), node("b"));
    n->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    // After the move b plays first with its 5 frames, so a starts at frame 6.
    EXPECT_EQ(sourceOf(1.0f), "b1");
    EXPECT_EQ(sourceOf(6.0f), "a1");
    // The list has two items, so index 5 names none; the move must fail with a message and leave
    // the order alone.
    OP_ActionParmTwoIndices badMove(MSG_Address(), OP_ACTION_MOVE_LIST_PARM, "inputlist", 5, 0);
    n->handleMessage(&badMove);
    EXPECT_EQ(errors(), "Error moving parameter item");
    OP_ActionParmOneItem badRemove(MSG_Address(), OP_ACTION_DELETE_LIST_PARM, "inputlist",
                                   PRM_Id(123456u));
    n->handleMessage(&badRemove);
    EXPECT_EQ(errors(), "Error removing parameter item");
    // Removing an item removes its input slot.
    PRM_Id first = n->getParmList("inputlist")->getParm(0)->getId();
    OP_ActionParmOneItem remove(MSG_Address(), OP_ACTION_DELETE_LIST_PARM, "inputlist", first);
    n->handleMessage(&remove);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(n->getListSize("inputlist"), 1u);
    // Taking out the first item closes the gap, so a moves from input 1 to input 0 along with its
    // item.
    EXPECT_EQ(n->getInputNode(0), node("a"));

    // Without input 0 there is nothing to play.
    resetProject();
    ASSERT_TRUE(read("n = sequence( )\n{\n}\n\n"));
    EXEC_ProcessList none;
    EXPECT_EQ(cook("n", none, output(1.0f)), nullptr);
    EXPECT_EQ(errors(), "Input image 1 is not connected");
}

// Copied items bring their clips along; deleted ones take their inputs,
// and the items left keep their own settings.
TEST_F(COPSequence, SelectedItems)
{
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nc = src( )\n{\n}\n\n"
                     "n = sequence( a, b, c )\n{\n}\n\n"));
    setRange("a", 1.0f, 10.0f);
    setRange("b", 1.0f, 5.0f);
    setRange("c", 1.0f, 3.0f);
    auto *n = get<COP_Sequence>("n");
    PRM_List *list = n->getParmList("inputlist");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getNumParms(), 3u);
    list->getParm(0)->setFlag(PRM_Base::FLAG_SELECTED, true);
    UT_StrStream text;
    n->saveSelectedParms(0, text);
    const std::string saved = text.getString() ? text.getString() : "";
    // The saved text names the clip's node with its connection, which is how a copied item can
    // bring its input along. Input b is not selected and must not appear.
    EXPECT_NE(saved.find("connect input -1 a 0;\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("connect input -1 b"), std::string::npos) << saved;

    EXPECT_TRUE(n->deleteSelectedParms());
    // The removal is finished by queued messages, so the queue has to run before the list and the
    // inputs are looked at.
    MSG_Queue::get()->dispatch(0);
    ASSERT_EQ(n->getListSize("inputlist"), 2u);
    EXPECT_EQ(n->getInputNode(0), node("b"));
    EXPECT_EQ(n->getInputNode(1), node("c"));
    // The ends 5 and 3 are those of b and c. Had the settings stayed in their places while the
    // inputs moved up, the first would still read 10.
    EXPECT_EQ(member(0, "range.end"), "5");
    EXPECT_EQ(member(1, "range.end"), "3");
    std::vector<std::string> names;
    for (unsigned i = 0; i < 2; ++i)
    {
        UT_CharString name;
        ASSERT_TRUE(list->getChildName(name, list->getParm(i), list));
        names.push_back(name.buffer());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b_1", "c_1"}));
    EXPECT_EQ(sourceOf(1.0f), "b1");
    // Clip b takes frames 1 to 5, so c follows at frame 6 with its own first frame.
    EXPECT_EQ(sourceOf(6.0f), "c1");
}
