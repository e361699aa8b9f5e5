/*
 * Turns the node's parameters and the description of input 0 into one separable convolution.
 * getImOp creates the operation and setUpConvolve fills it, reading every setting first and
 * applying them together at the end. updateInputDependentParms keeps the kernel_type control in
 * step with the input's depth, and setUpConvolve applies the same float rule by itself, so the
 * result does not depend on that refresh having run. The menus declared in addConvolveParms supply
 * the numbers that setUpConvolve checks and passes on, so their item order is part of the
 * contract.
 */
#include "COP_Blur.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_SepConvolve.h"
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
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"blur", "", ""},
    {"blur.kernel_size", "", "Controls the size (pixels or percentage) of the kernel"},
    {"blur.kernel_shape", "", "Controls the shape of the kernel"},
    {"blur.kernel_type", "", "Choose between floating point (more precise) or integer (faster)"},
    {"blur.border", "", "Controls how edges are computed"},
    {"blur.channel_select", "", "Controls what channels in the image are modified"},
    {"blur.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"blur.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Blur::COP_Blur(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
}

COP_Blur::~COP_Blur() = default;

IM_Op *
COP_Blur::getImOp(const IM_Context &context)
{
    auto *op = new IM_SepConvolve;
    if (!setUpConvolve(*op, context))
    {
        // The operation is still held only here when the set-up fails, so its reference has to be
        // dropped before returning null.
        IM_Op::decRef(op);
        return nullptr;
    }
    return op;
}

bool
COP_Blur::setUpConvolve(IM_SepConvolve &op, const IM_Context &context)
{
    const UT_Frame frame = context.getFrame();
    IM_ImgDesc desc;
    // A failure here returns without adding a parameter error, since no parameter is at fault. The
    // same holds for the full size below.
    if (!getInputInfo(desc, context, 0))
        return false;
    float kernelSize = 0.0f;
    if (!evalFloat("kernel_size", kernelSize, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    int width = 0, height = 0;
    if (!getFullSize(width, height, context))
        return false;
    // The parameter is a fraction of the full width, so the blur keeps its relative size when the
    // resolution changes. A width of 2000 with the default 0.01 gives 20 pixels.
    const float size = float(width) * kernelSize;

    // A menu value outside its items is reported like any value that
    // cannot be used, so that a render that fails says why.
    UT_Value shape, type, border;
    // The type is tested before getInt is called, and the range test relies on BOX and GAUSSIAN
    // being the lowest and highest shape codes.
    if (!evalValue("kernel_shape", shape, frame) || shape.getType() != UT_Value::INT ||
        shape.getInt() < IM_SepConvolve::BOX || shape.getInt() > IM_SepConvolve::GAUSSIAN)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    if (!evalValue("kernel_type", type, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // Translates the border menu's index into the convolution's own edge mode, so the entries must
    // follow the menu's item order. Index 2, for example, selects EDGE_MIRROR. The range test
    // below is what keeps the later array access within bounds.
    static const int theEdgeModes[] = {IM_SepConvolve::EDGE_BORDER, IM_SepConvolve::EDGE_BLACK,
                                       IM_SepConvolve::EDGE_MIRROR};
    if (!evalValue("border", border, frame) || border.getType() != UT_Value::INT ||
        border.getInt() < 0 || border.getInt() > 2)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    int action = 0, channel = 0, select = 31;
    if (!getMaskSettings(action, channel, select, frame))
        return false;

    // The operation is first touched here, after all values were obtained, so a false return
    // leaves it as the caller passed it.
    op.getEdgeRegionRef() = desc.getWindow();
    // The second size is scaled by the pixel aspect: 20 pixels across with an aspect of 2 become
    // 40 in the other direction.
    op.setKernelSize(size, size * desc.getPixelAspect());
    op.setKernelShape(shape.getInt());
    // A float input uses float arithmetic even if kernel_type still says integer. For other depths
    // the parameter decides.
    op.setFloatMath(desc.getBitDepth() == IM_BitDepth::FLOAT32 ? 1
                                                                : COP_ParmStd::isOn(type) ? 1 : 0);
    op.setEdgeMode(theEdgeModes[border.getInt()]);
    op.setMaskMode(action);
    op.setMaskChannel(channel);
    op.setChannelMask(select);
    return true;
}

void
COP_Blur::updateInputDependentParms()
{
    COP_MaskSimple::updateInputDependentParms();
    // Keeps an input that cannot be described from being reported during a mere refresh of the
    // controls; the cook reports for itself.
    UT_QuietErrors quiet;
    // The depth is judged at frame 1 in high quality, whatever frame is being cooked. An input
    // whose depth varies over time is therefore shown by its state at frame 1, while setUpConvolve
    // looks at the cooked frame.
    IM_Context context{UT_Frame(1.0f)};
    context.setQuality(IM_Context::HIGH);
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setReferenceIndex(0);
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, 0) || !findParm("kernel_type"))
        return;
    const bool isFloat = desc.getBitDepth() == IM_BitDepth::FLOAT32;
    // The value is overwritten, not just hidden: when a non-float input comes back the control is
    // enabled again but still holds 1.
    if (isFloat)
    {
        PRM_Id id;
        if (getParmAddress("kernel_type", id))
            setParmValue(id, UT_Value(1), UT_Frame(1.0f), false);
    }
    setParmFlag("kernel_type", PRM_Base::FLAG_ENABLED, !isFloat);
}

OP_Operator *
COP_Blur::define()
{
    PRM_DeclList list;
    addConvolveParms(&list);
    return new OP_Operator("blur", "Blur", &list, theHelp, "COP_Blur", 1, 2, 1, 1, 0);
}

void
COP_Blur::addConvolveParms(PRM_DeclList *list)
{
    list->append(PRM_Decl(PRM_TYPE_FLOAT, 257, PRM_Name("kernel_size", "Kernel Size"),
                         PRM_DeclDefault(0.01f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(0.05f), true, false),
                         PRM_UI_BY_TYPE));
    // An item's position is the value handed to setKernelShape, so the items must keep the order
    // of the IM_SepConvolve shape codes. The default 4 below is Gaussian.
    auto *shapes = new PRM_NameList;
    shapes->push_back(PRM_Name("box", "Box"));
    shapes->push_back(PRM_Name("linear", "Linear"));
    shapes->push_back(PRM_Name("quadratic", "Quadratic"));
    shapes->push_back(PRM_Name("cubic", "Cubic"));
    shapes->push_back(PRM_Name("gaussian", "Gaussian"));
    list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("kernel_shape", "Kernel Shape"),
                         PRM_DeclDefault(4), shapes, PRM_UI_MENU));
    list->append(PRM_Decl(PRM_TYPE_INT, 2, PRM_Name("kernel_type", "Kernel Type"),
                         *COP_ParmStd::getDataTypeDefault(), COP_ParmStd::buildDataTypeMenu(),
                         PRM_UI_MENU));
    list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("border", "Border Style"),
                         *COP_ParmStd::getBorderDefault(), COP_ParmStd::buildBorderMenu(false),
                         PRM_UI_MENU));
    COP_MaskSimple::addParms(list, true, true, 31);
}

OP_Node *
COP_Blur::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Blur(name, parent, op);
}

void
COP_Blur::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Blur::create, &COP_Blur::define, nullptr));
}
