/*
 * Maps each output frame to an early and a late source frame and weaves the two into one
 * interlaced frame. COP_Cadence does the work for both nodes: its input queries re-aim the context
 * through getCadenceFrames before they ask COP_Node, and cook joins the two steps with an
 * interlace operation. myPushup picks the direction of the cadence table and the length ratio.
 * COP_Pulldown adds a range check on the source frames, while COP_Pushup keeps the base behaviour.
 * A disabled node hands its input queries through unchanged.
 */
#include "COP_Pulldown.h"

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

const UT_PopupHelpEntry thePulldownHelp[] = {
    {"pulldown", "", ""},
    {"pulldown.phase_shift", "", ""},
    {"pulldown.field_order", "", ""},
    {nullptr, nullptr, nullptr},
};

const UT_PopupHelpEntry thePushupHelp[] = {
    {"pushup", "", ""},
    {"pushup.phase_shift", "", ""},
    {"pushup.field_order", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Cadence::COP_Cadence(const char *name, OP_Node *parent, OP_Operator *op, bool pushup)
    : COP_Node(name, parent, op), myPushup(pushup)
{
}

COP_Cadence::~COP_Cadence() = default;

IM_Context
COP_Cadence::atFrame(const IM_Context &context, int frame)
{
    // Works on a copy, so the caller's context keeps the output frame and can be aimed again at
    // the other source frame.
    IM_Context aimed(context);
    aimed.setFrame(UT_Frame(float(frame)));
    return aimed;
}

bool
COP_Cadence::getCadenceFrames(const UT_Frame &frame, int &early, int &late) const
{
    int phase = 0;
    if (!evalInt("phase_shift", phase, frame))
        return false;
    return COP_FrameMaps::cadenceFrames(myPushup, phase, float(frame), early, late);
}

bool
COP_Cadence::checkInputs(const IM_Context &context)
{
    if (!COP_Node::checkInputs(context))
        return false;
    int early = 0, late = 0;
    {
        // A phase that cannot be used does not fail the check: getInputStep adds the parameter
        // error when the step is requested. The braces end the quiet scope before the later checks
        // add errors of their own.
        UT_QuietErrors quiet;
        if (!getCadenceFrames(context.getFrame(), early, late))
            return true;
    }
    // Comes before the size queries, so a source frame that pulldown refuses is reported as such
    // and not as a size problem.
    if (!checkSourceFrames(early, late))
        return false;
    int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    {
        UT_QuietErrors quiet;
        // The calls name COP_Node on purpose. The override in this class would send the already
        // mapped frame through the cadence a second time.
        if (!COP_Node::getInputFullSize(w0, h0, atFrame(context, early), 0) ||
            !COP_Node::getInputFullSize(w1, h1, atFrame(context, late), 0))
            return true;
    }
    if (w0 != w1 || h0 != h1)
    {
        addError(COP_Error::AB_SIZE);
        return false;
    }
    // Two fields of equal height need an even number of lines. The heights were just found equal,
    // so testing h0 covers both.
    if (h0 % 2 != 0)
    {
        addError(COP_Error::EVEN_LINES);
        return false;
    }
    return true;
}

// The base accepts any pair of frames, and pushup relies on this; only pulldown overrides it.
bool
COP_Cadence::checkSourceFrames(int, int)
{
    return true;
}

bool
COP_Cadence::getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index)
{
    int early = 0, late = 0;
    if (isDisabled())
        return COP_Node::getInputInfo(desc, context, index);
    if (!getCadenceFrames(context.getFrame(), early, late))
        return false;
    // The early frame answers for both indices, which is sound because checkInputs demands that
    // the two source frames have the same size.
    return COP_Node::getInputInfo(desc, atFrame(context, early), 0);
}

bool
COP_Cadence::getInputFullSize(int &width, int &height, const IM_Context &context,
                              unsigned index)
{
    int early = 0, late = 0;
    if (isDisabled())
        return COP_Node::getInputFullSize(width, height, context, index);
    if (!getCadenceFrames(context.getFrame(), early, late))
        return false;
    return COP_Node::getInputFullSize(width, height, atFrame(context, early), 0);
}

EXEC_ProcessNode *
COP_Cadence::getInputStep(unsigned index, const IM_Context &context, EXEC_ProcessList &list)
{
    int early = 0, late = 0;
    if (isDisabled())
        return COP_Node::getInputStep(index, context, list);
    if (!getCadenceFrames(context.getFrame(), early, late))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Both indices lead to the one real input and differ only in the frame, which is how cook can
    // ask for two inputs.
    return COP_Node::getInputStep(0, atFrame(context, index == 0 ? early : late), list);
}

EXEC_ProcessNode *
COP_Cadence::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *early = getInputOp(0, context, list);
    // The late input is requested only once the early one has succeeded.
    EXEC_ProcessNode *late = early ? getInputOp(1, context, list) : nullptr;
    if (!early || !late)
        return nullptr;
    bool fieldOneFirst = false, even = false;
    if (!COP_VideoField::getFieldOneFirst(*this, context.getFrame(), fieldOneFirst) ||
        !COP_VideoField::getOutputHeightEven(*this, context, even))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_Interlace;
    // Both inputs are whole frames, not separate fields, so the operation has to pick the lines
    // itself.
    op->setInputsAreFields(false);
    op->setOddLinesFromA(even);
    // The first operand belongs to field one and the second to field two. Swapping them when field
    // two leads keeps the early source frame in the field shown first.
    EXEC_ProcessNode *step =
        fieldOneFirst ? addStep(list, op, {early, late}) : addStep(list, op, {late, early});
    cacheStep(step, context, false);
    return step;
}

