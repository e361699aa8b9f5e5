// The geometry and neighbourhood-filter node types: the sizes they give
// their output, the steps they cook from their parameters, their checks
// and their panel upkeep.

#include "COP_TestNodeTypes.h"

#include "COP_Node.h"
#include "IM_Convolve.h"
#include "IM_Crop.h"
#include "IM_DegrainCore.h"
#include "IM_Deinterlace.h"
#include "IM_Edge.h"
#include "IM_Emboss.h"
#include "IM_FlipH.h"
#include "IM_FlipV.h"
#include "IM_Rotate90.h"
#include "IM_Offset.h"
#include "IM_Rank.h"
#include "IM_Combine.h"
#include "IM_Over.h"
#include "IM_TransformPerspectiveBilinear.h"
#include "IM_TransformPerspectivePointSample.h"
#include "MSG_OwnedInterface.h"
#include "OP_ActionViewerOutput.h"
#include "IM_SepConvolve.h"
#include "IM_Border.h"
#include "MSG_Queue.h"
#include "PRM_Base.h"
#include "PRM_Parm.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class COPNeighbourhoodTypes : public COP_NodeTypesFixture
{
protected:
    // "src" (a test source of the size) feeding a node "n" of the type
    // with the statements.
    void makeFiltered(const std::string &type, const std::string &statements, int width = 1000,
                      int height = 100, int depth = 0, int channels = 4)
    {
        resetProject();
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = " + type + "( src )\n{\n" + statements +
                         "}\n\n"));
        setSource("src", width, height, depth, channels);
        ASSERT_EQ(errors(), "");
    }
    bool enabled(const char *parm)
    {
        PRM_Base *p = node("n") ? get<COP_Node>("n")->findParm(parm) : nullptr;
        EXPECT_NE(p, nullptr) << parm;
        return p && (p->getFlags() & PRM_Base::FLAG_ENABLED);
    }
    static IM_Context output()
    {
        IM_Context context{UT_Frame(1.0f)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return context;
    }
    // The full size of "n" for output 0 ("fail" when there is none).
    std::string fullSize(const char *name = "n")
    {
        int w = 0, h = 0;
        if (!get<COP_Node>(name)->getFullSize(w, h, output()))
            return "fail";
        return std::to_string(w) + "x" + std::to_string(h);
    }
};

const std::string theBroken = " constant 0@-10000 expression( \"1/(\" ) 0@10000 constant;\n";

} // namespace

