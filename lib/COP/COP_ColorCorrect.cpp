/*
 * Corrects an image by chaining one or more operations per active layer of the "adjustments" list.
 * cook starts from input 1's step, and buildLayer picks a builder by the layer's name; addMasked
 * then appends an operation and makes it the running step that the next layer reads. The same
 * declarations, made by buildDecls, serve both the operator type and the popup help. Between
 * cooks, updateParmFlags walks the layers in the same order to follow the channel count and to
 * keep the swap entries filled in. Layer names are the link between declarations, upkeep and
 * builders, so they must match exactly in all three.
 */
#include "COP_ColorCorrect.h"

#include "CCCurveModifier.h"
#include "COP_ColorCorrectPrivate.h"
#include "COP_ColorCurves.h"
#include "COP_ColorCurvesFilter.h"
#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "FC_Curve.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_BrightnessFilter.h"
#include "IM_Combine.h"
#include "IM_ContrastFilter.h"
#include "IM_GammaFilter.h"
#include "IM_HueAdjust.h"
#include "IM_ImgDesc.h"
#include "IM_InverseFilter.h"
#include "IM_Monochrome.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyParm.h"
#include "OP_Operator.h"
#include "PRM_AnimCurve.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_Color.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// This limit sizes the two name tables below, the source menu, the range of "channels_out" and the
// loop that adds entries. Raising it without extending both tables would leave null names at their
// ends.
const int theMaxSwapChannels = 10;
// These names are used twice: layerKinds declares the entry templates with them, and
// updateSwapChannels passes them to addListItem to create an entry. The position in the table is
// the output channel.
const char *const theSwapTemplates[theMaxSwapChannels] = {
    "swap_channel_red", "swap_channel_green", "swap_channel_blue", "swap_channel_alpha",
    "swap_channel_5",   "swap_channel_6",     "swap_channel_7",    "swap_channel_8",
    "swap_channel_9",   "swap_channel_10"};
const char *const theSwapLabels[theMaxSwapChannels] = {
    "Red",       "Green",     "Blue",      "Alpha",     "Channel 5",
    "Channel 6", "Channel 7", "Channel 8", "Channel 9", "Channel 10"};

// Input 1's red, green and blue for the first three entries, white after.
int
defaultSwapSource(unsigned index)
{
    // The result is a position in the menu built by swapSources, where 0 is black, 1 white and 2
    // to 4 red, green and blue. Index 1 gives 3, green; index 3, the alpha output, gives 1, so it
    // is white and not the input's alpha.
    return index < 3 ? 2 + int(index) : 1;
}

// Gives 0 when there is no manager or no list. buildLayer compares two of these counts to learn
// whether a builder added an error of its own.
int
errorCount()
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    UT_ErrorList *list = mgr ? mgr->getErrorList() : nullptr;
    return list ? list->getNumErrors() : 0;
}

// A null parameter, one without a declaration and one without a name all compare as false, so
// results of a lookup can be passed in untested.
bool
named(const PRM_Base *parm, const char *name)
{
    const char *own = parm && parm->getDecl() ? parm->getDecl()->getName().buffer() : nullptr;
    return own && std::strcmp(own, name) == 0;
}

// A per-channel list of five channels: the master and red to other.
void
addChannelList(PRM_DeclList &list, int type, unsigned flags, const char *name,
               const char *label, const PRM_DeclDefault &def, const PRM_DeclRange &range,
               unsigned extraGroupFlags = 0)
{
    list.addRGBAGroup(type, flags, 5, PRM_Name(name, label), def, range, PRM_UI_BY_TYPE,
                      PRM_UI_BY_TYPE, extraGroupFlags);
}

PRM_DeclRange
soft(float low, float high)
{
    // The last two arguments are one flag for each end of the range: soft sets neither and hard
    // sets both. The saturation and value of the hue layer set just the low one.
    return PRM_DeclRange(UT_Value(low), UT_Value(high), false, false);
}

PRM_DeclRange
hard(const UT_Value &low, const UT_Value &high)
{
    return PRM_DeclRange(low, high, true, true);
}

