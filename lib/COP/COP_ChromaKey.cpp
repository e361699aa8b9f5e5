/*
 * Builds a keying step from ranges of hue, saturation and luminance, a softness and an optional
 * matte on the second input. The cook fetches the input steps first, then reads the parameters at
 * the context's frame and hands them to the image operation as a low and a high HSL colour.
 * Separately, updateParmFlags keeps the matte channel parameter usable and in range whenever the
 * inputs change, because the cook passes that value on without checking it. The channel menu and
 * the range test share one source for the number of matte channels.
 */
#include "COP_ChromaKey.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ChromaKey.h"
#include "IM_Context.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_Color.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"chromakey", "", ""},
    {"chromakey.chroma_range", "", "Choose the range of colors to use to make a key"},
    {"chromakey.chroma_range.hue", "", ""},
    {"chromakey.chroma_range.hue.begin", "", "Minimum chroma value in range"},
    {"chromakey.chroma_range.hue.end", "", "Maximum chroma value in range"},
    {"chromakey.chroma_range.saturation", "", ""},
    {"chromakey.chroma_range.saturation.begin", "", "Minimum saturation value in range"},
    {"chromakey.chroma_range.saturation.end", "", "Maximum saturation value in range"},
    {"chromakey.chroma_range.luminance", "", ""},
    {"chromakey.chroma_range.luminance.begin", "", "Minimum luminance value in range"},
    {"chromakey.chroma_range.luminance.end", "", "Maximum luminance value in range"},
    {"chromakey.softness", "", "Amount of softness to apply to key edge"},
    {"chromakey.alpha_only", "", "Set this to generate a single channel image with just the key"},
    {"chromakey.invert_alpha", "", "Set this to invert the key"},
    {"chromakey.g_matte_channel", "", "Channel of garbage matte input to use as mask"},
    {nullptr, nullptr, nullptr},
};

// Reads a begin and end pair stored as a list. With fewer than two values it returns false and
// leaves both results untouched; it reports nothing itself, the cook does that.
bool
evalRange(COP_Node *node, const char *path, float &begin, float &end, const UT_Frame &frame)
{
    std::vector<UT_Value> values;
    if (!node->evalList(path, values, frame) || values.size() < 2)
        return false;
    begin = COP_ParmStd::getFloatValue(values[0]);
    end = COP_ParmStd::getFloatValue(values[1]);
    return true;
}

} // namespace

