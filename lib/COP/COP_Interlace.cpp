/*
 * Interleaves the lines of two images, and reuses that to fold one stream of fields into half as
 * many frames. COP_Interlace holds the input checks, the size rule and the building of the step,
 * and asks for its inputs by index. COP_Merge overrides the getters behind those requests so that
 * index 0 or 1 means input 0 at one of two frames, which lets the inherited checks and size rule
 * work on a single stream. Disabling a merge switches off both this redirection and the halving of
 * its range.
 */
#include "COP_Interlace.h"

#include "COP_Error.h"
#include "COP_FrameMaps.h"
#include "COP_Table.h"
#include "COP_VideoField.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Interlace.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_DeclList.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"

#include <cmath>

namespace {

const UT_PopupHelpEntry theInterlaceHelp[] = {
    {"interlace", "", ""},
    {"interlace.field_order", "", "Controls what order the fields are re-interlaced in"},
    {"interlace.input_style", "", "Indicates how the opposite field was previously treated"},
    {nullptr, nullptr, nullptr},
};

const UT_PopupHelpEntry theMergeHelp[] = {
    {"merge", "", ""},
    {"merge.field_order", "", "Controls what order the fields are merged in"},
    {"merge.input_style", "", "Indicates how the opposite field was previously treated"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Interlace::COP_Interlace(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_Interlace::~COP_Interlace() = default;

// Gathers mismatches instead of stopping at the first, so one pass reports every problem. The
// getters are virtual: in a COP_Merge, a and b describe two frames of the same input.
bool
COP_Interlace::checkInputs(const IM_Context &context)
{
    if (!COP_Node::checkInputs(context))
        return false;
    IM_ImgDesc a, b;
    int aw = 0, ah = 0, bw = 0, bh = 0, w = 0, h = 0;
    {
        UT_QuietErrors quiet;
        // When a size or descriptor cannot be had there is nothing to compare, so the check passes
        // without a message.
        if (!getInputInfo(a, context, 0) || !getInputInfo(b, context, 1) ||
            !getInputFullSize(aw, ah, context, 0) || !getInputFullSize(bw, bh, context, 1) ||
            !getFullSize(w, h, context))
            return true;
    }
    bool ok = true;
    if (aw != bw || ah != bh)
    {
        addError(COP_Error::AB_SIZE);
        ok = false;
    }
    if (a.getBitDepth() != b.getBitDepth())
    {
        addError(COP_Error::AB_DEPTH);
        ok = false;
    }
    if (a.getChannels() != b.getChannels())
    {
        addError(COP_Error::AB_CHANNELS);
        ok = false;
    }
    if (a.getWindow().getX() != b.getWindow().getX() ||
        a.getWindow().getY() != b.getWindow().getY())
    {
        addError(COP_Error::AB_OFFSET);
        ok = false;
    }
    // The height tested is the node's own output, not an input's. Two thrown-away fields of 243
    // lines give 486 and pass, while full inputs of 243 lines fail.
    if (h % 2 != 0)
    {
        addError(COP_Error::EVEN_LINES);
        ok = false;
    }
    return ok;
}

EXEC_ProcessNode *
COP_Interlace::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *a = getInputOp(0, context, list);
    // The second input is not requested once the first has failed.
    EXEC_ProcessNode *b = a ? getInputOp(1, context, list) : nullptr;
    if (!a || !b)
        return nullptr;
    bool thrownAway = false, fieldOneFirst = false, even = false;
    if (!COP_VideoField::getInputStyleThrownAway(*this, context.getFrame(), thrownAway) ||
        !COP_VideoField::getFieldOneFirst(*this, context.getFrame(), fieldOneFirst) ||
        !COP_VideoField::getOutputHeightEven(*this, context, even))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_Interlace;
    op->setInputsAreFields(thrownAway);
    op->setOddLinesFromA(even);
    // The field order is expressed only through the order of the inputs: the image that supplies
    // field one comes first in the step's list, whichever is to lead. The line parity is set
    // separately above, from the output height.
    EXEC_ProcessNode *step =
        fieldOneFirst ? addStep(list, op, {a, b}) : addStep(list, op, {b, a});
    cacheStep(step, context, false);
    return step;
}

// For output 0 of an enabled node, thrown-away fields stack their heights: 720 by 243 with a
// second field of 243 lines gives 720 by 486. The width stays that of the base result.
bool
COP_Interlace::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (!COP_Node::computeFullSize(width, height, context))
        return false;
    // Any other reference, and a disabled node, keeps the size the base class computed.
    if (context.getReferenceKind() != IM_Context::OUTPUT || context.getReferenceIndex() != 0 ||
        isDisabled())
        return true;
    bool thrownAway = false;
    if (!COP_VideoField::getInputStyleThrownAway(*this, context.getFrame(), thrownAway))
        return false;
    if (!thrownAway)
        return true;
    int otherWidth = 0, otherHeight = 0;
    // Virtual as well, so a COP_Merge adds the height of its second field frame here although it
    // has only input 0.
    if (!getInputFullSize(otherWidth, otherHeight, context, 1))
        return false;
    height += otherHeight;
    return true;
}

// Shared by both operators so that they declare the same two field parameters. The one input count
// is passed twice, giving 2 and 2 for the interlace and 1 and 1 for the merge.
OP_Operator *
COP_Interlace::defineType(const char *type, const char *label, const char *className,
                          const UT_PopupHelpEntry *help, int inputs, unsigned flags)
{
    PRM_DeclList list;
    COP_VideoField::addFieldOrder(list);
    COP_VideoField::addInputStyle(list);
    return new OP_Operator(type, label, &list, help, className, inputs, inputs, 1, 1, flags);
}

OP_Operator *
COP_Interlace::define()
{
    return defineType("interlace", "Interlace", "COP_Interlace", theInterlaceHelp, 2, 1);
}

OP_Node *
COP_Interlace::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Interlace(name, parent, op);
}

void
COP_Interlace::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Interlace::create, &COP_Interlace::define, nullptr));
}

