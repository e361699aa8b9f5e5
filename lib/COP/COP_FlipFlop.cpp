/*
 * Chains up to three operations, a quarter turn and two mirrors, onto the step of the input. cook
 * reads the switches through getToggles and adds a step for each one that is on, carrying the
 * current width and height along so that later mirrors use the turned frame. computeFullSize
 * reports the matching output size separately, so the exchange of width and height there has to
 * agree with the one in cook.
 */
#include "COP_FlipFlop.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_FlipH.h"
#include "IM_FlipV.h"
#include "IM_Rotate90.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <utility>

namespace {

// The help texts of "fliph" and "flipv" are stored as they always were.
const UT_PopupHelpEntry theHelp[] = {
    {"flipflop", "", ""},
    {"flipflop.rotate", "", "Rotate the image 90 degrees clockwise"},
    {"flipflop.fliph", "", "Flip the image horizontally (ie, swap top and bottom)"},
    {"flipflop.flipv", "", "Flip the image vertically (ie, swap left and right)"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_FlipFlop::COP_FlipFlop(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_FlipFlop::~COP_FlipFlop() = default;

bool
COP_FlipFlop::getToggles(bool &rotate, bool &flipH, bool &flipV, const UT_Frame &frame)
{
    UT_Value r, h, v;
    // All three are evaluated before any result is written, so a failure leaves the caller's
    // variables as they were.
    if (!evalValue("rotate", r, frame) || !evalValue("fliph", h, frame) ||
        !evalValue("flipv", v, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    rotate = COP_ParmStd::isOn(r);
    flipH = COP_ParmStd::isOn(h);
    flipV = COP_ParmStd::isOn(v);
    return true;
}

EXEC_ProcessNode *
COP_FlipFlop::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *step = getInputOp(0, context, list);
    if (!step)
        return nullptr;
    int width = 0, height = 0;
    bool rotate = false, flipH = false, flipV = false;
    if (!getInputFullSize(width, height, context, 0) ||
        !getToggles(rotate, flipH, flipV, context.getFrame()))
        return step;
    // Each mirror goes about the middle of the frame of extent n, so that
    // pixel i lands on n - 1 - i.
    if (rotate)
    {
        auto *op = new IM_Rotate90;
        // The centre uses the height from before the exchange. The second argument tells an even
        // extent, whose middle lies between two pixels, from an odd one: extent 4 gives (2, true)
        // and pixel 0 lands on 3; extent 5 gives (2, false) and pixel 2 stays in place.
        op->setCenter(height / 2, height % 2 == 0);
        step = addStep(list, op, {step});
        // The mirrors below must see the turned frame: 640 by 480 is 480 by 640 from here on.
        std::swap(width, height);
    }
    if (flipH)
    {
        auto *op = new IM_FlipH;
        op->setCenter(width / 2, width % 2 == 0);
        step = addStep(list, op, {step});
    }
    if (flipV)
    {
        auto *op = new IM_FlipV;
        op->setCenter(height / 2, height % 2 == 0);
        step = addStep(list, op, {step});
    }
    // With no toggle on, step is still the input's own and is not cached here.
    if (rotate || flipH || flipV)
        cacheStep(step, context, false);
    return step;
}

bool
COP_FlipFlop::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (!COP_Node::computeFullSize(width, height, context))
        return false;
    // Only the size of output 0 is affected by the turn; a disabled node or any other reference
    // keeps the inherited size.
    if (isDisabled() || context.getReferenceKind() != IM_Context::OUTPUT ||
        context.getReferenceIndex() != 0)
        return true;
    UT_Value rotate;
    if (!evalValue("rotate", rotate, context.getFrame()))
        return false;
    // The mirrors leave the size alone, so only "rotate" is consulted.
    if (COP_ParmStd::isOn(rotate))
        std::swap(width, height);
    return true;
}

OP_Operator *
COP_FlipFlop::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("rotate", "Rotate"),
                         *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("fliph", "Flip H"),
                         *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("flipv", "Flip V"),
                         *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    return new OP_Operator("flipflop", "Flip Flop", &list, theHelp, "COP_FlipFlop", 1, 1, 1, 1,
                           0);
}

OP_Node *
COP_FlipFlop::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_FlipFlop(name, parent, op);
}

void
COP_FlipFlop::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_FlipFlop::create, &COP_FlipFlop::define, nullptr));
}
