// The blend, bit-depth, contrast, bump-map, chroma-key, colour-bar and
// comment node types: the steps their parameters make (operation, its
// settings, its inputs), their input checks and their parameter upkeep.

#include "COP_BumpMap.h"
#include "COP_ChromaKey.h"
#include "COP_ColorBars.h"
#include "COP_Diff.h"
#include "COP_Dissolve.h"
#include "COP_Error.h"
#include "COP_TestNodeTypes.h"

#include "IM_Add.h"
#include "IM_ApplyLUT.h"
#include "IM_Atop.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_BumpMap.h"
#include "IM_ChromaKey.h"
#include "IM_ColorBars.h"
#include "IM_ContrastFilter.h"
#include "IM_Diff.h"
#include "IM_Dissolve.h"
#include "IM_Premultiply.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "MSG_Queue.h"
#include "PRM_Base.h"
#include "PRM_SampleRemap.h"
#include "UT_Color.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A source that counts its cooks and never makes a step.
class FailingSource : public COP_TestSource
{
public:
    using COP_TestSource::COP_TestSource;
    // The count goes up before the failure, so a test can tell an input that was never asked for
    // from one that was asked and gave nothing. The null return is what the node above has to cope
    // with.
    EXEC_ProcessNode *cook(const IM_Context &, EXEC_ProcessList &) override
    {
        ++theCooks;
        addError(COP_Error::TEXT, "the failing source cooked");
        return nullptr;
    }
    // Static because the nodes are created by reading project text and vanish with resetProject;
    // the count has to outlast them and be set back by hand.
    static int theCooks;
};

int FailingSource::theCooks = 0;

// Tests write a small project as text, read it, and cook the node called n. Steps are then found
// again by node address and context, and the operation in a step is examined through its concrete
// type.
class COPBlendKeyNodeTypes : public COP_NodeTypesFixture
{
protected:
    void SetUp() override
    {
        COP_NodeTypesFixture::SetUp();
        // Registers the failing source under the word fail, so project text can create one with
        // fail( ).
        COPaddTestType<FailingSource>("fail", "Fail", 0, 0, 1, 1);
        FailingSource::theCooks = 0;
    }
    // Sources a and b (and m, a matte) of the channel counts, then the text.
    void makeNodes(const std::string &text, int aChannels = 4, int bChannels = 4,
                   int mChannels = 1)
    {
        // The sources come before the caller's text, which can then name them as inputs. A failed
        // ASSERT here leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nm = src( )\n{\n}\n\n" + text));
        ASSERT_EQ(errors(), "");
        // Each source is 16 by 8; the tests vary just the channel counts. This follows the reading
        // because the nodes do not exist until then.
        setSource("a", 16, 8, 0, aChannels);
        setSource("b", 16, 8, 0, bChannels);
        setSource("m", 16, 8, 0, mChannels);
    }
    // Looks a step up without cooking, so call it after the node under test has cooked into the
    // same list. It searches the default output context; tests that cook in another context do
    // their own search.
    EXEC_ProcessNode *stepOf(const char *name, EXEC_ProcessList &list)
    {
        return list.findStep(node(name)->getAddress(), output());
    }
    // Reads a flag of node n as it was last computed, so updateParmFlags has to run first. An
    // unknown parameter name is a test failure and counts as disabled.
    bool enabled(const char *parm)
    {
        PRM_Base *p = get<COP_Node>("n")->findParm(parm);
        EXPECT_NE(p, nullptr) << parm;
        return p && (p->getFlags() & PRM_Base::FLAG_ENABLED);
    }
    // The kind, index and frame are part of what findStep is given, so a search has to use the
    // same context as the cook it follows.
    static IM_Context output(float frame = 1.0f)
    {
        IM_Context context{UT_Frame(frame)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return context;
    }
    // Gives null both for a missing step and for an operation of another type, so one check covers
    // the two.
    template <class T> T *opOfStep(EXEC_ProcessNode *step)
    {
        return step ? dynamic_cast<T *>(step->getOp()) : nullptr;
    }
};

} // namespace

TEST_F(COPBlendKeyNodeTypes, Registered)
{
    const struct
    {
        const char *token, *label;
        int minInputs, maxInputs;
        bool merge; // inputs laid out side by side
    } types[] = {
        {"add", "Add", 2, 2, true},
        {"atop", "Atop", 2, 2, true},
        {"bitdepth", "Bit Depth", 1, 1, false},
        {"bumpmap", "Bump Map", 1, 1, false},
        {"chromakey", "ChromaKey", 1, 2, false},
        {"colorbars", "Color Bars", 0, 0, false},
        {"comment", "Comment", 1, 1, false},
        {"contrast", "Contrast", 1, 2, false},
        {"difference", "Difference", 2, 2, true},
        {"dissolve", "Dissolve", 2, 2, true},
    };
    for (const auto &t : types)
    {
        // The types are looked up by the word that project text uses to create them, and the input
        // limits are read from the operator behind it.
        OP_Creator *creator = COP_Table::get()->find(t.token);
        ASSERT_NE(creator, nullptr) << t.token;
        OP_Operator *op = creator->getOperator();
        EXPECT_STREQ(op->getLabel().buffer(), t.label);
        EXPECT_EQ(op->getMinInputs(), t.minInputs) << t.token;
        EXPECT_EQ(op->getMaxInputs(), t.maxInputs) << t.token;
        EXPECT_EQ(op->isMerge(), t.merge) << t.token;
    }
}

