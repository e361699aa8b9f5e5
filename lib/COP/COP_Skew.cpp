/*
 * Adds a single shear step to the process list, taking the input's step as its source. A cook gets
 * that step first, then reads the amount and the direction, and the direction decides which of two
 * operator classes is built. The finished step is cached and returned; a null result means that
 * the input, a parameter or the direction was refused.
 */
#include "COP_Skew.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_SkewH.h"
#include "IM_SkewV.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <cmath>
#include <string>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"skew", "", ""},
    {"skew.direction", "", "Controls the direction of the skew"},
    {"skew.skew", "", "Controls the amount of skew in the given direction"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Skew::COP_Skew(const char *name, OP_Node *parent, OP_Operator *op) : COP_Node(name, parent, op)
{
}

COP_Skew::~COP_Skew() = default;

EXEC_ProcessNode *
COP_Skew::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    float skew = 0.0f;
    int direction = 0;
    // Both values are read at the frame being cooked, so an animated skew gives each frame its own
    // amount.
    if (!evalFloat("skew", skew, context.getFrame()) ||
        !evalInt("direction", direction, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Turns away a direction outside the two menu entries; the last branch below is a second stop
    // that keeps a null operator from being added.
    if (!checkMenuItem("direction", direction, 2))
        return nullptr;
    IM_Op *op = nullptr;
    if (direction == 0)
    {
        IM_SkewH *h = new IM_SkewH;
        h->setSkew(skew);
        op = h;
    }
    else if (direction == 1)
    {
        IM_SkewV *v = new IM_SkewV;
        v->setSkew(skew);
        op = v;
    }
    else
        return nullptr;
    EXEC_ProcessNode *step = addStep(list, op, {input});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_Skew::define()
{
    PRM_DeclList list;
    // The cook compares the direction with these positions, 0 and 1, so the order of the entries
    // decides which operator is built.
    auto *directions = new PRM_NameList;
    directions->push_back(PRM_Name("horizontal", "Horizontal"));
    directions->push_back(PRM_Name("vertical", "Vertical"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("direction", "Direction"), PRM_DeclDefault(0),
                         directions, PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("skew", "Skew"),
                         PRM_DeclDefault(0.0f),
                         PRM_DeclRange(UT_Value(-1.0f), UT_Value(1.0f), true, true),
                         PRM_UI_BY_TYPE));
    return new OP_Operator("skew", "Skew", &list, theHelp, "COP_Skew", 1, 1, 1, 1, 0);
}

OP_Node *
COP_Skew::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Skew(name, parent, op);
}

void
COP_Skew::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Skew::create, &COP_Skew::define, nullptr));
}
