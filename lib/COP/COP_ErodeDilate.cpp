/*
 * Turns the node's parameters into one separable erode or dilate operation that runs under the
 * base class's mask handling. getImOp drives the work: it reads the softness, takes the kernel
 * from getKernelSize and getShape and the mask and channel choice from getMaskSettings, and builds
 * the operation only once all of them have succeeded. Parameters are found by name, so a name
 * changed in define must be changed in the methods that evaluate it too.
 */
#include "COP_ErodeDilate.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "IM_SepConvolve.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"erodedilate", "", ""},
    {"erodedilate.operation", "", ""},
    {"erodedilate.magnitude", "", ""},
    {"erodedilate.softness", "", ""},
    {"erodedilate.channel_select", "", "Controls what channels in the image are modified"},
    {"erodedilate.mask_action", "", "When a mask image is specified, controls how it is used"},
    {"erodedilate.mask_channel", "", "Controls which channel of the mask image to use as the mask"},
    {nullptr, nullptr, nullptr},
};

// The position of an item is the value getShape decodes, 0 for erode and 1 for dilate, so the
// order here must not change alone.
PRM_NameList *
buildOperationMenu()
{
    auto *items = new PRM_NameList;
    items->push_back(PRM_Name("erode", "Erode"));
    items->push_back(PRM_Name("dilate", "Dilate"));
    return items;
}

} // namespace

COP_ErodeDilate::COP_ErodeDilate(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
}

COP_ErodeDilate::~COP_ErodeDilate() = default;

bool
COP_ErodeDilate::getKernelSize(float &size, const IM_Context &context)
{
    float magnitude = 0.0f;
    if (!evalFloat("magnitude", magnitude, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    int width = 0, height = 0;
    if (!getFullSize(width, height, context))
        return false;
    // Taking a fraction of the width keeps the effect alike at different resolutions: with a
    // magnitude of 0.01 a 1920-pixel width gives 19.2 and a 960-pixel width 9.6.
    size = float(width) * magnitude;
    return true;
}

bool
COP_ErodeDilate::getShape(int &shape, const IM_Context &context)
{
    UT_Value value;
    // A value outside the menu is reported like one that cannot be
    // evaluated, so that a render that fails says why.
    if (!evalValue("operation", value, context.getFrame()) || value.getType() != UT_Value::INT ||
        value.getInt() < 0 || value.getInt() > 1)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    shape = value.getInt() == 0 ? IM_SepConvolve::ERODE : IM_SepConvolve::DILATE;
    return true;
}

IM_Op *
COP_ErodeDilate::getImOp(const IM_Context &context)
{
    float softness = 0.0f;
    if (!evalFloat("softness", softness, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    float size = 0.0f;
    int shape = 0, action = 0, channel = 0, select = 8;
    // The chain stops at the first getter that fails, so the later ones are not run.
    if (!getKernelSize(size, context) || !getShape(shape, context) ||
        !getMaskSettings(action, channel, select, context.getFrame()))
        return nullptr;
    // Allocated after every check, so none of the early returns has an operation to release.
    auto *op = new IM_SepConvolve;
    op->setKernelSize(size);
    op->setKernelShape(shape);
    op->setFloatMath(1);
    op->setEdgeMode(IM_SepConvolve::EDGE_BORDER);
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    op->setSoftness(softness);
    op->setChannelMask(select);
    return op;
}

OP_Operator *
COP_ErodeDilate::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("operation", "Operation"), PRM_DeclDefault(0),
                         buildOperationMenu(), PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, 0x101, PRM_Name("magnitude", "Magnitude"),
                         PRM_DeclDefault(0.01f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(0.05f), false, false),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("softness", "Softness"),
                         PRM_DeclDefault(0.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), false, false),
                         PRM_UI_BY_TYPE));
    // The 8 is the same channel selection that select starts from in getImOp.
    COP_MaskSimple::addParms(&list, true, true, 8);
    return new OP_Operator("erodedilate", "Erode Dilate", &list, theHelp, "COP_ErodeDilate", 1, 2,
                           1, 1, 0);
}

OP_Node *
COP_ErodeDilate::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_ErodeDilate(name, parent, op);
}

void
COP_ErodeDilate::registerType()
{
    // Without a table the node type is simply not registered.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_ErodeDilate::create, &COP_ErodeDilate::define, nullptr));
}