TEST_F(COPBlendKeyNodeTypes, InputLabels)
{
    const struct
    {
        const char *type, *first, *second;
    } cases[] = {
        {"add", "A Image", "B Image"},
        {"atop", "A Image", "B Image"},
        {"difference", "A Image", "B Image"},
        {"dissolve", "A Image", "B Image"},
        {"chromakey", "Input Image", "Garbage Matte  (optional)"},
        {"contrast", "Input Image", "Mask Image    (optional)"},
        {"bitdepth", "Input image 1", "Input image 2"},
        {"bumpmap", "Input image 1", "Input image 2"},
        {"comment", "Input image 1", "Input image 2"},
    };
    for (const auto &c : cases)
    {
        // Emptying the project lets each case use the name n again.
        resetProject();
        ASSERT_TRUE(read(std::string("n = ") + c.type + "( )\n{\n}\n"));
        EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(0), c.first) << c.type;
        EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(1), c.second) << c.type;
    }
    // n is still the comment node of the last case. An index this far out gets the general label
    // instead of a numbered one.
    EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(5), "Input Image");
}

// The two-input types: their input checks, pass-through and operations.
TEST_F(COPBlendKeyNodeTypes, TwoInputSteps)
{
    // NONE means a null step with an error reported. PASS_B expects b's own step, and
    // PREMULTIPLIED_B a premultiply step directly on it, both without any composite.
    enum Result { NONE, ADD, DIFF, ATOP, ATOP_PREMULTIPLIED, DISSOLVE, PASS_B, PREMULTIPLIED_B };
    struct Case
    {
        const char *text;
        int aChannels, bChannels;
        const char *error;
        Result result;
    } cases[] = {
        {"n = add( a, b )\n{\n}\n", 4, 4, "", ADD},
        {"n = add( a, b )\n{\n}\n", 3, 4, "Input A and B require the same number of channels in node 'n'", NONE},
        {"n = add( a )\n{\n}\n", 4, 4, "B Image is not connected", NONE},
        {"n = difference( a, b )\n{\n}\n", 3, 3, "", DIFF},
        {"n = difference( a, b )\n{\n}\n", 3, 4,
         "Input A and B require the same number of channels in node 'n'", NONE},
        {"n = dissolve( a, b )\n{\n}\n", 4, 3,
         "Input A and B require the same number of channels in node 'n'", NONE},
        {"n = dissolve( a, b )\n{\n}\n", 4, 4, "", DISSOLVE},
        // The toggles follow the premultiplied sources: off.
        {"n = atop( a, b )\n{\n}\n", 4, 4, "", ATOP},
        {"n = atop( a, b )\n{\n  premultiply_b: 1;\n}\n", 4, 4, "", ATOP_PREMULTIPLIED},
        {"n = atop( /* no input */, b )\n{\n  premultiply_b: 1;\n}\n", 4, 4, "", PREMULTIPLIED_B},
        {"n = atop( /* no input */, b )\n{\n}\n", 4, 4, "", PASS_B},
        {"n = atop( /* no input */, b )\n{\n  premultiply_b: 0;\n}\n", 4, 4, "", PASS_B},
        {"n = atop( a )\n{\n}\n", 4, 4, "B Image is not connected", NONE},
        {"n = atop( a, b )\n{\n}\n", 3, 4, "Input A needs at least 4 channels in node 'n'", NONE},
        {"n = atop( a, b )\n{\n}\n", 4, 3, "Input B needs at least 4 channels in node 'n'", NONE},
        {"n = atop( /* no input */, b )\n{\n}\n", 4, 3, "Input B needs at least 4 channels in node 'n'", NONE},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text + std::to_string(c.aChannels) + std::to_string(c.bChannels));
        resetProject();
        makeNodes(c.text, c.aChannels, c.bChannels);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        // The whole text is compared, so a failing case must report exactly this one message and a
        // working one none.
        EXPECT_EQ(errors(), c.error);
        if (c.result == NONE)
        {
            EXPECT_EQ(step, nullptr);
            continue;
        }
        ASSERT_NE(step, nullptr);
        // Looked up after the cook; before it the list would hold no steps for the sources.
        EXEC_ProcessNode *a = stepOf("a", list), *b = stepOf("b", list);
        // Cases that break go on to the shared check that inputs 0 and 1 are the bare source
        // steps. Cases that continue have a wrapped or passed-through input, which that check
        // would reject, so they test their inputs themselves.
        switch (c.result)
        {
        case ADD:
            EXPECT_NE(opOfStep<IM_Add>(step), nullptr);
            break;
        case DIFF:
            EXPECT_NE(opOfStep<IM_Diff>(step), nullptr);
            break;
        case DISSOLVE:
            ASSERT_NE(opOfStep<IM_Dissolve>(step), nullptr);
            // The text sets no amount, so this is the parameter's default, halfway between the
            // inputs.
            EXPECT_FLOAT_EQ(opOfStep<IM_Dissolve>(step)->getMix(), 0.5f);
            break;
        case ATOP:
            ASSERT_NE(opOfStep<IM_Atop>(step), nullptr);
            EXPECT_FALSE(opOfStep<IM_Atop>(step)->getPremultiplyA());
            EXPECT_FALSE(opOfStep<IM_Atop>(step)->getPremultiplyB());
            break;
        case ATOP_PREMULTIPLIED:
        {
            // A premultiply step on B, and the operation told so.
            auto *op = opOfStep<IM_Atop>(step);
            ASSERT_NE(op, nullptr);
            EXPECT_FALSE(op->getPremultiplyA());
            EXPECT_TRUE(op->getPremultiplyB());
            ASSERT_GE(step->getNumInputs(), 2);
            EXPECT_EQ(step->getInput(0), a);
            ASSERT_NE(step->getInput(1), nullptr);
            EXPECT_NE(opOfStep<IM_Premultiply>(step->getInput(1)), nullptr);
            EXPECT_EQ(step->getInput(1)->getInput(0), b);
            continue;
        }
        case PASS_B:
            EXPECT_EQ(step, b);
            continue;
        case PREMULTIPLIED_B:
            EXPECT_NE(opOfStep<IM_Premultiply>(step), nullptr);
            EXPECT_EQ(step->getInput(0), b);
            continue;
        default:
            break;
        }
        ASSERT_GE(step->getNumInputs(), 2);
        EXPECT_EQ(step->getInput(0), a);
        EXPECT_EQ(step->getInput(1), b);
    }
}

