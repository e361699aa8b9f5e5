// The built-in node types turn their parameters into the steps they cook:
// the operation, its settings and its inputs.

#include "COP_Blur.h"
#include "COP_Color.h"
#include "COP_Resize.h"
#include "COP_Transform.h"
#include "COP_TestNodeTypes.h"

#include "IM_ApplyLUT.h"
#include "IM_BrightnessFilter.h"
#include "IM_Color.h"
#include "IM_GammaFilter.h"
#include "IM_Inside.h"
#include "IM_InverseFilter.h"
#include "IM_Multiply.h"
#include "IM_Outside.h"
#include "IM_Over.h"
#include "IM_PosterizeFilter.h"
#include "IM_Premultiply.h"
#include "IM_UnPremultiply.h"
#include "IM_Scale.h"
#include "IM_SkewH.h"
#include "IM_SkewV.h"
#include "IM_SepConvolve.h"
#include "IM_Subtract.h"
#include "IM_Under.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_ActionViewerOutput.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Parm.h"
#include "PRM_SampleRemap.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Keeps the viewer-output requests it hears as "kind,index".
class ViewerListener
{
public:
    // The interface is bound to this object, so a message sent to its address ends up in
    // handleMessage(). Hand getAddress() to a node's addListener() to hear that node.
    ViewerListener() : myInterface(this) {}
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    // Messages of other kinds fail the cast and are dropped without a trace, so a test sees just
    // the viewer-output requests. Null is returned in both cases, as there is no reply to give.
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        // The output comes first and the option second, so an output of 2 with option 0 is kept as
        // "2,0". Expected strings in the tests must keep that order.
        if (auto *action = dynamic_cast<OP_ActionViewerOutput *>(msg))
            heard.push_back(std::to_string(action->getOutput()) + "," +
                            std::to_string(action->getOption()));
        return nullptr;
    }
    // In the order of arrival. Nothing clears the list, so a test that looks twice must expect the
    // earlier entries again in front of the new one.
    std::vector<std::string> heard;

private:
    // Declared after the list, so it is constructed after it and destroyed before it: the list
    // exists for as long as the interface can deliver a message.
    MSG_OwnedInterface<ViewerListener> myInterface;
};

// Shared steps of the node type tests: a project text is read, the sources get their image
// properties, node "n" is cooked into a process list, and the step or the error text is compared.
// Table-driven tests reuse the same node names in each row, so they call resetProject() before
// they read the next text.
class COPNodeTypes : public COP_NodeTypesFixture
{
protected:
    // "src" (a test source of the size) feeding a node "n" of the type
    // with the statements.
    void makeFiltered(const std::string &type, const std::string &statements, int width = 1000,
                      int height = 100, int depth = 0, int channels = 4, float aspect = 1.0f)
    {
        // The statements go straight between the braces, so a non-empty text must end with its own
        // newline or the closing brace lands on its last line. The function returns void because
        // the ASSERT macros need that; a failure in here leaves this helper but not the test that
        // called it.
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + type + "( src )\n{\n" + statements +
                         "}\n\n"));
        setSource("src", width, height, depth, channels, aspect);
        ASSERT_EQ(errors(), "");
    }
    // Tells whether a parameter of "n" is enabled. A misspelt name is recorded as a failure here
    // and gives false, so an EXPECT_FALSE around the call cannot pass unnoticed on a parameter
    // that does not exist.
    bool enabled(const char *parm)
    {
        // The node is looked up first, so findParm() is not called when "n" is missing; the null
        // result is then reported by the next line.
        PRM_Base *p = node("n") ? get<COP_Node>("n")->findParm(parm) : nullptr;
        EXPECT_NE(p, nullptr) << parm;
        return p && (p->getFlags() & PRM_Base::FLAG_ENABLED);
    }
    // The request for output 0 at a frame, frame 1 if none is given. Tests also pass it to
    // findStep(), so it has to describe the same request as the cook that made the step.
    static IM_Context output(float frame = 1.0f)
    {
        IM_Context context{UT_Frame(frame)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return context;
    }
};

} // namespace

TEST_F(COPNodeTypes, RegisteredAndUnknownTypes)
{
    // The types are looked up in the table without making a node. EXPECT is used rather than
    // ASSERT, so one missing type does not hide the others.
    for (const char *type : {"color", "blur", "brightness", "channelswap", "colorcorrect", "colorcurves", "fstops", "printerlights", "gamma",
                             "invert", "posterize", "over", "under", "inside", "outside",
                             "multiply", "subtract", "premultiply", "unpremultiply", "transform",
                             "resize", "skew", "multicomp", "zcomp", "lintolog", "logtolin",
                             "hueadjust", "monochrome", "videosafe", "lumakey", "gradient",
                             "indexedcolor", "ultimatte", "ultimatte_ae", "ultimatte_cc",
                             "ultimatte_csc", "ultimatte_gk"})
        EXPECT_NE(COP_Table::get()->find(type), nullptr) << type;
}

