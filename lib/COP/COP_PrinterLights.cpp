/*
 * Converts printer light settings into one brightness factor per channel and applies them as a
 * look-up-table step under the optional mask. define declares the light group and the lights per
 * stop, and getImOp evaluates both at the context's frame. updateParmFlags runs from the
 * constructor and adjusts the group's members to the input's channels.
 */
#include "COP_PrinterLights.h"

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
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"printerlights", "", ""},
    {"printerlights.lights_list", "", ""},
    {"printerlights.lights_list.lights", "", "Adjust the overall printer lights"},
    {"printerlights.lights_list.red", "", "Adjust only the red printer lights"},
    {"printerlights.lights_list.green", "", "Adjust only the green printer lights"},
    {"printerlights.lights_list.blue", "", "Adjust only the blue printer lights"},
    {"printerlights.lights_list.alpha", "", "Adjust only the alpha printer lights"},
    {"printerlights.lights_list.other", "", "Adjust only the other channels printer lights"},
    {"printerlights.lights_per_stop", "", "Adjust the number of lights per stop"},
    {"printerlights.channel_select", "", "Controls what channels in the image are modified"},
    {"printerlights.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"printerlights.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_PrinterLights::COP_PrinterLights(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    // The guard stays alive until the constructor ends and so covers the flag changes below. A
    // virtual call made in a constructor reaches this class's version, not one in a derived class.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_PrinterLights::~COP_PrinterLights() = default;

IM_Op *
COP_PrinterLights::getImOp(const IM_Context &context)
{
    std::vector<UT_Value> values;
    // Six entries are needed because the loop below reads up to index 5; a shorter list is treated
    // like a failed evaluation.
    if (!evalList("lights_list", values, context.getFrame()) || values.size() < 6)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    float perStop = 8.0f;
    if (!evalFloat("lights_per_stop", perStop, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *filter = new IM_BrightnessFilter;
    for (int c = 0; c < 5; ++c)
    {
        // Entry 0 is skipped: entries 1 to 5 feed filter channels 0 to 4.
        const UT_Value &v = values[size_t(c + 1)];
        // The lights are declared as integers, but a value of another type is accepted too and
        // read as a float.
        const float lights =
            v.getType() == UT_Value::INT ? float(v.getInt()) : COP_ParmStd::getFloatValue(v);
        // Each perStop lights above 25 double the factor and each perStop below halve it. With 8
        // lights per stop, 33 gives exp2(8 / 8) = 2, 17 gives exp2(-1) = 0.5 and 25 gives 1, which
        // changes nothing.
        filter->setBrightness(c, std::exp2((lights - 25.0f) / perStop));
        filter->setOffset(c, 0.0f);
    }
    return makeMaskedLUT(filter, context);
}

void
COP_PrinterLights::updateParmFlags()
{
    // The base rules come first, so the channel rule for the lights is applied on top of them.
    COP_MaskSimple::updateParmFlags();
    const unsigned channels = unsigned(getInputChannelsForFlags(true));
    if (findParm("lights_list"))
        setListFlags("lights_list", PRM_Base::FLAG_ENABLED, channels, true, false);
}

OP_Operator *
COP_PrinterLights::define()
{
    PRM_DeclList list;
    // The group is read back as lights_list, and getImOp depends on its order. The default of 25
    // is the neutral value subtracted there, so the two must change together.
    list.addRGBAGroup(PRM_TYPE_INT, PRM_FLAG_ANIMATE, 5, PRM_Name("lights", "Lights"),
                      PRM_DeclDefault(25),
                      PRM_DeclRange(UT_Value(0), UT_Value(50), true, true), PRM_UI_BY_TYPE,
                      PRM_UI_BY_TYPE, 0);
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE,
                         PRM_Name("lights_per_stop", "Lights Per Stop"), PRM_DeclDefault(8.0f),
                         PRM_DeclRange(UT_Value(2.0f), UT_Value(10.0f), true, true),
                         PRM_UI_BY_TYPE));
    COP_MaskSimple::addParms(&list, true, true, 7);
    return new OP_Operator("printerlights", "Printer Lights", &list, theHelp, "COP_PrinterLights", 1, 2, 1, 1, 0);
}

OP_Node *
COP_PrinterLights::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_PrinterLights(name, parent, op);
}

void
COP_PrinterLights::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_PrinterLights::create, &COP_PrinterLights::define, nullptr));
}
