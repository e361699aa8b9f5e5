/*
 * Builds the chain of image steps that sharpens an input by the chosen method, and declares the
 * node's parameters. A cook fetches the input step and, if wanted, the mask step, evaluates the
 * parameters at the context's frame, then adds the operators of one method to the process list;
 * the last step is cached and returned. The mask settings go to the operator that does the
 * sharpening, not to the blurs, statistics or depth conversions around it. Menu positions double
 * as method numbers, so the declarations, the cook and the enabling of parameters have to change
 * together.
 */
#include "COP_Sharpen.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Convolve.h"
#include "IM_DegrainCore.h"
#include "IM_SepConvolve.h"
#include "IM_SharpenCore.h"
#include "IM_StandardDev.h"
#include "IM_UnsharpMask.h"
#include "IM_WallisOp.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"sharpen", "", ""},
    {"sharpen.method", "", "Controls the method used to sharpen the image"},
    {"sharpen.kernsize", "", "Controls the size of the kernel used during convolution"},
    {"sharpen.amount", "",
     "Controls a mix factor to combine sharpened information with the original"},
    {"sharpen.channel_select", "", "Controls what channels in the image are modified"},
    {"sharpen.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"sharpen.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

// The neighbourhood filters' border modes.
const int BORDER_BLACK = 1;
const int BORDER_HOLD = 2;

struct MaskSettings
{
    int action = 0;
    int channel = 0;
    int select = 31;
};

template <class T>
void
applyMask(T &op, const MaskSettings &mask)
{
    op.setMaskMode(mask.action);
    op.setMaskChannel(mask.channel);
    op.setChannelMask(mask.select);
}

// The Gaussian blur of the frequency methods: float arithmetic, edges
// held, over the input's window.
IM_SepConvolve *
newBlur(float size, const IM_Region &window)
{
    auto *blur = new IM_SepConvolve;
    blur->setKernelSize(size, size);
    blur->setKernelShape(IM_SepConvolve::GAUSSIAN);
    blur->setFloatMath(1);
    blur->setEdgeMode(IM_SepConvolve::EDGE_BORDER);
    blur->getEdgeRegionRef() = window;
    return blur;
}

IM_ApplyLUT *
newDepthConversion(int depth)
{
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(new IM_BitDepthRemapFilter);
    lut->setBitDepth(depth);
    return lut;
}

} // namespace

