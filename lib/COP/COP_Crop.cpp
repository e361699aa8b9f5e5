/*
 * Cuts a rectangle, given as a corner and a size in fractions of the input frame, out of the image
 * and can make it the new output frame. cook refuses fractions that scale too far, rounds the
 * others to pixels, then adds a crop step and, where needed, a shift to the origin.
 * computeFullSize has to round in the same way, or the reported size would disagree with the
 * pixels that cook delivers.
 */
#include "COP_Crop.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_Crop.h"
#include "IM_Offset.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"crop", "", ""},
    {"crop.corner", "", ""},
    {"crop.corner.x", "", "The X position of the lower left corner of the output image"},
    {"crop.corner.y", "", "The Y position of the lower left corner of the output image"},
    {"crop.size", "", ""},
    {"crop.size.width", "", "The width of the output image"},
    {"crop.size.height", "", "The height of the output image"},
    {"crop.cropfull", "", "If set, output size is changed to crop width and height"},
    {nullptr, nullptr, nullptr},
};

const unsigned thePairFlags = 0x1001;

} // namespace

COP_Crop::COP_Crop(const char *name, OP_Node *parent, OP_Operator *op) : COP_Node(name, parent, op)
{
}

COP_Crop::~COP_Crop() = default;

int
COP_Crop::toPixels(int n, float f)
{
    // Held within what a window addresses, so the conversion is defined.
    const double pixels = std::floor(double(n) * double(f) + 0.5);
    // cook has already refused larger values through checkPixels, but computeFullSize doesn't call
    // it, so there this clamp is what bounds the result.
    return int(std::max(-double(theLargestOffset), std::min(double(theLargestOffset), pixels)));
}

bool
COP_Crop::checkPixels(int width, int height, const std::vector<UT_Value> &values,
                      const char *xName, const char *yName) const
{
    for (size_t i = 0; i < 2 && i < values.size(); ++i)
    {
        // The first value scales with the width and the second with the height. The absolute value
        // makes the limit hold for negative corners and sizes too.
        const double pixels =
            std::fabs(double(i == 0 ? width : height) * COP_ParmStd::getFloatValue(values[i]));
        if (pixels > theLargestOffset)
        {
            const std::string problem = "is beyond " + std::to_string(theLargestOffset) +
                                        " pixels of the image";
            // Stops at the first value over the limit, so at most one is reported for each call.
            reportParmValue(i == 0 ? xName : yName, problem.c_str());
            return false;
        }
    }
    return true;
}

void
COP_Crop::getViewerDefault(int &index, int &kind) const
{
    // Viewers start on input 0 rather than the result, so the whole uncropped picture is shown.
    index = 0;
    kind = IM_Context::INPUT;
}

EXEC_ProcessNode *
COP_Crop::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    const UT_Frame frame = context.getFrame();
    std::vector<UT_Value> corner, size;
    UT_Value full;
    if (!evalList("corner", corner, frame) || corner.size() < 2 || !evalList("size", size, frame) ||
        size.size() < 2 || !evalValue("cropfull", full, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    int width = 0, height = 0;
    if (!getInputFullSize(width, height, context, 0))
        return nullptr;
    if (!checkPixels(width, height, corner, "corner.x", "corner.y") ||
        !checkPixels(width, height, size, "size.width", "size.height"))
        return nullptr;
    int x = toPixels(width, COP_ParmStd::getFloatValue(corner[0]));
    int y = toPixels(height, COP_ParmStd::getFloatValue(corner[1]));
    int w = toPixels(width, COP_ParmStd::getFloatValue(size[0]));
    int h = toPixels(height, COP_ParmStd::getFloatValue(size[1]));
    // A negative size spans from the corner backwards.
    if (w < 0)
    {
        // With x = 100 and w = -50, w becomes 50 and x becomes 50, so the region spans 50 to 100.
        // The sign has to be flipped before x is moved.
        w = -w;
        x -= w;
    }
    if (h < 0)
    {
        h = -h;
        y -= h;
    }
    auto *crop = new IM_Crop;
    crop->setRegion(IM_Region(w, h, x, y));
    EXEC_ProcessNode *step = addStep(list, crop, {input});
    // Uses the corner left after negative sizes are resolved: a region starting at x = 50 is
    // shifted by -50 so that it begins at 0. With the toggle off, the region stays at its place in
    // the input frame.
    if (COP_ParmStd::isOn(full) && (x != 0 || y != 0))
    {
        auto *offset = new IM_Offset;
        offset->setOffset(-x, -y);
        step = addStep(list, offset, {step});
    }
    return step;
}

bool
COP_Crop::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (!COP_Node::computeFullSize(width, height, context))
        return false;
    // Only the first output of an enabled node takes the cropped size; other requests keep the
    // size the base class found.
    if (isDisabled() || context.getReferenceKind() != IM_Context::OUTPUT ||
        context.getReferenceIndex() != 0)
        return true;
    std::vector<UT_Value> size;
    int full = 0;
    if (!evalList("size", size, context.getFrame()) || size.size() < 2 ||
        !evalInt("cropfull", full, context.getFrame()))
        return false;
    if (full)
    {
        // The absolute value matches the sign flip in cook: a size fraction of -0.25 on a width of
        // 200 gives -50, reported as 50.
        width = std::abs(toPixels(width, COP_ParmStd::getFloatValue(size[0])));
        height = std::abs(toPixels(height, COP_ParmStd::getFloatValue(size[1])));
    }
    return true;
}

OP_Operator *
COP_Crop::define()
{
    PRM_DeclList list;
    // The default corner of 0, 0 and size of 1, 1 select the whole frame, so a new node leaves the
    // size unchanged.
    list.addXY(PRM_TYPE_FLOAT, thePairFlags, PRM_Name("corner", "Corner"),
               {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    list.addWidthHeight(PRM_TYPE_FLOAT, thePairFlags, PRM_Name("size", "Size"),
                        {PRM_DeclDefault(1.0f), PRM_DeclDefault(1.0f)}, PRM_DeclRange());
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("cropfull", "Change output size"),
                         *COP_ParmStd::getOnDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    return new OP_Operator("crop", "Crop", &list, theHelp, "COP_Crop", 1, 1, 1, 1, 0);
}

OP_Node *
COP_Crop::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Crop(name, parent, op);
}

void
COP_Crop::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Crop::create, &COP_Crop::define, nullptr));
}
