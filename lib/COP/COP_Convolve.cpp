/*
 * Builds one convolution step from an image, an optional kernel image and an optional mask, and
 * keeps the kernel parameters consistent with one another. A change to the library menu reaches
 * onChanged, which copies the preset into the other parameters and then refreshes their flags.
 * cook evaluates the parameters itself and takes a preset's numbers straight from the static
 * table, not from the copy. A connected second input takes the place of both the library and the
 * typed values. The upkeep works at frame 1, while cook evaluates at the context's frame.
 */
#include "COP_Convolve.h"

#include "COP_Edge.h"
#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_BitDepth.h"
#include "IM_Convolve.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyParm.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cstring>

namespace {

// The null entry ends the table, which is handed to OP_Operator without a length.
const UT_PopupHelpEntry theHelp[] = {
    {"convolve", "", ""},
    {"convolve.kernellibrary", "", "List of preset kernels to choose from"},
    {"convolve.kerntype", "",
     "Controls whether to use floating point calculations (more precise) or integer (faster)"},
    {"convolve.border", "", "Controls how edges are computed"},
    {"convolve.normalize", "", "Normalize the kernel before using"},
    {"convolve.kernvals", "", "Values of the convolution kernel"},
    {"convolve.channel_select", "", "Controls what channels in the image are modified"},
    {"convolve.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"convolve.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

// 7 * 7 = 49, the length shared by the presets, the "kernvals" parameter and the vectors that
// getKernel fills.
constexpr int theCount = COP_Convolve::KERNEL_SIZE * COP_Convolve::KERNEL_SIZE;

// One preset. Its position in theLibrary is the number held by "kernellibrary", so moving an entry
// changes what a stored number selects.
struct LibraryKernel
{
    const char *token;
    const char *label;
    int type; // 0 integer, 1 float
    int normalize;
    // Stored as plain weights, row after row; the 3x3 average holds nine ones that sum to 9 and
    // leaves the scaling to its normalize value of 1.
    float values[theCount];
};

// Smaller kernels sit in the middle of the 7x7 matrix. The Laplacian's
// centre is -9, as it always was (its sum is -1).
const LibraryKernel theLibrary[COP_Convolve::LIBRARY_SIZE] = {
    {"intAvg3x3", "3x3 Average (mild blur)", 0, 1,
     {0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0,
      0, 0, 1, 1, 1, 0, 0,
      0, 0, 1, 1, 1, 0, 0,
      0, 0, 1, 1, 1, 0, 0,
      0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0}},
    {"intLaplac3x3", "3x3 Laplacian (edges)", 0, 1,
     {0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0,
      0, 0, 1, 1, 1, 0, 0,
      0, 0, 1, -9, 1, 0, 0,
      0, 0, 1, 1, 1, 0, 0,
      0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0}},
    {"floatHipass3x3", "3x3 High Pass (sharpen)", 1, 1,
     {0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, -1, 0, 0, 0,
      0, 0, -1, 5, -1, 0, 0,
      0, 0, 0, -1, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0}},
    {"floatLopass5x5", "5x5 Low pass (blur)", 1, 1,
     {0, 0, 0, 0, 0, 0, 0,
      0, 0.0025f, 0.0125f, 0.02f, 0.0125f, 0.0025f, 0,
      0, 0.0125f, 0.0625f, 0.1f, 0.0625f, 0.0125f, 0,
      0, 0.02f, 0.1f, 0.16f, 0.1f, 0.02f, 0,
      0, 0.0125f, 0.0625f, 0.1f, 0.0625f, 0.0125f, 0,
      0, 0.0025f, 0.0125f, 0.02f, 0.0125f, 0.0025f, 0,
      0, 0, 0, 0, 0, 0, 0}},
    {"floatGaussian5x5", "5x5 Gaussian (blur)", 1, 1,
     {0, 0, 0, 0, 0, 0, 0,
      0, 0.00826f, 0.01652f, 0.02479f, 0.01652f, 0.00826f, 0,
      0, 0.01652f, 0.05785f, 0.0909f, 0.05785f, 0.01652f, 0,
      0, 0.02479f, 0.0909f, 0.14049f, 0.0909f, 0.02479f, 0,
      0, 0.01652f, 0.05785f, 0.0909f, 0.05785f, 0.01652f, 0,
      0, 0.00826f, 0.01652f, 0.02479f, 0.01652f, 0.00826f, 0,
      0, 0, 0, 0, 0, 0, 0}},
    {"floatQuad5x5", "5x5 Quadratic (blur)", 1, 1,
     {0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, -0.0857f, 0, 0, 0,
      0, 0, 0, 0.3429f, 0, 0, 0,
      0, -0.0857f, 0.3429f, 0.4857f, 0.3429f, -0.0857f, 0,
      0, 0, 0, 0.3429f, 0, 0, 0,
      0, 0, 0, -0.0857f, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0}},
    {"intPrewitt7x7", "7x7 Prewitt (vertical edges)", 0, 1,
     {1, 1, 1, 0, -1, -1, -1,
      1, 2, 2, 0, -2, -2, -1,
      1, 2, 3, 0, -3, -2, -1,
      1, 2, 3, 0, -3, -2, -1,
      1, 2, 3, 0, -3, -2, -1,
      1, 2, 2, 0, -2, -2, -1,
      1, 1, 1, 0, -1, -1, -1}},
    {"floatCanny7x7", "7x7 Canny (edges)", 1, 1,
     {0, 0, 0, -0.16831f, 0, 0, 0,
      0, 0, 0, -0.40926f, 0, 0, 0,
      0, 0, 0, -0.43004f, 0, 0, 0,
      -0.16831f, -0.40926f, -0.43004f, 0, 0.43004f, 0.40926f, 0.16831f,
      0, 0, 0, 0.43004f, 0, 0, 0,
      0, 0, 0, 0.40926f, 0, 0, 0,
      0, 0, 0, 0.16831f, 0, 0, 0}},
};

// The menu follows the order of theLibrary because getKernel and loadLibraryKernel use the chosen
// number as an index into that table.
PRM_NameList *
buildLibraryMenu()
{
    auto *items = new PRM_NameList;
    for (const LibraryKernel &k : theLibrary)
        items->push_back(PRM_Name(k.token, k.label));
    // The loop above fills positions 0 to 7, so this entry lands on 8, the value of CUSTOM. It has
    // to stay last.
    items->push_back(PRM_Name("custom", "Custom"));
    return items;
}

// Reads exactly 49 floats, so the pointer must lead to a whole matrix.
UT_Value
floatVector(const float *values)
{
    UT_Value v;
    v.setFloatVector(std::vector<float>(values, values + theCount));
    return v;
}

// "kerntype" holds the float item.
bool
isFloatType(const UT_Value &value)
{
    // A value of another type than INT counts as the integer kernel type, so cook then turns
    // integer math on.
    return value.getType() == UT_Value::INT && value.getInt() == 1;
}

} // namespace

COP_Convolve::COP_Convolve(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    // updateKernelParmFlags can write parameter values as well as flags, so undo is off while the
    // node is being built.
    MSG_UndoDisabled off;
    updateKernelParmFlags();
}

COP_Convolve::~COP_Convolve() = default;

const char *
COP_Convolve::getInputLabel(unsigned index) const
{
    if (index == 0)
        return "Input Image";
    if (index == 1)
        return "Kernel Image  (optional)";
    return "Mask Image   (optional)";
}

int
COP_Convolve::getMaskInput() const
{
    // Inputs count from 0 and the kernel image holds index 1, which leaves index 2 for the mask.
    return 2;
}

bool
COP_Convolve::checkInputs(const IM_Context &context)
{
    if (!COP_Node::checkInputs(context))
        return false;
    if (!getInputNode(1))
        return true;
    IM_ImgDesc kernel;
    {
        // A kernel that cannot be described is let through here without a message; cook asks for
        // it again, outside this quiet scope, and returns null if that fails.
        UT_QuietErrors quiet;
        if (!getInputInfo(kernel, context, 1))
            return true;
    }
    if (kernel.getBitDepth() != IM_BitDepth::FLOAT32)
    {
        addError(COP_Error::KERNEL_NOT_FLOAT);
        return false;
    }
    // An odd size has a middle pixel to centre the kernel on: 5 % 2 is 1 and passes, 4 % 2 is 0
    // and is refused. A width or height of 0 is refused as well.
    if (kernel.getWindow().getWidth() % 2 == 0 || kernel.getWindow().getHeight() % 2 == 0)
    {
        addError(COP_Error::KERNEL_NOT_ODD);
        return false;
    }
    return true;
}

bool
COP_Convolve::getKernel(std::vector<float> &values, const UT_Frame &frame)
{
    int item = CUSTOM;
    if (!evalInt("kernellibrary", item, frame))
        return false;
    // Any number outside 0 to 7, not just CUSTOM, falls through to the user's own values.
    if (item >= 0 && item < LIBRARY_SIZE)
    {
        values.assign(theLibrary[item].values, theLibrary[item].values + theCount);
        return true;
    }
    UT_Value custom;
    // A vector longer than 49 is accepted and its tail ignored. A shorter one, or another type,
    // fails before the output vector is touched, so the caller never gets a partly filled kernel.
    if (!evalValue("kernvals", custom, frame) || custom.getType() != UT_Value::FLOATVEC ||
        custom.getVectorSize() < theCount)
        return false;
    values.resize(theCount);
    for (int i = 0; i < theCount; ++i)
        values[size_t(i)] = custom.getFloatElement(i);
    return true;
}

// Writes each parameter that exists and skips one that doesn't. Since the preset is copied into
// "kernvals" and "custom" returns early, switching from a preset to "custom" leaves that preset's
// numbers as the starting point for editing.
void
COP_Convolve::loadLibraryKernel(int item)
{
    if (item < 0 || item >= LIBRARY_SIZE)
        return;
    const LibraryKernel &k = theLibrary[item];
    const UT_Frame first(1.0f);
    if (PRM_Parm *type = getParm("kerntype"))
        type->setInt(k.type, first, false, true);
    if (PRM_Parm *normalize = getParm("normalize"))
        normalize->setInt(k.normalize, first, false, true);
    if (PRM_Parm *values = getParm("kernvals"))
        values->setValue(floatVector(k.values), first, false, true);
}

void
COP_Convolve::updateKernelParmFlags()
{
    // All four parameters must be present before one is touched, otherwise the set could be left
    // half updated.
    if (!findParm("kerntype") || !findParm("normalize") || !findParm("kernellibrary") ||
        !findParm("kernvals"))
        return;
    UT_QuietErrors quiet;
    const UT_Frame first(1.0f);
    const bool hasKernel = getInputNode(1) != nullptr;
    int item = 0;
    // The library is consulted only without a kernel image, and a failed evaluation counts as not
    // custom, which disables and folds the matrix.
    const bool isCustom = !hasKernel && evalInt("kernellibrary", item, first) && item == CUSTOM;
    UT_Value type;
    PRM_Parm *typeParm = getParm("kerntype");
    // A kernel image has to be float, as checkInputs demands, so the type is forced to 1. It is
    // written only when it isn't float already, so repeated passes don't set it again.
    if (hasKernel && typeParm && evalValue("kerntype", type, first) && !isFloatType(type))
        typeParm->setInt(1, first, false, true);
    bool normalizeEnabled = true;
    // The type is evaluated afresh because the line above may have just changed it to float, in
    // which case "normalize" stays available. It also stays available when the evaluation fails.
    if (evalValue("kerntype", type, first) && !isFloatType(type))
    {
        int normalize = 1;
        PRM_Parm *normalizeParm = getParm("normalize");
        // An integer kernel with the toggle off is switched back to 1 before the toggle is
        // disabled; otherwise the user would be stuck with an off value that can't be changed.
        if (normalizeParm && evalInt("normalize", normalize, first) && normalize == 0)
            normalizeParm->setInt(1, first, false, true);
        normalizeEnabled = false;
    }
    setParmFlag("kerntype", PRM_Base::FLAG_ENABLED, !hasKernel);
    setParmFlag("normalize", PRM_Base::FLAG_ENABLED, normalizeEnabled);
    setParmFlag("kernellibrary", PRM_Base::FLAG_ENABLED, !hasKernel);
    setParmFlag("kernvals", PRM_Base::FLAG_ENABLED, isCustom);
    // This only folds. Choosing "custom" enables the matrix but leaves its expanded state as it
    // was.
    if (!isCustom)
        setParmFlag("kernvals", PRM_Base::FLAG_EXPANDED, false);
}

void
COP_Convolve::updateParmFlags()
{
    // The base class goes first and outside the undo guard, which covers only the kernel upkeep.
    COP_MaskSimple::updateParmFlags();
    MSG_UndoDisabled off;
    updateKernelParmFlags();
}

using COP_ConvolveHandlers = MSG_Handlers<COP_Convolve>;

// One table serves all nodes of this class; handle receives the node itself and a call into the
// base class, so the table holds no per-node state.
const COP_ConvolveHandlers COP_Convolve::theHandlers = {
    COP_ConvolveHandlers::onThenBase<&COP_Convolve::onChanged>(
        OP_Notify::getTable(), OP_NOTIFY_CHANGED),
};

MSG_Message *
COP_Convolve::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_MaskSimple::handleMessage(msg); });
}