PRM_DeclList *
toneGroup()
{
    // A new list is built on each call, so the four tones declared in layerKinds do not share
    // their members.
    auto *members = new PRM_DeclList;
    addChannelList(*members, PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, "brightness", "Brightness",
                   *COP_ParmStd::getFloatOneDefault(), soft(0.0f, 2.0f));
    addChannelList(*members, PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, "contrast", "Contrast",
                   *COP_ParmStd::getFloatOneDefault(), soft(0.0f, 2.0f));
    addChannelList(*members, PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, "gamma", "Gamma",
                   *COP_ParmStd::getFloatOneDefault(), soft(0.0f, 2.0f));
    addChannelList(*members, PRM_TYPE_FLOAT, 0x401, "offset", "Offset",
                   *COP_ParmStd::getFloatZeroDefault(), soft(-1.0f, 1.0f));
    addChannelList(*members, PRM_TYPE_FLOAT, 0x401, "pivot", "Pivot", PRM_DeclDefault(0.5f),
                   soft(0.0f, 1.0f));
    return members;
}

PRM_NameList
curveNames()
{
    return {PRM_Name("master", "Master"), PRM_Name("red", "Red"),   PRM_Name("green", "Green"),
            PRM_Name("blue", "Blue"),     PRM_Name("alpha", "Alpha"), PRM_Name("other", "Other")};
}

PRM_NameList *
swapSources()
{
    // The order of the items is the stored value, and defaultSwapSource depends on it. Append
    // nothing before the colours, or the defaults will point at other sources.
    auto *items = new PRM_NameList;
    items->push_back(PRM_Name("black", "Black"));
    items->push_back(PRM_Name("white", "White"));
    const char *const colours[][2] = {
        {"red", "Red"}, {"green", "Green"}, {"blue", "Blue"}, {"alpha", "Alpha"}};
    for (const auto &c : colours)
        items->push_back(PRM_Name((std::string("input1.") + c[0]).c_str(),
                                  (std::string("Input 1 ") + c[1]).c_str()));
    // Channels 1 to 4 already have colour names, so numbering starts at 5. With a limit of 10 this
    // adds positions 6 to 11 and puts the luminance at 12; another limit would move the luminance
    // and change what a stored 12 selects.
    for (int i = 5; i <= theMaxSwapChannels; ++i)
        items->push_back(PRM_Name(("input1." + std::to_string(i)).c_str(),
                                  ("Input 1 Channel " + std::to_string(i)).c_str()));
    items->push_back(PRM_Name("input1.luminance", "Input 1 Luminance"));
    return items;
}

PRM_Decl
layer(const char *name, const char *label, PRM_DeclList *members)
{
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0x3400000, PRM_Name(name, label), members,
                    PRM_UI_BY_TYPE);
}