// The skew node makes one skew step in its direction, its amount clamped
// to -1 .. 1; another direction makes no step and no error.
TEST_F(COPNodeTypes, SkewSteps)
{
    struct Case
    {
        const char *statements;
        // 0 expects an IM_SkewH step and 1 an IM_SkewV step. 2 marks the row that yields no step,
        // and its skew value is not compared.
        int direction;
        // The amount after clamping: 3 in the text becomes 1, and -5 becomes -1.
        float skew;
    } cases[] = {
        {"", 0, 0.0f},
        {"  skew: 0.5;\n", 0, 0.5f},
        {"  direction: 1;\n  skew: 0.5;\n", 1, 0.5f},
        {"  skew: 3;\n", 0, 1.0f},
        {"  direction: \"vertical\";\n  skew: -5;\n", 1, -1.0f},
        {"  direction: 2;\n  skew: 0.5;\n", 2, 0.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeFiltered("skew", c.statements, 64, 32);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        // An index that the direction menu lacks gives a null step together with a message that
        // names the parameter, the node and the index. The row ends here because there is no
        // operation to inspect.
        if (c.direction == 2)
        {
            EXPECT_EQ(step, nullptr);
            EXPECT_EQ(errors(), "Parameter 'direction' of node 'n' has no menu item 2");
            continue;
        }
        ASSERT_NE(step, nullptr) << errors();
        if (c.direction == 0)
        {
            auto *op = dynamic_cast<IM_SkewH *>(step->getOp());
            ASSERT_NE(op, nullptr);
            EXPECT_EQ(op->getSkew(), c.skew);
            EXPECT_EQ(op->getTurn(), IM_SkewH::NO_TURN);
        }
        else
        {
            auto *op = dynamic_cast<IM_SkewV *>(step->getOp());
            ASSERT_NE(op, nullptr);
            EXPECT_EQ(op->getSkew(), c.skew);
            EXPECT_FALSE(op->getCopyColumns());
        }
    }
    // An amount that is no number is refused with the node's name.
    resetProject();
    // The expression lies between keys at -10000 and 10000, which enclose the frame cooked. 0/0 is
    // NaN, and comparisons with NaN are false, so clamping to a range cannot be relied on to stop
    // it; the value has to be refused as it is read.
    makeFiltered("skew", "  skew: constant 0@-10000 "
         "expression( \"-(0/0)\" ) 0@10000 constant;\n", 64, 32);
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    // Two messages in a fixed order: first the reason, with the parameter's name, then the general
    // one for the node.
    EXPECT_EQ(errors(), "Parameter 'skew' of node 'n' is not a finite number\n"
                        "Unable to get value for parameter in node 'n'");
}

TEST_F(COPNodeTypes, BlurSettings)
{
    struct Case
    {
        const char *statements;
        int depth;
        float aspect;
        // Kernel size in pixels, measured by the image width on both axes: 0.05 of 1000 is 50, for
        // Y too although the image is just 100 high. Y is then multiplied by the pixel aspect, so
        // 10 by 10 becomes 10 by 20 at aspect 2. A negative size becomes 0.
        float sizeX, sizeY;
        // Integer math needs both the "int" kernel type and an input that is not float: the same
        // statement gives 0 at depth 0 but 1 at depth 2, which is the 32-bit depth.
        int floatMath, edge;
    } cases[] = {
        {"", 0, 1.0f, 10.0f, 10.0f, 1, IM_SepConvolve::EDGE_BLACK},
        {"", 0, 2.0f, 10.0f, 20.0f, 1, IM_SepConvolve::EDGE_BLACK},
        {"  kernel_type: \"int\";\n", 0, 1.0f, 10.0f, 10.0f, 0, IM_SepConvolve::EDGE_BLACK},
        {"  kernel_type: \"int\";\n", 2, 1.0f, 10.0f, 10.0f, 1, IM_SepConvolve::EDGE_BLACK},
        {"  border: \"hold\";\n", 0, 1.0f, 10.0f, 10.0f, 1, IM_SepConvolve::EDGE_BORDER},
        {"  border: \"mirror\";\n", 0, 1.0f, 10.0f, 10.0f, 1, IM_SepConvolve::EDGE_MIRROR},
        {"  kernel_size: -1;\n", 0, 1.0f, 0.0f, 0.0f, 1, IM_SepConvolve::EDGE_BLACK},
        {"  kernel_size: 0.05;\n  kernel_shape: \"box\";\n", 1, 1.0f, 50.0f, 50.0f, 1,
         IM_SepConvolve::EDGE_BLACK},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        makeFiltered("blur", c.statements, 1000, 100, c.depth, 4, c.aspect);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_SepConvolve *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_FLOAT_EQ(op->getKernelSizeX(), c.sizeX);
        EXPECT_FLOAT_EQ(op->getKernelSizeY(), c.sizeY);
        // The expected shape is derived from the row's own text: a row that contains "box" expects
        // BOX and the others GAUSSIAN. A new row must not contain those letters for another
        // reason.
        EXPECT_EQ(op->getKernelShape(), std::string(c.statements).find("box") != std::string::npos
                                            ? IM_SepConvolve::BOX
                                            : IM_SepConvolve::GAUSSIAN);
        EXPECT_EQ(op->getFloatMath(), c.floatMath);
        EXPECT_EQ(op->getEdgeMode(), c.edge);
        // The region is the whole source image, so these numbers have to change along with the
        // size given to makeFiltered() above.
        EXPECT_EQ(op->getEdgeRegion(), IM_Region(1000, 100));
        EXPECT_EQ(op->getMaskMode(), 2);
        // The step has two input slots even though one node is connected; the second stays null.
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_EQ(step->getInput(1), nullptr);
    }
}

TEST_F(COPNodeTypes, BlurFloatInputSetsKernelType)
{
    // The text asks for the integer kernel while the source has depth 2, a float image, so the
    // setting in the file and the input disagree from the start.
    makeFiltered("blur", "  kernel_type: \"int\";\n", 100, 10, 2);
    auto *blur = get<COP_Blur>("n");
    blur->updateInputDependentParms();
    // A value that the menu cannot give, so an evaluation that leaves it untouched is noticed.
    int type = -1;
    EXPECT_TRUE(blur->evalInt("kernel_type", type, UT_Frame(1.0f)));
    EXPECT_EQ(type, 1);
    EXPECT_FALSE(enabled("kernel_type"));
    // Back to an 8-bit-like depth 0 on the same node: the parameter must become editable again,
    // which shows that the disabling follows the current input and does not stick.
    setSource("src", 100, 10, 0, 4);
    blur->updateInputDependentParms();
    EXPECT_TRUE(enabled("kernel_type"));
}

TEST_F(COPNodeTypes, BlurRefusesValuesOutsideItsMenus)
{
    // Both are menu indices that the node cannot map to an operation setting. Just the general
    // message is expected here, whereas skew's direction and resize's filter also name the missing
    // menu item.
    for (const char *statements : {"  kernel_shape: 7;\n", "  border: 3;\n"})
    {
        resetProject();
        makeFiltered("blur", statements);
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr) << statements;
        EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'") << statements;
    }
}

