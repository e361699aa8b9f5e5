/*
 * Builds the operation behind the grain-removal node, choosing a median filter or a frequency
 * analysis by the "filter" parameter. define() declares the parameters, the constructor sets which
 * of them are enabled, and getImOp() evaluates them at the context's frame and returns one
 * configured operation. The tokens passed to the eval calls must match those declared in define(),
 * with a dot between a group and its member. The mask parameters come from COP_MaskSimple, and
 * both kinds of filter get the same window, border and mask settings.
 */
#include "COP_Degrain.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_Border.h"
#include "IM_DegrainCore.h"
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

#include <vector>

namespace {

// The null entry ends the table, which goes to OP_Operator without a count, so new entries belong
// before it.
const UT_PopupHelpEntry theHelp[] = {
    {"degrain", "", ""},
    {"degrain.filter", "", ""},
    {"degrain.kernel", "", ""},
    {"degrain.advanced", "", ""},
    {"degrain.advanced.noise_list", "", ""},
    {"degrain.advanced.noise_list.noise", "", ""},
    {"degrain.advanced.noise_list.red", "", ""},
    {"degrain.advanced.noise_list.green", "", ""},
    {"degrain.advanced.noise_list.blue", "", ""},
    {"degrain.advanced.noise_list.alpha", "", ""},
    {"degrain.advanced.noise_list.other", "", ""},
    {"degrain.advanced.gain", "", ""},
    {"degrain.advanced.exponent", "", ""},
    {"degrain.channel_select", "", "Controls what channels in the image are modified"},
    {"degrain.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"degrain.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

// The values are positions in buildFilterMenu()'s list, so the two must keep the same order. The
// default of 1 in define() is therefore the film analysis.
enum
{
    SPATIAL = 0,
    FREQ_FILM = 1,
    FREQ_VIDEO = 2
};

PRM_NameList *
buildFilterMenu()
{
    auto *items = new PRM_NameList;
    items->push_back(PRM_Name("spatial", "Median Rank"));
    items->push_back(PRM_Name("freqfilm", "Film Frequency Analysis"));
    items->push_back(PRM_Name("freqvid", "Video Frequency Analysis"));
    return items;
}

PRM_NameList *
buildKernelMenu()
{
    // Position 0 is 3x3 and 1 is 5x5; getImOp() takes any nonzero value as the larger size.
    auto *items = new PRM_NameList;
    items->push_back(PRM_Name("three", "Faster (3x3)"));
    items->push_back(PRM_Name("five", "Better (5x5)"));
    return items;
}

} // namespace

// During construction the virtual call reaches this class's updateParmFlags(), not an override in
// a class derived from it.
COP_Degrain::COP_Degrain(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Degrain::~COP_Degrain() = default;

void
COP_Degrain::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    if (!findParm("advanced"))
        return;
    MSG_UndoDisabled off;
    // One fixed frame is enough, as "filter" is declared without PRM_FLAG_ANIMATE. A failed
    // evaluation leaves this false, which disables the "advanced" group instead of reporting an
    // error. The inner block limits the silence to this one evaluation.
    bool frequency = false;
    {
        UT_QuietErrors quiet;
        int filter = 0;
        frequency = evalInt("filter", filter, UT_Frame(1.0f)) && filter != SPATIAL;
    }
    const unsigned channels = unsigned(getInputChannelsForFlags(true));
    setParmFlag("advanced", PRM_Base::FLAG_ENABLED, frequency);
    if (findParm("advanced.noise_list"))
        setListFlags("advanced.noise_list", PRM_Base::FLAG_ENABLED, channels, true, false);
}

IM_Op *
COP_Degrain::getImOp(const IM_Context &context)
{
    const UT_Frame frame = context.getFrame();
    int filter = 0, kernel = 0;
    float gain = 0.0f, exponent = 0.0f;
    std::vector<UT_Value> noise;
    // The size test protects the loop below, which reads noise[0] to noise[5].
    if (!evalInt("filter", filter, frame) || !evalInt("kernel", kernel, frame) || !evalFloat("advanced.gain", gain, frame) ||
        !evalFloat("advanced.exponent", exponent, frame) ||
        !evalList("advanced.noise_list", noise, frame) || noise.size() < 6)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    int action = 0, channel = 0, select = 31;
    if (!getInputInfo(desc, context, 0) || !getMaskSettings(action, channel, select, frame))
        return nullptr;
    // Allocation waits until the last check that can fail, so the early returns above have nothing
    // to free.
    IM_ConvolveBase *op = nullptr;
    if (filter != SPATIAL)
    {
        auto *core = new IM_DegrainCore;
        // The two operations take the kernel in different units: this one gets the menu position,
        // IM_Rank gets a width in pixels. A "kernel" of 1 becomes 1 here and 5 by 5 in the other
        // branch.
        core->setKernelSize(kernel != 0 ? 1 : 0);
        core->setPerChannel(filter == FREQ_FILM);
        float levels[6];
        for (int i = 0; i < 6; ++i)
            levels[i] = COP_ParmStd::getFloatValue(noise[size_t(i)]);
        core->setNoiseLevels(levels[0], levels[1], levels[2], levels[3], levels[4], levels[5]);
        core->setExponentAndGain(exponent, gain);
        op = core;
    }
    else
    {
        auto *rank = new IM_Rank;
        rank->setOperation(IM_Rank::MEDIAN);
        rank->setCoverage(IM_Rank::BOX);
        const int size = kernel != 0 ? 5 : 3;
        rank->setKernelSize(size, size);
        op = rank;
    }
    // Both operations are reached through their common base from here on, so a setting added here
    // applies to either filter.
    op->setFullWindow(desc.getWindow());
    op->setBorderMode(IM_Border::CONSTANT);
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    op->setChannelMask(select);
    return op;
}

OP_Operator *
COP_Degrain::define()
{
    auto *advanced = new PRM_DeclList;
    // The six defaults fill the six levels that getImOp() requires. The range enforces its lower
    // end of 0 but not its upper end of 10.
    advanced->addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 5, PRM_Name("noise", "Noise Level"),
                           {PRM_DeclDefault(1.0f), PRM_DeclDefault(0.5f), PRM_DeclDefault(0.0f),
                            PRM_DeclDefault(1.0f), PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)},
                           PRM_DeclRange(UT_Value(0.0f), UT_Value(10.0f), true, false),
                           PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    advanced->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("gain", "Gain"),
                              PRM_DeclDefault(4.0f), PRM_DeclRange(UT_Value(1.0f), UT_Value(20.0f)),
                              PRM_UI_BY_TYPE));
    advanced->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("exponent", "Exponent"),
                              PRM_DeclDefault(4.0f),
                              PRM_DeclRange(UT_Value(1.0f), UT_Value(20.0f), true, false),
                              PRM_UI_BY_TYPE));
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("filter", "Filter Type"), PRM_DeclDefault(1),
                         buildFilterMenu(), PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("kernel", "Kernel Size"), PRM_DeclDefault(0),
                         buildKernelMenu(), PRM_UI_MENU));
    // The token of this group becomes a prefix: "gain", declared inside it, is evaluated as
    // "advanced.gain".
    list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("advanced", "Advanced"), advanced,
                         PRM_UI_BY_TYPE));
    COP_MaskSimple::addParms(&list, true, true, 31);
    return new OP_Operator("degrain", "Degrain", &list, theHelp, "COP_Degrain", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Degrain::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Degrain(name, parent, op);
}

void
COP_Degrain::registerType()
{
    // Without a table nothing is registered and nothing is allocated.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Degrain::create, &COP_Degrain::define, nullptr));
}
