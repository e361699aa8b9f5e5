/*
 * Builds a neighbourhood operation over a square, odd-sized window whose width is a fraction of
 * the image width. cook fetches the image and the optional mask, evaluates and checks the
 * settings, and then either adds one IM_Rank step or returns the input step untouched when the
 * window is too small. define sets up the menus whose positions cook uses as numbers, and
 * updateParmFlags enables threshold and rank only for the operation that reads them.
 */
#include "COP_Rank.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_Rank.h"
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
#include <string>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"rank", "", ""},
    {"rank.operation", "", "Controls what ranking operation occurs"},
    {"rank.coverage", "", "Controls the shape of the rank operation"},
    {"rank.kernel_size", "", "Controls how much of the image the rank operation uses to compute"},
    {"rank.threshold", "", "For the threshold operation, controls the threshold value"},
    {"rank.rank", "",
     "For the specify rank operation, specifies the rank value to determine which pixel to "
     "choose"},
    {"rank.border", "", "Controls how the edges are computed"},
    {"rank.channel_select", "", "Controls what channels in the image are modified"},
    {"rank.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"rank.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

// The border menu (hold, black, mirror, none) as the neighbourhood
// filters' border modes.
const int theBorderModes[] = {2, 1, 3, 0};
// The widest square window whose pixel count fits a 32-bit count.
const int theLargestWindow = 46340;

} // namespace