// Atop's B toggle is on until an input says otherwise; for a straight
// colour B it stays on and B alone is shown premultiplied.
TEST_F(COPBlendKeyNodeTypes, AtopPremultipliesAStraightB)
{
    // n is read without inputs, so the first two evaluations show the declared defaults: B on, A
    // off.
    ASSERT_TRUE(read("b = src( )\n{\n}\n\nn = atop( )\n{\n}\n"));
    int value = -1;
    EXPECT_TRUE(get<COP_Node>("n")->evalInt("premultiply_b", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(get<COP_Node>("n")->evalInt("premultiply_a", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 0);
    // The final 0 makes b a straight colour. It is set before the connection, so the toggle update
    // already sees it.
    setSource("b", 16, 8, 0, 4, 1.0f, 0);
    get<COP_Node>("n")->setInput(1, node("b"), 0);
    // Queued messages are delivered and the input-dependent parameters updated before the toggle
    // is read; reading it earlier could show the old default, which is also 1.
    MSG_Queue::get()->dispatch(0);
    get<COP_Node>("n")->updateInputDependentParms();
    EXPECT_TRUE(get<COP_Node>("n")->evalInt("premultiply_b", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 1);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    // With A empty, atop returns its main input by itself, here wrapped in a premultiply step
    // because the toggle stayed on.
    ASSERT_NE(opOfStep<IM_Premultiply>(step), nullptr) << errors();
    EXPECT_EQ(step->getInput(0), stepOf("b", list));
}

TEST_F(COPBlendKeyNodeTypes, AddPremultipliesTheInputsItIsAskedTo)
{
    // Only A's toggle is set, so only A gets a step in front of it and B must be connected
    // directly.
    makeNodes("n = add( a, b )\n{\n  premultiply_a: 1;\n}\n");
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    ASSERT_NE(opOfStep<IM_Add>(step), nullptr) << errors();
    ASSERT_NE(opOfStep<IM_Premultiply>(step->getInput(0)), nullptr);
    EXPECT_EQ(step->getInput(0)->getInput(0), stepOf("a", list));
    EXPECT_EQ(step->getInput(1), stepOf("b", list));
}

// At 0 and 1 the dissolve is one input's own step, and the other input is
// never cooked, even one that fails.
TEST_F(COPBlendKeyNodeTypes, DissolveEndsNeverCookTheOtherInput)
{
    struct Case
    {
        // The failing source f always takes the place of the input that has no weight: input 1 at
        // 0 and input 0 at 1. In the last pass-free case it is declared but not connected.
        const char *text;
        const char *passed; // null: a dissolve step
        // Read only when passed is null; the 0 in the other rows is a filler.
        float mix;
    } cases[] = {
        {"n = dissolve( a, f )\n{\n  dissolve: 0;\n}\n", "a", 0},
        {"n = dissolve( f, b )\n{\n  dissolve: 1;\n}\n", "b", 0},
        {"n = dissolve( a, f )\n{\n  dissolve: -3;\n}\n", "a", 0},
        {"n = dissolve( f, b )\n{\n  dissolve: 7;\n}\n", "b", 0},
        {"n = dissolve( a, b )\n{\n  dissolve: 0.25;\n}\n", nullptr, 0.25f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        resetProject();
        // The counter is shared by all failing sources, so it starts each case at zero.
        FailingSource::theCooks = 0;
        makeNodes(std::string("f = fail( )\n{\n}\n\n") + c.text);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        EXPECT_EQ(errors(), "");
        // Amounts outside the range act as the nearest end: -3 behaves as 0 and gives a, 7 behaves
        // as 1 and gives b. In neither case may f be cooked.
        EXPECT_EQ(FailingSource::theCooks, 0);
        if (c.passed)
        {
            EXPECT_EQ(step, stepOf(c.passed, list));
            continue;
        }
        auto *op = opOfStep<IM_Dissolve>(step);
        ASSERT_NE(op, nullptr);
        EXPECT_FLOAT_EQ(op->getMix(), c.mix);
        EXPECT_EQ(step->getInput(0), stepOf("a", list));
        EXPECT_EQ(step->getInput(1), stepOf("b", list));
    }
    // Between the ends both are needed: the failing input fails the node.
    resetProject();
    // No amount is given, so the default 0.5 applies. The counter is still zero from the last case
    // above, so the 1 expected below is this single cook.
    makeNodes("f = fail( )\n{\n}\n\nn = dissolve( a, f )\n{\n}\n");
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_EQ(FailingSource::theCooks, 1);
}

TEST_F(COPBlendKeyNodeTypes, CommentPassesItsInput)
{
    // The semicolon inside the quoted remark must not end the statement when the text is read.
    makeNodes("n = comment( a )\n{\n  comment: \"keep; this\";\n}\n\n"
              "u = comment( )\n{\n}\n");
    for (float frame : {1.0f, 7.0f})
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, output(frame));
        ASSERT_NE(step, nullptr) << errors();
        // The result is a's step itself, searched for at the frame that was cooked, so the node
        // adds nothing to the list at either frame.
        EXPECT_EQ(step, list.findStep(node("a")->getAddress(), output(frame)));
    }
    EXEC_ProcessList list;
    // Without an input there is nothing to pass on: the step is null and the error uses the label
    // of input 0.
    EXPECT_EQ(cook("u", list), nullptr);
    EXPECT_EQ(errors(), "Input image 1 is not connected");
}

TEST_F(COPBlendKeyNodeTypes, BitDepthRemaps)
{
    struct Case
    {
        // Inside a list, the entry named after the list is the shared value and a channel entry is
        // added to it. A white_in of 0.5 with red 0.25 gives 0.75 in the red slot and 0.5 in the
        // others.
        const char *statements;
        // 0 without a statement, 1 for 16bit and 2 for 32bit.
        int depth;
        // red and the other slots: black in, black out, white in, white out
        float red[4], rest[4];
    } cases[] = {
        {"", 0, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"  bit_depth: \"16bit\";\n  white_in_list\n  {\n    white_in: 0.5;\n    red: 0.25;\n"
         "  }\n  black_out_list\n  {\n    black_out: 0.1;\n  }\n",
         1, {0, 0.1f, 0.75f, 1}, {0, 0.1f, 0.5f, 1}},
        {"  bit_depth: \"32bit\";\n  black_in_list\n  {\n    black_in: 0.2;\n  }\n"
         "  white_out_list\n  {\n    white_out: 0.5;\n  }\n",
         2, {0.2f, 0, 1, 0.5f}, {0.2f, 0, 1, 0.5f}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeNodes(std::string("n = bitdepth( a )\n{\n") + c.statements + "}\n");
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *lut = opOfStep<IM_ApplyLUT>(step);
        ASSERT_NE(lut, nullptr) << errors();
        EXPECT_EQ(lut->getBitDepth(), c.depth);
        // A mask slot exists even though this type accepts a single input, so the step has two
        // inputs and the second is null.
        ASSERT_EQ(step->getNumInputs(), 2); // the image and no mask
        EXPECT_EQ(step->getInput(0), stepOf("a", list));
        EXPECT_EQ(step->getInput(1), nullptr);
        ASSERT_EQ(lut->getFilters().size(), 1u);
        auto *f = dynamic_cast<const IM_BitDepthRemapFilter *>(lut->getFilters()[0]);
        ASSERT_NE(f, nullptr);
        // Slot 0 is red; the other four share one set of expected values, because the statements
        // set no other channel on its own.
        for (int slot = 0; slot < 5; ++slot)
        {
            const float *e = slot == 0 ? c.red : c.rest;
            EXPECT_FLOAT_EQ(f->getBlackIn(slot), e[0]) << slot;
            EXPECT_FLOAT_EQ(f->getBlackOut(slot), e[1]) << slot;
            EXPECT_FLOAT_EQ(f->getWhiteIn(slot), e[2]) << slot;
            EXPECT_FLOAT_EQ(f->getWhiteOut(slot), e[3]) << slot;
        }
    }
}

TEST_F(COPBlendKeyNodeTypes, ContrastPivotFollowsTheLinearWhite)
{
    struct Case
    {
        const char *statements;
        float linearWhite;
        // The pivot is the shared value plus the channel's, times the linear white. In the third
        // case that is (0.25 + 0.25) * 2 = 1.0 for red and 0.25 * 2 = 0.5 elsewhere. Contrast is
        // not scaled: 1.5 + 0.5 = 2.0 for red and 1.5 for the rest.
        float contrast[2], pivot[2]; // red, then the other slots
        int channelMask;
    } cases[] = {
        {"", 1.0f, {1, 1}, {0.5f, 0.5f}, 7},
        {"", 2.0f, {1, 1}, {1.0f, 1.0f}, 7},
        {"  contrast_list\n  {\n    contrast: 1.5;\n    red: 0.5;\n  }\n  pivot_list\n  {\n"
         "    pivot: 0.25;\n    red: 0.25;\n  }\n  channel_select: 15;\n",
         2.0f, {2.0f, 1.5f}, {1.0f, 0.5f}, 15},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements + std::to_string(c.linearWhite));
        resetProject();
        makeNodes(std::string("n = contrast( a )\n{\n") + c.statements + "}\n");
        IM_ImgDesc desc(IM_Region(16, 8), 0, 4);
        // Only the linear white is replaced. The other log settings are read back from the fresh
        // description, so they keep their defaults.
        desc.setLogValues(desc.getReferenceBlack(), desc.getReferenceWhite(), c.linearWhite,
                          desc.getDisplayGamma(), desc.getFilmGamma(), desc.getSoftClip());
        // This replaces the description that makeNodes gave a, and the change has to be announced
        // afterwards so that the cook uses the new white.
        get<COP_TestSource>("a")->setDesc(desc);
        get<COP_TestSource>("a")->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *lut = opOfStep<IM_ApplyLUT>(step);
        ASSERT_NE(lut, nullptr) << errors();
        ASSERT_EQ(lut->getFilters().size(), 1u);
        auto *f = dynamic_cast<const IM_ContrastFilter *>(lut->getFilters()[0]);
        ASSERT_NE(f, nullptr);
        for (int slot = 0; slot < 5; ++slot)
        {
            EXPECT_FLOAT_EQ(f->getContrast(slot), c.contrast[slot ? 1 : 0]) << slot;
            EXPECT_FLOAT_EQ(f->getPivot(slot), c.pivot[slot ? 1 : 0]) << slot;
        }
        // The channel_select value reaches the filter unchanged; 7 is what it gives when the text
        // says nothing.
        EXPECT_EQ(f->getChannelMask(), c.channelMask);
        EXPECT_EQ(lut->getMaskMode(), 2);
        EXPECT_EQ(step->getInput(0), stepOf("a", list));
    }
}

// The per-channel lists enable the channel members the input has.
TEST_F(COPBlendKeyNodeTypes, ChannelMembersFollowTheInput)
{
    // The counts tried are no input, one channel and three. One channel enables red alone and
    // three add green and blue; alpha and other stay disabled in all of these cases.
    struct Case
    {
        const char *type;
        std::vector<const char *> lists;
    } cases[] = {
        {"bitdepth", {"white_in_list", "white_out_list", "black_in_list", "black_out_list"}},
        {"contrast", {"contrast_list", "pivot_list"}},
    };
    for (const Case &c : cases)
        for (int channels : {0, 1, 3})
        {
            SCOPED_TRACE(std::string(c.type) + " " + std::to_string(channels));
            resetProject();
            // Zero stands for an unconnected node, not for an empty image, so a still gets four
            // channels in that case.
            makeNodes(std::string("n = ") + c.type + (channels ? "( a )" : "( )") + "\n{\n}\n",
                      channels ? channels : 4);
            // Recomputes the enabled flags from the connected input; the enabled helper below just
            // reads them.
            get<COP_Node>("n")->updateParmFlags();
            for (const char *list : c.lists)
            {
                // A member of a list is addressed by the list's name, a dot and its own name, as
                // in pivot_list.red.
                const std::string base = std::string(list) + ".";
                EXPECT_EQ(enabled((base + "red").c_str()), channels >= 1) << list;
                EXPECT_EQ(enabled((base + "green").c_str()), channels >= 3) << list;
                EXPECT_EQ(enabled((base + "blue").c_str()), channels >= 3) << list;
                EXPECT_FALSE(enabled((base + "alpha").c_str())) << list;
                EXPECT_FALSE(enabled((base + "other").c_str())) << list;
            }
        }
}

TEST_F(COPBlendKeyNodeTypes, BumpMapSettings)
{
    struct Case
    {
        // The third case cooks at low quality, which overrides the samples: 7 becomes 3 and
        // interpolation is off. The last shows the lower limits, where a radius of 0.2 is raised
        // to 0.5 and a sample count of 1 to 3.
        const char *statements;
        int quality;
        // The channel word becomes an index counted from red as 0, so blue is 2.
        int channel;
        float radius;
        int samples;
        bool interpolate;
    } cases[] = {
        {"", IM_Context::HIGH, 0, 1.0f, 4, true},
        {"  channel: \"blue\";\n  radius: 2.5;\n  samples: 7;\n", IM_Context::HIGH, 2, 2.5f, 7,
         true},
        {"  samples: 7;\n", IM_Context::LOW, 0, 1.0f, 3, false},
        {"  radius: 0.2;\n  samples: 1;\n", IM_Context::HIGH, 0, 0.5f, 3, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements + std::to_string(c.quality));
        resetProject();
        makeNodes(std::string("n = bumpmap( a )\n{\n") + c.statements + "}\n");
        // Quality travels in the context, so the source step has to be searched for with this same
        // context after the cook.
        IM_Context context = output();
        context.setQuality(c.quality);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, context);
        auto *op = opOfStep<IM_BumpMap>(step);
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(op->getChannel(), c.channel);
        // The node has a single radius, which must reach both directions.
        EXPECT_FLOAT_EQ(op->getRadiusX(), c.radius);
        EXPECT_FLOAT_EQ(op->getRadiusY(), c.radius);
        EXPECT_EQ(op->getSamples(), c.samples);
        EXPECT_EQ(op->getInterpolate(), c.interpolate);
        EXPECT_EQ(step->getInput(0), list.findStep(node("a")->getAddress(), context));
    }
}

TEST_F(COPBlendKeyNodeTypes, ChannelMenusFollowTheirInput)
{
    // Runs a menu builder for a node and joins the item names, each followed by a blank, so a
    // whole menu can be compared as one string.
    const auto tokens = [](void (*build)(PRM_NameList &, const MSG_Address *, const char *),
                           COP_Node *n) {
        PRM_NameList items;
        build(items, &n->getAddress(), "");
        std::string out;
        for (const PRM_Name &item : items)
            out += std::string(item.getName().buffer()) + " ";
        return out;
    };
    // a has two channels and m has five. bumpmap starts with no input and chromakey with no matte,
    // so both menus fall back to the four colour names.
    makeNodes("n = bumpmap( )\n{\n}\n\nk = chromakey( a )\n{\n}\n", 2, 4, 5);
    EXPECT_EQ(tokens(&COP_BumpMap::buildChannelMenu, get<COP_Node>("n")),
              "red green blue alpha ");
    EXPECT_EQ(tokens(&COP_ChromaKey::buildMatteChannelMenu, get<COP_Node>("k")),
              "red green blue alpha ");
    get<COP_Node>("n")->setInput(0, node("a"), 0);
    get<COP_Node>("k")->setInput(1, node("m"), 0);
    // Two channels are named by number, counting from 1, and not as red and green. With five, the
    // first four keep their colour names and the fifth becomes channel5.
    EXPECT_EQ(tokens(&COP_BumpMap::buildChannelMenu, get<COP_Node>("n")), "channel1 channel2 ");
    EXPECT_EQ(tokens(&COP_ChromaKey::buildMatteChannelMenu, get<COP_Node>("k")),
              "red green blue alpha channel5 ");
}

TEST_F(COPBlendKeyNodeTypes, ChromaKeySettings)
{
    struct Case
    {
        const char *statements;
        // Hue, saturation and luminance, with hue in degrees. One softness value sets all three:
        // 0.5 gives 180, 0.5 and 0.5, while 1.5 is first limited to 1 and gives 360, 1 and 1.
        float low[3], high[3], softness[3];
        bool alphaOnly, invert;
    } cases[] = {
        {"", {0, 0.1f, 0}, {90, 0.9f, 1}, {0, 0, 0}, false, false},
        {"  softness: 0.5;\n  output: \"alpha_only\";\n  invert_alpha: 1;\n",
         {0, 0.1f, 0}, {90, 0.9f, 1}, {180, 0.5f, 0.5f}, true, true},
        {"  softness: 1.5;\n  chroma_range\n  {\n    hue\n    {\n      begin: 100;\n"
         "      end: 140;\n    }\n    luminance\n    {\n      begin: 0.2;\n    }\n  }\n",
         {100, 0.1f, 0.2f}, {140, 0.9f, 1}, {360, 1, 1}, false, false},
    };
    // An untouched operation supplies the expected mask settings, so the test does not depend on
    // what those defaults are.
    const IM_ChromaKey defaults;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeNodes(std::string("n = chromakey( a )\n{\n") + c.statements + "}\n");
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = opOfStep<IM_ChromaKey>(step);
        ASSERT_NE(op, nullptr) << errors();
        const UT_Color *colours[] = {&op->getLowColor(), &op->getHighColor(),
                                     &op->getSoftness()};
        const float *expected[] = {c.low, c.high, c.softness};
        for (int i = 0; i < 3; ++i)
        {
            // The three numbers mean something only in a known colour model, so the type is
            // checked before they are read.
            EXPECT_EQ(colours[i]->getType(), UT_Color::HSL);
            float v[3];
            colours[i]->getValue(v[0], v[1], v[2]);
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(v[k], expected[i][k]) << i << " " << k;
        }
        EXPECT_EQ(op->getAlphaOnly(), c.alphaOnly);
        EXPECT_EQ(op->getInvert(), c.invert);
        // No matte: no mask input and the operation's own mask settings.
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_EQ(step->getInput(0), stepOf("a", list));
        EXPECT_EQ(step->getInput(1), nullptr);
        EXPECT_EQ(op->getMaskMode(), defaults.getMaskMode());
        EXPECT_EQ(op->getMaskChannel(), defaults.getMaskChannel());
        // Without a matte there is no channel to choose from, so the parameter must be disabled.
        get<COP_Node>("n")->updateParmFlags();
        EXPECT_FALSE(enabled("g_matte_channel"));
    }
}

// A garbage matte masks the key on/off by its channel, which is kept
// within the matte's channels.
TEST_F(COPBlendKeyNodeTypes, ChromaKeyGarbageMatte)
{
    struct Case
    {
        int matteChannels;
        const char *channel;
        // The index is limited to the last channel the matte has. Asking for 3 gives 0 in a
        // one-channel matte and 3 in a four-channel one; alpha, index 3, gives 2 when there are
        // three channels.
        int kept;
    } cases[] = {{1, "3", 0}, {4, "3", 3}, {3, "\"alpha\"", 2}, {4, "1", 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.matteChannels) + " " + c.channel);
        resetProject();
        makeNodes(std::string("n = chromakey( a, m )\n{\n  g_matte_channel: ") + c.channel +
                      ";\n}\n",
                  4, 4, c.matteChannels);
        // Brings the parameter in line with the connected matte. The evaluation after it and the
        // operation built later must both show the limited index.
        get<COP_Node>("n")->updateParmFlags();
        EXPECT_TRUE(enabled("g_matte_channel"));
        int channel = -1;
        EXPECT_TRUE(get<COP_Node>("n")->evalInt("g_matte_channel", channel, UT_Frame(1.0f)));
        EXPECT_EQ(channel, c.kept);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = opOfStep<IM_ChromaKey>(step);
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(step->getInput(1), stepOf("m", list));
        EXPECT_EQ(op->getMaskMode(), 0);
        EXPECT_EQ(op->getMaskChannel(), c.kept);
    }
    // A matte that gives no step builds nothing.
    resetProject();
    // The image input is good and just the matte fails. The node must not fall back to keying
    // without the matte, so no step is expected.
    makeNodes("f = fail( )\n{\n}\n\nn = chromakey( a, f )\n{\n}\n");
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
}