// Builds the templates from which items of "adjustments" are made. A new kind needs an entry here
// and one in buildLayer's table, and if it has per-channel lists, a case in updateParmFlags as
// well.
PRM_DeclList *
layerKinds()
{
    auto *kinds = new PRM_DeclList;

    auto *tone = new PRM_DeclList;
    const char *const tones[][2] = {
        {"master", "Master"}, {"shadows", "Shadows"}, {"midtones", "Midtones"},
        {"highlights", "Highlights"}};
    for (const auto &t : tones)
        tone->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name(t[0], t[1]), toneGroup(),
                              PRM_UI_BY_TYPE));
    auto *bcg = new PRM_DeclList;
    bcg->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("tone", "Tone"), tone,
                         PRM_UI_SWITCHER_MENU));
    // The three default curves are matched to the three names by position, so both lists must be
    // reordered together.
    bcg->addCurveGroup(
        0x1,
        {PRM_Name("shadows_range", "Shadows"), PRM_Name("midtones_range", "Midtones"),
         PRM_Name("highlights_range", "Highlights")},
        PRM_Name("tone_range", "Tone Range"),
        std::vector<PRM_DeclDefault>{
            PRM_DeclDefault("{ease} \"floatvec\" \"constant\" {{1} {{5 2 1.0 0.0 0.0 0.5}}} "
                            "\"constant\""),
            PRM_DeclDefault("{ease ease} \"floatvec\" \"constant\" {{1} {{7 3 0.0 0.0 1.0 0.5 "
                            "0.0 1.0}}} \"constant\""),
            PRM_DeclDefault("{ease} \"floatvec\" \"constant\" {{1} {{5 2 0.0 0.5 1.0 1.0}}} "
                            "\"constant\"")});
    kinds->append(layer("bright_contrast_gamma", "Brightness Contrast Gamma", bcg));

    auto *hue = new PRM_DeclList;
    hue->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("hue", "Hue"),
                         *COP_ParmStd::getFloatZeroDefault(), soft(-180.0f, 180.0f),
                         PRM_UI_HUE_CIRCLE));
    hue->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("saturation", "Saturation"),
                         *COP_ParmStd::getFloatOneDefault(),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false),
                         PRM_UI_BY_TYPE));
    hue->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("value", "Value"),
                         *COP_ParmStd::getFloatOneDefault(),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false),
                         PRM_UI_BY_TYPE));
    kinds->append(layer("hueadjust", "Hue Adjust", hue));

    auto *curves = new PRM_DeclList;
    curves->addCurveGroup(0x1, curveNames(), PRM_Name("curve", "Curve"));
    kinds->append(layer("curves", "Curves", curves));

    auto *mono = new PRM_DeclList;
    mono->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("luminance", "Luminance"),
                          *COP_ParmStd::getLuminanceModelDefault(),
                          COP_ParmStd::buildLuminanceModelMenu(), PRM_UI_MENU));
    mono->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("amount", "Amount"),
                          *COP_ParmStd::getFloatOneDefault(),
                          hard(UT_Value(0.0f), UT_Value(1.0f)), PRM_UI_BY_TYPE));
    kinds->append(layer("monochrome", "Monochrome", mono));

    auto *swap = new PRM_DeclList;
    // The hard range of 1 to 10 matches the number of entry templates, so each output channel a
    // user can ask for has a name to be created with.
    swap->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channels_out", "Channels Out"),
                          PRM_DeclDefault(4), hard(UT_Value(1), UT_Value(theMaxSwapChannels)),
                          PRM_UI_BY_TYPE));
    swap->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("luminance", "Luminance"),
                          *COP_ParmStd::getLuminanceModelDefault(),
                          COP_ParmStd::buildLuminanceModelMenu(), PRM_UI_MENU));
    // The default of 0, black, is just the template's. updateSwapChannels gives an entry its real
    // default from its position once it has been added.
    auto *entries = new PRM_DeclList;
    for (int i = 0; i < theMaxSwapChannels; ++i)
        entries->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name(theSwapTemplates[i], theSwapLabels[i]),
                                 PRM_DeclDefault(0), swapSources(), PRM_UI_CHANNEL_SWAP_MENU2));
    swap->append(PRM_Decl(PRM_TYPE_VAR_LIST, 0x208000, PRM_Name("channel_list", "Swap"), entries,
                          PRM_UI_BY_TYPE));
    kinds->append(layer("swap", "Swap", swap));

    auto *stretch = new PRM_DeclList;
    const PRM_DeclRange unit = hard(UT_Value(0.0f), UT_Value(1.0f));
    addChannelList(*stretch, PRM_TYPE_FLOAT, 0xC01, "white_in", "White In",
                   *COP_ParmStd::getFloatOneDefault(), unit, 0x100000);
    addChannelList(*stretch, PRM_TYPE_FLOAT, 0xC01, "white_out", "White Out",
                   *COP_ParmStd::getFloatOneDefault(), unit, 0x100000);
    addChannelList(*stretch, PRM_TYPE_FLOAT, 0xC01, "black_in", "Black In",
                   *COP_ParmStd::getFloatZeroDefault(), unit, 0x80000);
    addChannelList(*stretch, PRM_TYPE_FLOAT, 0xC01, "black_out", "Black Out",
                   *COP_ParmStd::getFloatZeroDefault(), unit, 0x80000);
    kinds->append(layer("contrast_stretch", "Contrast Stretch", stretch));

    auto *invert = new PRM_DeclList;
    invert->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel_select", "Channel Select"),
                            *COP_ParmStd::getChannelSelectDefault(), PRM_DeclRange(),
                            PRM_UI_RGBA_SELECT));
    kinds->append(layer("invert", "Invert", invert));

    auto *fstops = new PRM_DeclList;
    addChannelList(*fstops, PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, "stops", "Stops",
                   *COP_ParmStd::getFloatZeroDefault(), hard(UT_Value(-2.0f), UT_Value(2.0f)));
    kinds->append(layer("fstops", "F-Stops", fstops));

    auto *lights = new PRM_DeclList;
    addChannelList(*lights, PRM_TYPE_INT, PRM_FLAG_ANIMATE, "lights", "Lights",
                   PRM_DeclDefault(25), hard(UT_Value(0), UT_Value(50)));
    lights->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE,
                            PRM_Name("lights_per_stop", "Lights Per Stop"), PRM_DeclDefault(8.0f),
                            hard(UT_Value(2.0f), UT_Value(10.0f)), PRM_UI_BY_TYPE));
    kinds->append(layer("printer_lights", "Printer Lights", lights));
    return kinds;
}