TEST_F(COPNodeTypes, LookUpTableFilters)
{
    // The value of slot c of the node's one filter.
    typedef std::function<float(const IM_ApplyLUTFilter *, int)> Getter;
    // A filter of the wrong class gives NaN. NaN equals nothing, itself included, so the
    // comparison in the loop fails with the slot number instead of the test dereferencing null.
    const Getter scale = [](const IM_ApplyLUTFilter *f, int c) {
        auto *b = dynamic_cast<const IM_BrightnessFilter *>(f);
        return b ? b->getBrightness(c) : NAN;
    };
    const Getter offset = [](const IM_ApplyLUTFilter *f, int c) {
        auto *b = dynamic_cast<const IM_BrightnessFilter *>(f);
        return b ? b->getOffset(c) : NAN;
    };
    const Getter exponent = [](const IM_ApplyLUTFilter *f, int c) {
        auto *g = dynamic_cast<const IM_GammaFilter *>(f);
        return g ? g->getExponent(c) : NAN;
    };
    // Posterize has one level count for the whole filter, so the slot is ignored and its rows
    // expect five equal values.
    const Getter levels = [](const IM_ApplyLUTFilter *f, int) {
        auto *p = dynamic_cast<const IM_PosterizeFilter *>(f);
        return p ? p->getLevels() : NAN;
    };
    // Inversion has no amount to read. The 1 just says that the filter has the right class, which
    // is why the invert row expects 1 in each slot.
    const Getter inverse = [](const IM_ApplyLUTFilter *f, int) {
        return dynamic_cast<const IM_InverseFilter *>(f) ? 1.0f : NAN;
    };
    struct Case
    {
        const char *type;
        const char *statements;
        // Matters for posterize, whose level count grows with the depth: a postercolors of 0.01
        // gives 2 levels at depth 0 and 655 at depth 1, which fits 0.01 of 256 and of 65536 cut to
        // whole numbers.
        int depth;
        Getter get;
        // In brightness and gamma the channel value is added to the common one: brightness 2 with
        // red -0.5 gives 1.5 for red and 2 elsewhere. Gamma 2 gives the exponent 1/2, while blue
        // is 2 - 2 = 0, which has no reciprocal, and 10000 stands in for it. Printer lights act as
        // powers of two: by default 8 more lights double red and 8 fewer halve green.
        std::vector<float> expected; // red, green, blue, alpha, other
        // The channel_select value as it reaches the filter: 15 arrives as 15. Rows that do not
        // set it expect the type's default, which is 31 for posterize and 7 for the others here.
        int channelMask;
    } cases[] = {
        {"brightness", "", 0, scale, {1, 1, 1, 1, 1}, 7},
        {"brightness", "", 0, offset, {0, 0, 0, 0, 0}, 7},
        {"brightness", "  brightness_list\n  {\n    brightness: 2;\n    red: -0.5;\n  }\n", 0,
         scale, {1.5f, 2, 2, 2, 2}, 7},
        {"brightness", "  offset_list\n  {\n    offset: 0.25;\n  }\n  channel_select: 15;\n",
         0, offset, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, 15},
        {"fstops", "  fstops_list\n  {\n    fstops: 1;\n    red: 1;\n  }\n", 0, scale,
         {4, 2, 2, 2, 2}, 7},
        {"fstops", "  fstops_list\n  {\n    fstops: 2;\n    green: 1;\n  }\n", 0, scale,
         {4, 4, 4, 4, 4}, 7},
        {"printerlights", "", 0, scale, {1, 1, 1, 1, 1}, 7},
        {"printerlights", "  lights_list\n  {\n    red: 8;\n    green: -8;\n  }\n", 0, scale,
         {2, 0.5f, 1, 1, 1}, 7},
        {"printerlights",
         "  lights_list\n  {\n    lights: 50;\n  }\n  lights_per_stop: 10;\n", 0, scale,
         std::vector<float>(5, std::exp2(2.5f)), 7},
        {"printerlights", "  lights_list\n  {\n    red: 1;\n  }\n  lights_per_stop: 1;\n", 0,
         scale, {std::exp2(0.5f), 1, 1, 1, 1}, 7},
        {"gamma", "  gamma_list\n  {\n    gamma: 2;\n    blue: -2;\n  }\n", 0, exponent,
         {0.5f, 0.5f, 10000, 0.5f, 0.5f}, 7},
        {"invert", "  channel_select: 15;\n", 0, inverse, {1, 1, 1, 1, 1}, 15},
        {"posterize", "", 0, levels, std::vector<float>(5, 16), 31},
        {"posterize", "  postercolors: 1;\n", 2, levels, std::vector<float>(5, 65536), 31},
        {"posterize", "  postercolors: 0.01;\n", 0, levels, std::vector<float>(5, 2), 31},
        {"posterize", "  postercolors: 0.01;\n", 1, levels, std::vector<float>(5, 655), 31},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "\n" + c.statements);
        resetProject();
        makeFiltered(c.type, c.statements, 16, 8, c.depth);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *lut = step ? dynamic_cast<IM_ApplyLUT *>(step->getOp()) : nullptr;
        ASSERT_NE(lut, nullptr) << errors();
        // Each of these nodes becomes a single table step with exactly one filter, so indexing the
        // first one below is valid.
        ASSERT_EQ(lut->getFilters().size(), 1u);
        const IM_ApplyLUTFilter *filter = lut->getFilters()[0];
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_FLOAT_EQ(c.get(filter, slot), c.expected[size_t(slot)]) << "slot " << slot;
        EXPECT_EQ(filter->getChannelMask(), c.channelMask);
        EXPECT_EQ(lut->getMaskMode(), 2);
        // The node's input must be the very step cooked for the source, found again in the same
        // list by address and request, not a second step for it.
        EXPECT_EQ(step->getInput(0), list.findStep(node("src")->getAddress(), output()));
    }
}

