/*
 * Blurs an image over time by averaging the input's frames around the current one with the weights
 * of a filter kernel. cook reads the kernel size, the weights and the window of frames, folds
 * window frames that share a source frame into runs, and chains one IM_TimeBlur step per run, each
 * adding its image to the sum so far. getInputInfo uses the same size and window to report an area
 * that covers the frames read. The size must be known first, since both the weights and the window
 * are derived from it.
 */
#include "COP_TimeBlur.h"

#include "COP_Error.h"
#include "COP_FrameMaps.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Filter.h"
#include "IM_TimeBlur.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// The keys name parameters by their dotted path, and the null entry ends the table.
const UT_PopupHelpEntry theHelp[] = {
    {"timeblur", "", ""},
    {"timeblur.filtops", "", ""},
    {"timeblur.filtops.filttype", "", ""},
    {"timeblur.filtops.mitb", "", ""},
    {"timeblur.filtops.mitc", "", ""},
    {"timeblur.filtops.windtype", "", ""},
    {"timeblur.filtops.kaisa", "", ""},
    {"timeblur.kernel_size", "", ""},
    {"timeblur.frame_offset", "", ""},
    {"timeblur.direction", "", ""},
    {"timeblur.channel_select", "", "Controls what channels in the image are modified"},
    {nullptr, nullptr, nullptr},
};

// The resampling filters behind the kernel shapes box, triangle,
// quadratic, cubic and Gaussian.
const int theShapes[] = {IM_Filter::BOX, IM_Filter::TRIANGLE, IM_Filter::QUADRATIC,
                         IM_Filter::CUBIC, IM_Filter::GAUSSIAN};

// What one frame of the kernel costs in the processing list, at most.
const double theStepBytes = 4096.0;

// The whole frames of a range: from the first at or after its start to the
// last before its end.
int
firstWholeFrame(const UT_FrameRange &range)
{
    // Taking off a small amount before rounding up makes a start a hair above a whole frame count
    // as that frame: 5.000005 gives 5, while 5.25 gives 6.
    return int(std::ceil(float(range.getStart()) - 0.00001f));
}

int
lastWholeFrame(const UT_FrameRange &range)
{
    // The end is exclusive: a range ending at 11 has 10 as its last whole frame, and so has one
    // ending at 10.5.
    return int(std::ceil(float(range.getEnd()) - 0.00001f)) - 1;
}

IM_Context
atFrame(const IM_Context &context, int frame)
{
    // Works on a copy, so the caller's context keeps its own frame.
    IM_Context aimed(context);
    aimed.setFrame(UT_Frame(float(frame)));
    return aimed;
}

} // namespace

COP_TimeBlur::COP_TimeBlur(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_TimeBlur::~COP_TimeBlur() = default;

bool
COP_TimeBlur::getKernelSize(const UT_Frame &frame, int &size) const
{
    if (!evalInt("kernel_size", size, frame))
        return false;
    // An odd size gives the kernel a middle frame: 4 becomes 5 and 0 becomes 1. Negative odd sizes
    // pass through here and are turned down by getKernelWeights, which needs at least 1.
    if (size % 2 == 0 && size < INT_MAX)
        ++size;
    // Every frame of the kernel is a step of the list, with its operation
    // and its instruction.
    return checkWorkBytes(double(size) * theStepBytes, "kernel_size");
}

bool
COP_TimeBlur::getChannelMask(const UT_Frame &frame, int &mask) const
{
    UT_Value value;
    if (!evalValue("channel_select", value, frame))
        return false;
    mask = COP_ParmStd::getChannelMask(value);
    return true;
}

bool
COP_TimeBlur::getKernelWeights(const UT_Frame &frame, int size, std::vector<float> &weights) const
{
    int shape = 0;
    // The shape is used as an index into theShapes, so this bound, that array and the menu in
    // define have to change together.
    if (!evalInt("kernel_shape", shape, frame) || shape < 0 || shape > 4 || size < 1)
        return false;
    IM_Filter kernel(theShapes[shape], IM_Filter::WINDOW_NONE, size, nullptr, 1.0f / 3.0f,
                     1.0f / 3.0f, 6.5f);
    // The weights are copied out because the kernel that holds them is local.
    weights.assign(kernel.getWeights(), kernel.getWeights() + kernel.getSize());
    return true;
}

bool
COP_TimeBlur::getTimeWindow(const UT_Frame &frame, int size,
                            COP_FrameMaps::TimeWindow &window) const
{
    int offset = 0, direction = 0;
    return evalInt("frame_offset", offset, frame) && evalInt("direction", direction, frame) &&
           COP_FrameMaps::timeWindow(direction, float(frame), size, offset, window);
}

// A disabled node reports its input unchanged. Otherwise the descriptor comes from the current
// whole frame, and only its window is widened.
bool
COP_TimeBlur::getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index)
{
    UT_FrameRange range;
    int size = 0;
    COP_FrameMaps::TimeWindow window;
    if (isDisabled())
        return COP_Node::getInputInfo(desc, context, index);
    if (!getInputSampleRange(range, index) || !getKernelSize(context.getFrame(), size) ||
        !getTimeWindow(context.getFrame(), size, window))
        return false;
    // The context may sit between frames; the input is described at a whole frame, the same one
    // cook treats as current.
    const int current = COP_FrameMaps::wholeFrame(context.getFrame());
    if (!range.contains(UT_Frame(float(current))) ||
        !COP_Node::getInputInfo(desc, atFrame(context, current), index))
        return false;
    IM_Region united = desc.getWindow();
    for (int t = window.start; t < window.start + window.length; ++t)
    {
        // The current frame is already in the union, and a frame outside the range has no image to
        // describe.
        if (t == current || !range.contains(UT_Frame(float(t))))
            continue;
        IM_ImgDesc other;
        if (!COP_Node::getInputInfo(other, atFrame(context, t), index))
            return false;
        // Only the window is taken from the neighbours; the other properties in the result are
        // those of the current frame.
        united.unionWith(other.getWindow());
    }
    desc.setWindow(united);
    return true;
}