void
buildDecls(PRM_DeclList &list)
{
    // The layer kinds are templates of a variable list: a node may hold none of them, or several
    // of the same kind, which is why the code walks the items and tests names instead of looking a
    // layer up once.
    list.append(PRM_Decl(PRM_TYPE_VAR_LIST, PRM_FLAG_EXPANDED,
                         PRM_Name("adjustments", "Adjustments"), layerKinds(), PRM_UI_BY_TYPE));
    COP_MaskSimple::addParms(&list, true, true, 7);
}

// One key per declared parameter, by its dotted path; the entries of a
// swap layer share the key "channel".
void
collectKeys(const PRM_DeclList &list, const std::string &prefix, std::vector<std::string> &keys)
{
    for (int i = 0; i < list.entries(); ++i)
    {
        const PRM_Decl &decl = list(i);
        const char *name = decl.getName().buffer();
        // A skipped declaration gets no row, and its members, if it had any, would get none
        // either.
        if (!name || std::strcmp(name, "mask_invert") == 0)
            continue;
        const std::string key = prefix + "." + name;
        keys.push_back(key);
        // The ten entry templates are not descended into. The swap layer yields
        // "colorcorrect.adjustments.swap.channel_list" and the same path with ".channel" added, in
        // place of ten nearly equal rows.
        if (decl.getBaseType() == PRM_TYPE_VAR_LIST && std::strcmp(name, "channel_list") == 0)
            keys.push_back(key + ".channel");
        else if (decl.getMembers())
            collectKeys(*decl.getMembers(), key, keys);
    }
}

} // namespace

const UT_PopupHelpEntry *
COP_ColorCorrect::getHelpTable()
{
    // The rows hold pointers into the strings of keys, so both vectors are static and keys must be
    // complete before the first row is made. Adding a key later could move the strings and leave
    // the rows dangling.
    static std::vector<std::string> keys;
    static std::vector<UT_PopupHelpEntry> table;
    if (table.empty())
    {
        PRM_DeclList list;
        buildDecls(list);
        keys.push_back("colorcorrect");
        collectKeys(list, "colorcorrect", keys);
        const char *const texts[][2] = {
            {"colorcorrect.adjustments.invert.channel_select",
             "Controls what channels in the image are modified"},
            {"colorcorrect.channel_select", "Controls what channels in the image are modified"},
            {"colorcorrect.mask_action", "When a mask image is specified, controls how it is used"},
            {"colorcorrect.mask_channel",
             "Controls which channel of the mask image to use as the mask"}};
        for (const std::string &key : keys)
        {
            // A key without a text still gets its row, with an empty string. The comparison is on
            // the full path, so the "channel_select" of the invert layer and the one of the mask
            // are told apart.
            const char *text = "";
            for (const auto &t : texts)
                if (key == t[0])
                    text = t[1];
            table.push_back({key.c_str(), "", text});
        }
        table.push_back({nullptr, nullptr, nullptr});
    }
    return table.data();
}

COP_ColorCorrect::COP_ColorCorrect(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    // The guard lives until the constructor returns, so it covers the parameter writes that
    // updateParmFlags can make. Called from a constructor, that virtual method resolves to this
    // class's version, not to one of a derived class.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_ColorCorrect::~COP_ColorCorrect() = default;

using COP_ColorCorrectHandlers = MSG_Handlers<COP_ColorCorrect>;

const COP_ColorCorrectHandlers COP_ColorCorrect::theHandlers = {
    COP_ColorCorrectHandlers::onThenBase<&COP_ColorCorrect::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
    COP_ColorCorrectHandlers::onThenBase<&COP_ColorCorrect::onChanged>(
        OP_Notify::getTable(), OP_NOTIFY_CHANGED),
};

MSG_Message *
COP_ColorCorrect::handleMessage(MSG_Message *msg)
{
    // The base call is qualified by its class name on purpose: an unqualified one would be virtual
    // and come straight back here without end.
    return theHandlers.handle(*this, msg, [&] { return COP_MaskSimple::handleMessage(msg); });
}

void
COP_ColorCorrect::onChanged(const OP_NotifyParm &note)
{
    // Parameter ids are looked up in this node, so notes from other senders are dropped first. The
    // pass this starts writes swap entries, whose names differ from "channels_out", so those
    // writes do not start another pass from here.
    if (note.getSender() == getAddress() && named(findParm(note.getParmId()), "channels_out"))
        updateParmFlags();
}

void
COP_ColorCorrect::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    PRM_List *layers = getParmList("adjustments");
    if (!layers)
        return;
    // This count is carried from layer to layer. With a four-channel input and the layers f-stops,
    // swap to 2 and printer lights, the f-stops list is set for 4 channels and the lights list for
    // 2. Reordering layers therefore changes the result.
    unsigned channels = unsigned(getInputChannelsForFlags(true));
    for (unsigned i = 0; i < layers->getNumParms(); ++i)
    {
        auto *item = dynamic_cast<PRM_List *>(layers->getParm(i));
        if (!item)
            continue;
        // Names are collected first and applied in one loop at the end, where unused slots stay
        // null and are skipped. The group of a channel list is looked up under its declared name
        // with "_list" added.
        const char *lists[4] = {nullptr, nullptr, nullptr, nullptr};
        if (named(item, "contrast_stretch"))
        {
            lists[0] = "white_in_list";
            lists[1] = "white_out_list";
            lists[2] = "black_in_list";
            lists[3] = "black_out_list";
        }
        else if (named(item, "fstops"))
            lists[0] = "stops_list";
        else if (named(item, "printer_lights"))
            lists[0] = "lights_list";
        else if (named(item, "swap"))
            channels = unsigned(updateSwapChannels(item));
        // The other kinds have no channel members; an unknown kind (a
        // damaged or newer project) is left alone.
        for (const char *name : lists)
            if (PRM_Base *list = name ? item->findChild(name) : nullptr)
                setListFlags(list->getId(), PRM_Base::FLAG_ENABLED, channels, true, false);
    }
}

