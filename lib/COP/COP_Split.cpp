/*
 * Doubles a sequence by showing each input frame twice, once per field. The cooking is inherited:
 * the overridden input queries move the context from the output frame to the input frame behind it
 * before calling the base, and getFieldOne tells which field that output frame shows. Both answers
 * count from the start of input 0's range, so they agree on where a pair begins.
 */
#include "COP_Split.h"

#include "COP_Error.h"
#include "COP_FrameMaps.h"
#include "COP_Table.h"
#include "COP_VideoField.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpEntry.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"split", "", ""},
    {"split.field_order", "", "Controls what order the fields are split into output frames"},
    {"split.other_field_fill", "",
     "Controls what to do with the opposite field when creating the output frame"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Split::COP_Split(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Deinterlace(name, parent, op)
{
}

COP_Split::~COP_Split() = default;

bool
COP_Split::getSourceFrame(const UT_Frame &frame, int &source)
{
    UT_FrameRange range;
    if (!getInputSampleRange(range, 0))
        return false;
    // The range's start is passed along because pairs are counted from the input's first frame,
    // not from frame 0.
    source = COP_FrameMaps::splitSourceFrame(float(frame), float(range.getStart()));
    return true;
}

bool
COP_Split::sourceContext(const IM_Context &context, IM_Context &aimed)
{
    int source = 0;
    if (!getSourceFrame(context.getFrame(), source))
        return false;
    // The whole context is copied before the frame is replaced, so everything but the frame stays
    // as asked. On failure the caller's copy is left untouched.
    aimed = context;
    aimed.setFrame(UT_Frame(float(source)));
    return true;
}

bool
COP_Split::getFieldOne(bool &fieldOne, const UT_Frame &frame)
{
    bool first = false;
    if (!COP_VideoField::getFieldOneFirst(*this, frame, first))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    UT_FrameRange range;
    if (!getInputSampleRange(range, 0))
        return false;
    // Takes the output frame, not the source frame: the two frames of a pair share one source and
    // differ only here.
    fieldOne = COP_FrameMaps::splitShowsFieldOne(float(frame), float(range.getStart()), first);
    return true;
}

// A disabled node passes its input at the frame asked: the queries step
// aside so that its range and its frames stay the input's.

bool
COP_Split::getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index)
{
    IM_Context aimed;
    if (isDisabled())
        return COP_Deinterlace::getInputInfo(desc, context, index);
    // The base is called by its qualified name with the context already moved; going through the
    // virtual call would come back here and map the mapped frame again. A failed mapping skips the
    // base and returns false.
    return sourceContext(context, aimed) && COP_Deinterlace::getInputInfo(desc, aimed, index);
}

bool
COP_Split::getInputFullSize(int &width, int &height, const IM_Context &context, unsigned index)
{
    IM_Context aimed;
    if (isDisabled())
        return COP_Deinterlace::getInputFullSize(width, height, context, index);
    return sourceContext(context, aimed) &&
           COP_Deinterlace::getInputFullSize(width, height, aimed, index);
}

EXEC_ProcessNode *
COP_Split::getInputStep(unsigned index, const IM_Context &context, EXEC_ProcessList &list)
{
    IM_Context aimed;
    if (isDisabled())
        return COP_Deinterlace::getInputStep(index, context, list);
    return sourceContext(context, aimed) ? COP_Deinterlace::getInputStep(index, aimed, list)
                                         : nullptr;
}

bool
COP_Split::computeSampleRange(UT_FrameRange &range, int kind, int index)
{
    if (!getInputSampleRange(range, 0))
        return false;
    // An input range starting at 1 with length 10 becomes one starting at 1 with length 20. Other
    // kinds and indices get input 0's range unchanged.
    if (kind == IM_Context::OUTPUT && index == 0 && !isDisabled())
        range.set(range.getStart(), range.getLength() * 2.0f);
    return true;
}

OP_Operator *
COP_Split::define()
{
    PRM_DeclList list;
    COP_VideoField::addFieldOrder(list);
    COP_VideoField::addOtherFieldFill(list);
    return new OP_Operator("split", "Split", &list, theHelp, "COP_Split", 1, 1, 1, 1, 0);
}

OP_Node *
COP_Split::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Split(name, parent, op);
}

void
COP_Split::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Split::create, &COP_Split::define, nullptr));
}
