/*
 * Turns an interlaced input into one of its fields, with the lines of the other field filled or
 * dropped. checkInputs() refuses an odd number of lines, cook() builds one IM_Deinterlace step,
 * and computeFullSize() announces the resulting size. The last two both read the fill through
 * getOtherFieldFill(), so the announced height follows the same setting as the image.
 */
#include "COP_Deinterlace.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "COP_VideoField.h"
#include "IM_Deinterlace.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"

// The extern declarations in the header give these const pointers external linkage; without them
// each would be local to this file. The strings must equal the tokens that COP_VideoField
// declares.
const char *const COPfieldToken = "field";
const char *const COPotherFieldFillToken = "other_field_fill";

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"deinterlace", "", ""},
    {"deinterlace.field", "", "Controls which field of the video image to output"},
    {"deinterlace.other_field_fill", "", "Controls what operation happens to the opposite field"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Deinterlace::COP_Deinterlace(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_Deinterlace::~COP_Deinterlace() = default;

// Menu position 0 keeps field one and 1 keeps the other. On failure fieldOne is left as the caller
// set it.
bool
COP_Deinterlace::getFieldOne(bool &fieldOne, const UT_Frame &frame)
{
    // A value outside the menu is reported like one that cannot be
    // evaluated, so that a render that fails says why.
    int field = 0;
    if (!evalInt(COPfieldToken, field, frame) || field < 0 || field > 1)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    fieldOne = field == 0;
    return true;
}

bool
COP_Deinterlace::getOtherFieldFill(int &fill, const UT_Frame &frame)
{
    // The evaluated value is stored before its range is tested, so fill may hold an unusable
    // number when this returns false. Callers must test the result first.
    if (!evalInt(COPotherFieldFillToken, fill, frame) || fill < IM_Deinterlace::BLACK ||
        fill > IM_Deinterlace::THROW_AWAY)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    return true;
}

bool
COP_Deinterlace::checkInputs(const IM_Context &context)
{
    if (!COP_Node::checkInputs(context))
        return false;
    int width = 0, height = 0;
    bool known;
    {
        // An input whose size cannot be had passes without a message; only a known odd height is
        // refused, so 485 lines fail and 486 pass.
        UT_QuietErrors quiet;
        known = getInputFullSize(width, height, context, 0);
    }
    if (known && height % 2 != 0)
    {
        addError(COP_Error::EVEN_LINES);
        return false;
    }
    return true;
}

EXEC_ProcessNode *
COP_Deinterlace::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    bool even = false;
    // The parity is asked for again because checkInputs() lets an unknown height through. It
    // decides which lines belong to field one.
    if (!COP_VideoField::getInputHeightEven(*this, context, even))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    bool fieldOne = false;
    int fill = 0;
    if (!getFieldOne(fieldOne, context.getFrame()) || !getOtherFieldFill(fill, context.getFrame()))
        return nullptr;
    auto *op = new IM_Deinterlace;
    op->setKeepFieldOne(fieldOne);
    // With an even height the frame's top line is odd and opens field one.
    op->setFieldOneOdd(even);
    op->setFill(fill);
    EXEC_ProcessNode *step = addStep(list, op, {input});
    cacheStep(step, context, false);
    return step;
}

bool
COP_Deinterlace::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (!COP_Node::computeFullSize(width, height, context))
        return false;
    // The base class's size stands for a disabled node and for any reference other than output 0.
    if (isDisabled() || context.getReferenceKind() != IM_Context::OUTPUT ||
        context.getReferenceIndex() != 0)
        return true;
    int fill = 0;
    if (!getOtherFieldFill(fill, context.getFrame()))
        return false;
    // Halving is an integer division: 486 lines become 243. The other fills replace lines in place
    // and keep the height.
    if (fill == IM_Deinterlace::THROW_AWAY)
        height /= 2;
    return true;
}

OP_Operator *
COP_Deinterlace::define()
{
    PRM_DeclList list;
    // Both parameters are declared by COP_VideoField, and the getters above read them by the
    // tokens defined in this file.
    COP_VideoField::addField(list);
    COP_VideoField::addOtherFieldFill(list);
    return new OP_Operator("deinterlace", "Deinterlace", &list, theHelp, "COP_Deinterlace", 1, 1,
                           1, 1, 0);
}

OP_Node *
COP_Deinterlace::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Deinterlace(name, parent, op);
}

void
COP_Deinterlace::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Deinterlace::create, &COP_Deinterlace::define, nullptr));
}