TEST_F(COPNodeTypes, ChannelMembersFollowTheInput)
{
    struct Case
    {
        const char *type;
        // Parameter lists with one member per channel; a member is addressed as "list.member", for
        // example "gamma_list.red".
        std::vector<const char *> lists;
    } cases[] = {{"brightness", {"brightness_list", "offset_list"}},
                 {"fstops", {"fstops_list"}},
                 {"gamma", {"gamma_list"}},
                 {"printerlights", {"lights_list"}}};
    for (const Case &c : cases)
        for (int channels : {1, 3})
        {
            SCOPED_TRACE(std::string(c.type) + " " + std::to_string(channels));
            resetProject();
            makeFiltered(c.type, "", 16, 8, 0, channels);
            // Called directly, since no cook takes place in this test and the flags would
            // otherwise not have been brought up to date with the input.
            get<COP_Node>("n")->updateParmFlags();
            for (const char *list : c.lists)
            {
                const std::string base = std::string(list) + ".";
                // Red is enabled for both channel counts, green and blue for three channels but
                // not for one. Alpha and other stay disabled in both, because neither image has
                // them.
                EXPECT_TRUE(enabled((base + "red").c_str()));
                EXPECT_EQ(enabled((base + "green").c_str()), channels == 3);
                EXPECT_EQ(enabled((base + "blue").c_str()), channels == 3);
                EXPECT_FALSE(enabled((base + "alpha").c_str()));
                EXPECT_FALSE(enabled((base + "other").c_str()));
            }
        }
}

TEST_F(COPNodeTypes, ColorImages)
{
    struct Case
    {
        const char *statements;
        float frame;
        float scale;
        // The window after the request's scale: the default 720 by 486 at 0.5 is 360 by 243.
        IM_Region window;
        int depth;
        int channels;
        // One value per channel that the image has. With the "alpha" output that is the alpha
        // value alone, 0.25; with "rgb" the same alpha is left out and three values remain.
        std::vector<float> values;
    } cases[] = {
        {"", 1.0f, 1.0f, IM_Region(720, 486), 0, 4, {1, 1, 1, 1}},
        {"", 1.0f, 0.5f, IM_Region(360, 243), 0, 4, {1, 1, 1, 1}},
        {"  output: \"alpha\";\n  color\n  {\n    alpha: 0.25;\n  }\n", 1.0f, 1.0f,
         IM_Region(720, 486), 0, 1, {0.25f}},
        {"  output: \"rgb\";\n  bit_depth: \"16bit\";\n  color\n  {\n    red: 0.5;\n"
         "    alpha: 0.25;\n  }\n",
         5.0f, 1.0f, IM_Region(720, 486), 1, 3, {0.5f, 1, 1}},
        // A width an expression gives below one pixel is taken in by the
        // bound (a 0 in the text is refused at the load).
        {"  size.width: constant 0@-10000 expression( \"0\" ) 0@10000 constant;\n"
         "  size.height: 20;\n  bit_depth: \"32bit\";\n", 10.0f, 1.0f,
         IM_Region(1, 20), 2, 4, {1, 1, 1, 1}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read(std::string("c = color( )\n{\n") + c.statements + "}\n\n"));
        ASSERT_EQ(errors(), "");
        auto *color = get<COP_Color>("c");
        ASSERT_NE(color->getSampleRemap(), nullptr);
        // Gives the node frames 1 to 10. The rows cook at 1, 5 and 10, so the last frame counts as
        // inside; the request after the loop lies beyond it.
        color->getSampleRemap()->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)),
                                               false);
        IM_Context context = output(c.frame);
        context.setScale(c.scale, c.scale);
        EXEC_ProcessList list;
        auto *op = opOf<IM_Color>("c", list, context);
        ASSERT_NE(op, nullptr) << errors();
        const IM_ImgDesc &desc = op->getResultDesc();
        EXPECT_EQ(desc.getWindow(), c.window);
        EXPECT_EQ(desc.getBitDepth(), c.depth);
        EXPECT_EQ(desc.getChannels(), c.channels);
        // The colour is marked as straight even in the rows with an alpha of 0.25; it is left to
        // later nodes to multiply it.
        EXPECT_EQ(desc.getPremultiplied(), 0);
        EXPECT_EQ(op->getValues(), c.values);
        int width = 0, height = 0;
        // The size reported without cooking must agree with the window of the cooked step, the
        // request's scale included.
        EXPECT_TRUE(color->getFullSize(width, height, context));
        EXPECT_EQ(width, c.window.getWidth());
        EXPECT_EQ(height, c.window.getHeight());
    }
    UT_FrameRange range, remapped;
    // Uses the node of the last row, which is still loaded with its frames 1 to 10. The range the
    // node reports has to be the one held by its remap.
    EXPECT_TRUE(get<COP_Color>("c")->getSampleRange(range, IM_Context::OUTPUT, 0));
    EXPECT_TRUE(get<COP_Color>("c")->getSampleRemap()->getFrameRange(remapped));
    EXPECT_EQ(range, remapped);

    EXEC_ProcessList list;
    // 12.4 lies past the last frame, 10. The message shows the frame as a whole number, 12.
    EXPECT_EQ(cook("c", list, output(12.4f)), nullptr);
    EXPECT_EQ(errors(), "Frame 12 is out of range in node 'c'");
}

