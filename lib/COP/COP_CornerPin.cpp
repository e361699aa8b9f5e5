/*
 * Warps an image onto four pinned corners and, when a viewer asks for the extra pre-comp output,
 * lays the result over the reference image. The viewer methods place that output last in the list,
 * and cook recognises it by an index at or past the base class's count. The source quad uses input
 * 0's own size, while the corner fractions are scaled by the full size from getFullSize, so a
 * reference of another size changes where the pins land.
 */
#include "COP_CornerPin.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_Over.h"
#include "IM_TransformPerspective.h"
#include "MSG_Handlers.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"cornerpin", "", ""},
    {"cornerpin.bottom_left", "", "XY coordinates of lower left corner of target image"},
    {"cornerpin.bottom_left.x", "", ""},
    {"cornerpin.bottom_left.y", "", ""},
    {"cornerpin.top_left", "", "XY coordinates of upper left corner of target image"},
    {"cornerpin.top_left.x", "", ""},
    {"cornerpin.top_left.y", "", ""},
    {"cornerpin.top_right", "", "XY coordinates of upper right corner of target image"},
    {"cornerpin.top_right.x", "", ""},
    {"cornerpin.top_right.y", "", ""},
    {"cornerpin.bottom_right", "", "XY coordinates of lower right corner of target image"},
    {"cornerpin.bottom_right.x", "", ""},
    {"cornerpin.bottom_right.y", "", ""},
    {nullptr, nullptr, nullptr},
};

const unsigned thePairFlags = 0x1001;

// The positions 0 and 1 are the values that getFilter accepts and cook passes to
// IM_TransformPerspective::create; another item would need getFilter's upper bound raised.
PRM_NameList *
buildFilterMenu()
{
    auto *items = new PRM_NameList;
    items->push_back(PRM_Name("nofilter", "No Filtering"));
    items->push_back(PRM_Name("bilinear", "Bilinear Interpolation"));
    return items;
}

// The corners in the order of the source quad: bottom left, bottom right,
// top right, top left.
const char *const theCorners[4] = {"bottom_left", "bottom_right", "top_right", "top_left"};

// A corner's fraction of the frame in pixels. A fraction that is a whole
// pixel count held in float (5 / 150 has no exact float) gives that count
// exactly, so that a pin moved by whole pixels is an exact translation.
float
toPixels(float fraction, int size)
{
    // With 5 / 150 held in float, d is about 5.00000026, and plain rounding to float would give
    // about 5.0000005. The nearest whole is 5, and 5 / 150 differs from the fraction by less than
    // the tolerance, so exactly 5 is returned.
    const double d = double(fraction) * size;
    const double whole = std::round(d);
    const double ulp = std::fabs(double(fraction)) * FLT_EPSILON;
    // Testing the size first avoids a division by zero. A real half pixel is kept: 0.25 of 150 is
    // 37.5, which rounds to 38, but 38 / 150 is about 0.2533, far outside the tolerance.
    if (size > 0 && std::fabs(double(fraction) - whole / size) <= ulp)
        return float(whole);
    return float(d);
}

} // namespace