TEST_F(COPBlendKeyNodeTypes, ColorBarsImages)
{
    struct Case
    {
        const char *statements;
        float scale;
        // The standard's frame size times the scale: 720 by 486 at 0.5 gives 360 by 243, and 720
        // by 576 at 0.25 gives 180 by 144.
        int width, height;
        int standard;
        float intensity;
        int depth, channels;
    } cases[] = {
        {"", 1.0f, 720, 486, IM_ColorBars::NTSC, 0.75f, 0, 4},
        {"", 0.5f, 360, 243, IM_ColorBars::NTSC, 0.75f, 0, 4},
        {"  standard: \"pal\";\n  intensity: \"100pcent\";\n  bit_depth: \"16bit\";\n"
         "  output: \"rgb\";\n",
         1.0f, 720, 576, IM_ColorBars::PAL, 1.0f, 1, 3},
        {"  standard: \"pal\";\n  bit_depth: \"32bit\";\n", 0.25f, 180, 144, IM_ColorBars::PAL,
         0.75f, 2, 4},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements + std::to_string(c.scale));
        resetProject();
        // A backing colour is added to every case, with green and blue left at their defaults.
        ASSERT_TRUE(read(std::string("c = colorbars( )\n{\n") + c.statements +
                         "  backing_color\n  {\n    red: 0.25;\n    alpha: 0.5;\n  }\n}\n\n"));
        ASSERT_EQ(errors(), "");
        auto *bars = get<COP_ColorBars>("c");
        ASSERT_NE(bars->getSampleRemap(), nullptr);
        // Gives the node frames 1 to 10. The checks after the loop use this range on the node from
        // the last case.
        bars->getSampleRemap()->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)),
                                              false);
        IM_Context context = output();
        // The size has to follow the scale of the context, so the full size and the cook below are
        // both asked for with it.
        context.setScale(c.scale, c.scale);
        int width = 0, height = 0;
        EXPECT_TRUE(bars->getFullSize(width, height, context));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("c", list, context);
        auto *op = opOfStep<IM_ColorBars>(step);
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(step->getNumInputs(), 0);
        EXPECT_EQ(op->getStandard(), c.standard);
        EXPECT_FLOAT_EQ(op->getIntensity(), c.intensity);
        EXPECT_EQ(op->getBitDepth(), c.depth);
        EXPECT_EQ(op->getChannels(), c.channels);
        EXPECT_FLOAT_EQ(op->getScaleX(), c.scale);
        // The backing colour is cut to the channels of the output. With rgb it has three entries
        // and no alpha, so the alpha value is tested only for four channels.
        ASSERT_EQ(op->getBackingColor().size(), size_t(c.channels));
        EXPECT_FLOAT_EQ(op->getBackingColor()[0], 0.25f);
        if (c.channels == 4)
        {
            EXPECT_FLOAT_EQ(op->getBackingColor()[3], 0.5f);
        }
        IM_ImgDesc desc;
        // The bars have no inputs, so the description is computed from the settings alone, and it
        // must agree with the size the node reported.
        ASSERT_TRUE(op->computeResultDesc({}, desc));
        EXPECT_EQ(desc.getWindow(), IM_Region(c.width, c.height));
        EXPECT_EQ(desc.getChannels(), c.channels);
        EXPECT_EQ(desc.getBitDepth(), c.depth);
    }
    UT_FrameRange range, remapped;
    // The node's own range has to be the one its sample remap was given.
    EXPECT_TRUE(get<COP_ColorBars>("c")->getSampleRange(range, IM_Context::OUTPUT, 0));
    EXPECT_TRUE(get<COP_ColorBars>("c")->getSampleRemap()->getFrameRange(remapped));
    EXPECT_EQ(range, remapped);
    EXEC_ProcessList list;
    // Frame 11.6 lies beyond the last frame, 10. The message names the frame rounded to a whole
    // number, 12.
    EXPECT_EQ(cook("c", list, output(11.6f)), nullptr);
    EXPECT_EQ(errors(), "Frame 12 is out of range in node 'c'");
}

