/*
 * Builds a single image step that needs no input: a colour ramp along a line, over a backing
 * colour. Cooking first maps the requested frame through the node's sample remap, then evaluates
 * the parameters at the mapped frame, and only then creates the image operator. Every check comes
 * before the first bare allocation, so the early returns leave nothing behind. The parameter names
 * declared in define are the strings cook evaluates, and the two must stay in step.
 */
#include "COP_Gradient.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessNode.h"
#include "FC_Curve.h"
#include "FC_GradientCurve.h"
#include "IM_Context.h"
#include "IM_Gradient.h"
#include "IM_ImgDesc.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_AnimCurve.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_SampleRemap.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The table is handed to OP_Operator without a length, so the row of null pointers is what marks
// its end and must stay last.
const UT_PopupHelpEntry theHelp[] = {
    {"gradient", "", ""},
    {"gradient.gradient", "", ""},
    {"gradient.line_start", "", "Starting point of line"},
    {"gradient.line_start.x", "", "X coordinate of start of line"},
    {"gradient.line_start.y", "", "Y coordinate of start of line"},
    {"gradient.line_end", "", "Ending point of line"},
    {"gradient.line_end.x", "", "X coordinate of end of line"},
    {"gradient.line_end.y", "", "Y coordinate of end of line"},
    {"gradient.size", "", "Image size in pixels"},
    {"gradient.size.width", "", "Image width in pixels"},
    {"gradient.size.height", "", "Image height in pixels"},
    {"gradient.bit_depth", "", "Set the bit depth (pixel type)"},
    {"gradient.output", "", "Which channels area created by this node"},
    {"gradient.sequence_range", "", "Start frame and number of frames created by this node"},
    {"gradient.backing_color", "", "Color of an empty image"},
    {"gradient.backing_color.red", "", "Red value of an empty image"},
    {"gradient.backing_color.green", "", "Green value of an empty image"},
    {"gradient.backing_color.blue", "", "Blue value of an empty image"},
    {"gradient.backing_color.alpha", "", "Alpha value of an empty image"},
    {nullptr, nullptr, nullptr},
};

// Reading past the end of the list gives 0, so cook can index a short list without checking its
// size first.
float
floatOf(const std::vector<UT_Value> &values, size_t i)
{
    return i < values.size() ? COP_ParmStd::getFloatValue(values[i]) : 0.0f;
}

} // namespace

COP_Gradient::COP_Gradient(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Color(name, parent, op)
{
}

COP_Gradient::~COP_Gradient() = default;

EXEC_ProcessNode *
COP_Gradient::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    PRM_SampleRemap *remap = getSampleRemap();
    if (!remap)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    UT_Frame frame;
    // From here on the parameters use the remapped frame, while getFullSize and cacheStep still
    // receive the original context.
    if (!remap->evalFrame(context.getFrame(), frame))
    {
        // The error names the requested frame, not the remapped one, rounded to the nearest whole
        // number: 12.4 is reported as 12 and 12.5 as 13.
        addError(COP_Error::FRAME_RANGE, int(std::floor(float(context.getFrame()) + 0.5f)));
        return nullptr;
    }
    std::vector<UT_Value> size, start, end, backing;
    UT_Value depth, output;
    PRM_AnimCurve *ramp = getParmAnimCurve("gradient");
    // The ramp is built as a curve for the remapped frame. A missing ramp parameter leaves the
    // pointer null, which the next test reports like any other unreadable parameter. The
    // unique_ptr deletes the curve on every way out of this method.
    std::unique_ptr<FC_Curve> curve(ramp ? ramp->buildCurve(frame) : nullptr);
    // Evaluation stops at the first failure. The size list is evaluated here only to detect a
    // failure; the dimensions used below come from getFullSize.
    if (!evalList("size", size, frame) || !evalValue("bit_depth", depth, frame) ||
        !evalValue("output", output, frame) || !curve || !evalList("line_start", start, frame) ||
        !evalList("line_end", end, frame) || !evalList("backing_color", backing, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    int width = 0, height = 0;
    if (!getFullSize(width, height, context))
        return nullptr;

    // A depth that is not an integer is passed on as -1, which is no menu position, so getInt is
    // never called on a value of another type.
    if (!checkMenuItem("bit_depth", depth.getType() == UT_Value::INT ? depth.getInt() : -1, 3))
        return nullptr;
    // Code 0 gives one channel, code 1 gives three and every other code gives four.
    const int channelCode = COP_ParmStd::getOutputChannels(output);
    const int channels = channelCode == 0 ? 1 : channelCode == 1 ? 3 : 4;
    IM_ImgDesc desc(IM_Region(width, height), COP_ParmStd::getBitDepth(depth), channels);
    // The backing colour needs one value per channel. A one-channel image takes entry 3, the alpha
    // value; otherwise entries 0 up to channels - 1 are used in order.
    std::vector<float> back;
    if (channels == 1)
        back = {floatOf(backing, 3)};
    else
        for (int c = 0; c < channels; ++c)
            back.push_back(floatOf(backing, size_t(c)));
    desc.setBackingColor(back);

    auto *gradient = new FC_GradientCurve;
    gradient->setCurve(curve.get());
    auto *op = new IM_Gradient;
    op->setGradient(gradient);
    op->setResultDesc(desc);
    // The end points are fractions of the full size and become pixels here. With the default
    // points (0, 0) and (1, 1), a 640 by 480 image gets a line from (0, 0) to (640, 480).
    op->setLine(floatOf(start, 0) * float(width), floatOf(start, 1) * float(height),
                floatOf(end, 0) * float(width), floatOf(end, 1) * float(height));
    // A one-channel image uses ramp channel 3, matching the alpha entry chosen for its backing
    // colour.
    if (channels == 1)
        op->setChannel(3);
    EXEC_ProcessNode *step = addStep(list, op, {});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_Gradient::define()
{
    PRM_DeclList list;
    list.addGradient(PRM_FLAG_ANIMATE, 4, PRM_Name("gradient", "Gradient"));
    list.addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("line_start", "Line Start"),
               {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    list.addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("line_end", "Line End"),
               {PRM_DeclDefault(1.0f), PRM_DeclDefault(1.0f)}, PRM_DeclRange());
    const PRM_DeclDefault *size = COP_ParmStd::getSizeDefaults();
    list.addWidthHeight(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("size", "Size"),
                        {size[0], size[1]}, PRM_DeclRange(UT_Value(1), UT_Value(5000), true));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("bit_depth", "Bit Depth"),
                         *COP_ParmStd::getBitDepthDefault(), COP_ParmStd::buildBitDepthMenu(),
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("output", "Channels"),
                         *COP_ParmStd::getOutputChannelsDefault(),
                         COP_ParmStd::buildOutputChannelsMenu(), PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_SAMPLE_REMAP, 1, PRM_Name("sequence_range", "Frames"),
                         *COP_ParmStd::getSequenceRangeDefault(), PRM_DeclRange(),
                         PRM_UI_BY_TYPE));
    const PRM_DeclDefault *back = COP_ParmStd::getBackingColorDefaults();
    list.addColorGroup(1, 4, PRM_Name("backing_color", "Backing Color"),
                       {back[0], back[1], back[2], back[3]},
                       PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)), PRM_UI_COLOR_EDITOR);
    return new OP_Operator("gradient", "Gradient", &list, theHelp, "COP_Gradient", 0, 0, 1, 1, 0);
}

OP_Node *
COP_Gradient::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Gradient(name, parent, op);
}

void
COP_Gradient::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Gradient::create, &COP_Gradient::define, nullptr));
}