bool
COP_Cadence::computeSampleRange(UT_FrameRange &range, int kind, int index)
{
    if (!getInputSampleRange(range, 0))
        return false;
    // Only output 0 of an enabled node is rescaled; other requests get the input's range as it is.
    if (kind == IM_Context::OUTPUT && index == 0 && !isDisabled())
    {
        const float scale = myPushup ? 0.8f : 1.25f;
        // The start stays put and the length is rounded to the nearest whole frame. Pulldown turns
        // 24 frames into 30 and 10 into 13 (12.5 rounded up); pushup turns 30 into 24.
        range.set(range.getStart(), std::floor(range.getLength() * scale + 0.5f));
    }
    return true;
}

OP_Operator *
COP_Cadence::defineType(const char *type, const char *label, const char *className,
                        const UT_PopupHelpEntry *help)
{
    PRM_DeclList list;
    COP_VideoField::addPhaseShift(list);
    COP_VideoField::addFieldOrder(list);
    return new OP_Operator(type, label, &list, help,
                           className, 1, 1, 1, 1, 0);
}

// ---------------------------------------------------------------- pulldown

COP_Pulldown::COP_Pulldown(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Cadence(name, parent, op, false)
{
}

COP_Pulldown::~COP_Pulldown() = default;

bool
COP_Pulldown::checkSourceFrames(int early, int late)
{
    UT_FrameRange range;
    {
        UT_QuietErrors quiet;
        // With no known range there is nothing to test against, so the frames are let through.
        if (!getInputSampleRange(range, 0))
            return true;
    }
    // The early frame is tested first, so when both lie outside the range only the early one is
    // reported.
    if (!range.contains(UT_Frame(float(early))))
    {
        addError(COP_Error::FIELD_RANGE, "One", early);
        return false;
    }
    if (!range.contains(UT_Frame(float(late))))
    {
        addError(COP_Error::FIELD_RANGE, "Two", late);
        return false;
    }
    return true;
}

OP_Operator *
COP_Pulldown::define()
{
    return defineType("pulldown", "3:2 Pulldown", "COP_Pulldown", thePulldownHelp);
}

OP_Node *
COP_Pulldown::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Pulldown(name, parent, op);
}

void
COP_Pulldown::registerType()
{
    // Without a table the type is simply not registered.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Pulldown::create, &COP_Pulldown::define, nullptr));
}

// ---------------------------------------------------------------- pushup

COP_Pushup::COP_Pushup(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Cadence(name, parent, op, true)
{
}

COP_Pushup::~COP_Pushup() = default;

OP_Operator *
COP_Pushup::define()
{
    return defineType("pushup", "3:2 Pushup", "COP_Pushup", thePushupHelp);
}

OP_Node *
COP_Pushup::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Pushup(name, parent, op);
}

void
COP_Pushup::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Pushup::create, &COP_Pushup::define, nullptr));
}