// Values that cannot be evaluated, a bit depth outside the menu or a
// dissolve that is no number make no step and report why.
TEST_F(COPBlendKeyNodeTypes, ParametersThatCannotBeEvaluated)
{
    // A keyed value whose expression stops after an open bracket, so it cannot be parsed. Cases
    // append it after a parameter name.
    const std::string broken = " constant 0@-10000 expression( \"1/(\" ) 0@10000 constant;\n";
    struct Case
    {
        std::string text;
        // The text expected before the closing message that all cases share. It is empty when the
        // value can be evaluated but lies outside the bit depth menu.
        std::string error;
    } cases[] = {
        {"n = bitdepth( a )\n{\n  bit_depth: 5;\n}\n", ""},
        {"n = bitdepth( a )\n{\n  bit_depth: -1;\n}\n", ""},
        {"n = dissolve( a, b )\n{\n  dissolve: constant 0@-10000 "
         "expression( \"-(0/0)\" ) 0@10000 constant;\n}\n",
         "Parameter 'dissolve' of node 'n' is not a finite number\n"},
        {"n = bitdepth( a )\n{\n  white_in_list\n  {\n    red:" + broken + "  }\n}\n",
         "parse error\n"},
        {"n = contrast( a )\n{\n  pivot_list\n  {\n    pivot:" + broken + "  }\n}\n",
         "parse error\n"},
        {"n = dissolve( a, b )\n{\n  dissolve:" + broken + "}\n", "parse error\n"},
        {"n = bumpmap( a )\n{\n  radius:" + broken + "}\n", "parse error\n"},
        {"n = chromakey( a )\n{\n  softness:" + broken + "}\n", "parse error\n"},
        {"n = add( a, b )\n{\n  premultiply_b:" + broken + "}\n", "parse error\n"},
        {"n = atop( a, b )\n{\n  premultiply_a:" + broken + "}\n", "parse error\n"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        resetProject();
        // Reads the text directly instead of through makeNodes, which insists that reading leaves
        // no errors.
        ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\n" + c.text));
        setSource("a", 16, 8, 0, 4);
        setSource("b", 16, 8, 0, 4);
        // Drops anything reported so far, so the comparison below sees the messages of the cook
        // alone.
        errors();
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        EXPECT_EQ(errors(), c.error + "Unable to get value for parameter in node 'n'");
    }
}

// Older project versions numbered channels; the reader turns the numbers
// into channel words for these types too, and reads old dissolves and
// "diff" nodes into the real types.
TEST_F(COPBlendKeyNodeTypes, OlderVersionsReadIntoTheTypes)
{
    struct Case
    {
        const char *text;
        // Channel numbers count from red as 0, so 2 reads as blue, 3 as alpha and 1 as green.
        // Version 1.1 stored the dissolve the other way round: 0.25 becomes 1 - 0.25 = 0.75, while
        // version 1.2 keeps 0.25.
        const char *node, *parm, *value;
    } cases[] = {
        {"version 1.1 \"01-Jan-2001\";\nn = bumpmap( ) { channel: 2; }", "n", "channel", "blue"},
        {"version 1.2 \"10-Sep-2001\";\nn = chromakey( ) { g_matte_channel: 3; }", "n",
         "g_matte_channel", "alpha"},
        {"version 1.2 \"20-Sep-2001\";\nn = chromakey( ) { g_matte_channel: 1; }", "n",
         "g_matte_channel", "green"},
        {"version 1.1 \"01-Jan-2001\";\nd = dissolve( ) { dissolve: 0.25; }", "d", "dissolve",
         "0.75"},
        {"version 1.2 \"01-Jan-2002\";\nd = dissolve( ) { dissolve: 0.25; }", "d", "dissolve",
         "0.25"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        resetProject();
        EXPECT_TRUE(read(c.text));
        EXPECT_EQ(errors(), "");
        UT_CharString value;
        ASSERT_NE(node(c.node), nullptr);
        EXPECT_TRUE(node(c.node)->evalString(c.parm, value, UT_Frame(1.0f)));
        // The amount is compared as a number, because the same value may be written as text in
        // more than one way. Channel words are compared as text.
        if (std::string(c.parm) == "dissolve")
        {
            float f = 0;
            EXPECT_TRUE(node(c.node)->evalFloat(c.parm, f, UT_Frame(1.0f)));
            EXPECT_FLOAT_EQ(f, std::stof(c.value));
        }
        else
            EXPECT_STREQ(value.buffer(), c.value);
    }
    resetProject();
    // The old word diff has to create the type now registered as difference, with its inputs still
    // in their places.
    ASSERT_TRUE(read("version 1.1 \"01-Jan-2001\";\na = src( ) { }\nb = src( ) { }\n"
                     "x = diff( a, b ) { }\n"));
    EXPECT_EQ(errors(), "");
    ASSERT_NE(get<COP_Diff>("x"), nullptr);
    EXPECT_EQ(node("x")->getInputNode(1), node("b"));
}

// The popup help the types register, under the keys the panels ask for.
TEST_F(COPBlendKeyNodeTypes, PopupHelp)
{
    const struct
    {
        // Keys are the type's help name followed by the path of the parameter, with dots between.
        // An empty text still requires an entry to exist, which is different from null, where the
        // lookup must find nothing.
        const char *key, *text; // null text: no entry
    } cases[] = {
        {"add.premultiply_a", "Multiply foreground by its alpha before composite"},
        {"atop.premultiply_b", "Set if the background is already premultiplied"},
        {"diff", ""},
        {"dissolve.dissolve", "Amount (percentage) of first input dissolved into second input"},
        {"bitdepth.white_out_list.alpha", "Maximum output alpha value desired"},
        {"bitdepth.black_in_list", "Minimum input value"},
        {"bumpmap.samples", ""},
        {"chromakey.alpha_only", "Set this to generate a single channel image with just the key"},
        {"chromakey.output", nullptr},
        {"chromakey.chroma_range.hue.end", "Maximum chroma value in range"},
        {"colorbars.output", "Which channels area created by this node"},
        {"comment.comment", "Place to add remarks about the work flow"},
        {"contrast.pivot_list.other", "Adjust only the other channels pivot"},
    };
    for (const auto &c : cases)
    {
        const UT_PopupHelpEntry *entry = UT_PopupHelpMgr::get()->find(c.key);
        // Handled first, since the checks below need an entry to look at.
        if (!c.text)
        {
            EXPECT_EQ(entry, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(entry, nullptr) << c.key;
        EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText(c.key), c.text) << c.key;
    }
}
