/*
 * Generates video colour bars as a source node: no input is read, and one IM_ColorBars operation
 * is set up from the node's parameters. The requested frame first goes through the
 * "sequence_range" remap, and the frame that comes out is the one at which cook evaluates the
 * parameters. Size and frame range are answered separately from cook, so the 720-pixel width and
 * the two heights must agree with what the operation draws. define() fixes the menu orders that
 * cook and computeFullSize test by index.
 */
#include "COP_ColorBars.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ColorBars.h"
#include "IM_Context.h"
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

// Each key is the type name and a parameter name from define() joined by dots, so renaming a
// parameter there means renaming its row here. The row of nulls ends the table, which carries no
// count.
const UT_PopupHelpEntry theHelp[] = {
    {"colorbars", "", ""},
    {"colorbars.standard", "", "Controls the video standard to use when computing the bars"},
    {"colorbars.intensity", "", "Controls the output intensity level"},
    {"colorbars.bit_depth", "", "Set the bit depth (pixel type)"},
    {"colorbars.output", "", "Which channels area created by this node"},
    {"colorbars.sequence_range", "", "Start frame and number of frames created by this node"},
    {"colorbars.backing_color", "", "Color of an empty image"},
    {"colorbars.backing_color.red", "", "Red value of an empty image"},
    {"colorbars.backing_color.green", "", "Green value of an empty image"},
    {"colorbars.backing_color.blue", "", "Blue value of an empty image"},
    {"colorbars.backing_color.alpha", "", "Alpha value of an empty image"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_ColorBars::COP_ColorBars(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    setTimeline(true);
    setThumbnail(true);
}

COP_ColorBars::~COP_ColorBars() = default;

// The cast gives null both when the parameter does not exist and when it is of another type, so
// callers need just the one null test.
PRM_SampleRemap *
COP_ColorBars::getSampleRemap()
{
    return dynamic_cast<PRM_SampleRemap *>(getParm("sequence_range"));
}

EXEC_ProcessNode *
COP_ColorBars::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    PRM_SampleRemap *remap = getSampleRemap();
    if (!remap)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // The remap turns the requested frame into the node's own frame, and the evaluations below use
    // that result rather than the context's frame. A frame the remap refuses is reported as the
    // nearest whole number, with halves going up: 11.5 is reported as 12.
    UT_Frame frame;
    if (!remap->evalFrame(context.getFrame(), frame))
    {
        addError(COP_Error::FRAME_RANGE, int(std::floor(float(context.getFrame()) + 0.5f)));
        return nullptr;
    }
    // The evaluations are chained with ||, so the first one that fails skips the rest and a single
    // error is added however many parameters are bad.
    int standard = 0, intensity = 0;
    UT_Value depth, output;
    std::vector<UT_Value> backing;
    if (!evalInt("standard", standard, frame) || !evalInt("intensity", intensity, frame) ||
        !evalValue("bit_depth", depth, frame) || !evalValue("output", output, frame) ||
        !evalList("backing_color", backing, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // A depth that is not an integer is passed on as -1, which is no index of a menu item.
    if (!checkMenuItem("bit_depth", depth.getType() == UT_Value::INT ? depth.getInt() : -1, 3))
        return nullptr;
    // The menu's items are RGB and RGBA: one past the standard output codes.
    const bool rgbOnly =
        output.getType() == UT_Value::INT &&
        COP_ParmStd::getOutputChannels(UT_Value(output.getInt() + 1)) == 1;
    // An output value that is not an integer also ends up here as four channels. With three
    // channels the loop below stops before the alpha of the backing colour, so that value has no
    // effect on an RGB image.
    const int channels = rgbOnly ? 3 : 4;
    std::vector<float> back;
    for (int c = 0; c < channels; ++c)
        back.push_back(COP_ParmStd::getFloatValue(backing, size_t(c)));

    // Scale goes to the operation from the same context that computeFullSize uses, which keeps the
    // drawn image and the announced size together.
    auto *op = new IM_ColorBars;
    op->setStandard(standard == 0 ? IM_ColorBars::NTSC : IM_ColorBars::PAL);
    op->setIntensity(intensity == 0 ? 0.75f : 1.0f);
    op->setBitDepth(COP_ParmStd::getBitDepth(depth));
    op->setBackingColor(back);
    op->setChannels(channels);
    op->setScale(context.getScaleX(), context.getScaleY());
    EXEC_ProcessNode *step = addStep(list, op, {});
    cacheStep(step, context, false);
    return step;
}

bool
COP_ColorBars::computeFullSize(int &width, int &height, const IM_Context &context)
{
    int standard = 0;
    if (!evalInt("standard", standard, context.getFrame()))
        return false;
    // At a scale of 0.5 in both directions NTSC gives 360 x 243 and PAL 360 x 288. The test for 0
    // must match the one in cook.
    width = COP_ParmStd::scalePixels(context.getScaleX(), 720);
    height = COP_ParmStd::scalePixels(context.getScaleY(), standard == 0 ? 486 : 576);
    return true;
}

bool
COP_ColorBars::computeSampleRange(UT_FrameRange &range, int, int)
{
    PRM_SampleRemap *remap = getSampleRemap();
    // Without a remap the result is false and the range is left untouched.
    return remap && remap->getFrameRange(range);
}

OP_Operator *
COP_ColorBars::define()
{
    PRM_DeclList list;
    // The stored value is the item's position: cook takes 0 as NTSC and anything else as PAL. New
    // standards therefore belong at the end, together with new cases in cook and computeFullSize.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("standard", "Standard"),
                         *COP_ParmStd::getIntZeroDefault(),
                         new PRM_NameList{PRM_Name("ntsc", "NTSC"), PRM_Name("pal", "PAL")},
                         PRM_UI_MENU));
    // Position matters here too, as cook maps 0 to a level of 0.75 and other values to 1.0.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("intensity", "Intensity"),
                         *COP_ParmStd::getIntZeroDefault(),
                         new PRM_NameList{PRM_Name("75pcent", "75%"), PRM_Name("100pcent", "100%")},
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("bit_depth", "Bit Depth"),
                         *COP_ParmStd::getIntZeroDefault(), COP_ParmStd::buildBitDepthMenu(),
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("output", "Channels"),
                         *COP_ParmStd::getIntOneDefault(),
                         new PRM_NameList{PRM_Name("rgb", "RGB only"),
                                          PRM_Name("rgba", "RGB Alpha")},
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_SAMPLE_REMAP, 1, PRM_Name("sequence_range", "Frames"),
                         *COP_ParmStd::getSequenceRangeDefault(), PRM_DeclRange(),
                         PRM_UI_BY_TYPE));
    const PRM_DeclDefault *back = COP_ParmStd::getBackingColorDefaults();
    list.addColorGroup(1, 4, PRM_Name("backing_color", "Backing Color"),
                       {back[0], back[1], back[2], back[3]},
                       PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)), PRM_UI_COLOR_EDITOR);
    return new OP_Operator("colorbars", "Color Bars", &list, theHelp, "COP_ColorBars", 0, 0, 1, 1,
                           0);
}

OP_Node *
COP_ColorBars::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_ColorBars(name, parent, op);
}

void
COP_ColorBars::registerType()
{
    // If there is no table the type is silently left unregistered.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_ColorBars::create, &COP_ColorBars::define, nullptr));
}
