/*
 * Builds one luma key step from an image, an optional garbage matte and the key's parameters. The
 * cook reads the parameters first, then obtains the steps of both inputs, and creates the key
 * operation once the image and the source choice are known to be usable. Menu positions link
 * define to the cook: the source item indexes a table of luminance types and the output item
 * selects alpha only. The matte affects the cook, the flag refresh and the channel menu, each of
 * which looks at input 1 for itself.
 */
#include "COP_LumaKey.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_LumaKey.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

namespace {

// Keys join the operator name and the parameter name from define with a dot; the row of nulls ends
// the table.
const UT_PopupHelpEntry theHelp[] = {
    {"lumakey", "", ""},
    {"lumakey.lumsource", "", ""},
    {"lumakey.blackmin", "", "Below this value, matte is black"},
    {"lumakey.blackmax", "", "Value at which an ease-out to blackmin begins"},
    {"lumakey.whitemin", "", "Value at which an ease-out to whitemax begins"},
    {"lumakey.whitemax", "", "Above this value, matte is white"},
    {"lumakey.output", "", ""},
    {"lumakey.invert_alpha", "", ""},
    {"lumakey.g_matte_channel", "", ""},
    {nullptr, nullptr, nullptr},
};

// The luminance type of each "lumsource" item: red, green and blue alone,
// then PAL, NTSC and film weights.
const int theLuminanceTypes[] = {3, 4, 5, 2, 1, 0};

} // namespace

COP_LumaKey::COP_LumaKey(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    // Flags set during construction are no user edit, so undo is off while they are refreshed.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_LumaKey::~COP_LumaKey() = default;

const char *
COP_LumaKey::getInputLabel(unsigned index) const
{
    if (index == 0)
        return "Input Image";
    if (index == 1)
        return "Garbage Matte  (optional)";
    // Indices past the two known inputs fall back to the base class's label.
    return COP_Node::getInputLabel(index);
}

void
COP_LumaKey::updateParmFlags()
{
    COP_Node::updateParmFlags();
    // The 1 is the matte's input index, the same one the cook and the channel menu use.
    fitChannelParm("g_matte_channel", 1, false);
}

EXEC_ProcessNode *
COP_LumaKey::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const UT_Frame &frame = context.getFrame();
    // The starting values matter little, since a failed read leaves the function before any of
    // them is used.
    int output = 0, invert = 0, source = 5;
    float blackMin = 0, blackMax = 0, whiteMin = 0, whiteMax = 0;
    UT_Value channel;
    // The reads are chained, so the first failure skips the rest, and it ends the cook before
    // either input is asked for its step.
    if (!evalInt("output", output, frame) || !evalInt("invert_alpha", invert, frame) ||
        !evalInt("lumsource", source, frame) || !evalFloat("blackmin", blackMin, frame) ||
        !evalFloat("blackmax", blackMax, frame) || !evalFloat("whitemin", whiteMin, frame) ||
        !evalFloat("whitemax", whiteMax, frame) || !evalValue("g_matte_channel", channel, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    // The matte is optional: an unconnected input 1 gives null without asking for its step. A
    // missing image, by contrast, stops the cook below.
    EXEC_ProcessNode *matte = getInputNode(1) ? getInputOp(1, context, list) : nullptr;
    if (!image)
        return nullptr;
    // This check guards the table index below and must agree with both the six table entries and
    // the six menu items.
    if (source < 0 || source > 5)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_LumaKey;
    // Item 5, the default film luminance, becomes type 0, while item 0, the red channel, becomes
    // type 3.
    op->setLuminanceType(theLuminanceTypes[source]);
    op->setAlphaOnly(output == 1);
    op->setInvert(invert != 0);
    op->setBlackRange(blackMin, blackMax);
    op->setWhiteRange(whiteMin, whiteMax);
    // Mask settings are made only when there is a matte step. Mode 0 is the on/off mask, so the
    // matte switches the key per pixel instead of mixing it.
    if (matte)
    {
        op->setMaskMode(0);
        op->setMaskChannel(COP_ParmStd::getChannelIndex(channel));
    }
    // The second input is null without a matte, which matches the mask settings left untouched
    // above.
    EXEC_ProcessNode *step = addStep(list, op, {image, matte});
    cacheStep(step, context, false);
    return step;
}

void
COP_LumaKey::buildMatteChannelChoices(PRM_NameList &items, const MSG_Address *address,
                                      const char *)
{
    int channels = 0;
    // A null address, a node that no longer exists or a node of another type all leave the count
    // at 0.
    if (auto *node = address ? dynamic_cast<COP_LumaKey *>(OP_Node::lookup(*address)) : nullptr)
        channels = node->getInputChannels(1, false);
    COP_ParmStd::addChannelItems(&items, channels);
}

OP_Operator *
COP_LumaKey::define()
{
    PRM_DeclList list;
    // Item order must follow theLuminanceTypes: moving or adding an item here means changing the
    // table and the cook's range check as well.
    auto *sources = new PRM_NameList;
    sources->push_back(PRM_Name("red", "Red Channel"));
    sources->push_back(PRM_Name("green", "Green Channel"));
    sources->push_back(PRM_Name("blue", "Blue Channel"));
    sources->push_back(PRM_Name("pal", "PAL Luminance"));
    sources->push_back(PRM_Name("ntsc", "NTSC Luminance"));
    sources->push_back(PRM_Name("film", "Film Luminance"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("lumsource", "Key On"), PRM_DeclDefault(5),
                         sources, PRM_UI_MENU));
    const PRM_DeclRange unit(UT_Value(0.0f), UT_Value(1.0f), true, true);
    // The four thresholds differ only in name, label and default, so one loop declares them with
    // the same 0 to 1 range. The defaults rise from 0.0 and 0.1 for black to 0.9 and 1.0 for
    // white.
    const struct
    {
        const char *name, *label;
        float value;
    } ranges[] = {{"blackmin", "Black Min", 0.0f},
                  {"blackmax", "Black Max", 0.1f},
                  {"whitemin", "White Min", 0.9f},
                  {"whitemax", "White Max", 1.0f}};
    for (const auto &r : ranges)
        list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | 0x400 | 0x800,
                             PRM_Name(r.name, r.label),
                             PRM_DeclDefault(r.value), unit, PRM_UI_BY_TYPE));
    // The cook compares this menu's value with 1, so "Alpha only" has to stay the second item.
    auto *outputs = new PRM_NameList;
    outputs->push_back(PRM_Name("allchannels", "All Channels"));
    outputs->push_back(PRM_Name("alpha_only", "Alpha only"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("output", "Output"), PRM_DeclDefault(0),
                         outputs, PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("invert_alpha", "Invert Alpha"),
                         *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("g_matte_channel", "G. Matte Channel"),
                         *COP_ParmStd::getMaskChannelDefault(),
                         &COP_LumaKey::buildMatteChannelChoices, false, PRM_UI_MENU));
    return new OP_Operator("lumakey", "Luma Key", &list, theHelp, "COP_LumaKey", 1, 2, 1, 1, 0);
}

OP_Node *
COP_LumaKey::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_LumaKey(name, parent, op);
}

void
COP_LumaKey::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_LumaKey::create, &COP_LumaKey::define, nullptr));
}