void
COP_Convolve::onChanged(const OP_NotifyParm &note)
{
    // Notices about other nodes can arrive here too, and must not reload this node's kernel.
    if (note.getSender() != getAddress())
        return;
    PRM_Parm *library = getParm("kernellibrary");
    // Compares parameter pointers, so only a change of the library menu passes. Loading a preset
    // writes three other parameters, and a notice caused by those writes stops here instead of
    // loading again.
    if (library && findParm(note.getParmId()) == library)
    {
        MSG_UndoDisabled off;
        int item = 0;
        if (library->getInt(item, UT_Frame(1.0f)))
            loadLibraryKernel(item);
        // Runs even when the library could not be read, and after loading, because the flags
        // depend on the type just written.
        updateKernelParmFlags();
    }
}

EXEC_ProcessNode *
COP_Convolve::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const bool hasKernel = getInputNode(1) != nullptr;
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    EXEC_ProcessNode *kernelImage = hasKernel ? getInputOp(1, context, list) : nullptr;
    const bool useMask = isMaskRequired() || isMaskConnected();
    EXEC_ProcessNode *mask = useMask ? getMaskOp(context, list) : nullptr;
    // A null kernel or mask is normal when none was wanted, so each is tested together with its
    // own flag.
    if (!image || (hasKernel && !kernelImage) || (useMask && !mask))
        return nullptr;
    const UT_Frame frame = context.getFrame();
    UT_Value border, type;
    int normalize = 1;
    if (!evalValue("border", border, frame) || !evalValue("kerntype", type, frame) ||
        !evalInt("normalize", normalize, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    int action = 0, channel = 0, select = 31;
    if (!getInputInfo(desc, context, 0) || !getMaskSettings(action, channel, select, frame))
        return nullptr;
    // Evaluations that don't depend on the kernel's source come before this allocation. The
    // failure paths between here and addStep have to release the operation with decRef.
    auto *op = new IM_Convolve;
    if (hasKernel)
    {
        IM_ImgDesc kernel;
        if (!getInputInfo(kernel, context, 1))
        {
            IM_Op::decRef(op);
            return nullptr;
        }
        // Only the size is set here; the kernel's pixels come from the second input of the step.
        op->setKernelSize(kernel.getWindow().getWidth(), kernel.getWindow().getHeight());
    }
    else
    {
        std::vector<float> values;
        if (!getKernel(values, frame))
        {
            addError(COP_Error::PARM_VALUE);
            IM_Op::decRef(op);
            return nullptr;
        }
        op->setKernel(KERNEL_SIZE, KERNEL_SIZE, values.data());
    }
    op->setFullWindow(desc.getWindow());
    op->setBorderMode(COP_Edge::getBorderMode(border));
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    op->setChannelMask(select);
    op->setIntegerMath(!isFloatType(type));
    op->setNormalize(normalize != 0);
    // The inputs are positional. A null keeps the place of an unused kernel, so the mask is third
    // with or without one.
    EXEC_ProcessNode *step = addStep(list, op, {image, kernelImage, mask});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_Convolve::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("kernellibrary", "Kernel Library"),
                         PRM_DeclDefault(CUSTOM), buildLibraryMenu(), PRM_UI_MENU));
    // Hidden from the user, but still written by loadLibraryKernel and updateKernelParmFlags and
    // read by cook.
    list.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_HIDDEN, PRM_Name("kerntype", "Kernel Type"),
                         *COP_ParmStd::getIntOneDefault(), COP_ParmStd::buildDataTypeMenu(),
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("border", "Border Style"),
                         *COP_ParmStd::getBorderDefault(), COP_ParmStd::buildBorderMenu(true),
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("normalize", "Normalize Kernel"),
                         *COP_ParmStd::getIntOneDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    // Since the library defaults to "custom", a new node cooks with these 49 equal weights, a flat
    // 7x7 kernel.
    const std::vector<float> ones(size_t(theCount), 1.0f);
    UT_Value defaults;
    defaults.setFloatVector(ones);
    list.append(PRM_Decl(PRM_TYPE_FLOAT_VECTOR, 0, theCount, PRM_Name("kernvals", "Kernel Values"),
                         PRM_DeclDefault(defaults), PRM_DeclRange(), PRM_UI_MATRIX));
    COP_MaskSimple::addParms(&list, true, true, 31);
    return new OP_Operator("convolve", "Convolve", &list, theHelp, "COP_Convolve", 1, 3, 1, 1, 0);
}

OP_Node *
COP_Convolve::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Convolve(name, parent, op);
}

void
COP_Convolve::registerType()
{
    // Without a table nothing is registered and no creator is allocated.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Convolve::create, &COP_Convolve::define, nullptr));
}