TEST_F(COPNodeTypes, ResizeSizesAndFit)
{
    struct Case
    {
        const char *statements;
        // When 0, "n" is read with one input. The node "ref" is still in the text, but it is not
        // connected, so its zero size has no effect.
        int refWidth, refHeight; // 0: no reference
        int fullWidth, fullHeight;
        // Without fit the axes scale on their own. With fit the smaller factor is used for both
        // and the image is centred: at 2048 by 778 the factor 0.5 leaves 1024 pixels of width, so
        // it moves by (2048 - 1024) / 2 = 512. With the 1024 by 1556 reference the height is 778,
        // and the move is (1556 - 778) / 2 = 389.
        float scaleX, scaleY, moveX, moveY;
    } cases[] = {
        {"  size.width: 0.5;\n  size.height: 0.5;\n", 0, 0, 1024, 778, 0.5f, 0.5f, 0, 0},
        {"  size.width: 0.5;\n  size.height: 0.5;\n  fit: 1;\n", 0, 0, 1024, 778, 0.5f, 0.5f, 0,
         0},
        {"  size.height: 0.5;\n  fit: 1;\n", 0, 0, 2048, 778, 0.5f, 0.5f, 512, 0},
        {"", 1024, 1556, 1024, 1556, 0.5f, 1, 0, 0},
        {"  fit: 1;\n", 1024, 1556, 1024, 1556, 0.5f, 0.5f, 0, 389},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements + std::to_string(c.refWidth));
        resetProject();
        ASSERT_TRUE(read(std::string("src = src( )\n{\n}\n\nref = src( )\n{\n}\n\n") +
                         (c.refWidth ? "n = resize( src, ref )\n{\n" : "n = resize( src )\n{\n") +
                         c.statements + "}\n\n"));
        setSource("src", 2048, 1556, 0, 4);
        setSource("ref", c.refWidth, c.refHeight, 0, 4);
        int width = 0, height = 0;
        EXPECT_TRUE(get<COP_Resize>("n")->getFullSize(width, height, output()));
        EXPECT_EQ(width, c.fullWidth);
        EXPECT_EQ(height, c.fullHeight);
        EXEC_ProcessList list;
        auto *op = opOf<IM_Scale>("n", list, output());
        ASSERT_NE(op, nullptr) << errors();
        const UT_Matrix3 &m = op->getMatrix();
        // Points are row vectors here, so the scales are on the diagonal and the move is in the
        // third row, not the third column.
        EXPECT_FLOAT_EQ(m(0, 0), c.scaleX);
        EXPECT_FLOAT_EQ(m(1, 1), c.scaleY);
        EXPECT_FLOAT_EQ(m(2, 0), c.moveX);
        EXPECT_FLOAT_EQ(m(2, 1), c.moveY);
        get<COP_Resize>("n")->updateParmFlags();
        // A connected reference determines the size, so the size parameter is disabled then.
        EXPECT_EQ(enabled("size"), c.refWidth == 0);
    }
    // Requests about something else than the output get the input's size.
    IM_Context input = output();
    input.setReferenceKind(IM_Context::INPUT);
    int width = 0, height = 0;
    // Still the last row's node, whose reference is 1024 by 1556. The answer of 2048 by 1556
    // therefore comes from the first input and not from the reference.
    EXPECT_TRUE(get<COP_Resize>("n")->getFullSize(width, height, input));
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 1556);
}

// Sizes that give no image, or one past what floats address by whole
// pixels, are refused at the node with its name, before any file is made.
TEST_F(COPNodeTypes, ResizeRefusesSizesWithoutAnImage)
{
    const struct
    {
        const char *statements;
        // The computed size as the message prints it, from a source of 2048 by 1556. A width of -1
        // is reported as 0, while the height of 12 x 1556 = 18672 would be valid by itself; 1e4 x
        // 2048 = 2.048e+07 is above the limit of 16777216. One bad side is enough for a refusal.
        const char *size;
    } cases[] = {
        {"  size.width: -1;\n  size.height: 12;\n", "0 x 18672"},
        {"  size.height: 1e30;\n", "2048 x 1.556e+33"},
        {"  size.width: 1e4;\n  fit: 1;\n", "2.048e+07 x 1556"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read(std::string("src = src( )\n{\n}\n\nn = resize( src )\n{\n") +
                         c.statements + "}\n\n"));
        setSource("src", 2048, 1556, 0, 4);
        const std::string expected = std::string("Invalid size in 'n': ") + c.size +
                                     " pixels is not between 1 and 16777216 on each side";
        int width = 0, height = 0;
        // The size query and the cook are separate ways into the node, and each must refuse the
        // size itself. The text is searched rather than compared whole, so further messages around
        // it do not matter.
        EXPECT_FALSE(get<COP_Resize>("n")->getFullSize(width, height, output()));
        EXPECT_NE(errors().find(expected), std::string::npos);
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list, output()), nullptr);
        EXPECT_NE(errors().find(expected), std::string::npos);
    }
    // A size that is no number is refused as it is read.
    resetProject();
    ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = resize( src )\n{\n  size.width: constant "
                     "0@-10000 expression( \"-(0/0)\" ) 0@10000 constant;\n}\n\n"));
    setSource("src", 2048, 1556, 0, 4);
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list, output()), nullptr);
    EXPECT_NE(errors().find("Parameter 'size.width' of node 'n' is not a finite number"),
              std::string::npos);
}

TEST_F(COPNodeTypes, ResizeFilterAndFailures)
{
    // Half the width makes this a reduction, which decides the filter that "bestnat" turns into.
    makeFiltered("resize", "  size.width: 0.5;\n  filtops.filter: \"bestnat\";\n", 100, 100);
    EXEC_ProcessList list;
    IM_Context high = output();
    high.setQuality(IM_Context::HIGH);
    auto *op = opOf<IM_Scale>("n", list, high);
    ASSERT_NE(op, nullptr) << errors();
    // Set to values other than the ones expected below, so kind and type must really be written by
    // getFilterInfo().
    int kind = 0, type = 0, window = 0;
    float blur = 0, b = 0, c = 0, alpha = 0;
    op->getFilterInfo(kind, type, window, blur, b, c, alpha);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(type, 5); // Mitchell when reducing

    setParms("n", "  filtops.filter: 9;\n");
    // A second list, because the first already holds a step for this node and request from before
    // the parameter was changed.
    EXEC_ProcessList again;
    EXPECT_EQ(cook("n", again, high), nullptr);
    EXPECT_EQ(errors(), "Parameter 'filtops.filter' of node 'n' has no menu item 9\n"
                        "Couldn't get filter info in node 'n'");
}

