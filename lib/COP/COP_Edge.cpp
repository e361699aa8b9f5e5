/*
 * Builds the edge-detection operation for the Roberts and Sobel methods. getImOp() evaluates the
 * method and border, gets the mask settings from COP_MaskSimple, derives an odd kernel size from
 * the output width, and checks the memory needed before it allocates the operation.
 * updateKernelSizeFlag() keeps the size parameter's enabled state in step with the method, both at
 * construction and on later updates.
 */
#include "COP_Edge.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_Border.h"
#include "IM_Edge.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"edge", "", ""},
    {"edge.method", "", "Controls which algorithm is used to detect edges"},
    {"edge.kernel_size", "", "Controls kernel size used when looking for an edge"},
    {"edge.border", "", "Controls how the edges of the image are handled"},
    {"edge.channel_select", "", "Controls what channels in the image are modified"},
    {"edge.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"edge.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

PRM_NameList *
buildMethodMenu()
{
    // The position in this list is the value of "method": Roberts is 0 and Sobel is 1. Reordering
    // the items would change what stored values select.
    auto *items = new PRM_NameList;
    items->push_back(PRM_Name("roberts", "2x2 cross"));
    items->push_back(PRM_Name("sobel", "Sobel (two direction)"));
    return items;
}

// Methods 0 and 1 are the menu's; 2 is still accepted as stored projects
// may hold it, and reaches the operation unchanged.
bool
isKnownMethod(int method)
{
    return method >= 0 && method <= 2;
}

} // namespace

COP_Edge::COP_Edge(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    MSG_UndoDisabled off;
    updateKernelSizeFlag();
}

COP_Edge::~COP_Edge() = default;

int
COP_Edge::getBorderMode(const UT_Value &value)
{
    if (value.getType() != UT_Value::INT)
        return IM_Border::NONE;
    // The menu's order is not the numbering of IM_Border: position 0 is mode 2, 1 is mode 1 and 2
    // is mode 3. The value must therefore be translated, not passed through.
    switch (value.getInt())
    {
    case 0: return IM_Border::REPEAT;
    case 1: return IM_Border::CONSTANT;
    case 2: return IM_Border::MIRROR;
    default: return IM_Border::NONE;
    }
}

int
COP_Edge::getKernelSize(const IM_Context &context)
{
    int width = 0, height = 0;
    float size = 0.0f;
    {
        // A width or size that cannot be had falls back to the smallest kernel, with its errors
        // silenced, so this method does not fail.
        UT_QuietErrors quiet;
        if (!getFullSize(width, height, context) ||
            !evalFloat("kernel_size", size, context.getFrame()))
            return 3;
    }
    // At the default of 0.01, a width of 1920 gives 19.2 and so 19 pixels; 2048 gives 20.48, then
    // 20, which is made odd below as 19.
    const double pixels = std::floor(double(width) * double(size) + 0.5);
    // Written as a negated comparison so that a result that is not a number also ends up as 3.
    if (!(pixels > 2.0))
        return 3;
    // Converting a double too large for int is undefined, so huge and infinite sizes become a
    // fixed odd number that still fits.
    int n = pixels < 1e9 ? int(pixels) : 1000000001;
    if (n % 2 == 0)
        --n;
    return n > 2 ? n : 3;
}

void
COP_Edge::updateKernelSizeFlag()
{
    // Undo is not turned off in here; the constructor and updateParmFlags() both do so before they
    // call.
    if (!findParm("kernel_size"))
        return;
    UT_QuietErrors quiet;
    int method = 0;
    // A method that cannot be evaluated, or lies outside the accepted values, leaves the size
    // disabled.
    const bool known = evalInt("method", method, UT_Frame(1.0f)) && isKnownMethod(method);
    setParmFlag("kernel_size", PRM_Base::FLAG_ENABLED, known && method != 0);
}

void
COP_Edge::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    MSG_UndoDisabled off;
    updateKernelSizeFlag();
}

IM_Op *
COP_Edge::getImOp(const IM_Context &context)
{
    const UT_Frame frame = context.getFrame();
    int method = 0;
    // The border stays a UT_Value because getBorderMode() looks at its type before reading it.
    UT_Value border;
    if (!evalInt("method", method, frame) || !evalValue("border", border, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Method 2 reads from stored projects but has no kernel: the operation
    // would fail without a reason.
    if (method == 2)
    {
        reportParmValue("method", "has no menu item 2");
        return nullptr;
    }
    IM_ImgDesc desc;
    int action = 0, channel = 0, select = 31;
    if (!getInputInfo(desc, context, 0) || !getMaskSettings(action, channel, select, frame))
        return nullptr;
    // The kernel's lines around the window, as float sums, must fit.
    const int size = getKernelSize(context);
    // The product is formed in double, since the largest kernel size squared is about 1e18, far
    // beyond int. A 1920 by 1080 window with size 19 and four channels needs 1939 * 1099 * 4 * 4 =
    // 34095376 bytes.
    const IM_Region &window = desc.getWindow();
    if (!checkWorkBytes((double(window.getWidth()) + size) * (double(window.getHeight()) + size) *
                            double(desc.getChannels()) * 4.0,
                        "kernel_size"))
        return nullptr;
    auto *op = new IM_Edge;
    // Method 2 has already been turned away, so 0 or 1 is set here; any other value leaves the
    // kind that IM_Edge starts with.
    if (isKnownMethod(method))
        op->setKind(method);
    op->setSize(size);
    op->setFullWindow(desc.getWindow());
    op->setBorderMode(getBorderMode(border));
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    op->setChannelMask(select);
    return op;
}

OP_Operator *
COP_Edge::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("method", "Method"),
                         *COP_ParmStd::getIntOneDefault(), buildMethodMenu(), PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_WIDTH_RELATIVE,
                         PRM_Name("kernel_size", "Filter Size"), PRM_DeclDefault(0.01f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(0.05f)), PRM_UI_BY_TYPE));
    // The order of this menu must agree with the cases in getBorderMode().
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("border", "Border Style"),
                         *COP_ParmStd::getBorderDefault(), COP_ParmStd::buildBorderMenu(true),
                         PRM_UI_MENU));
    COP_MaskSimple::addParms(&list, true, true, 31);
    return new OP_Operator("edge", "Edge", &list, theHelp, "COP_Edge", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Edge::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Edge(name, parent, op);
}

void
COP_Edge::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Edge::create, &COP_Edge::define, nullptr));
}