// The box in pixels (halves up, a negative size spanning backwards from
// the corner), the offset that moves it onto the origin, and the size.
TEST_F(COPNeighbourhoodTypes, CropBoxOffsetAndSize)
{
    struct Case
    {
        const char *statements;
        int width, height;
        IM_Region box;
        bool moved;
        const char *size;
    } cases[] = {
        {"", 2048, 1556, IM_Region(2048, 1556, 0, 0), false, "2048x1556"},
        {"  corner.x: 0.25;\n  corner.y: 0.25;\n  size.width: 0.5;\n  size.height: 0.5;\n", 1000,
         1000, IM_Region(500, 500, 250, 250), true, "500x500"},
        {"  corner.x: 0.25;\n  corner.y: 0.25;\n  size.width: 0.5;\n  size.height: 0.5;\n"
         "  cropfull: 0;\n",
         1000, 1000, IM_Region(500, 500, 250, 250), false, "1000x1000"},
        {"  corner.x: 0.5;\n  size.width: -0.25;\n", 1000, 1000, IM_Region(250, 1000, 250, 0),
         true, "250x1000"},
        {"  corner.y: 0.5;\n  size.height: -0.25;\n  cropfull: 0;\n", 1000, 1000,
         IM_Region(1000, 250, 0, 250), false, "1000x1000"},
        {"  size.width: 0.1;\n  size.height: 0.1;\n", 1005, 1005, IM_Region(101, 101, 0, 0),
         false, "101x101"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        makeFiltered("crop", c.statements, c.width, c.height);
        EXPECT_EQ(fullSize(), c.size);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        // Neither step takes the node's cache entry.
        EXPECT_EQ(step->getCacheList(), nullptr);
        EXEC_ProcessNode *cropStep = step;
        if (c.moved)
        {
            auto *offset = dynamic_cast<IM_Offset *>(step->getOp());
            ASSERT_NE(offset, nullptr);
            EXPECT_EQ(offset->getDx(), -c.box.getX());
            EXPECT_EQ(offset->getDy(), -c.box.getY());
            ASSERT_EQ(step->getNumInputs(), 1);
            cropStep = step->getInput(0);
        }
        auto *crop = dynamic_cast<IM_Crop *>(cropStep->getOp());
        ASSERT_NE(crop, nullptr);
        EXPECT_EQ(crop->getRegion(), c.box);
        EXPECT_EQ(cropStep->getCacheList(), nullptr);
    }
}

// The override answers only for output 0 of an enabled node; a viewer
// shows the input by default; a parameter that cannot be evaluated is
// reported and builds nothing.
TEST_F(COPNeighbourhoodTypes, CropSizeOnlyForOutputOfEnabledNode)
{
    makeFiltered("crop", "  size.width: 0.5;\n  size.height: 0.25;\n", 1000, 1000);
    EXPECT_EQ(fullSize(), "500x250");
    auto *n = get<COP_Node>("n");
    int w = 0, h = 0;
    IM_Context user = output();
    user.setReferenceKind(IM_Context::USER_DEFINED);
    ASSERT_TRUE(n->getFullSize(w, h, user));
    EXPECT_EQ(w, 1000);
    n->setDisabled(true);
    EXPECT_EQ(fullSize(), "1000x1000");
    n->setDisabled(false);
    int index = -1, kind = -1;
    n->getViewerDefault(index, kind);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(kind, IM_Context::INPUT);

    makeFiltered("crop", "  corner.x:" + theBroken, 1000, 1000);
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
    makeFiltered("crop", "  size.width:" + theBroken, 1000, 1000);
    EXPECT_EQ(fullSize(), "fail");
}

// Erode by default on alpha alone, 0.01 of the output width unrounded;
// dilate is shape 6 with everything else the same; float arithmetic and a
// repeated edge whatever the depth.
TEST_F(COPNeighbourhoodTypes, ErodeDilateSettings)
{
    struct Case
    {
        const char *statements;
        int width, depth;
        float size;
        int shape;
        float softness;
    } cases[] = {
        {"", 2048, 0, 20.48f, IM_SepConvolve::ERODE, 0.0f},
        {"  operation: \"dilate\";\n", 2048, 1, 20.48f, IM_SepConvolve::DILATE, 0.0f},
        {"  operation: 1;\n  magnitude: 0.003;\n  softness: 0.5;\n", 1000, 2, 3.0f,
         IM_SepConvolve::DILATE, 0.5f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        makeFiltered("erodedilate", c.statements, c.width, 10, c.depth);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_SepConvolve *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_FLOAT_EQ(op->getKernelSizeX(), c.size);
        EXPECT_FLOAT_EQ(op->getKernelSizeY(), c.size);
        EXPECT_EQ(op->getKernelShape(), c.shape);
        EXPECT_EQ(op->getFloatMath(), 1);
        EXPECT_EQ(op->getEdgeMode(), IM_SepConvolve::EDGE_BORDER);
        EXPECT_FLOAT_EQ(op->getSoftness(), c.softness);
        EXPECT_EQ(op->getChannelMask(), 8);
        EXPECT_EQ(op->getMaskMode(), 2);
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_EQ(step->getInput(1), nullptr);
        EXPECT_NE(step->getCacheList(), nullptr);
    }
}

// A value that cannot be evaluated and an operation outside the menu are
// reported and build nothing.
TEST_F(COPNeighbourhoodTypes, ErodeDilateRefusals)
{
    struct Case
    {
        std::string statements;
        const char *error;
    } cases[] = {
        {"  softness:" + theBroken, "parse error\nUnable to get value for parameter in node 'n'"},
        {"  magnitude:" + theBroken, "parse error\nUnable to get value for parameter in node 'n'"},
        {"  operation: 2;\n", "Unable to get value for parameter in node 'n'"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = erodedilate( src )\n{\n" + c.statements +
                         "}\n\n"));
        setSource("src", 64, 32, 0, 4);
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        EXPECT_EQ(errors(), c.error);
    }
}

// The steps follow the toggles in the order rotate, left-right,
// top-bottom; each mirror goes about the frame the earlier steps left
// (pixel i to n - 1 - i), and only a turn exchanges the sides.
TEST_F(COPNeighbourhoodTypes, FlipFlopSteps)
{
    struct Case
    {
        const char *statements;
        int width, height;
        std::vector<std::string> steps; // last first
        int flipHMirror, flipVMirror, rotateAxis;
        const char *size;
    } cases[] = {
        {"  rotate: 1;\n", 1920, 1080, {"rotate"}, 0, 0, 1079, "1080x1920"},
        {"  rotate: 1;\n  fliph: 1;\n  flipv: 1;\n", 1920, 1080, {"v", "h", "rotate"}, 1079, 1919,
         1079, "1080x1920"},
        {"  fliph: 1;\n", 5, 3, {"h"}, 4, 0, 0, "5x3"},
        {"  fliph: 1;\n", 4, 3, {"h"}, 3, 0, 0, "4x3"},
        {"  flipv: 1;\n", 4, 7, {"v"}, 0, 6, 0, "4x7"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        makeFiltered("flipflop", c.statements, c.width, c.height);
        EXPECT_EQ(fullSize(), c.size);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        ASSERT_NE(step, nullptr) << errors();
        EXPECT_NE(step->getCacheList(), nullptr);
        for (const std::string &kind : c.steps)
        {
            ASSERT_NE(step, nullptr);
            if (kind == "h")
            {
                auto *op = dynamic_cast<IM_FlipH *>(step->getOp());
                ASSERT_NE(op, nullptr);
                EXPECT_EQ(op->getMirror(), c.flipHMirror);
            }
            else if (kind == "v")
            {
                auto *op = dynamic_cast<IM_FlipV *>(step->getOp());
                ASSERT_NE(op, nullptr);
                EXPECT_EQ(op->getMirror(), c.flipVMirror);
            }
            else
            {
                auto *op = dynamic_cast<IM_Rotate90 *>(step->getOp());
                ASSERT_NE(op, nullptr);
                EXPECT_EQ(op->getAxis(), c.rotateAxis);
            }
            step = step->getNumInputs() ? step->getInput(0) : nullptr;
        }
        // Below the last flip lies the source's own step.
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->getOp(), cook("src", list)->getOp());
    }
}

// All off passes the input's own step through; a
// disabled node keeps its input's size; a toggle that cannot be evaluated
// is reported, passes the input through and leaves no size.
TEST_F(COPNeighbourhoodTypes, FlipFlopPassThrough)
{
    makeFiltered("flipflop", "", 1920, 1080);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step, cook("src", list));

    makeFiltered("flipflop", "  rotate: 1;\n", 1920, 1080);
    get<COP_Node>("n")->setDisabled(true);
    EXPECT_EQ(fullSize(), "1920x1080");

    makeFiltered("flipflop", "  rotate:" + theBroken, 1920, 1080);
    EXEC_ProcessList broken;
    EXEC_ProcessNode *source = cook("src", broken);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(cook("n", broken), source);
    EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
    EXPECT_EQ(fullSize(), "fail");
}

// The field kept, the parity of field one (odd lines when the height is
// even, so that the top line opens it), the fill and the size.
TEST_F(COPNeighbourhoodTypes, DeinterlaceFieldsFillAndSize)
{
    struct Case
    {
        const char *statements;
        bool fieldOne;
        int fill;
        const char *size;
    } cases[] = {
        {"", false, IM_Deinterlace::COPY, "720x486"},
        {"  field: \"field_one\";\n  other_field_fill: \"black\";\n", true, IM_Deinterlace::BLACK,
         "720x486"},
        {"  other_field_fill: \"average\";\n", false, IM_Deinterlace::AVERAGE, "720x486"},
        {"  other_field_fill: \"throw_away\";\n", false, IM_Deinterlace::THROW_AWAY, "720x243"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        makeFiltered("deinterlace", c.statements, 720, 486);
        EXPECT_EQ(fullSize(), c.size);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_Deinterlace *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(op->getKeepFieldOne(), c.fieldOne);
        EXPECT_TRUE(op->getFieldOneOdd());
        EXPECT_EQ(op->getFill(), c.fill);
        EXPECT_NE(step->getCacheList(), nullptr);
    }
    // A disabled node keeps the input's lines.
    get<COP_Node>("n")->setDisabled(true);
    EXPECT_EQ(fullSize(), "720x486");
}

// An odd line count fails the input check; a menu value outside the items
// is reported (the size too) instead of failing without a reason.
TEST_F(COPNeighbourhoodTypes, DeinterlaceRefusals)
{
    makeFiltered("deinterlace", "", 720, 485);
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_EQ(errors(), "Input needs to have an even number of lines in node 'n'");

    for (const char *statements : {"  other_field_fill: 4;\n", "  field: 2;\n"})
    {
        SCOPED_TRACE(statements);
        makeFiltered("deinterlace", statements, 720, 486);
        EXEC_ProcessList refused;
        EXPECT_EQ(cook("n", refused), nullptr);
        EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");
    }
    EXPECT_EQ(fullSize(), "720x486");
    makeFiltered("deinterlace", "  other_field_fill: 4;\n", 720, 486);
    EXPECT_EQ(fullSize(), "fail");
    EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");
}

// The method, the odd kernel size from the output width (3 when too
// small), the border codes and the input's window.
TEST_F(COPNeighbourhoodTypes, EdgeSettings)
{
    struct Case
    {
        const char *statements;
        int width;
        int kind, size, border;
    } cases[] = {
        {"", 2048, IM_Edge::SOBEL, 19, IM_Border::CONSTANT},
        {"  kernel_size: 0;\n", 2048, IM_Edge::SOBEL, 3, IM_Border::CONSTANT},
        {"  kernel_size: 0.001;\n", 2048, IM_Edge::SOBEL, 3, IM_Border::CONSTANT},
        {"  kernel_size: 0.05;\n  border: \"hold\";\n", 100, IM_Edge::SOBEL, 5, IM_Border::REPEAT},
        {"  method: \"roberts\";\n  border: \"mirror\";\n", 2048, IM_Edge::ROBERTS, 19,
         IM_Border::MIRROR},
        {"  border: \"none\";\n", 2048, IM_Edge::SOBEL, 19, IM_Border::NONE},
        {"  border: 7;\n", 2048, IM_Edge::SOBEL, 19, IM_Border::NONE},
        {"  method: 5;\n", 2048, IM_Edge::ROBERTS, 19, IM_Border::CONSTANT},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        makeFiltered("edge", c.statements, c.width, 9);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_Edge *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(op->getKind(), c.kind);
        EXPECT_EQ(op->getKernelWidth(), c.size);
        EXPECT_EQ(op->getKernelHeight(), c.size);
        EXPECT_EQ(op->getBorderMode(), c.border);
        EXPECT_EQ(op->getFullWindow(), IM_Region(c.width, 9));
        EXPECT_EQ(op->getChannelMask(), 31);
        EXPECT_EQ(op->getMaskMode(), 2);
        EXPECT_NE(step->getCacheList(), nullptr);
    }
}

// Roberts has a fixed size: its "kernel_size" is disabled, Sobel's
// enabled, and a method outside the known ones disables it too.
TEST_F(COPNeighbourhoodTypes, EdgeKernelSizeFlag)
{
    makeFiltered("edge", "");
    EXPECT_TRUE(enabled("kernel_size"));
    for (auto [value, on] : {std::pair<const char *, bool>{"  method: \"roberts\";\n", false},
                             {"  method: \"sobel\";\n", true},
                             {"  method: 2;\n", true},
                             {"  method: 3;\n", false}})
    {
        SCOPED_TRACE(value);
        setParms("n", value);
        EXPECT_EQ(enabled("kernel_size"), on);
    }
}

// The shading settings reach the operation; the ranges keep the values
// from going below 0 and let them pass the slider's end; the image and
// slope steps are its inputs in that order.
TEST_F(COPNeighbourhoodTypes, EmbossSettings)
{
    struct Case
    {
        const char *statements;
        float magnitude, ambient, diffuse, specular, shiny, light[3];
        int select;
    } cases[] = {
        {"", 1.0f, 0.03f, 1.7f, 0.8f, 15.0f, {1.0f, 1.0f, 0.5f}, 7},
        {"  magnitude: -1;\n  ambient: -0.5;\n  shiny: 40;\n  diffuse: 5;\n  specular: -2;\n"
         "  light_direction.x: -2;\n  light_direction.z: 3;\n  channel_select: 15;\n",
         0.0f, 0.0f, 5.0f, 0.0f, 40.0f, {-2.0f, 1.0f, 3.0f}, 15},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read(std::string("src = src( )\n{\n}\n\nslope = src( )\n{\n}\n\n"
                                     "n = emboss( src, slope )\n{\n") +
                         c.statements + "}\n\n"));
        setSource("src", 16, 8, 0, 4);
        setSource("slope", 16, 8, 2, 2);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_Emboss *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_FLOAT_EQ(op->getMagnitude(), c.magnitude);
        EXPECT_FLOAT_EQ(op->getAmbient(), c.ambient);
        EXPECT_FLOAT_EQ(op->getDiffuse(), c.diffuse);
        EXPECT_FLOAT_EQ(op->getSpecular(), c.specular);
        EXPECT_FLOAT_EQ(op->getShiny(), c.shiny);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(op->getLightDirection()[i], c.light[i]) << i;
        EXPECT_EQ(op->getChannelMask(), c.select);
        ASSERT_EQ(step->getNumInputs(), 2);
        EXPECT_EQ(step->getInput(0), cook("src", list));
        EXPECT_EQ(step->getInput(1), cook("slope", list));
        EXPECT_NE(step->getCacheList(), nullptr);
    }
    // Both inputs are needed; a value that cannot be evaluated is reported.
    makeFiltered("emboss", "");
    EXEC_ProcessList missing;
    EXPECT_EQ(cook("n", missing), nullptr);
    errors();
    resetProject();
    ASSERT_TRUE(read("src = src( )\n{\n}\n\nn = emboss( src, src )\n{\n  shiny:" + theBroken +
                     "}\n\n"));
    setSource("src", 16, 8, 0, 2);
    EXEC_ProcessList broken;
    EXPECT_EQ(cook("n", broken), nullptr);
    EXPECT_EQ(errors(), "parse error\nUnable to get value for parameter in node 'n'");
}

// The frequency filters with their levels, gain and exponent (clamped as
// the ranges say), and the median of the spatial filter.
TEST_F(COPNeighbourhoodTypes, DegrainSettings)
{
    struct Case
    {
        const char *statements;
        bool median;
        int size;         // 0/1 for the frequency filter's selector, else the window
        bool perChannel;
        float levels[6];  // noise, then red, green, blue, alpha, other as the
                          // list evaluates them: the master plus the member
        float gain, exponent;
    } cases[] = {
        {"", false, 0, true, {1.0f, 1.5f, 1.0f, 2.0f, 1.0f, 1.0f}, 4.0f, 4.0f},
        {"  filter: \"freqvid\";\n  kernel: \"five\";\n", false, 1, false,
         {1.0f, 1.5f, 1.0f, 2.0f, 1.0f, 1.0f}, 4.0f, 4.0f},
        {"  advanced.noise_list.noise: -1;\n  advanced.noise_list.green: -3;\n"
         "  advanced.noise_list.other: 12;\n  advanced.gain: 0.5;\n  advanced.exponent: 0.5;\n",
         false, 0, true, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 11.0f}, 0.5f, 1.0f},
        {"  filter: \"spatial\";\n", true, 3, false, {}, 0.0f, 0.0f},
        {"  filter: \"spatial\";\n  kernel: \"five\";\n", true, 5, false, {}, 0.0f, 0.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        makeFiltered("degrain", c.statements, 40, 30);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *base = step ? dynamic_cast<IM_ConvolveBase *>(step->getOp()) : nullptr;
        ASSERT_NE(base, nullptr) << errors();
        EXPECT_EQ(base->getFullWindow(), IM_Region(40, 30));
        EXPECT_EQ(base->getBorderMode(), IM_Border::CONSTANT);
        EXPECT_EQ(base->getChannelMask(), 31);
        EXPECT_EQ(base->getMaskMode(), 2);
        EXPECT_NE(step->getCacheList(), nullptr);
        if (c.median)
        {
            auto *rank = dynamic_cast<IM_Rank *>(base);
            ASSERT_NE(rank, nullptr);
            EXPECT_EQ(rank->getOperation(), IM_Rank::MEDIAN);
            EXPECT_EQ(rank->getCoverage(), IM_Rank::BOX);
            EXPECT_EQ(rank->getKernelWidth(), c.size);
            EXPECT_EQ(rank->getKernelHeight(), c.size);
            EXPECT_FALSE(enabled("advanced"));
            continue;
        }
        auto *core = dynamic_cast<IM_DegrainCore *>(base);
        ASSERT_NE(core, nullptr);
        EXPECT_TRUE(enabled("advanced"));
        EXPECT_EQ(core->getKernelSize(), c.size);
        EXPECT_EQ(core->isPerChannel(), c.perChannel);
        EXPECT_FLOAT_EQ(core->getNoiseLevel(), c.levels[0]);
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(core->getChannelLevel(i), c.levels[i + 1]) << i;
        EXPECT_FLOAT_EQ(core->getGain(), c.gain);
        EXPECT_FLOAT_EQ(core->getExponent(), c.exponent);
    }
}

// The noise levels of the channels the input lacks are disabled; the
// master stays enabled.
TEST_F(COPNeighbourhoodTypes, DegrainNoiseLevelsFollowTheChannels)
{
    struct Case
    {
        int channels;
        bool red, green, blue, alpha, other;
    } cases[] = {
        {4, true, true, true, true, false},
        {3, true, true, true, false, false},
        {1, true, false, false, false, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.channels);
        makeFiltered("degrain", "", 40, 30, 0, c.channels);
        get<COP_Node>("n")->updateParmFlags();
        EXPECT_TRUE(enabled("advanced.noise_list.noise"));
        EXPECT_EQ(enabled("advanced.noise_list.red"), c.red);
        EXPECT_EQ(enabled("advanced.noise_list.green"), c.green);
        EXPECT_EQ(enabled("advanced.noise_list.blue"), c.blue);
        EXPECT_EQ(enabled("advanced.noise_list.alpha"), c.alpha);
        EXPECT_EQ(enabled("advanced.noise_list.other"), c.other);
    }
}

namespace {

// "src" and a kernel source "k" feeding a convolve node "n"; the kernel
// is connected when asked.
const char *const theConvolve = "src = src( )\n{\n}\n\nk = src( )\n{\n}\n\n"
                                "m = src( )\n{\n}\n\n";

std::vector<float>
kernelValues(COP_Node *n)
{
    UT_Value v;
    std::vector<float> out;
    if (n->evalValue("kernvals", v, UT_Frame(1.0f)))
        for (int i = 0; i < v.getVectorSize(); ++i)
            out.push_back(v.getFloatElement(i));
    return out;
}

} // namespace

// A new node is custom with every value 1; a library item rewrites the
// type, the normalisation and the values and folds them away; a kernel
// image forces float and disables the library, disconnecting it enables
// them again.
TEST_F(COPNeighbourhoodTypes, ConvolveUpkeep)
{
    resetProject();
    ASSERT_TRUE(read(std::string(theConvolve) + "n = convolve( src )\n{\n}\n\n"));
    setSource("src", 16, 8, 0, 4);
    setSource("k", 3, 5, 2, 1);
    auto *n = get<COP_Node>("n");
    int value = -1;
    EXPECT_TRUE(n->evalInt("kernellibrary", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(n->evalInt("kerntype", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(kernelValues(n), std::vector<float>(49, 1.0f));
    EXPECT_TRUE(enabled("kernvals"));
    EXPECT_TRUE(enabled("normalize"));
    EXPECT_TRUE(enabled("kernellibrary"));

    ASSERT_TRUE(n->getParm("kernellibrary")->setInt(1, UT_Frame(1.0f), true, true));
    MSG_Queue::get()->dispatch(0);
    EXPECT_TRUE(n->evalInt("kerntype", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(n->evalInt("normalize", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 1);
    std::vector<float> laplacian(49, 0.0f);
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            laplacian[size_t(7 * y + x)] = 1.0f;
    laplacian[24] = -9.0f;
    EXPECT_EQ(kernelValues(n), laplacian);
    EXPECT_FALSE(enabled("kernvals"));
    EXPECT_FALSE(n->findParm("kernvals")->getFlags() & PRM_Base::FLAG_EXPANDED);
    EXPECT_FALSE(enabled("normalize"));
    // An integer kernel is always normalised.
    ASSERT_TRUE(n->getParm("normalize")->setInt(0, UT_Frame(1.0f), true, true));
    MSG_Queue::get()->dispatch(0);
    EXPECT_TRUE(n->evalInt("normalize", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 1);

    n->setInput(1, node("k"), 0);
    MSG_Queue::get()->dispatch(0);
    EXPECT_TRUE(n->evalInt("kerntype", value, UT_Frame(1.0f)));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(enabled("kerntype"));
    EXPECT_FALSE(enabled("kernellibrary"));
    EXPECT_FALSE(enabled("kernvals"));
    EXPECT_TRUE(enabled("normalize"));
    n->setInput(1, nullptr, 0);
    MSG_Queue::get()->dispatch(0);
    EXPECT_TRUE(enabled("kerntype"));
    EXPECT_TRUE(enabled("kernellibrary"));
    EXPECT_FALSE(enabled("kernvals"));
    ASSERT_TRUE(n->getParm("kernellibrary")->setInt(8, UT_Frame(1.0f), true, true));
    MSG_Queue::get()->dispatch(0);
    EXPECT_TRUE(enabled("kernvals"));
    // Custom starts from the last preset's values.
    EXPECT_EQ(kernelValues(n), laplacian);
}

// The kernel image must be float and of odd width and height.
TEST_F(COPNeighbourhoodTypes, ConvolveKernelImageChecks)
{
    struct Case
    {
        int width, height, depth;
        const char *error;
    } cases[] = {
        {3, 5, 2, ""},
        {4, 5, 2, "Kernel image needs to be an odd size in node 'n'"},
        {3, 6, 2, "Kernel image needs to be an odd size in node 'n'"},
        {3, 5, 0, "Kernel image needs to be float in node 'n'"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.error);
        resetProject();
        ASSERT_TRUE(read(std::string(theConvolve) + "n = convolve( src, k )\n{\n}\n\n"));
        setSource("src", 16, 8, 0, 4);
        setSource("k", c.width, c.height, c.depth, 1);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        EXPECT_EQ(errors(), c.error);
        if (*c.error)
        {
            EXPECT_EQ(step, nullptr);
            continue;
        }
        auto *op = step ? dynamic_cast<IM_Convolve *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->getKernelWidth(), 3);
        EXPECT_EQ(op->getKernelHeight(), 5);
        EXPECT_FALSE(op->getIntegerMath());
        ASSERT_EQ(step->getNumInputs(), 3);
        EXPECT_EQ(step->getInput(1), cook("k", list));
        EXPECT_EQ(step->getInput(2), nullptr);
    }
}

// The kernel (a library one padded to 7x7, or the custom values), the
// arithmetic, the normalisation, the border and the inputs of the step.
TEST_F(COPNeighbourhoodTypes, ConvolveSteps)
{
    struct Case
    {
        const char *statements;
        bool integer, normalize;
        int border;
        // The analysed kernel, trimmed of its zero rows and columns: its
        // value count and its centre and first values.
        size_t count;
        float centre, corner;
    } cases[] = {
        {"", false, true, IM_Border::CONSTANT, 49, 1.0f / 49.0f, 1.0f / 49.0f},
        {"  normalize: 0;\n", false, false, IM_Border::CONSTANT, 49, 1.0f, 1.0f},
        {"  kernellibrary: \"intAvg3x3\";\n  kerntype: \"int\";\n  border: \"mirror\";\n", true,
         true, IM_Border::MIRROR, 9, 1.0f / 9.0f, 1.0f / 9.0f},
        {"  kernellibrary: 2;\n  border: \"none\";\n", false, true, IM_Border::NONE, 9, 5.0f,
         0.0f},
        {"  border: \"hold\";\n  kernvals: < 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 5 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 >;\n  normalize: 0;\n", false, false,
         IM_Border::REPEAT, 49, 5.0f, 1.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read(std::string(theConvolve) + "n = convolve( src )\n{\n" + c.statements +
                         "}\n\n"));
        setSource("src", 16, 8, 0, 4);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list);
        auto *op = step ? dynamic_cast<IM_Convolve *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(op->getIntegerMath(), c.integer);
        EXPECT_EQ(op->getNormalize(), c.normalize);
        EXPECT_EQ(op->getBorderMode(), c.border);
        EXPECT_EQ(op->getFullWindow(), IM_Region(16, 8));
        EXPECT_EQ(op->getKernelWidth(), 7);
        EXPECT_EQ(op->getKernelHeight(), 7);
        op->setIntegerMath(false);
        ASSERT_TRUE(op->analyseKernel());
        ASSERT_EQ(op->getFloatKernel().size(), c.count);
        EXPECT_FLOAT_EQ(op->getFloatKernel()[c.count / 2], c.centre);
        EXPECT_FLOAT_EQ(op->getFloatKernel()[0], c.corner);
        ASSERT_EQ(step->getNumInputs(), 3);
        EXPECT_EQ(step->getInput(1), nullptr);
        EXPECT_EQ(step->getInput(2), nullptr);
        EXPECT_NE(step->getCacheList(), nullptr);
    }

    // The mask is the third input.
    resetProject();
    ASSERT_TRUE(read(std::string(theConvolve) + "n = convolve( src, , m )\n{\n}\n\n"));
    setSource("src", 16, 8, 0, 4);
    setSource("m", 16, 8, 0, 1);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list);
    auto *op = step ? dynamic_cast<IM_Convolve *>(step->getOp()) : nullptr;
    ASSERT_NE(op, nullptr) << errors();
    EXPECT_EQ(step->getInput(1), nullptr);
    EXPECT_EQ(step->getInput(2), cook("m", list));
    EXPECT_EQ(op->getMaskMode(), 1);
    EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(1), "Kernel Image  (optional)");
    EXPECT_STREQ(get<COP_Node>("n")->getInputLabel(2), "Mask Image   (optional)");
}

// Files older than 2.2 may hold "kernsize", which is skipped; from 2.2 on
// it is a parameter the node does not have.
TEST_F(COPNeighbourhoodTypes, ConvolveOldKernelSizeSkipped)
{
    resetProject();
    EXPECT_TRUE(read("version 2.1 \"01-Jan-2002\";\n"
                     "n = convolve( )\n{\n  kernsize: 5;\n  kernellibrary: 3;\n}\n"));
    EXPECT_EQ(errors(), "");
    int item = -1;
    EXPECT_TRUE(get<COP_Node>("n")->evalInt("kernellibrary", item, UT_Frame(1.0f)));
    EXPECT_EQ(item, 3);
    resetProject();
    read("version 2.2 \"01-May-2002\";\nn = convolve( )\n{\n  kernsize: 5;\n}\n");
    EXPECT_NE(errors(), "");
}

namespace {

// Keeps the viewer-output requests it hears as "kind,index".
class ViewerRequests
{
public:
    ViewerRequests() : myInterface(this) {}
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        if (auto *action = dynamic_cast<OP_ActionViewerOutput *>(msg))
            heard.push_back(std::to_string(action->getOutput()) + "," +
                            std::to_string(action->getOption()));
        return nullptr;
    }
    std::vector<std::string> heard;

private:
    MSG_OwnedInterface<ViewerRequests> myInterface;
};

const char *const thePin = "src = src( )\n{\n}\n\nref = src( )\n{\n}\n\n";

std::vector<float>
cornersOf(const IM_TransformPerspective *op)
{
    return std::vector<float>(op->getCorners(), op->getCorners() + 8);
}

} // namespace

// The corners as fractions of the output frame (the reference's size when
// one is connected), the filter (point sampled below high quality) and a
// quad whose sides cross refused.
TEST_F(COPNeighbourhoodTypes, CornerPinTransform)
{
    struct Case
    {
        const char *statements;
        bool reference;
        int quality;
        bool bilinear;
        std::vector<float> corners;
        const char *size;
    } cases[] = {
        {"", false, IM_Context::HIGH, true, {0, 0, 64, 0, 64, 32, 0, 32}, "64x32"},
        {"", false, IM_Context::MEDIUM, false, {0, 0, 64, 0, 64, 32, 0, 32}, "64x32"},
        {"", false, IM_Context::LOW, false, {0, 0, 64, 0, 64, 32, 0, 32}, "64x32"},
        {"  filter: \"nofilter\";\n", false, IM_Context::HIGH, false,
         {0, 0, 64, 0, 64, 32, 0, 32}, "64x32"},
        {"  top_right.x: 0.75;\n  bottom_left.y: 0.25;\n", true, IM_Context::HIGH, true,
         {0, 25, 200, 0, 150, 100, 0, 100}, "200x100"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.statements);
        resetProject();
        ASSERT_TRUE(read(std::string(thePin) + "n = cornerpin( src" +
                         (c.reference ? ", ref" : "") + " )\n{\n" + c.statements + "}\n\n"));
        setSource("src", 64, 32, 0, 4);
        setSource("ref", 200, 100, 0, 4);
        EXPECT_EQ(fullSize(), c.size);
        IM_Context context = output();
        context.setQuality(c.quality);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = cook("n", list, context);
        auto *op = step ? dynamic_cast<IM_TransformPerspective *>(step->getOp()) : nullptr;
        ASSERT_NE(op, nullptr) << errors();
        EXPECT_EQ(dynamic_cast<IM_TransformPerspectiveBilinear *>(op) != nullptr, c.bilinear);
        EXPECT_EQ(dynamic_cast<IM_TransformPerspectivePointSample *>(op) != nullptr, !c.bilinear);
        EXPECT_EQ(cornersOf(op), c.corners);
        ASSERT_EQ(step->getNumInputs(), 1);
        EXPECT_EQ(step->getInput(0), cook("src", list, context));
        EXPECT_NE(step->getCacheList(), nullptr);
    }

    for (const char *statements :
         {"  top_left.x: 1;\n  top_right.x: 0;\n", "  top_left.x: 0.5;\n  top_left.y: 0.5;\n"
                                                   "  top_right.x: 1;\n  top_right.y: 1;\n"
                                                   "  bottom_left.x: 0;\n  bottom_left.y: 0;\n"})
    {
        SCOPED_TRACE(statements);
        makeFiltered("cornerpin", statements, 64, 32);
        EXEC_ProcessList list;
        EXPECT_EQ(cook("n", list), nullptr);
        EXPECT_EQ(errors(), "Invalid transform in node 'n'");
    }
    // A filter outside its menu is reported instead of failing silently.
    makeFiltered("cornerpin", "  filter: 2;\n", 64, 32);
    EXEC_ProcessList list;
    EXPECT_EQ(cook("n", list), nullptr);
    EXPECT_EQ(errors(), "Unable to get value for parameter in node 'n'");
}

// A connected reference offers the pre-comp to viewers and shows it by
// default; its cook lays the pinned image over the reference, a reference
// of few channels made grey with an opaque alpha; an input of two channels
// is never composited.
TEST_F(COPNeighbourhoodTypes, CornerPinPreComp)
{
    resetProject();
    ASSERT_TRUE(read(std::string(thePin) + "n = cornerpin( src )\n{\n}\n\n"));
    setSource("src", 64, 32, 0, 4, 1.0f, 0);
    setSource("ref", 200, 100, 0, 1);
    auto *n = get<COP_Node>("n");
    ViewerRequests viewer;
    n->addListener(viewer.getAddress());
    EXPECT_EQ(n->getNumViewerOutputs(), 0);
    n->setInput(1, node("ref"), 0);
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(viewer.heard, std::vector<std::string>{"2,0"});
    EXPECT_EQ(n->getNumViewerOutputs(), 1);
    int index = -1, kind = -1;
    n->getViewerDefault(index, kind);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(kind, IM_Context::USER_DEFINED);
    UT_CharString label;
    n->getViewerOutputLabel(0, label);
    EXPECT_STREQ(label.buffer(), "Temp Pre-comp");
    EXPECT_STREQ(n->getInputLabel(1), "Reference");

    IM_Context preComp = output();
    preComp.setReferenceKind(IM_Context::USER_DEFINED);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list, preComp);
    auto *over = step ? dynamic_cast<IM_Over *>(step->getOp()) : nullptr;
    ASSERT_NE(over, nullptr) << errors();
    EXPECT_TRUE(over->getPremultiplyA());
    ASSERT_EQ(step->getNumInputs(), 4);
    ASSERT_NE(step->getInput(0), nullptr);
    auto *pin = dynamic_cast<IM_TransformPerspective *>(step->getInput(0)->getOp());
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(cornersOf(pin), (std::vector<float>{0, 0, 200, 0, 200, 100, 0, 100}));
    ASSERT_NE(step->getInput(1), nullptr);
    auto *grey = dynamic_cast<IM_Combine *>(step->getInput(1)->getOp());
    ASSERT_NE(grey, nullptr);
    const int a = IM_Combine::CHANNEL_A;
    EXPECT_EQ(grey->getChannels(), (std::vector<int>{a | 0, a | 0, a | 0, IM_Combine::ONE}));

    // The plain output is the transform alone; so is the pre-comp of a
    // two-channel input.
    EXEC_ProcessList plain;
    step = cook("n", plain);
    ASSERT_NE(step, nullptr);
    EXPECT_NE(dynamic_cast<IM_TransformPerspective *>(step->getOp()), nullptr);
    setSource("src", 64, 32, 0, 2);
    EXEC_ProcessList twoChannels;
    step = cook("n", twoChannels, preComp);
    ASSERT_NE(step, nullptr) << errors();
    EXPECT_NE(dynamic_cast<IM_TransformPerspective *>(step->getOp()), nullptr);

    n->setDisabled(true);
    EXPECT_EQ(n->getNumViewerOutputs(), 0);
    EXPECT_EQ(fullSize(), "64x32");
    n->setDisabled(false);
    n->setInput(1, nullptr, 0);
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(viewer.heard, (std::vector<std::string>{"2,0", "1,0"}));
    EXPECT_EQ(n->getNumViewerOutputs(), 0);
}