COP_Sharpen::COP_Sharpen(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    // The guard lasts until the constructor ends, so that setting the flags of a node still being
    // built is not recorded for undo.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Sharpen::~COP_Sharpen() = default;

EXEC_ProcessNode *
COP_Sharpen::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // A mask is fetched when it is required or connected, and then a missing mask step ends the
    // cook. Otherwise the null step just fills the mask's place in the input lists below.
    const bool useMask = isMaskRequired() || isMaskConnected();
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    EXEC_ProcessNode *maskStep = useMask ? getMaskOp(context, list) : nullptr;
    if (!input || (useMask && !maskStep))
        return nullptr;

    const UT_Frame frame = context.getFrame();
    int kernsize = 0, method = 0;
    float amount = 0.0f, gain = 0.0f, exponent = 0.0f;
    std::vector<UT_Value> levels;
    // All values are read whatever the method, so a failure in a parameter that the method ignores
    // still stops the cook. The size test protects the indexing of levels 0 to 5 below.
    if (!evalInt("kernsize", kernsize, frame) || !evalInt("method", method, frame) ||
        !evalFloat("amount", amount, frame) || !evalFloat("advanced.gain", gain, frame) ||
        !evalFloat("advanced.exponent", exponent, frame) ||
        !evalList("advanced.noise_levels_list", levels, frame) || levels.size() < 6)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // A method outside the menu would build nothing and leave a render
    // failing without a reason.
    if (method < HPONE || method > FREQUENCY_GRAIN || kernsize < 0 || kernsize > 3)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Entries 1 to 5 become noise[0] to noise[4]. Entry 0 stays out and is used by the degrain
    // step alone.
    std::vector<float> noise;
    for (size_t i = 1; i < 6; ++i)
        noise.push_back(COP_ParmStd::getFloatValue(levels[i]));

    IM_ImgDesc desc;
    MaskSettings mask;
    if (!getInputInfo(desc, context, 0) ||
        !getMaskSettings(mask.action, mask.channel, mask.select, frame))
        return nullptr;
    // Menu entries 0, 1, 2 and 3 give sides of 3, 5, 7 and 9. The side is always odd, so the
    // kernel has a middle element.
    const int n = 2 * kernsize + 3;
    const IM_Region window = desc.getWindow();

    EXEC_ProcessNode *step = nullptr;
    switch (method)
    {
    case HPONE:
    case HPTWO:
    case HPTHREE:
    {
        // All three kernels add up to 1, so an area of even colour keeps its value whatever the
        // amount. With amount 0.5, the first has a centre of 3 and four neighbours of -0.5; the
        // third has a centre of 3, four corners of 0.5 and four sides of -1. An amount of 0 leaves
        // just the centre at 1, the identity.
        std::vector<float> kernel;
        int size = 3;
        if (method == HPONE)
            kernel = {0.0f, -amount, 0.0f, -amount, 1.0f + 4.0f * amount, -amount,
                      0.0f, -amount, 0.0f};
        else if (method == HPTHREE)
            kernel = {amount,          -2.0f * amount, amount,
                      -2.0f * amount, 1.0f + 4.0f * amount, -2.0f * amount,
                      amount,          -2.0f * amount, amount};
        else
        {
            size = n;
            // Fills the centre too, which the next line then replaces. For n = 3 and amount 0.5
            // the centre at index 4 becomes 0.5 * 8 + 1 = 5 against eight neighbours of -0.5.
            kernel.assign(size_t(n * n), -amount);
            kernel[size_t(n * n / 2)] = amount * float(n * n - 1) + 1.0f;
        }
        auto *op = new IM_Convolve;
        op->setKernel(size, kernel.data());
        op->setBorderMode(BORDER_BLACK);
        op->setFullWindow(window);
        applyMask(*op, mask);
        step = addStep(list, op, {input, nullptr, maskStep});
        break;
    }
    case STATISTICAL:
    {
        // The statistics are float images: an integer input is converted
        // there and back.
        const bool convert = desc.getBitDepth() != IM_BitDepth::FLOAT32;
        EXEC_ProcessNode *source = input;
        if (convert)
            source = addStep(list, newDepthConversion(IM_BitDepth::FLOAT32), {input, nullptr});
        // Both statistics use the same neighbourhood size. The mean is added first because the
        // deviation takes it as its second input, and the Wallis step then needs both.
        auto *meanOp = new IM_StandardDev(0, n);
        meanOp->setBorderMode(BORDER_HOLD);
        meanOp->setFullWindow(window);
        EXEC_ProcessNode *mean = addStep(list, meanOp, {source, nullptr});
        auto *devOp = new IM_StandardDev(1, n);
        devOp->setBorderMode(BORDER_HOLD);
        devOp->setFullWindow(window);
        EXEC_ProcessNode *deviation = addStep(list, devOp, {source, mean, nullptr});
        auto *wallis = new IM_WallisOp(gain * 10.0f, amount);
        applyMask(*wallis, mask);
        step = addStep(list, wallis, {source, mean, deviation, maskStep});
        // Only a chain that was converted is brought back, so a float input gains no extra steps.
        if (convert)
            step = addStep(list, newDepthConversion(desc.getBitDepth()), {step, nullptr});
        break;
    }
    case QUILSHARP:
    {
        auto *op = new IM_UnsharpMask;
        op->setAmount(amount * 3.0f);
        op->setKernelSize(float(n), float(n));
        op->getEdgeRegionRef() = window;
        op->setKernelShape(IM_SepConvolve::GAUSSIAN);
        op->setFloatMath(1);
        op->setEdgeMode(IM_SepConvolve::EDGE_BORDER);
        applyMask(*op, mask);
        step = addStep(list, op, {input, maskStep});
        break;
    }
    default:
    {
        // The frequency methods: the (prefiltered) source against its blur.
        EXEC_ProcessNode *source = input;
        if (method == FREQUENCY_BLUE)
        {
            IM_SepConvolve *pre = newBlur(3.0f, window);
            // Bit 2 alone, the third channel, so that the blur is limited to blue. This
            // prefilter's size is fixed at 3 and does not follow the kernel size.
            pre->setChannelMask(4);
            source = addStep(list, pre, {input, nullptr});
        }
        else if (method == FREQUENCY_GRAIN)
        {
            auto *pre = new IM_DegrainCore;
            pre->setKernelSize(0);
            pre->setNoiseLevels(COP_ParmStd::getFloatValue(levels[0]), noise[0], noise[1],
                                noise[2], noise[3], noise[4]);
            pre->setExponentAndGain(exponent, gain);
            pre->setBorderMode(BORDER_HOLD);
            pre->setFullWindow(window);
            source = addStep(list, pre, {input, nullptr});
        }
        // Blurs the same source that the core receives, so their difference holds the detail lost
        // to this blur and not what a prefilter has already taken out.
        EXEC_ProcessNode *blurred = addStep(list, newBlur(float(n), window), {source, nullptr});
        // With the defaults, 0.5 * 5 gives a strength of 2.5; an amount or a gain of 0 brings the
        // product to 0.
        auto *core = new IM_SharpenCore(noise, exponent, amount * gain);
        applyMask(*core, mask);
        step = addStep(list, core, {source, blurred, maskStep});
        break;
    }
    }
    cacheStep(step, context, false);
    return step;
}

