/*
 * Lights an image by the slopes in a second input, using ambient, diffuse and specular terms.
 * cook() needs a step from both inputs, evaluates the shading parameters at the context's frame,
 * and passes them unchanged to one IM_Emboss. define() declares those parameters under the tokens
 * that cook() reads, so a token renamed in one place must be renamed in the other.
 */
#include "COP_Emboss.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "IM_Emboss.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"emboss", "", ""},
    {"emboss.magnitude", "", ""},
    {"emboss.light_direction", "", ""},
    {"emboss.light_direction.x", "", ""},
    {"emboss.light_direction.y", "", ""},
    {"emboss.light_direction.z", "", ""},
    {"emboss.ambient", "", ""},
    {"emboss.diffuse", "", ""},
    {"emboss.specular", "", ""},
    {"emboss.shiny", "", ""},
    {"emboss.channel_select", "", "Controls what channels in the image are modified"},
    {nullptr, nullptr, nullptr},
};

// A float with a slider from 0 to max that never goes below 0.
PRM_Decl
shadingDecl(const char *token, const char *label, float value, float max)
{
    // The two flags enforce the lower end and leave the upper end open: with a max of 3, a typed 5
    // is kept but -1 is not.
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(token, label),
                    PRM_DeclDefault(value), PRM_DeclRange(UT_Value(0.0f), UT_Value(max), true, false),
                    PRM_UI_BY_TYPE);
}

} // namespace

COP_Emboss::COP_Emboss(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_Emboss::~COP_Emboss() = default;

EXEC_ProcessNode *
COP_Emboss::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // Both inputs are asked for before either is tested, so the second is requested even when the
    // first fails.
    EXEC_ProcessNode *image = getInputOp(0, context, list);
    EXEC_ProcessNode *slopes = getInputOp(1, context, list);
    if (!image || !slopes)
        return nullptr;
    const UT_Frame frame = context.getFrame();
    float magnitude = 0.0f, ambient = 0.0f, diffuse = 0.0f, specular = 0.0f, shiny = 0.0f;
    float light[3] = {0.0f, 0.0f, 0.0f};
    int select = 0;
    // Evaluation stops at the first failure, and one error stands for whichever parameter it was.
    // The operation is allocated after this test, so the early return has nothing to free.
    if (!evalFloat("magnitude", magnitude, frame) || !evalFloat("ambient", ambient, frame) ||
        !evalFloat("diffuse", diffuse, frame) || !evalFloat("specular", specular, frame) ||
        !evalFloat("shiny", shiny, frame) || !evalFloat("light_direction.x", light[0], frame) ||
        !evalFloat("light_direction.y", light[1], frame) ||
        !evalFloat("light_direction.z", light[2], frame) ||
        !evalInt("channel_select", select, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_Emboss;
    // The direction is passed as evaluated, not scaled to unit length here; the default (1, 1,
    // 0.5) has length 1.5.
    op->setLightDirection(light[0], light[1], light[2]);
    op->setAmbient(ambient);
    op->setDiffuse(diffuse);
    op->setSpecular(specular);
    op->setShiny(shiny);
    op->setMagnitude(magnitude);
    op->setChannelMask(select);
    // The order is fixed: the image to be shaded first, then the slopes.
    EXEC_ProcessNode *step = addStep(list, op, {image, slopes});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_Emboss::define()
{
    PRM_DeclList list;
    list.append(shadingDecl("magnitude", "Magnitude", 1.0f, 2.0f));
    // The group's members are read as "light_direction.x", ".y" and ".z". No limits are given,
    // unlike the shading values, which stop at 0.
    list.addXYZ(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("light_direction", "Light direction"),
                {PRM_DeclDefault(1.0f), PRM_DeclDefault(1.0f), PRM_DeclDefault(0.5f)},
                PRM_DeclRange());
    list.append(shadingDecl("ambient", "Ambient", 0.03f, 1.0f));
    list.append(shadingDecl("diffuse", "Diffuse", 1.7f, 3.0f));
    list.append(shadingDecl("specular", "Specular", 0.8f, 1.0f));
    list.append(shadingDecl("shiny", "Shiny", 15.0f, 30.0f));
    // The value is a bit mask that cook() hands to setChannelMask() as it is; the default 7 sets
    // the three lowest bits.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel_select", "Channel Select"),
                         PRM_DeclDefault(7), PRM_DeclRange(), PRM_UI_RGBA_SELECT));
    return new OP_Operator("emboss", "Emboss", &list, theHelp, "COP_Emboss", 2, 2, 1, 1, 0);
}

OP_Node *
COP_Emboss::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Emboss(name, parent, op);
}

void
COP_Emboss::registerType()
{
    // The table receives the two functions themselves, so registering neither defines the operator
    // here nor creates a node.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Emboss::create, &COP_Emboss::define, nullptr));
}