TEST_F(COPNodeTypes, TransformMatrices)
{
    // Offsets are fractions of the image size and the default pivot is the image centre, x = 50
    // for the source of 100 by 50. Doubling the width sends x = 10 to 50 + (10 - 50) * 2 = -30,
    // and x = 0 to -50. An offset.x of 0.5 then adds 50, giving 20 and 0.
    struct Case
    {
        // With "tsr" the move comes before the scale: x = 10 moves by 0.1 * 100 to 20, then scales
        // about 50 to -10. Scaling first would give -30 + 10 = -20. The row with order 7 has a
        // rotation about the origin and nothing else, so the order cannot alter its result.
        const char *statements;
        // With a reference the offset is a fraction of the reference's width: 0.5 of 400 moves x =
        // 10 to 210, where the source's own width would give 60.
        int refWidth; // 0: no reference; else a reference of refWidth x 100
        // For the rotated row at aspect 2, (10, 20) is first widened to (20, 20), turned by 90
        // degrees to (-20, 20) and narrowed again to (-10, 20).
        float aspect;
        // Where (10, 20) and (0, 0) go.
        float x, y, x0, y0;
    } cases[] = {
        {"", 0, 1.0f, 10, 20, 0, 0},
        {"  scale.width: 2;\n", 0, 1.0f, -30, 20, -50, 0},
        {"  scale.width: 2;\n  offset.x: 0.5;\n", 0, 1.0f, 20, 20, 0, 0},
        {"  offset.x: 0.5;\n  pivot.x: 0;\n", 400, 1.0f, 210, 20, 200, 0},
        {"  rotate: 450;\n  pivot.x: 0;\n  pivot.y: 0;\n", 0, 1.0f, -20, 10, 0, 0},
        {"  rotate: 90;\n  pivot.x: 0;\n  pivot.y: 0;\n  order: 7;\n", 0, 1.0f, -20, 10, 0, 0},
        {"", 0, 2.0f, 10, 20, 0, 0},
        // The rotation acts on square pixels.
        {"  rotate: 90;\n  pivot.x: 0;\n  pivot.y: 0;\n", 0, 2.0f, -10, 20, 0, 0},
        {"  scale.width: 2;\n  order: \"tsr\";\n  offset.x: 0.1;\n", 0, 1.0f, -10, 20, -30, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements + std::to_string(c.aspect));
        resetProject();
        ASSERT_TRUE(read(std::string("src = src( )\n{\n}\n\nref = src( )\n{\n}\n\n") +
                         (c.refWidth ? "n = transform( src, ref )\n{\n"
                                     : "n = transform( src )\n{\n") +
                         c.statements + "}\n\n"));
        setSource("src", 100, 50, 0, 4, c.aspect);
        setSource("ref", c.refWidth, 100, 0, 4);
        UT_Matrix3 m;
        ASSERT_TRUE(get<COP_Transform>("n")->computeTransform(m, output(), c.aspect)) << errors();
        // transform() changes its arguments in place, so each point has its own pair of variables.
        // The origin shows the translation alone, the other point the scale and rotation as well.
        float x = 10, y = 20, x0 = 0, y0 = 0;
        m.transform(x, y);
        m.transform(x0, y0);
        EXPECT_NEAR(x, c.x, 1e-3);
        EXPECT_NEAR(y, c.y, 1e-3);
        EXPECT_NEAR(x0, c.x0, 1e-3);
        EXPECT_NEAR(y0, c.y0, 1e-3);
    }
}

// Parameters that give no finite, invertible mapping of the frame within
// float pixel range are refused at the node, with its name.
TEST_F(COPNodeTypes, TransformRefusesNonFiniteOrHugeParameters)
{
    // One message serves the three ways to be invalid once the values themselves are finite: too
    // large a scale, a scale of 0, which cannot be inverted, and too large a move. An offset.y of
    // 1e6 on a height of 50 is 5e7 pixels, above 16777216.
    const std::string invalid = "Invalid transform in 'n': the parameters must be finite, keep "
                                "the image within 16777216 pixels of the origin and not flatten it";
    const struct
    {
        const char *statements;
        std::string error;
    } cases[] = {
        // Values that are no finite number are refused as they are read.
        {"  rotate: constant 0@-10000 expression( \"-(0/0)\" ) 0@10000 constant;\n",
         "Parameter 'rotate' of node 'n' is not a finite number\n"
         "Unable to get value for parameter in node 'n'"},
        {"  offset.x: constant 0@-10000 expression( \"1/0\" ) 0@10000 constant;\n",
         "Parameter 'offset.x' of node 'n' is not a finite number\n"
         "Unable to get value for parameter in node 'n'"},
        {"  scale.width: 1e30;\n", invalid},
        {"  scale.height: 0;\n", invalid},
        {"  offset.y: 1e6;\n", invalid},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read(std::string("src = src( )\n{\n}\n\nn = transform( src )\n{\n") +
                         c.statements + "}\n\n"));
        setSource("src", 100, 50, 0, 4);
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list, output()), nullptr);
        EXPECT_EQ(errors(), c.error);
    }
    // Large but addressable moves still cook.
    resetProject();
    // The move is 1000 * 100 = 100000 pixels, far but within the limit, and a scale of 1e-3 is
    // small but can still be inverted.
    ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = transform( src )\n{\n  offset.x: 1000;\n"
                     "  scale.width: 1e-3;\n}\n\n"));
    setSource("src", 100, 50, 0, 4);
    EXEC_ProcessList list;
    EXPECT_NE(cook("n", list, output()), nullptr) << errors();
}

TEST_F(COPNodeTypes, TransformPreCompOutput)
{
    ASSERT_TRUE(read("src = src( )\n{\n}\n\nref = src( )\n{\n}\n\n"
                     "n = transform( src )\n{\n}\n\n"));
    auto *t = get<COP_Transform>("n");
    ViewerListener viewer;
    t->addListener(viewer.getAddress());
    // The outputs that the node has by itself are counted first, so the test does not depend on
    // their number. The extra output is appended, which makes this count its index too.
    const int base = t->getNumViewerOutputs();
    t->setInput(1, node("ref"), 0);
    // The request travels through the message queue, so the listener has heard nothing until the
    // queue is dispatched.
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(viewer.heard, std::vector<std::string>{"2,0"});
    EXPECT_EQ(t->getNumViewerOutputs(), base + 1);
    int index = -1, kind = -1;
    t->getViewerDefault(index, kind);
    EXPECT_EQ(index, base);
    EXPECT_EQ(kind, IM_Context::USER_DEFINED);
    UT_CharString label;
    t->getViewerOutputLabel(base, label);
    EXPECT_STREQ(label.buffer(), "Temp Pre-comp");
    // Disabling the node hides the extra output at once, without a dispatch, although the
    // reference stays connected; enabling it brings the output back.
    t->setDisabled(true);
    EXPECT_EQ(t->getNumViewerOutputs(), base);
    t->setDisabled(false);
    t->setInput(1, nullptr, 0);
    MSG_Queue::get()->dispatch(0);
    // Disconnecting adds one request. Turning the node off and on in between has added none, even
    // though the queue was dispatched after it.
    EXPECT_EQ(viewer.heard, (std::vector<std::string>{"2,0", "1,0"}));
    EXPECT_EQ(t->getNumViewerOutputs(), base);
}