// ---------------------------------------------------------------- merge

COP_Merge::COP_Merge(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Interlace(name, parent, op)
{
}

COP_Merge::~COP_Merge() = default;

// The start of the input's range goes into the mapping along with the frame, so pairs are counted
// from where the stream begins rather than from a fixed frame. On failure source is left
// untouched.
bool
COP_Merge::getFieldSourceFrame(const UT_Frame &frame, int field, int &source)
{
    UT_FrameRange range;
    if (!getInputSampleRange(range, 0))
        return false;
    source = COP_FrameMaps::mergeSourceFrame(float(frame), float(range.getStart()), field);
    return true;
}

bool
COP_Merge::fieldContext(const IM_Context &context, unsigned field, IM_Context &aimed)
{
    int source = 0;
    // Any index other than 0 counts as the second field, so the mapping only receives 0 or 1.
    if (!getFieldSourceFrame(context.getFrame(), field == 0 ? 0 : 1, source))
        return false;
    // Copying the whole context first keeps its other settings; only the frame differs. The
    // caller's context is not altered.
    aimed = context;
    aimed.setFrame(UT_Frame(float(source)));
    return true;
}

bool
COP_Merge::checkInputs(const IM_Context &context)
{
    // The inherited checks run first and reach this class's getters, so the two field frames are
    // compared before the length of the stream is looked at.
    if (!COP_Interlace::checkInputs(context))
        return false;
    UT_FrameRange range;
    if (!getInputSampleRange(range, 0))
        return false;
    // The length is a float, so its remainder is compared with a small tolerance rather than with
    // zero. A length of 8 leaves 0 and passes; 7 leaves 1 and is reported, as its last frame would
    // have no partner.
    if (std::fabs(std::fmod(range.getLength(), 2.0f)) > 0.00001f)
    {
        addError(COP_Error::EVEN_FRAMES);
        return false;
    }
    return true;
}

bool
COP_Merge::getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index)
{
    IM_Context aimed;
    if (isDisabled())
        return COP_Interlace::getInputInfo(desc, context, index);
    // The base version is named explicitly: an unqualified call would come back to this override
    // and re-aim the context again. The index passed on is 0, since both fields come from that
    // input.
    return fieldContext(context, index, aimed) && COP_Interlace::getInputInfo(desc, aimed, 0);
}

bool
COP_Merge::getInputFullSize(int &width, int &height, const IM_Context &context, unsigned index)
{
    IM_Context aimed;
    if (isDisabled())
        return COP_Interlace::getInputFullSize(width, height, context, index);
    return fieldContext(context, index, aimed) &&
           COP_Interlace::getInputFullSize(width, height, aimed, 0);
}

EXEC_ProcessNode *
COP_Merge::getInputStep(unsigned index, const IM_Context &context, EXEC_ProcessList &list)
{
    IM_Context aimed;
    if (isDisabled())
        return COP_Interlace::getInputStep(index, context, list);
    // Follows the same mapping as the two getters above, so the pixels fetched belong to the
    // frames whose descriptors and sizes were checked. A failed mapping gives no step.
    return fieldContext(context, index, aimed) ? COP_Interlace::getInputStep(0, aimed, list)
                                               : nullptr;
}

bool
COP_Merge::computeSampleRange(UT_FrameRange &range, int kind, int index)
{
    if (!getInputSampleRange(range, 0))
        return false;
    // Only the node's enabled output 0 is halved, and the start is kept: an input starting at 1
    // with length 10 gives a range starting at 1 with length 5. Other references see the input's
    // full range.
    if (kind == IM_Context::OUTPUT && index == 0 && !isDisabled())
        range.set(range.getStart(), range.getLength() * 0.5f);
    return true;
}

OP_Operator *
COP_Merge::define()
{
    return defineType("merge", "Merge", "COP_Merge", theMergeHelp, 1, 0);
}

OP_Node *
COP_Merge::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Merge(name, parent, op);
}

void
COP_Merge::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Merge::create, &COP_Merge::define, nullptr));
}
