/*
 * Builds one look-up step that remaps each channel between black and white points and sets the
 * output depth. Four parameter groups feed it, each with an overall value followed by five channel
 * values, and cook evaluates them through the shared theLists table. So define, theLists and cook
 * have to agree on group names, order and member count. The constructor runs updateParmFlags once,
 * so a new node starts with enabled flags that fit its input. registerType hands create and define
 * to the table of node types.
 */
#include "COP_BitDepthRemap.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <vector>

namespace {

// Keys join the operator name, the group and the member with dots, so a parameter renamed in
// define has to be renamed here too. The null entry ends the array, which is passed on without a
// count.
const UT_PopupHelpEntry theHelp[] = {
    {"bitdepth", "", ""},
    {"bitdepth.bit_depth", "", "Desired output bitdepth"},
    {"bitdepth.white_in_list", "", "Maximum input value"},
    {"bitdepth.white_in_list.white_in", "", "Maximum input value"},
    {"bitdepth.white_in_list.red", "", "Maximum input red value"},
    {"bitdepth.white_in_list.green", "", "Maximum input green value"},
    {"bitdepth.white_in_list.blue", "", "Maximum input blue value"},
    {"bitdepth.white_in_list.alpha", "", "Maximum input alpha value"},
    {"bitdepth.white_in_list.other", "", "Maximum input other value"},
    {"bitdepth.white_out_list", "", "Maximum output value desired"},
    {"bitdepth.white_out_list.white_out", "", "Maximum output value desired"},
    {"bitdepth.white_out_list.red", "", "Maximum output red value desired"},
    {"bitdepth.white_out_list.green", "", "Maximum output green value desired"},
    {"bitdepth.white_out_list.blue", "", "Maximum output blue value desired"},
    {"bitdepth.white_out_list.alpha", "", "Maximum output alpha value desired"},
    {"bitdepth.white_out_list.other", "", "Maximum output other value desired"},
    {"bitdepth.black_in_list", "", "Minimum input value"},
    {"bitdepth.black_in_list.black_in", "", "Minimum input value"},
    {"bitdepth.black_in_list.red", "", "Minimum input red value"},
    {"bitdepth.black_in_list.green", "", "Minimum input green value"},
    {"bitdepth.black_in_list.blue", "", "Minimum input blue value"},
    {"bitdepth.black_in_list.alpha", "", "Minimum input alpha value"},
    {"bitdepth.black_in_list.other", "", "Minimum input other value"},
    {"bitdepth.black_out_list", "", "Minimum output value desired"},
    {"bitdepth.black_out_list.black_out", "", "Minimum output value desired"},
    {"bitdepth.black_out_list.red", "", "Minimum output red value desired"},
    {"bitdepth.black_out_list.green", "", "Minimum output green value desired"},
    {"bitdepth.black_out_list.blue", "", "Minimum output blue value desired"},
    {"bitdepth.black_out_list.alpha", "", "Minimum output alpha value desired"},
    {"bitdepth.black_out_list.other", "", "Minimum output other value desired"},
    {nullptr, nullptr, nullptr},
};

// The order matters: cook stores the evaluated groups by their index here and then takes 0 as
// white in, 1 as white out, 2 as black in and 3 as black out.
const char *const theLists[] = {"white_in_list", "white_out_list", "black_in_list",
                                "black_out_list"};

} // namespace

