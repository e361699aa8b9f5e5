/*
 * Generates an image of one constant colour, without inputs. The cook first maps the context's
 * frame through "sequence_range" and then reads the other parameters at the mapped frame, so
 * animation follows the remapping. From size, bit depth and channel choice it builds the
 * descriptor, and from the two colours the fill and backing values. The size calculation is shared
 * with computeFullSize, and the remap parameter with computeSampleRange.
 */
#include "COP_Color.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessNode.h"
#include "IM_Color.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_SampleRemap.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <cmath>
#include <vector>

namespace {

// The lookup keys follow the parameter names in define(). The row of nulls ends the table, as no
// length is passed along with it.
const UT_PopupHelpEntry theHelp[] = {
    {"color", "", ""},
    {"color.color", "", "The fill color"},
    {"color.color.red", "", "Amount of red in fill color"},
    {"color.color.green", "", "Amount of green in fill color"},
    {"color.color.blue", "", "Amount of blue in fill color"},
    {"color.color.alpha", "", "Amount of alpha for fill color"},
    {"color.size", "", "Image size in pixels"},
    {"color.size.width", "", "Image width in pixels"},
    {"color.size.height", "", "Image height in pixels"},
    {"color.bit_depth", "", "Set the bit depth (pixel type)"},
    {"color.output", "", "Which channels area created by this node"},
    {"color.sequence_range", "", "Start frame and number of frames created by this node"},
    {"color.backing_color", "", "Color of an empty image"},
    {"color.backing_color.red", "", "Red value of an empty image"},
    {"color.backing_color.green", "", "Green value of an empty image"},
    {"color.backing_color.blue", "", "Blue value of an empty image"},
    {"color.backing_color.alpha", "", "Alpha value of an empty image"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Color::COP_Color(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    setTimeline(true);
    setThumbnail(true);
}

COP_Color::~COP_Color() = default;

// Gives null both when the parameter is missing and when it is of another class, so callers have
// to test the result.
PRM_SampleRemap *
COP_Color::getSampleRemap()
{
    return dynamic_cast<PRM_SampleRemap *>(getParm("sequence_range"));
}

// The size is read at the given frame while the scale comes from the context; the two frames
// differ when the cook passes a remapped one. On failure width and height are left unchanged.
bool
COP_Color::getScaledSize(int &width, int &height, const IM_Context &context, const UT_Frame &at)
{
    std::vector<UT_Value> size;
    if (!evalList("size", size, at) || size.size() < 2)
        return false;
    // Integers are taken directly and other values go through float, where the cast cuts off the
    // fraction: 100.7 becomes 100.
    const auto pixels = [](const UT_Value &v) {
        return v.getType() == UT_Value::INT ? v.getInt() : int(COP_ParmStd::getFloatValue(v));
    };
    width = COP_ParmStd::scalePixels(context.getScaleX(), pixels(size[0]));
    height = COP_ParmStd::scalePixels(context.getScaleY(), pixels(size[1]));
    return true;
}

// The order matters: the frame has to be mapped before any parameter is read, since the remaining
// ones are evaluated at the mapped frame.
EXEC_ProcessNode *
COP_Color::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    PRM_SampleRemap *remap = getSampleRemap();
    if (!remap)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    UT_Frame frame;
    if (!remap->evalFrame(context.getFrame(), frame))
    {
        // The message needs a whole frame number. Adding a half and taking the floor rounds to the
        // nearest: 11.6 gives 12, and -2.6 gives -3, where a plain cast would give -2.
        addError(COP_Error::FRAME_RANGE, int(std::floor(float(context.getFrame()) + 0.5f)));
        return nullptr;
    }
    int width = 0, height = 0;
    UT_Value depth, output;
    std::vector<UT_Value> color, backing;
    if (!getScaledSize(width, height, context, frame) || !evalValue("bit_depth", depth, frame) ||
        !evalValue("output", output, frame) || !evalList("color", color, frame) ||
        !evalList("backing_color", backing, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }

    // A value that is not an integer is passed as -1, which is no menu position.
    if (!checkMenuItem("bit_depth", depth.getType() == UT_Value::INT ? depth.getInt() : -1, 3))
        return nullptr;
    const int channelCode = COP_ParmStd::getOutputChannels(output);
    // Code 0 makes a single channel, 1 makes three, and other codes make four.
    const int channels = channelCode == 0 ? 1 : channelCode == 1 ? 3 : 4;
    IM_ImgDesc desc(IM_Region(width, height), COP_ParmStd::getBitDepth(depth), channels);
    desc.setPremultiplied(0);
    std::vector<float> fill;
    // A single-channel image holds the alpha, so both colours are read at index 3 of their red,
    // green, blue, alpha order.
    if (channels == 1)
    {
        desc.setBackingColor({COP_ParmStd::getFloatValue(backing, 3)});
        fill = {COP_ParmStd::getFloatValue(color, 3)};
    }
    else
    {
        // The backing colour gets exactly as many values as the image has channels.
        std::vector<float> back;
        for (int c = 0; c < channels; ++c)
            back.push_back(COP_ParmStd::getFloatValue(backing, size_t(c)));
        desc.setBackingColor(back);
        // The fill takes all four components even for three channels; setValues is told the
        // channel count, so the alpha is then left over. What matters is that the vector holds at
        // least that many values.
        for (size_t c = 0; c < 4; ++c)
            fill.push_back(COP_ParmStd::getFloatValue(color, c));
    }

    auto *op = new IM_Color;
    op->setResultDesc(desc);
    op->setValues(fill.data(), channels);
    EXEC_ProcessNode *step = addStep(list, op, {});
    cacheStep(step, context, false);
    return step;
}

// Uses the context's own frame without the remapping, so a size can be given for frames outside
// "sequence_range" too.
bool
COP_Color::computeFullSize(int &width, int &height, const IM_Context &context)
{
    return getScaledSize(width, height, context, context.getFrame());
}

// The frames on offer are those of the remap parameter; the two integer arguments play no part.
// Without the parameter it returns false and does not touch the range.
bool
COP_Color::computeSampleRange(UT_FrameRange &range, int, int)
{
    PRM_SampleRemap *remap = getSampleRemap();
    return remap && remap->getFrameRange(range);
}

OP_Operator *
COP_Color::define()
{
    PRM_DeclList list;
    const PRM_DeclRange unit(UT_Value(0.0f), UT_Value(1.0f));
    list.addColorGroup(0x8001, 4, PRM_Name("color", "Color"), PRM_DeclDefault(1.0f), unit,
                       PRM_UI_COLOR_EDITOR);
    // An array of two defaults, width first, in the order getScaledSize reads them back.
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
    // Four defaults in red, green, blue, alpha order; the cook relies on alpha being the last.
    const PRM_DeclDefault *back = COP_ParmStd::getBackingColorDefaults();
    list.addColorGroup(1, 4, PRM_Name("backing_color", "Backing Color"),
                       {back[0], back[1], back[2], back[3]}, unit, PRM_UI_COLOR_EDITOR);
    return new OP_Operator("color", "Color", &list, theHelp, "COP_Color", 0, 0, 1, 1, 0);
}

OP_Node *
COP_Color::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Color(name, parent, op);
}

void
COP_Color::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Color::create, &COP_Color::define, nullptr));
}