int
COP_ColorCorrect::updateSwapChannels(PRM_List *layer)
{
    // The bloc opened here is closed at the single exit below. Failures run on through the
    // conditions instead of returning, as an early return would leave it open.
    beginBloc(OP_BlocType::PARM, "channels added");
    auto *entries = memberList(layer, "channel_list");
    int count = 0, wanted = 0;
    // When the count cannot be read, count and wanted both stay 0. They then compare equal, so the
    // existing entries are kept rather than removed.
    if (!entries || !evalInt(layer, "channels_out", wanted, UT_Frame(1.0f)))
        wanted = 0;
    else
        count = int(entries->getNumParms());
    if (entries && count != wanted)
    {
        const PRM_Id id = entries->getId();
        // Going from 4 entries to 6 adds "swap_channel_5" and "swap_channel_6", both set to white.
        // The second limit keeps the index inside the template table.
        for (int i = count; i < wanted && i < theMaxSwapChannels; ++i)
        {
            PRM_Id item;
            if (addListItem(id, theSwapTemplates[i], item))
                setParmValue(item, UT_Value(defaultSwapSource(unsigned(i))), UT_Frame(1.0f),
                             false);
        }
        // Entries are taken from the end, so those that remain keep their position and setting:
        // going from 4 to 2 removes index 3, then 2. The length is read again on each pass, and a
        // failed removal must break out or the loop would not end. The clamp comes before the cast
        // because a negative number would turn into a huge unsigned one.
        while (entries->getNumParms() > unsigned(std::max(wanted, 0)))
        {
            PRM_Base *last = entries->getParm(entries->getNumParms() - 1);
            if (!last || !removeListItem(id, last->getId()))
                break;
        }
    }
    // This runs even when no entry was added or removed, which restores the default of entries the
    // user has not set. Entries carrying the user flag are left as they are.
    for (unsigned i = 0; entries && int(i) < wanted && i < entries->getNumParms(); ++i)
    {
        PRM_Base *entry = entries->getParm(i);
        if (entry && !entry->hasFlag(PRM_Base::FLAG_USER_SET))
            setParmValue(entry->getId(), UT_Value(defaultSwapSource(i)), UT_Frame(1.0f), false);
    }
    endBloc(OP_BlocType::PARM);
    return wanted;
}

bool
COP_ColorCorrect::checkInputs(const IM_Context &context)
{
    if (!COP_Node::checkInputs(context))
        return false;
    bool ok = true;
    if (getInputNode(0))
    {
        IM_ImgDesc desc;
        // The inner braces end the quiet scope before any addError below, so the channel errors
        // are still reported. If the input's description cannot be read, the channel test is
        // skipped.
        bool known;
        {
            UT_QuietErrors quiet;
            known = getInputInfo(desc, context, 0);
        }
        PRM_List *layers = getParmList("adjustments");
        if (known && desc.getChannels() <= 2 && layers)
            for (unsigned i = 0; i < layers->getNumParms(); ++i)
            {
                PRM_Base *item = layers->getParm(i);
                if (item && item->hasFlag(PRM_Base::FLAG_ACTIVE) &&
                    (named(item, "monochrome") || named(item, "hueadjust")))
                {
                    addError(COP_Error::CHANNELS_AT_LEAST, "A", 3);
                    ok = false;
                }
            }
    }
    return ok;
}