void
COP_Sharpen::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    // Evaluation errors are kept quiet, as this also runs from the constructor, outside a cook; an
    // unreadable method merely changes which parameters are enabled.
    UT_QuietErrors quiet;
    int method = -1;
    const bool known = evalInt("method", method, UT_Frame(1.0f));
    const bool frequency = method >= FREQUENCY && method <= FREQUENCY_GRAIN;
    // The first and third high-pass kernels are always 3 by 3, so the size has no effect there.
    // When the method cannot be read, the size stays enabled.
    if (findParm("kernsize"))
        setParmFlag("kernsize", PRM_Base::FLAG_ENABLED,
                    !known || (method != HPONE && method != HPTHREE));
    if (findParm("advanced.gain"))
        setParmFlag("advanced.gain", PRM_Base::FLAG_ENABLED, method == STATISTICAL || frequency);
    if (findParm("advanced.exponent"))
        setParmFlag("advanced.exponent", PRM_Base::FLAG_ENABLED, frequency);
    if (findParm("advanced.noise_levels_list"))
        setParmFlag("advanced.noise_levels_list", PRM_Base::FLAG_ENABLED, frequency);
}

OP_Operator *
COP_Sharpen::define()
{
    PRM_DeclList list;
    // The order is that of the class's enumeration, because the cook receives the position in this
    // menu: the default 1 is High Pass Two.
    auto *methods = new PRM_NameList;
    methods->push_back(PRM_Name("hpone", "High Pass One (3x3 only)"));
    methods->push_back(PRM_Name("hptwo", "High Pass Two"));
    methods->push_back(PRM_Name("hpthree", "High Pass Three (3x3 only)"));
    methods->push_back(PRM_Name("statistical", "Statistical Difference"));
    methods->push_back(PRM_Name("quilsharp", "Quil Sharpen"));
    methods->push_back(PRM_Name("frequency", "Frequency Analysis"));
    methods->push_back(PRM_Name("frequency_blue", "Frequency Blue Prefilter"));
    methods->push_back(PRM_Name("frequency_grain", "Frequency Grain Prefilter"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("method", "Method"), PRM_DeclDefault(1),
                         methods, PRM_UI_MENU));
    // Positions matter here too: the cook turns entry k into a side of 2k + 3, so size7 has to
    // stay at position 2.
    auto *sizes = new PRM_NameList;
    sizes->push_back(PRM_Name("size3", "3x3"));
    sizes->push_back(PRM_Name("size5", "5x5"));
    sizes->push_back(PRM_Name("size7", "7x7"));
    sizes->push_back(PRM_Name("size9", "9x9"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("kernsize", "Kernel Size"), PRM_DeclDefault(0),
                         sizes, PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("amount", "Mix Amount"),
                         PRM_DeclDefault(0.5f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                         PRM_UI_BY_TYPE));
    auto *advanced = new PRM_DeclList;
    advanced->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("gain", "Gain"),
                              PRM_DeclDefault(5.0f),
                              PRM_DeclRange(UT_Value(0.0f), UT_Value(10.0f), true, false),
                              PRM_UI_BY_TYPE));
    advanced->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("exponent", "Exponent"),
                              PRM_DeclDefault(4.0f),
                              PRM_DeclRange(UT_Value(1.0f), UT_Value(20.0f), true, false),
                              PRM_UI_BY_TYPE));
    // The cook reads this group as one list, advanced.noise_levels_list, and refuses fewer than
    // six values; the six defaults match that count.
    advanced->addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 5,
                           PRM_Name("noise_levels", "Noise Threshold"),
                           {PRM_DeclDefault(0.01f), PRM_DeclDefault(0.005f),
                            PRM_DeclDefault(0.01f), PRM_DeclDefault(0.0f),
                            PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)},
                           PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, false),
                           PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("advanced", "Advanced"), advanced,
                         PRM_UI_BY_TYPE));
    COP_MaskSimple::addParms(&list, true, true, 31);
    return new OP_Operator("sharpen", "Sharpen", &list, theHelp, "COP_Sharpen", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Sharpen::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Sharpen(name, parent, op);
}

void
COP_Sharpen::registerType()
{
    // Without a table nothing is registered and no error is given.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Sharpen::create, &COP_Sharpen::define, nullptr));
}