COP_Rank::COP_Rank(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Rank::~COP_Rank() = default;

EXEC_ProcessNode *
COP_Rank::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // A mask is fetched when it is connected or required; if it then yields no step, the cook
    // fails instead of running unmasked.
    const bool useMask = isMaskRequired() || isMaskConnected();
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    EXEC_ProcessNode *mask = useMask ? getMaskOp(context, list) : nullptr;
    if (!image || (useMask && !mask))
        return nullptr;

    const UT_Frame frame = context.getFrame();
    int operation = 0, coverage = 0, border = 0;
    float threshold = 0.0f, rank = 0.0f, kernelSize = 0.0f;
    // rank and threshold are evaluated only for the operation that uses them, so a broken value in
    // a disabled parameter cannot stop the cook.
    if (!evalInt("operation", operation, frame) || !evalInt("coverage", coverage, frame) ||
        !evalInt("border", border, frame) ||
        (operation == IM_Rank::RANK && !evalFloat("rank", rank, frame)) ||
        (operation == IM_Rank::OUTLIER && !evalFloat("threshold", threshold, frame)) ||
        !evalFloat("kernel_size", kernelSize, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Values outside the menus would index past the border table or make
    // an operation that fails without a reason.
    if (border < 0 || border > 3 || operation < IM_Rank::MIN || operation > IM_Rank::RANK)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    int width = 0, height = 0;
    if (!getInputInfo(desc, context, 0) || !getFullSize(width, height, context))
        return nullptr;
    // The window in pixels, made odd; below 3 there is nothing to filter.
    const double pixels = std::floor(double(kernelSize) * width + 0.5);
    // The negated comparison also catches NaN, which becomes 0 like a negative size. Large values
    // are capped before the cast, since converting a double beyond the int range is undefined;
    // 1000001 is still large enough to be refused below.
    int n = !(pixels >= 0.0) ? 0 : pixels > 1e6 ? 1000001 : int(pixels);
    // An odd window has a centre pixel. An image 2000 pixels wide with a size of 0.01 gives 20 and
    // then 19, while 5 stays 5. Zero becomes -1, which the test for less than 3 also catches.
    if (n % 2 == 0)
        n -= 1;
    int action = 0, channel = 0, select = 31;
    // Read before the small-window return, so bad mask settings fail the cook even when the image
    // would pass through.
    if (!getMaskSettings(action, channel, select, frame))
        return nullptr;
    if (n < 3)
        return image;
    // The window's pixel count must fit the operation's counters.
    if (n > theLargestWindow)
    {
        // 46340 squared is 2147395600, just under the signed 32-bit limit of 2147483647, while
        // 46341 squared exceeds it. For capped sizes the message shows 1000001, not the computed
        // width.
        const std::string problem = "gives a window " + std::to_string(n) +
                                    " pixels wide, more than " + std::to_string(theLargestWindow);
        reportParmValue("kernel_size", problem.c_str());
        return nullptr;
    }

    // Created only after the last early return, so no failure path has to free it.
    auto *op = new IM_Rank;
    op->setOperation(operation);
    op->setCoverage(coverage);
    // Both sides use the size derived from the width, so the window is square whatever the image
    // height is.
    op->setKernelSize(n, n);
    op->setFullWindow(desc.getWindow());
    // The range check on border above keeps this index inside the four entries; choice 0 (hold)
    // becomes mode 2 and choice 3 (none) becomes mode 0.
    op->setBorderMode(theBorderModes[border]);
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    op->setChannelMask(select);
    if (operation == IM_Rank::OUTLIER)
        op->setThreshold(threshold);
    if (operation == IM_Rank::RANK)
        op->setRank(rank);
    // mask is null here when no mask is in use.
    EXEC_ProcessNode *step = addStep(list, op, {image, mask});
    cacheStep(step, context, false);
    return step;
}

void
COP_Rank::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    UT_QuietErrors quiet;
    // -1 is no menu position, so it matches neither operation below and leaves both parameters
    // disabled.
    int operation = -1;
    // The operation is declared without the animate flag, so one fixed frame is enough.
    evalInt("operation", operation, UT_Frame(1.0f));
    if (findParm("threshold"))
        setParmFlag("threshold", PRM_Base::FLAG_ENABLED, operation == IM_Rank::OUTLIER);
    if (findParm("rank"))
        setParmFlag("rank", PRM_Base::FLAG_ENABLED, operation == IM_Rank::RANK);
}

OP_Operator *
COP_Rank::define()
{
    PRM_DeclList list;
    // The order is binding: cook passes the menu position straight to IM_Rank and compares it with
    // its constants, so an entry inserted in the middle would shift the meaning of those after it.
    auto *operations = new PRM_NameList;
    operations->push_back(PRM_Name("min", "Min Pixel Value (Erode)"));
    operations->push_back(PRM_Name("max", "Max Pixel Value (Dilate)"));
    operations->push_back(PRM_Name("mean", "Average Pixel Value (Blur)"));
    operations->push_back(PRM_Name("median", "Median (Rank 0.5)"));
    operations->push_back(PRM_Name("outlier", "Threshold Replace (with avg)"));
    operations->push_back(PRM_Name("maximin", "Remove Bright Noise (maximin)"));
    operations->push_back(PRM_Name("minimax", "Remove Dark Noise (minimax)"));
    operations->push_back(PRM_Name("pmedian", "Average of maximin and minimax"));
    operations->push_back(PRM_Name("rank", "Specify Pixel Rank"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("operation", "Operation"), PRM_DeclDefault(0),
                         operations, PRM_UI_MENU));
    // The position is handed to setCoverage unchanged, so this order matters as well.
    auto *coverages = new PRM_NameList;
    coverages->push_back(PRM_Name("box", "Box"));
    coverages->push_back(PRM_Name("cross", "Cross"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("coverage", "Filter Coverage"),
                         PRM_DeclDefault(0), coverages, PRM_UI_MENU));
    // The size is a fraction of the image width. The default of 0 gives no usable window, so a new
    // node passes its image through.
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_WIDTH_RELATIVE,
                         PRM_Name("kernel_size", "Filter Size"), PRM_DeclDefault(0.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(0.01f), false, false),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("threshold", "Threshold"),
                         PRM_DeclDefault(0.1f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), false, false),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("rank", "Rank"),
                         PRM_DeclDefault(0.1f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), false, false),
                         PRM_UI_BY_TYPE));
    // The menu's order has to match theBorderModes, which cook indexes with the chosen position.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("border", "Border Style"),
                         *COP_ParmStd::getBorderDefault(), COP_ParmStd::buildBorderMenu(true),
                         PRM_UI_MENU));
    COP_MaskSimple::addParms(&list, true, true, 31);
    return new OP_Operator("rank", "Rank", &list, theHelp, "COP_Rank", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Rank::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Rank(name, parent, op);
}

void
COP_Rank::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Rank::create, &COP_Rank::define, nullptr));
}