EXEC_ProcessNode *
COP_ColorCorrect::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    // A null mask has two meanings: with useMask false it means the layers apply unmasked, with
    // useMask true it means the mask failed and the node gives no image. The flag has to be kept
    // to tell them apart.
    const bool useMask = isMaskRequired() || isMaskConnected();
    EXEC_ProcessNode *mask = useMask ? getMaskOp(context, list) : nullptr;
    if (!input || (useMask && !mask))
        return nullptr;
    PRM_List *layers = getParmList("adjustments");
    if (!layers)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, 0))
        return nullptr;
    // The running step starts as the input's own step, so the first layer reads input 1 and a
    // stack with no active layer returns that step unchanged. The initialisers follow the field
    // order of Walk.
    Walk walk{input, mask, context, desc, list, desc.getLinearWhite()};
    for (unsigned i = 0; i < layers->getNumParms(); ++i)
    {
        auto *item = dynamic_cast<PRM_List *>(layers->getParm(i));
        if (item && !item->hasFlag(PRM_Base::FLAG_ACTIVE))
            continue;
        // A layer that cannot be built leaves a half-corrected image: the
        // node gives none.
        if (!item || !buildLayer(walk, item))
            return nullptr;
    }
    // If the running step is still the input's, this node added nothing and there is no step of
    // its own to cache.
    if (walk.result != input)
        cacheStep(walk.result, context, false);
    return walk.result;
}

bool
COP_ColorCorrect::buildLayer(Walk &walk, PRM_List *layer)
{
    typedef bool (COP_ColorCorrect::*Builder)(Walk &, PRM_List *);
    // The names are searched in turn and must equal those given to layer() in layerKinds. A kind
    // declared there but absent here falls through to the error at the end, and the node then
    // gives no image.
    const struct
    {
        const char *kind;
        Builder build;
    } builders[] = {
        {"bright_contrast_gamma", &COP_ColorCorrect::buildBrightContrastGamma},
        {"hueadjust", &COP_ColorCorrect::buildHueAdjust},
        {"curves", &COP_ColorCorrect::buildCurves},
        {"monochrome", &COP_ColorCorrect::buildMonochrome},
        {"swap", &COP_ColorCorrect::buildSwap},
        {"contrast_stretch", &COP_ColorCorrect::buildContrastStretch},
        {"invert", &COP_ColorCorrect::buildInvert},
        {"fstops", &COP_ColorCorrect::buildFStops},
        {"printer_lights", &COP_ColorCorrect::buildPrinterLights},
    };
    for (const auto &b : builders)
        if (named(layer, b.kind))
        {
            // A layer fails with its own error where it has one, else with
            // COP error 7.
            const int before = errorCount();
            if ((this->*b.build)(walk, layer))
                return true;
            if (errorCount() == before)
                addError(COP_Error::PARM_VALUE);
            return false;
        }
    addError(COP_Error::PARM_VALUE);
    return false;
}

// Chains one operation: it reads the running step and then replaces it, so two calls for A and B
// give input, A, B, each with the same mask. The caller's reference to the operation is released
// here, so a builder must not use the pointer afterwards. The release has to come after addOp,
// which still needs the operation.
void
COP_ColorCorrect::addMasked(Walk &walk, IM_Op *op)
{
    EXEC_ProcessNode *step = walk.list.addOp(op, walk.result, walk.mask);
    step->addNotifyAddress(getAddress());
    IM_Op::decRef(op);
    walk.result = step;
}

OP_Operator *
COP_ColorCorrect::define()
{
    PRM_DeclList list;
    // Using the same builder as the help table keeps the help keys in step with the declared
    // parameters.
    buildDecls(list);
    return new OP_Operator("colorcorrect", "Color Correct", &list, getHelpTable(),
                           "COP_ColorCorrect", 1, 2, 1, 1, 0);
}

OP_Node *
COP_ColorCorrect::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_ColorCorrect(name, parent, op);
}

void
COP_ColorCorrect::registerType()
{
    // Without a table nothing is created and the type stays unregistered, with no error.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_ColorCorrect::create, &COP_ColorCorrect::define, nullptr));
}
