#include "COP_Brightness.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_ApplyLUT.h"
#include "IM_BrightnessFilter.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Scratch.h"
#include "UT_Value.h"

#include <cmath>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"brightness", "", ""},
    {"brightness.brightness_list", "", ""},
    {"brightness.brightness_list.brightness", "", "Adjust the overall brightness"},
    {"brightness.brightness_list.red", "", "Adjust only the red brightness"},
    {"brightness.brightness_list.green", "", "Adjust only the green brightness"},
    {"brightness.brightness_list.blue", "", "Adjust only the blue brightness"},
    {"brightness.brightness_list.alpha", "", "Adjust only the alpha brightness"},
    {"brightness.brightness_list.other", "", "Adjust only the other channels brightness"},
    {"brightness.offset_list", "", ""},
    {"brightness.offset_list.offset", "", "Change the overall offset"},
    {"brightness.offset_list.red", "", "Change the red offset"},
    {"brightness.offset_list.green", "", "Change the green offset"},
    {"brightness.offset_list.blue", "", "Change the blue offset"},
    {"brightness.offset_list.alpha", "", "Change the alpha offset"},
    {"brightness.offset_list.other", "", "Change the other channels offset"},
    {"brightness.channel_select", "", "Controls what channels in the image are modified"},
    {"brightness.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"brightness.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Brightness::COP_Brightness(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Brightness::~COP_Brightness() = default;

IM_Op *
COP_Brightness::getImOp(const IM_Context &context)
{
    // The per-channel values are read again only after an edit of the
    // node's parameters while both lists hold constants (an edit upstream
    // cooks every node below, whose values are the same as before).
    const uint64_t edits = getParmEditCount();
    if (!myValuesKept || myValuesEdits != edits)
    {
        myValuesKept = false;
        // The lists are read into vectors of the calling thread kept
        // between cooks, whose storage is then made once. A read inside
        // another (an expression that cooks a node) uses vectors of its own.
        struct Lists
        {
            std::vector<UT_Value> factors, offsets;
            void clear()
            {
                factors.clear();
                offsets.clear();
            }
        };
        UT_Scratch<Lists> lists;
        std::vector<UT_Value> &factors = lists->factors;
        std::vector<UT_Value> &offsets = lists->offsets;
        if (!evalList("brightness_list", factors, context.getFrame()) || factors.size() < 6 ||
            !evalList("offset_list", offsets, context.getFrame()) || offsets.size() < 6)
        {
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
        for (size_t c = 0; c < 5; ++c)
        {
            myFactors[c] = COP_ParmStd::getFloatValue(factors[c + 1]);
            myOffsets[c] = COP_ParmStd::getFloatValue(offsets[c + 1]);
        }
        const PRM_List *factorList = getParmList("brightness_list");
        const PRM_List *offsetList = getParmList("offset_list");
        myValuesKept = !isParmGroupShared() && factorList && offsetList &&
                       factorList->hasConstantFloats() && offsetList->hasConstantFloats();
        myValuesEdits = edits;
    }
    // The mask settings likewise while their parameters hold constants; the
    // action also follows the mask's wiring, which no parameter edit tells.
    const bool connected = isMaskConnected();
    if (!myMaskKept || myMaskEdits != edits || myMaskConnected != connected)
    {
        myMaskKept = false;
        if (!getMaskSettings(myAction, myChannel, mySelect, context.getFrame()))
            return nullptr;
        myMaskConnected = connected;
        myMaskKept = !isParmGroupShared() && holdsConstant("mask_action") &&
                     holdsConstant("mask_channel") && holdsConstant("channel_select");
        myMaskEdits = edits;
    }
    const int action = myAction, channel = myChannel, select = mySelect;
    auto *filter = new IM_BrightnessFilter;
    filter->setChannelMask(select);
    for (int c = 0; c < 5; ++c)
    {
        filter->setBrightness(c, myFactors[c]);
        filter->setOffset(c, myOffsets[c]);
    }
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    lut->setMaskMode(action);
    lut->setMaskChannel(channel);
    return lut;
}

void
COP_Brightness::updateParmFlags()
{
    // The flags follow the input's channels and the mask's wiring alone. A
    // cook after an edit upstream refreshes every node below it: most find
    // their input as it was.
    const int channels = getInputChannelsForFlags(false);
    if (flagsStillFor(channels))
        return;
    COP_MaskSimple::updateParmFlags();
    // The enabled flags play no part in the values, so values kept before
    // stay good across these changes alone: each flag that turns counts
    // one parameter edit, and any other edit meanwhile leaves the count
    // beyond, so that the next cook reads the lists again.
    const uint64_t before = getParmEditCount();
    const bool kept = (myValuesKept && myValuesEdits == before) ||
                      (myMaskKept && myMaskEdits == before);
    uint64_t turns = 0;
    for (const char *list : {"brightness_list", "offset_list"})
    {
        if (kept)
            turns += countFlagTurns(getParmList(list), unsigned(channels));
        setListFlags(list, PRM_Base::FLAG_ENABLED, unsigned(channels), true, false);
    }
    if (kept && getParmEditCount() == before + turns)
    {
        if (myValuesEdits == before)
            myValuesEdits = getParmEditCount();
        if (myMaskEdits == before)
            myMaskEdits = getParmEditCount();
    }
    keepFlagsFor(channels);
}

bool
COP_Brightness::holdsConstant(const char *name) const
{
    const PRM_Parm *parm = getParm(name);
    return parm && parm->isConstantNumber();
}

uint64_t
COP_Brightness::countFlagTurns(const PRM_List *list, unsigned channels)
{
    // The members setListFlags sets: all but the first, the first channels
    // of them enabled.
    uint64_t turns = 0;
    const unsigned n = list ? list->getNumParms() : 0;
    for (unsigned i = 1; i < n; ++i)
        if (list->getParm(i)->hasFlag(PRM_Base::FLAG_ENABLED) != (i <= channels))
            ++turns;
    return turns;
}

OP_Operator *
COP_Brightness::define()
{
    PRM_DeclList list;
    list.addRGBAGroup(PRM_TYPE_FLOAT, 129, 5, PRM_Name("brightness", "Brightness"),
                      PRM_DeclDefault(1.0f), PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f)),
                      PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    list.addRGBAGroup(PRM_TYPE_FLOAT, 1025, 5, PRM_Name("offset", "Offset"),
                      PRM_DeclDefault(0.0f), PRM_DeclRange(UT_Value(-1.0f), UT_Value(1.0f)),
                      PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    COP_MaskSimple::addParms(&list, true, true, 7);
    return new OP_Operator("brightness", "Brightness", &list, theHelp, "COP_Brightness", 1, 2,
                           1, 1, 0);
}

OP_Node *
COP_Brightness::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Brightness(name, parent, op);
}

void
COP_Brightness::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Brightness::create, &COP_Brightness::define, nullptr));
}