COP_BitDepthRemap::COP_BitDepthRemap(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    // The guard lives until the constructor returns, so it covers the flag changes made by the
    // next call.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_BitDepthRemap::~COP_BitDepthRemap() = default;

void
COP_BitDepthRemap::updateParmFlags()
{
    // The count decides how many members after the overall one are enabled. With 3 channels red,
    // green and blue are on, while alpha and other are off.
    const unsigned channels = unsigned(getInputChannels(0, true));
    for (const char *list : theLists)
        if (findParm(list))
            setListFlags(list, PRM_Base::FLAG_ENABLED, channels, true, false);
}

bool
COP_BitDepthRemap::getBitDepth(int &depth, const UT_Frame &frame)
{
    UT_Value value;
    if (!evalValue("bit_depth", value, frame))
        return false;
    // Reached only after a successful evaluation, so a caller's depth keeps its old value when
    // false is returned.
    depth = COP_ParmStd::getBitDepth(value);
    return true;
}

EXEC_ProcessNode *
COP_BitDepthRemap::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // The input is cooked before any parameter is read. When it yields no step this node stops too
    // and adds no error of its own.
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    std::vector<UT_Value> values[4];
    // Six values are needed because the loop below reads elements 1 to 5. The size test also keeps
    // a shorter group from being read past its end.
    for (int i = 0; i < 4; ++i)
        if (!evalList(theLists[i], values[i], context.getFrame()) || values[i].size() < 6)
        {
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
    // A depth outside the menu is reported as an unusable value, so that a
    // failed render names its reason.
    int depth = 3;
    // Codes 0 to 2 are usable depths. Code 3 means the value matched none of them, so it is
    // refused here although getBitDepth returned true.
    if (!getBitDepth(depth, context.getFrame()) || depth > 2)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    const std::vector<UT_Value> &whiteIn = values[0], &whiteOut = values[1],
                                &blackIn = values[2], &blackOut = values[3];
    // The filter and the look-up operation are created only after every check has passed, so the
    // early returns above have nothing to release.
    auto *filter = new IM_BitDepthRemapFilter;
    for (int c = 0; c < 5; ++c)
    {
        // Element 0 is the overall value and is skipped, as only the channel members take part.
        // Channel 0 (red) reads element 1 and channel 4 (other) reads element 5.
        const size_t i = size_t(c + 1);
        filter->setBlack(c, COP_ParmStd::getFloatValue(blackIn[i]),
                         COP_ParmStd::getFloatValue(blackOut[i]));
        filter->setWhite(c, COP_ParmStd::getFloatValue(whiteIn[i]),
                         COP_ParmStd::getFloatValue(whiteOut[i]));
    }
    auto *lut = new IM_ApplyLUT;
    lut->setBitDepth(depth);
    lut->addFilter(filter);
    // The second input is null because this node has a single image input and no mask.
    EXEC_ProcessNode *step = addStep(list, lut, {input, nullptr});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_BitDepthRemap::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("bit_depth", "Bit Depth"),
                         *COP_ParmStd::getIntZeroDefault(), COP_ParmStd::buildBitDepthMenu(),
                         PRM_UI_MENU));
    const PRM_DeclRange unit(UT_Value(0.0f), UT_Value(1.0f), false, false);
    // The group is named white_in here but is looked up as white_in_list, and its 5 channel
    // members plus the overall one give the six values cook asks for. The defaults of the four
    // groups map black 0 to 0 and white 1 to 1, so a new node leaves the value range as it is.
    list.addRGBAGroup(PRM_TYPE_FLOAT, 7169, 5, PRM_Name("white_in", "White In"),
                      PRM_DeclDefault(1.0f), unit, PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0x100000);
    list.addRGBAGroup(PRM_TYPE_FLOAT, 3073, 5, PRM_Name("white_out", "White Out"),
                      PRM_DeclDefault(1.0f), unit, PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0x100000);
    list.addRGBAGroup(PRM_TYPE_FLOAT, 7169, 5, PRM_Name("black_in", "Black In"),
                      PRM_DeclDefault(0.0f), unit, PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0x80000);
    list.addRGBAGroup(PRM_TYPE_FLOAT, 3073, 5, PRM_Name("black_out", "Black Out"),
                      PRM_DeclDefault(0.0f), unit, PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0x80000);
    return new OP_Operator("bitdepth", "Bit Depth", &list, theHelp, "COP_BitDepthRemap", 1, 1,
                           1, 1, 0);
}

OP_Node *
COP_BitDepthRemap::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_BitDepthRemap(name, parent, op);
}

void
COP_BitDepthRemap::registerType()
{
    // Without a table nothing is created and the type simply stays unregistered.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_BitDepthRemap::create, &COP_BitDepthRemap::define,
                                  nullptr));
}
