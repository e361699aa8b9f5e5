/*
 * Looks up a gradient with either an image's luminance or one of its channels and builds the
 * operation that recolours the image from it. registerType gives the operator table a creator made
 * from define, which declares the parameters, and create, which makes the nodes. buildIndexChoices
 * fills the index menu, getImOp turns the chosen item back into a luminance model or a channel,
 * and updateParmFlags enables the model to suit. These three split at three channels, so the menu
 * order and both readings of the index must change together.
 */
#include "COP_IndexedColor.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "FC_Curve.h"
#include "FC_GradientCurve.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_IndexedGradient.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_AnimCurve.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <memory>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"indexedcolor", "", ""},
    {"indexedcolor.index_channel", "", ""},
    {"indexedcolor.luminance_type", "", ""},
    {"indexedcolor.gradient", "", ""},
    {"indexedcolor.channel_select", "", "Controls what channels in the image are modified"},
    {"indexedcolor.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"indexedcolor.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_IndexedColor::COP_IndexedColor(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
    MSG_UndoDisabled off;
    // Sets the flags once so that a new node matches its initial parameter values. A virtual call
    // made in a constructor stops at this class, so a further derived override would not run here.
    updateParmFlags();
}

COP_IndexedColor::~COP_IndexedColor() = default;

// The meaning of the index depends on the input's channel count. With four channels, index 0 is
// the luminance and index 2 selects channel 1; with two channels there is no luminance item, so
// index 1 selects channel 1.
IM_Op *
COP_IndexedColor::getImOp(const IM_Context &context)
{
    const UT_Frame &frame = context.getFrame();
    int index = 0;
    if (!evalInt("index_channel", index, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    IM_ImgDesc desc;
    if (!getInputInfo(desc, context, 0))
        return nullptr;
    UT_Value luminance;
    PRM_AnimCurve *ramp = getParmAnimCurve("gradient");
    // The built curve is owned here and freed on every return. A missing gradient parameter leaves
    // the pointer empty, which the next test reports like a failed evaluation.
    std::unique_ptr<FC_Curve> curve(ramp ? ramp->buildCurve(frame) : nullptr);
    if (!evalValue("luminance_type", luminance, frame) || !curve)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    int action = 2, channel = 0, select = 31;
    if (!getMaskSettings(action, channel, select, frame))
        return nullptr;
    // Allocation waits until the parameters, input and mask settings have been read, so the
    // failing returns above have no half-built operation to release.
    auto *gradient = new FC_GradientCurve;
    gradient->setCurve(curve.get());
    auto *op = new IM_IndexedGradient;
    op->setGradient(gradient);
    // Below three channels the menu lists only channels; above, item 0 is
    // the luminance.
    if (desc.getChannels() < 3)
        op->setIndexChannel(index);
    else if (index == 0)
        op->setLuminanceType(COP_ParmStd::getLuminanceModel(luminance));
    else
        op->setIndexChannel(index - 1);
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    op->setChannelMask(select);
    return op;
}

void
COP_IndexedColor::updateParmFlags()
{
    COP_MaskSimple::updateParmFlags();
    if (!findParm("luminance_type"))
        return;
    const int channels = getInputChannelsForFlags(true);
    int index = 0;
    bool known;
    {
        // An index that cannot be evaluated is not reported from here; the luminance model is just
        // disabled.
        UT_QuietErrors quiet;
        known = evalInt("index_channel", index, UT_Frame(0.0f));
    }
    setParmFlag("luminance_type", PRM_Base::FLAG_ENABLED, known && channels >= 3 && index == 0);
}

void
COP_IndexedColor::buildIndexChoices(PRM_NameList &items, const MSG_Address *address,
                                    const char *)
{
    int channels = 0;
    // A null address, or one that leads to no node of this class, leaves the count at 0, so no
    // luminance item is added.
    if (auto *node =
            address ? dynamic_cast<COP_IndexedColor *>(OP_Node::lookup(*address)) : nullptr)
        channels = node->getInputChannelsForFlags(false);
    if (channels >= 3)
        items.push_back(PRM_Name("lum", "Luminance"));
    COP_ParmStd::addChannelItems(&items, channels);
}

OP_Operator *
COP_IndexedColor::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("index_channel", "Index channel"),
                         PRM_DeclDefault(0), &COP_IndexedColor::buildIndexChoices, false,
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("luminance_type", "Luminance"),
                         *COP_ParmStd::getLuminanceModelDefault(),
                         COP_ParmStd::buildLuminanceModelMenu(), PRM_UI_MENU));
    list.addGradient(0x8001, 3, PRM_Name("gradient", "Gradient"));
    // The last argument, 31, equals the value getImOp gives select before reading the mask
    // settings.
    COP_MaskSimple::addParms(&list, true, true, 31);
    return new OP_Operator("indexedcolor", "Indexed Color", &list, theHelp, "COP_IndexedColor", 1,
                           2, 1, 1, 0);
}

OP_Node *
COP_IndexedColor::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_IndexedColor(name, parent, op);
}

void
COP_IndexedColor::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_IndexedColor::create, &COP_IndexedColor::define, nullptr));
}