TEST_F(COPNodeTypes, CompositingChecksAndPassThrough)
{
    // Each row expects one of four results: an error and no step, the composite itself, a
    // premultiply step on the remaining input, or that input's own step unchanged. A premultiply
    // needs alpha, so a 3-channel B is passed through as it is even when the toggle is on.
    struct Case
    {
        const char *text;           // nodes a, b (sources) and n
        int aChannels, bChannels;
        const char *error;          // "" when a step is made
        bool composite;             // the step is the type's operation, else a pass-through
        bool premultipliedInput;    // the pass-through premultiplies its input
    } cases[] = {
        {"n = over( /* no input */, b )\n{\n  premultiply_b: 0;\n}\n", 4, 4, "", false, false},
        {"n = over( /* no input */, b )\n{\n  premultiply_b: 1;\n}\n", 4, 4, "", false, true},
        {"n = over( /* no input */, b )\n{\n  premultiply_b: 1;\n}\n", 4, 3, "", false, false},
        {"n = over( a )\n{\n}\n", 4, 4, "B/BG Image is not connected", false, false},
        {"n = over( a, b )\n{\n}\n", 3, 4, "Input A needs at least 4 channels in node 'n'", false, false},
        {"n = over( a, b )\n{\n}\n", 4, 3, "", true, false},
        {"n = under( a )\n{\n  premultiply_a: 0;\n}\n", 3, 4, "", false, false},
        {"n = under( /* no input */, b )\n{\n}\n", 4, 4, "A/BG Image is not connected", false,
         false},
        {"n = inside( /* no input */, b )\n{\n}\n", 4, 4, "", false, false},
        {"n = outside( a, b )\n{\n}\n", 3, 3, "Input B needs at least 4 channels in node 'n'", false,
         false},
        {"n = multiply( a, b )\n{\n}\n", 3, 4, "Input A and B require the same number of channels in node 'n'",
         false, false},
        {"n = subtract( a )\n{\n}\n", 4, 4, "B Image is not connected", false, false},
        {"n = premultiply( a )\n{\n}\n", 3, 4, "Input A needs at least 4 channels in node 'n'", false, false},
        {"n = premultiply( /* no input */ )\n{\n}\n", 4, 4, "Input image 1 is not connected",
         false, false},
        {"n = unpremultiply( a )\n{\n}\n", 3, 4, "Input A needs at least 4 channels in node 'n'", false,
         false},
        {"n = unpremultiply( /* no input */ )\n{\n}\n", 4, 4, "Input image 1 is not connected",
         false, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        resetProject();
        ASSERT_TRUE(read(std::string("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\n") + c.text));
        ASSERT_EQ(errors(), "");
        setSource("a", 16, 8, 0, c.aChannels);
        setSource("b", 16, 8, 0, c.bChannels);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        EXPECT_EQ(errors(), c.error);
        if (*c.error)
        {
            EXPECT_EQ(step, nullptr);
            continue;
        }
        // Must come before the comparisons below: otherwise a missing step would count as equal to
        // an input that was not cooked and is null as well.
        ASSERT_NE(step, nullptr);
        EXEC_ProcessNode *a = list.findStep(node("a")->getAddress(), output());
        EXEC_ProcessNode *b = list.findStep(node("b")->getAddress(), output());
        // The input passed through when the other is missing: A for under, B for the rest. The
        // type is recognised by the word "under" anywhere in the row's text, so other rows must
        // not contain it.
        EXEC_ProcessNode *main = std::string(c.text).find("under") != std::string::npos ? a : b;
        if (c.composite)
        {
            auto *op = dynamic_cast<IM_Composite *>(step->getOp());
            ASSERT_NE(op, nullptr);
            // The operation has four input slots, of which A and B are the first two.
            ASSERT_EQ(step->getNumInputs(), 4);
            EXPECT_EQ(step->getInput(0), a);
            EXPECT_EQ(step->getInput(1), b); // a 3-channel B is not premultiplied
            EXPECT_FALSE(op->getPremultiplyB());
        }
        else if (c.premultipliedInput)
        {
            EXPECT_NE(dynamic_cast<IM_Premultiply *>(step->getOp()), nullptr);
            EXPECT_EQ(step->getInput(0), main);
        }
        else
            EXPECT_EQ(step, main);
    }
}

TEST_F(COPNodeTypes, OperationsOfTheTwoInputTypes)
{
    struct Case
    {
        const char *type;
        // Tells whether the operation has the class for the type. The one for "over" also rules
        // out IM_Under, so an operation that casts to both classes does not pass as a plain over.
        std::function<bool(IM_Op *)> is;
    } cases[] = {
        {"over", [](IM_Op *op) { return dynamic_cast<IM_Over *>(op) && !dynamic_cast<IM_Under *>(op); }},
        {"under", [](IM_Op *op) { return dynamic_cast<IM_Under *>(op) != nullptr; }},
        {"inside", [](IM_Op *op) { return dynamic_cast<IM_Inside *>(op) != nullptr; }},
        {"outside", [](IM_Op *op) { return dynamic_cast<IM_Outside *>(op) != nullptr; }},
        {"multiply", [](IM_Op *op) { return dynamic_cast<IM_Multiply *>(op) != nullptr; }},
        {"subtract", [](IM_Op *op) { return dynamic_cast<IM_Subtract *>(op) != nullptr; }},
        {"premultiply", [](IM_Op *op) { return dynamic_cast<IM_Premultiply *>(op) != nullptr; }},
        {"unpremultiply",
         [](IM_Op *op) { return dynamic_cast<IM_UnPremultiply *>(op) != nullptr; }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        resetProject();
        // One text serves each type, so the types that were read with a single input above are
        // given two here as well and must still make their own step.
        ASSERT_TRUE(read(std::string("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = ") + c.type +
                         "( a, b )\n{\n}\n\n"));
        setSource("a", 16, 8, 0, 4);
        setSource("b", 16, 8, 0, 4);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        EXPECT_TRUE(c.is(step->getOp()));
    }
}

// A constant background with full alpha premultiplies to itself: the over
// node's premultiply of it skips the multiply; any other alpha, or an
// input that is not a constant colour, keeps it.
TEST_F(COPNodeTypes, OpaqueColourBackgroundSkipsThePremultiply)
{
    // The default colour has alpha 1 and is expected to be skipped at each of the three depths. An
    // alpha of 0.99999 is close to opaque, but at 32 bits it remains distinct from 1, so the
    // multiply has to stay.
    struct Case { const char *colour; int depth; bool skipped; };
    const Case cases[] = {
        {"", 0, true},
        {"  bit_depth: \"16bit\";\n", 1, true},
        {"  bit_depth: \"32bit\";\n", 2, true},
        {"  color\n  {\n    alpha: 0.5;\n  }\n", 0, false},
        {"  bit_depth: \"32bit\";\n  color\n  {\n    alpha: 0.99999;\n  }\n", 2, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.colour);
        resetProject();
        ASSERT_TRUE(read(std::string("a = src( )\n{\n}\n\nc = color( )\n{\n") + c.colour +
                         "}\n\nn = over( a, c )\n{\n  premultiply_b: 1;\n}\n\n"));
        // The same size and depth as the colour node's image, which is 720 by 486 by default.
        setSource("a", 720, 486, c.depth, 4, 1.0f);
        // The colour node refuses frames outside its range, so the frame that is cooked has to lie
        // within it.
        get<COP_Color>("c")->getSampleRemap()->setFrameRange(
            UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)), false);
        ASSERT_EQ(errors(), "");
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        ASSERT_GE(step->getNumInputs(), 2);
        // Input 1 is B. The slot is tested before its operation is asked for, so an empty slot
        // leads to the assertion below rather than to a null access.
        auto *premultiply = step->getInput(1) ? dynamic_cast<IM_Premultiply *>(step->getInput(1)->getOp()) : nullptr;
        ASSERT_NE(premultiply, nullptr);
        // Skipping does not take the premultiply step out of the graph: the step is there in each
        // row and carries a flag that its source is opaque.
        EXPECT_EQ(premultiply->getOpaqueSource(), c.skipped);
    }
    // A source node's image is not known to be opaque.
    resetProject();
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = over( a, b )\n{\n  premultiply_b: 1;\n}\n\n"));
    setSource("a", 64, 32, 0, 4, 1.0f);
    setSource("b", 64, 32, 0, 4, 1.0f);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    ASSERT_NE(step, nullptr) << errors();
    auto *premultiply = step->getInput(1) ? dynamic_cast<IM_Premultiply *>(step->getInput(1)->getOp()) : nullptr;
    ASSERT_NE(premultiply, nullptr);
    EXPECT_FALSE(premultiply->getOpaqueSource());
}