COP_CornerPin::COP_CornerPin(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_CornerPin::~COP_CornerPin() = default;

using COP_CornerPinHandlers = MSG_Handlers<COP_CornerPin>;

const COP_CornerPinHandlers COP_CornerPin::theHandlers = {
    COP_CornerPinHandlers::onThenBase<&COP_CornerPin::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
};

MSG_Message *
COP_CornerPin::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

const char *
COP_CornerPin::getInputLabel(unsigned index) const
{
    return index == 0 ? "Input Image" : "Reference";
}

int
COP_CornerPin::getNumViewerOutputs() const
{
    // The extra output is appended, so the base class's indices keep their meaning.
    return COP_Node::getNumViewerOutputs() + (showsPreComp(1) ? 1 : 0);
}

void
COP_CornerPin::getViewerDefault(int &index, int &kind) const
{
    // The base class fills in its answer first, and the pre-comp replaces it only while it is
    // offered. The last index with USER_DEFINED is the pair that cook tests for.
    COP_Node::getViewerDefault(index, kind);
    if (showsPreComp(1))
    {
        index = getNumViewerOutputs() - 1;
        kind = IM_Context::USER_DEFINED;
    }
}

void
COP_CornerPin::getViewerOutputLabel(int index, UT_CharString &out) const
{
    if (showsPreComp(1))
    {
        // An index past the last output also ends here and never reaches the base class.
        if (getPreCompLabel(index, out) || index > getNumViewerOutputs() - 1)
            return;
    }
    COP_Node::getViewerOutputLabel(index, out);
}

bool
COP_CornerPin::getFilter(int &filter, const IM_Context &context)
{
    // A value outside the menu is reported like one that cannot be
    // evaluated, so that a render that fails says why.
    UT_Value value;
    if (!evalValue("filter", value, context.getFrame()) || value.getType() != UT_Value::INT ||
        value.getInt() < 0 || value.getInt() > 1)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // The override comes after the check, so a bad menu value is reported at low and medium
    // quality too.
    filter = context.getQuality() == IM_Context::LOW || context.getQuality() == IM_Context::MEDIUM
                 ? 0
                 : value.getInt();
    return true;
}

bool
COP_CornerPin::computeFullSize(int &width, int &height, const IM_Context &context)
{
    // Other reference kinds, such as a request about an input, keep the base class's answer.
    const int kind = context.getReferenceKind();
    if (kind != IM_Context::OUTPUT && kind != IM_Context::USER_DEFINED)
        return COP_Node::computeFullSize(width, height, context);
    return getInputFullSize(width, height, context, showsPreComp(1) ? 1 : 0);
}

EXEC_ProcessNode *
COP_CornerPin::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const bool hasReference = getInputNode(1) != nullptr;
    IM_ImgDesc desc0, desc1;
    // desc0 is filled only when a reference is connected; the later reads of it are all guarded by
    // hasReference or preComp.
    if (hasReference && !getInputInfo(desc0, context, 0))
        return nullptr;
    const bool preComp = hasReference && desc0.getChannels() > 2 &&
                         context.getReferenceKind() == IM_Context::USER_DEFINED &&
                         context.getReferenceIndex() >= COP_Node::getNumViewerOutputs();
    if (preComp && !getInputInfo(desc1, context, 1))
        return nullptr;

    EXEC_ProcessNode *input = nullptr, *background = nullptr;
    if (preComp)
    {
        IM_ImgDesc merged;
        // Both images are converted to one merged description so that they match when composited.
        // If merging fails, both pointers stay null and the test below ends the cook.
        if (getInputsInfo(merged, {0, 1}, context, false, false, false))
        {
            input = getConvertedInputOp(0, list, merged, context, false);
            background = getConvertedInputOp(1, list, merged, context, false);
        }
    }
    else
        input = getInputOp(0, context, list);
    if (!input || (preComp && !background))
        return nullptr;

    const UT_Frame frame = context.getFrame();
    float corners[4][2];
    for (int i = 0; i < 4; ++i)
    {
        std::vector<UT_Value> xy;
        if (!evalList(theCorners[i], xy, frame) || xy.size() < 2)
        {
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
        corners[i][0] = COP_ParmStd::getFloatValue(xy[0]);
        corners[i][1] = COP_ParmStd::getFloatValue(xy[1]);
    }
    int w0 = 0, h0 = 0, width = 0, height = 0, filter = 0;
    if (!getInputFullSize(w0, h0, context, 0) || !getFullSize(width, height, context) ||
        !getFilter(filter, context))
        return nullptr;

    if (preComp)
    {
        // Compositing needs an alpha channel on both sides. The tests use each input's own channel
        // count, not that of the merged description.
        if (desc1.getChannels() <= 3)
            background = addAlphaChannel(background, list, desc1.getChannels());
        if (desc0.getChannels() <= 3)
            input = addAlphaChannel(input, list, desc0.getChannels());
    }

    // The points run round the frame from the origin in the same order as theCorners. Changing one
    // order without the other would twist or mirror the image.
    const float source[8] = {0.0f, 0.0f, float(w0), 0.0f, float(w0), float(h0), 0.0f, float(h0)};
    float destination[8];
    for (int i = 0; i < 4; ++i)
    {
        // An x fraction of 0.5 with an output width of 200 gives 100, whatever the input's width
        // is.
        destination[2 * i] = toPixels(corners[i][0], width);
        destination[2 * i + 1] = toPixels(corners[i][1], height);
    }
    IM_TransformPerspective *op = IM_TransformPerspective::create(filter);
    if (!op)
        return nullptr;
    // Corners that give no usable transform are refused here, before the operation joins the list,
    // so it has to be released by hand.
    if (!op->setCorners(source, destination))
    {
        IM_Op::decRef(op);
        addError(COP_Error::INVALID_TRANSFORM);
        return nullptr;
    }
    EXEC_ProcessNode *step = addStep(list, op, {input});
    if (preComp)
    {
        auto *over = new IM_Over;
        // Colour is multiplied by alpha only if input 0 hasn't had that done already; a second
        // multiplication would darken partly transparent edges.
        over->setPremultiplyA(desc0.getPremultiplied() == 0);
        step = addStep(list, over, {step, background, nullptr, nullptr});
    }
    // For the pre-comp, step now names the composite, so that is what gets cached rather than the
    // warped image alone.
    cacheStep(step, context, true);
    return step;
}

OP_Operator *
COP_CornerPin::define()
{
    PRM_DeclList list;
    const struct
    {
        const char *token, *label;
        float x, y;
    } corners[] = {
        {"bottom_left", "Bottom Left", 0.0f, 0.0f},
        {"top_left", "Top Left", 0.0f, 1.0f},
        {"top_right", "Top Right", 1.0f, 1.0f},
        {"bottom_right", "Bottom Right", 1.0f, 0.0f},
    };
    // This order differs from theCorners without harm, because cook finds each corner by its
    // token. The defaults stretch the image over the whole output frame.
    for (const auto &c : corners)
        list.addXY(PRM_TYPE_FLOAT, thePairFlags, PRM_Name(c.token, c.label),
                   {PRM_DeclDefault(c.x), PRM_DeclDefault(c.y)}, PRM_DeclRange());
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("filter", "Filtering"), PRM_DeclDefault(1),
                         buildFilterMenu(), PRM_UI_MENU));
    return new OP_Operator("cornerpin", "Corner Pin", &list, theHelp, "COP_CornerPin", 1, 2, 1,
                           1, 0);
}

OP_Node *
COP_CornerPin::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_CornerPin(name, parent, op);
}

void
COP_CornerPin::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_CornerPin::create, &COP_CornerPin::define, nullptr));
}