// Sets the matte parameter's state right away. Correcting it is not something a user did, so undo
// recording is off.
COP_ChromaKey::COP_ChromaKey(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_ChromaKey::~COP_ChromaKey() = default;

const char *
COP_ChromaKey::getInputLabel(unsigned index) const
{
    if (index == 0)
        return "Input Image";
    if (index == 1)
        return "Garbage Matte  (optional)";
    return COP_Node::getInputLabel(index);
}

int
COP_ChromaKey::getMatteChannels()
{
    return getInputChannels(1, false);
}

// Enables the matte channel and pulls it into range when a matte offers channels, and disables it
// otherwise. The value is kept while disabled, so it is still there when a matte is connected
// again.
void
COP_ChromaKey::updateParmFlags()
{
    COP_Node::updateParmFlags();
    if (!findParm("g_matte_channel"))
        return;
    // Asking for the channel count of a missing or failing input is normal here and should not
    // leave an error on the node.
    UT_QuietErrors quiet;
    const int channels = getMatteChannels();
    if (channels > 0)
    {
        setParmFlag("g_matte_channel", PRM_Base::FLAG_ENABLED, true);
        int channel = 0;
        PRM_Parm *parm = getParm("g_matte_channel");
        // With three channels the valid values are 0 to 2, so 5 becomes 2. A negative value also
        // goes to the last channel, not to 0.
        if (parm && evalInt("g_matte_channel", channel, UT_Frame(1.0f)) &&
            (channel < 0 || channel > channels - 1))
        {
            MSG_UndoDisabled off;
            parm->setInt(channels - 1, UT_Frame(1.0f), false, true);
        }
    }
    else
        setParmFlag("g_matte_channel", PRM_Base::FLAG_ENABLED, false);
}

EXEC_ProcessNode *
COP_ChromaKey::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // Remembered apart from the step, so that a matte that is not connected (allowed) can be told
    // from one whose step could not be made (the cook gives up).
    const bool hasMatte = getInputNode(1) != nullptr;
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    EXEC_ProcessNode *matte = hasMatte ? getInputOp(1, context, list) : nullptr;
    if (hasMatte && !matte)
        return nullptr;

    const UT_Frame &frame = context.getFrame();
    float hueBegin = 0, hueEnd = 0, satBegin = 0, satEnd = 0, lumBegin = 0, lumEnd = 0;
    float softness = 0.0f;
    int output = 0, matteChannel = 0;
    UT_Value invert;
    // The parameters must all evaluate, even the matte channel when there is no matte. The chain
    // stops at the first failure, and one error stands for whichever it was.
    if (!evalRange(this, "chroma_range.hue", hueBegin, hueEnd, frame) ||
        !evalRange(this, "chroma_range.saturation", satBegin, satEnd, frame) ||
        !evalRange(this, "chroma_range.luminance", lumBegin, lumEnd, frame) ||
        !evalInt("output", output, frame) || !evalValue("invert_alpha", invert, frame) ||
        !evalFloat("softness", softness, frame) ||
        !evalInt("g_matte_channel", matteChannel, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }

    auto *op = new IM_ChromaKey;
    // The two corners of the key range: the low colour takes the three begins, the high colour the
    // three ends.
    op->setLowColor(UT_Color(UT_Color::HSL, hueBegin, satBegin, lumBegin));
    op->setHighColor(UT_Color(UT_Color::HSL, hueEnd, satEnd, lumEnd));
    // One softness serves three components of different scale: hue is multiplied by 360, the
    // others are used as they are. A softness of 0.1 gives 36 for hue and 0.1 for saturation and
    // luminance.
    op->setSoftness(UT_Color(UT_Color::HSL, softness * 360.0f, softness, softness));
    // 1 is the position of "alpha_only" in the menu that define() builds.
    op->setAlphaOnly(output == 1);
    op->setInvert(COP_ParmStd::isOn(invert));
    // The mask settings are made just when there is a matte step to read them from.
    if (matte)
    {
        op->setMaskMode(0);
        op->setMaskChannel(matteChannel);
    }
    // The matte is passed even when null, which keeps the input at index 0 and the matte at index
    // 1.
    EXEC_ProcessNode *step = addStep(list, op, {input, matte});
    cacheStep(step, context, false);
    return step;
}

void
COP_ChromaKey::buildMatteChannelMenu(PRM_NameList &items, const MSG_Address *address,
                                     const char *)
{
    int channels = 0;
    // A null address, an address without a node and a node of another type all end with a count of
    // 0. The cast is needed because the address may lead to any kind of node.
    if (auto *node = address ? dynamic_cast<COP_ChromaKey *>(OP_Node::lookup(*address)) : nullptr)
        channels = node->getMatteChannels();
    COP_ParmStd::addChannelItems(&items, channels);
}

OP_Operator *
COP_ChromaKey::define()
{
    PRM_DeclList list;
    // The cook reads this group by the paths "chroma_range.hue", ".saturation" and ".luminance",
    // so a change of name here has to be made there too.
    PRM_DeclList::addChromaRange(&list, PRM_Name("chroma_range", "Key"), true);
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("softness", "Softness"),
                         *COP_ParmStd::getFloatZeroDefault(),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("output", "Output"),
                         *COP_ParmStd::getIntZeroDefault(),
                         new PRM_NameList{PRM_Name("allchannels", "All channels"),
                                          PRM_Name("alpha_only", "Alpha only")},
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("invert_alpha", "Invert alpha"),
                         *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    // This menu comes from a function rather than a fixed list, since its items depend on the
    // matte connected at the time.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("g_matte_channel", "G. Matte Channel"),
                         *COP_ParmStd::getMaskChannelDefault(),
                         &COP_ChromaKey::buildMatteChannelMenu, false, PRM_UI_MENU));
    return new OP_Operator("chromakey", "ChromaKey", &list, theHelp, "COP_ChromaKey", 1, 2, 1, 1,
                           0);
}

OP_Node *
COP_ChromaKey::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_ChromaKey(name, parent, op);
}

void
COP_ChromaKey::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_ChromaKey::create, &COP_ChromaKey::define, nullptr));
}