EXEC_ProcessNode *
COP_TimeBlur::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const UT_Frame &frame = context.getFrame();
    UT_FrameRange range;
    int mask = 0, size = 0;
    std::vector<float> weights;
    COP_FrameMaps::TimeWindow window;
    if (!getInputSampleRange(range, 0))
        return nullptr;
    // The order of these calls matters: getKernelSize fills in size, which the next two read, and
    // its work limit is checked before a list of that many weights is allocated.
    if (!getChannelMask(frame, mask) || !getKernelSize(frame, size) ||
        !getKernelWeights(frame, size, weights) || !getTimeWindow(frame, size, window))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // A window shorter than the kernel uses only part of the weights, so they are adjusted to it
    // before the loop below picks them out.
    if (window.length < size)
        COP_FrameMaps::rebalanceWeights(weights, window);

    const int first = firstWholeFrame(range);
    const int last = lastWholeFrame(range);
    const int current = COP_FrameMaps::wholeFrame(frame);
    // Like every other node, no image for a frame the input does not have.
    if (!range.contains(UT_Frame(float(current))))
    {
        addError(COP_Error::FRAME_RANGE, current);
        return nullptr;
    }
    // Frames of the kernel beyond the input's ends hold its first or last
    // frame: a run of kernel frames on one source frame is one step with
    // the run's summed weight, so that the steps are as many as the frames
    // the kernel reaches, not its size. Where no frame is held this is one
    // step per kernel frame, with its own weight.
    struct Run
    {
        // The input frame this run reads, inside the input's range.
        int source;
        // Sum of the kernel weights of the run's frames, kept in double while adding and narrowed
        // to float for the step.
        double weight;
        // True when one of the run's kernel frames is the current frame, even if others in the run
        // are held frames.
        bool current;
    };
    std::vector<Run> runs;
    for (int i = 0; i < window.length; ++i)
    {
        const int t = window.start + i;
        // With an input of frames 1 to 10 and a window from -1 to 3, the sources are 1, 1, 1, 2
        // and 3. That makes three runs, the first carrying three weights and, at frame 1, the
        // current mark.
        const int source = std::min(std::max(t, first), last);
        const double weight = weights[size_t(window.firstWeight + i)];
        // Comparing with the last run is enough: t only rises, so equal sources are next to each
        // other.
        if (!runs.empty() && runs.back().source == source)
        {
            runs.back().weight += weight;
            runs.back().current = runs.back().current || t == current;
        }
        else
            runs.push_back({source, weight, t == current});
    }
    EXEC_ProcessNode *sum = nullptr;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        // The input is fetched before the operation is made, so a failure here leaves no operation
        // to release.
        EXEC_ProcessNode *input = getInputOp(0, atFrame(context, runs[i].source), list);
        if (!input)
            return nullptr;
        auto *op = new IM_TimeBlur;
        op->setWeight(float(runs[i].weight));
        op->setChannelMask(mask);
        op->setCurrentFrame(runs[i].current);
        op->setFinal(i + 1 == runs.size());
        // Each step takes its source image and the sum before it; the first has a null sum, and
        // only the last is marked final.
        sum = addStep(list, op, {input, sum});
    }
    // An empty window makes no runs, which leaves the sum null and nothing to cache.
    if (sum)
        cacheStep(sum, context, false);
    return sum;
}

OP_Operator *
COP_TimeBlur::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("kernel_size", "Kernel Size"),
                         PRM_DeclDefault(3),
                         PRM_DeclRange(UT_Value(3), UT_Value(31), true, false),
                         PRM_UI_BY_TYPE));
    // Items are in the order of theShapes, because the chosen position is the index
    // getKernelWeights uses. The default 4 is the Gaussian.
    auto *shapes = new PRM_NameList;
    shapes->push_back(PRM_Name("box", "Box"));
    shapes->push_back(PRM_Name("triangle", "Triangle"));
    shapes->push_back(PRM_Name("quadratic", "Quadratic"));
    shapes->push_back(PRM_Name("cubic", "Cubic"));
    shapes->push_back(PRM_Name("gaussian", "Gaussian"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("kernel_shape", "Kernel Shape"),
                         PRM_DeclDefault(4), shapes, PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("frame_offset", "Frame Offset"),
                         PRM_DeclDefault(0), PRM_DeclRange(UT_Value(-15), UT_Value(15)),
                         PRM_UI_BY_TYPE));
    // The position in this menu goes to COP_FrameMaps::timeWindow as a plain number, so the order
    // here is part of that call's contract.
    auto *directions = new PRM_NameList;
    directions->push_back(PRM_Name("past", "Past Only"));
    directions->push_back(PRM_Name("future", "Future Only"));
    directions->push_back(PRM_Name("both", "Past and Future"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("direction", "Direction"), PRM_DeclDefault(2),
                         directions, PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel_select", "Channel Select"),
                         *COP_ParmStd::getChannelSelectDefault(), PRM_DeclRange(),
                         PRM_UI_RGBA_SELECT));
    return new OP_Operator("timeblur", "Time Blur", &list, theHelp, "COP_TimeBlur", 1, 1, 1, 1,
                           0);
}

OP_Node *
COP_TimeBlur::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_TimeBlur(name, parent, op);
}

void
COP_TimeBlur::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_TimeBlur::create, &COP_TimeBlur::define, nullptr));
}