TEST_F(COPNodeTypes, PremultiplyToggleFollowsTheInput)
{
    // The nodes are read without inputs and connected later, so the toggles must follow a
    // connection made after loading. "u" states premultiply_a in its text, "n" leaves both toggles
    // alone.
    ASSERT_TRUE(read("a = src( )\n{\n}\n\nb = src( )\n{\n}\n\nn = over( )\n{\n}\n\n"
                     "u = over( )\n{\n  premultiply_a: 0;\n}\n\n"));
    // The last argument says whether the image is already premultiplied: a is straight, b is
    // premultiplied. That is the one difference between the two sources.
    setSource("a", 16, 8, 0, 4, 1.0f, 0);
    setSource("b", 16, 8, 0, 4, 1.0f, 1);
    for (const char *name : {"n", "u"})
    {
        auto *n = get<COP_Node>(name);
        n->setInput(0, node("a"), 0);
        n->setInput(1, node("b"), 0);
        // Messages caused by the new connections are delivered before the parameters are updated
        // from the inputs.
        MSG_Queue::get()->dispatch(0);
        n->updateInputDependentParms();
    }
    int value = -1;
    EXPECT_TRUE(get<COP_Node>("n")->evalInt("premultiply_a", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 1); // straight colour
    EXPECT_TRUE(get<COP_Node>("n")->evalInt("premultiply_b", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 0); // premultiplied
    EXPECT_TRUE(get<COP_Node>("u")->evalInt("premultiply_a", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 0); // set by the user
}

TEST_F(COPNodeTypes, ParametersThatCannotBeEvaluated)
{
    // The expression has an open bracket and cannot be parsed. The read still succeeds, as the
    // assertion in the loop demands, so the failure has to come out when the parameter is
    // evaluated.
    const std::string broken = " constant 0@-10000 expression( \"1/(\" ) 0@10000 constant;\n";
    struct Case
    {
        const char *type;
        std::string statements;
        // The messages after "parse error". Resize adds a second line, because its step also
        // reports that the transform built from the size could not be had.
        const char *error;
    } cases[] = {
        {"blur", "  kernel_size:" + broken, "Unable to get value for parameter in node 'n'"},
        {"gamma", "  gamma_list\n  {\n    gamma:" + broken + "  }\n",
         "Unable to get value for parameter in node 'n'"},
        {"printerlights", "  lights_per_stop:" + broken, "Unable to get value for parameter in node 'n'"},
        {"posterize", "  postercolors:" + broken, "Unable to get value for parameter in node 'n'"},
        {"transform", "  rotate:" + broken, "Unable to get value for parameter in node 'n'"},
        {"skew", "  skew:" + broken, "Unable to get value for parameter in node 'n'"},
        {"resize", "  size.width:" + broken,
         "Unable to get value for parameter in node 'n'\nCouldn't get transform in node 'n'"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        resetProject();
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + std::string(c.type) + "( src )\n{\n" +
                         c.statements + "}\n\n"));
        setSource("src", 64, 32, 0, 4);
        // Called for its effect on the collected messages; the text is dropped, so what the read
        // itself reported is not compared.
        errors();
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        // The parser's complaint comes first, then the node's. It is expected from the cook, which
        // evaluates the expression.
        EXPECT_EQ(errors(), std::string("parse error\n") + c.error);
    }
}
