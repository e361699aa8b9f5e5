/*
 * Builds the processing steps that move an image by a matrix, either once through a filter or as a
 * motion blur of several matrices, and optionally lays the result over a reference image. The
 * matrix comes from computeTransform, which derived classes usually write with buildTransform.
 * When blur is on, getMotionBlurSamples first calls computeTransform at trial frames to choose a
 * sample count, and cook then calls it again for each sample. Filter settings apply to the single
 * transform only, which is why updateParmFlags disables them while blur is on.
 */
#include "COP_TransformBase.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_MotionBlurXForm.h"
#include "IM_MultiplyFilter.h"
#include "IM_Over.h"
#include "IM_Region.h"
#include "IM_Transform.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_Matrix3.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Members of "mbopts", in declaration order.
enum
{
    // These index the values evalList returns for the group, so they must keep the order in which
    // addMotionBlurParms appends the members.
    MOTIONBLUR,
    SHUTTER_PHASE,
    SHUTTER_SPEED,
    MB_MEMBER_COUNT
};

// Zero and negative aspects count as square, which keeps buildTransform from dividing by zero. So
// does anything closer to 1 than 0.00001, where the correction would only add rounding.
bool
hasAspect(float aspect)
{
    return aspect > 0.0f && std::fabs(aspect - 1.0f) >= 0.00001f;
}

} // namespace

COP_TransformBase::COP_TransformBase(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_FilterOp(name, parent, op)
{
}

COP_TransformBase::~COP_TransformBase() = default;

const char *
COP_TransformBase::getInputLabel(unsigned index) const
{
    return index == 0 ? "Input Image" : "Reference Image";
}

void
COP_TransformBase::updateParmFlags()
{
    COP_FilterOp::updateParmFlags();
    PRM_List *group = getParmList("mbopts");
    PRM_List *filter = getParmList("filtops");
    // A node that declares only one of the two groups, or neither, keeps the flags set by the base
    // class.
    if (!group || !filter)
        return;
    UT_QuietErrors quiet;
    int on = 0;
    // The toggle is declared without the animate flag, so a fixed frame will do here.
    if (!evalInt(group, "motionblur", on, UT_Frame(1.0f)))
        return;
    // Switching a group's flag switches every member's, so the filter
    // rules run again once the group is enabled.
    setParmFlag("filtops", PRM_Base::FLAG_ENABLED, on == 0);
    if (on == 0)
        updateFilterFlags(*this);
}

bool
COP_TransformBase::computeFullSize(int &width, int &height, const IM_Context &context)
{
    const int kind = context.getReferenceKind();
    // For these two views the reference image, when connected and the node is enabled, sets the
    // frame size, so the result is placed in the reference's frame. Offsets in buildTransform
    // scale with this size too.
    if (kind == IM_Context::OUTPUT || kind == IM_Context::USER_DEFINED)
    {
        const unsigned input = !isDisabled() && getInputNode(1) ? 1 : 0;
        return getInputFullSize(width, height, context, input);
    }
    return COP_FilterOp::computeFullSize(width, height, context);
}

bool
COP_TransformBase::computeSampleRange(UT_FrameRange &range, int, int)
{
    // Only input 0 decides the range; a reference image neither extends nor shortens it.
    return getInputSampleRange(range, 0);
}

// Appends the steps so that each acts on the result of those before it. Take pivot 50, scale 2,
// offset 10, no rotation and a point at x = 60. Order 0 gives 10, 20, 70 and finally 80; order 2
// moves first and gives 70, 20, 40 and finally 90, because the offset is scaled as well.
bool
COP_TransformBase::appendOrderedSteps(UT_Matrix3 &matrix, int order, float tx, float ty, float px,
                                      float py, float r, float sx, float sy)
{
    switch (order)
    {
    case 0: // srt
        matrix.translate(-px, -py);
        matrix.scale(sx, sy);
        matrix.rotate(r);
        matrix.translate(px, py);
        matrix.translate(tx, ty);
        break;
    case 1: // rst
        matrix.translate(-px, -py);
        matrix.rotate(r);
        matrix.scale(sx, sy);
        matrix.translate(px, py);
        matrix.translate(tx, ty);
        break;
    case 2: // tsr
        matrix.translate(tx, ty);
        matrix.translate(-px, -py);
        matrix.scale(sx, sy);
        matrix.rotate(r);
        matrix.translate(px, py);
        break;
    case 3: // trs
        matrix.translate(tx, ty);
        matrix.translate(-px, -py);
        matrix.rotate(r);
        matrix.scale(sx, sy);
        matrix.translate(px, py);
        break;
    // In this order and the next the offset lies between scale and rotation, so each of those
    // needs its own pair of pivot shifts. The pivot does not travel with the offset: the second
    // operation turns or scales the already moved image about the original point.
    case 4: // str
        matrix.translate(-px, -py);
        matrix.scale(sx, sy);
        matrix.translate(px, py);
        matrix.translate(tx, ty);
        matrix.translate(-px, -py);
        matrix.rotate(r);
        matrix.translate(px, py);
        break;
    case 5: // rts
        matrix.translate(-px, -py);
        matrix.rotate(r);
        matrix.translate(px, py);
        matrix.translate(tx, ty);
        matrix.translate(-px, -py);
        matrix.scale(sx, sy);
        matrix.translate(px, py);
        break;
    default:
        // False for an unknown order; nothing has been appended here, though buildTransform may
        // already have put its aspect scale in the matrix.
        return false;
    }
    return true;
}

bool
COP_TransformBase::buildTransform(UT_Matrix3 &matrix, const IM_Context &context, int order,
                                  float offsetX, float offsetY, float pivotX, float pivotY,
                                  float rotate, float scaleX, float scaleY, float aspect)
{
    int width = 0, height = 0, inputWidth = 0, inputHeight = 0;
    if (!getFullSize(width, height, context) ||
        !getInputFullSize(inputWidth, inputHeight, context, 0))
        return false;
    const float theta = float(double(rotate) * M_PI / 180.0);
    // Offsets are fractions of the node's full size, pivots of input 0's. With a 2000 pixel wide
    // reference and a 1000 pixel wide input, an offset of 0.5 is 1000 pixels but a pivot of 0.5 is
    // 500.
    float tx = float(width) * offsetX, ty = float(height) * offsetY;
    float px = float(inputWidth) * pivotX, py = float(inputHeight) * pivotY;
    const bool squared = hasAspect(aspect);
    // Rotation needs square units, so x is stretched by the aspect before the steps and shrunk
    // after them. The pivot and offset are stretched to match: at aspect 2 an offset of 10 pixels
    // becomes 20 and comes back as 10. Without this a rotated image would be sheared.
    if (squared)
    {
        px *= aspect;
        tx *= aspect;
        matrix.scale(aspect, 1.0f);
    }
    if (!appendOrderedSteps(matrix, order, tx, ty, px, py, theta, scaleX, scaleY))
        return false;
    if (squared)
        matrix.scale(1.0f / aspect, 1.0f);
    return true;
}

bool
COP_TransformBase::getMotionBlurParms(const IM_Context &context, bool &on, float &phase,
                                      float &speed)
{
    // The defaults are set first, so a node without the group succeeds with blur off, and a failed
    // evaluation also leaves usable values.
    on = false;
    phase = 0.0f;
    speed = 1.0f;
    if (!getParmList("mbopts"))
        return true;
    std::vector<UT_Value> values;
    // The type is checked because the toggle is read with getInt below.
    if (!evalList("mbopts", values, context.getFrame()) || values.size() < MB_MEMBER_COUNT ||
        values[MOTIONBLUR].getType() != UT_Value::INT)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    on = values[MOTIONBLUR].getInt() != 0;
    phase = COP_ParmStd::getFloatValue(values[SHUTTER_PHASE]);
    speed = COP_ParmStd::getFloatValue(values[SHUTTER_SPEED]);
    return true;
}

// The largest distance, in pixels, that any of the window's four edges moves between the two
// matrices. The sample search uses it as the measure of motion per step.
int
COP_TransformBase::getEdgeDisplacement(const IM_Region &window, const UT_Matrix3 &a,
                                       const UT_Matrix3 &b)
{
    IM_Region first(window), second(window);
    first.transform(a);
    second.transform(b);
    return std::max({std::abs(first.getX() - second.getX()),
                     std::abs(first.getLastX() - second.getLastX()),
                     std::abs(first.getY() - second.getY()),
                     std::abs(first.getTopY() - second.getTopY())});
}

bool
COP_TransformBase::getMotionBlurSamples(const IM_Context &context, const IM_Region &window,
                                        float aspect, int &count, UT_Frame &first, float &step)
{
    // A count of 0 tells cook to do the single transform at the context's own frame.
    count = 0;
    first = context.getFrame();
    step = 0.0f;
    bool on = false;
    float phase = 0.0f, speed = 1.0f;
    // Values that cannot be evaluated are reported and count as blur off.
    if (!getMotionBlurParms(context, on, phase, speed) || !on)
        return true;

    // At frame 10 with phase 0 and speed 1, half is 0.5 and start is 9.5, so the first trial of 10
    // steps uses a step of 0.05.
    const float half = speed * 0.5f;
    const float start = float(context.getFrame()) + phase - half;
    first = UT_Frame(start);
    IM_Context at(context);
    int n = 10, k = 5;
    bool shrinking = false;
    // Searches for a count at which no edge moves more than one pixel per step. While the motion
    // is too large, k doubles and n grows from 10 to 20, 40, 80; once it is small enough, n comes
    // down by k, which is halved each time. A still image goes 10, 5, 3, 2 and ends with 2
    // samples.
    for (;;)
    {
        step = half / float(n);
        UT_Matrix3 previous;
        at.setFrame(UT_Frame(start));
        if (!computeTransform(previous, at, aspect))
            return false;
        int largest = 0;
        for (int i = 1; i <= n; ++i)
        {
            UT_Matrix3 current;
            at.setFrame(UT_Frame(start + float(i) * step));
            if (!computeTransform(current, at, aspect))
                return false;
            // Neighbouring samples are compared, not each with the first, since gaps between
            // successive copies are what would show as separate images.
            largest = std::max(largest, getEdgeDisplacement(window, previous, current));
            previous = current;
        }
        if (largest <= 1)
        {
            n -= k;
            if (n <= 1)
            {
                n = 2;
                break;
            }
            // k stays at 1 or more, as a step of 0 would repeat the same trial forever.
            if (k > 1)
                k /= 2;
            shrinking = true;
        }
        else if (shrinking)
        {
            // The finest step down has gone too far, so one sample more than the failing count
            // ends the search.
            if (k == 1)
            {
                n += 1;
                break;
            }
            n += k;
            k /= 2;
            shrinking = false;
        }
        else
        {
            k *= 2;
            n += k;
        }
        if (n > theMaxMotionBlurSamples)
        {
            n = theMaxMotionBlurSamples;
            // The step still belongs to the trial before n grew, so it is recomputed for the
            // capped count.
            step = half / float(n);
            break;
        }
    }
    count = n;
    return true;
}

EXEC_ProcessNode *
COP_TransformBase::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const bool hasReference = getInputNode(1) != nullptr;
    IM_ImgDesc desc0, desc1;
    if (!getInputInfo(desc0, context, 0))
        return nullptr;
    // The reference is used only for the pre-comp view, and only under an input of at least three
    // channels; otherwise the input is transformed alone.
    const bool reference = hasReference && desc0.getChannels() > 2 &&
                           context.getReferenceKind() == IM_Context::USER_DEFINED;
    if (reference && !getInputInfo(desc1, context, 1))
        return nullptr;

    EXEC_ProcessNode *input = nullptr, *background = nullptr;
    // The depth of the image the transform receives.
    int inputDepth = desc0.getBitDepth();
    if (reference)
    {
        IM_ImgDesc merged;
        // Both images are converted to one merged description so that they can be combined later.
        // If it cannot be had, input stays null and the check below ends the cook.
        if (getInputsInfo(merged, {0, 1}, context, false, false, false))
        {
            input = getConvertedInputOp(0, list, merged, context, false);
            background = getConvertedInputOp(1, list, merged, context, false);
            inputDepth = merged.getBitDepth();
        }
    }
    else
        input = getInputOp(0, context, list);
    if (!input || (reference && !background))
        return nullptr;
    if (reference)
    {
        // The over step needs alpha in both images, so one is added to an image of three channels
        // or fewer.
        if (desc1.getChannels() <= 3)
            background = addAlphaChannel(background, list, desc1.getChannels());
        if (desc0.getChannels() <= 3)
            input = addAlphaChannel(input, list, desc0.getChannels());
    }

    const float aspect = desc0.getPixelAspect();
    int samples = 0;
    UT_Frame first;
    float step = 0.0f;
    if (!getMotionBlurSamples(context, desc0.getWindow(), aspect, samples, first, step))
        return nullptr;

    EXEC_ProcessNode *result = nullptr;
    if (samples <= 1)
    {
        UT_Matrix3 matrix;
        FilterSettings settings;
        int inputWidth = 0, inputHeight = 0;
        // The matrix has to exist and pass its check before the filter settings are asked for, as
        // they depend on it.
        if (!computeTransform(matrix, context, aspect) ||
            !getInputFullSize(inputWidth, inputHeight, context, 0) ||
            !checkTransform(matrix, inputWidth, inputHeight) ||
            !getFilterSettings(*this, context, matrix, settings))
            return nullptr;
        IM_Transform *op =
            IM_Transform::create(settings.mode, settings.kernel, settings.window, settings.blur,
                                 settings.mitchellB, settings.mitchellC, settings.kaiserAlpha);
        if (!op)
            return nullptr;
        op->setMatrix(matrix);
        result = addStep(list, op, {input});
    }
    else
    {
        // One matrix per sample across the shutter, in time order, each
        // checked as the single transform is.
        int inputWidth = 0, inputHeight = 0;
        if (!getInputFullSize(inputWidth, inputHeight, context, 0))
            return nullptr;
        auto *blur = new IM_MotionBlurXForm;
        IM_Context at(context);
        float t = float(first);
        for (int i = 0; i < samples; ++i, t += step)
        {
            UT_Matrix3 matrix;
            at.setFrame(UT_Frame(t));
            if (!computeTransform(matrix, at, aspect) ||
                !checkTransform(matrix, inputWidth, inputHeight))
            {
                // The blur operation has not been handed to addStep yet, so this early return must
                // release it.
                IM_Op::decRef(blur);
                return nullptr;
            }
            blur->addMatrix(matrix);
        }
        result = addStep(list, blur, {input});
        // The blur sums 8-bit and 16-bit samples in their code values:
        // scaled back to 0..1 and to the depth it received (the reference
        // image's depth may have raised the input's).
        const int depth = inputDepth;
        // A float image needs no scaling back, so the blur's result is used as it is.
        if (result && depth != IM_BitDepth::FLOAT32)
        {
            auto *multiply = new IM_MultiplyFilter;
            if (depth == IM_BitDepth::UINT8 || depth == IM_BitDepth::UINT16)
            {
                // Code value 255 becomes 1.0 in the 8-bit case, and 65535 does in the 16-bit case.
                const float factor = depth == IM_BitDepth::UINT8 ? 1.0f / 255.0f : 1.0f / 65535.0f;
                for (int slot = 0; slot < IM_LUT_SLOTS; ++slot)
                    multiply->setFactor(slot, factor);
            }
            auto *lut = new IM_ApplyLUT;
            lut->setBitDepth(depth);
            // Filter order matters: the multiply brings the samples to 0..1 before the remap takes
            // them to the output depth.
            lut->addFilter(multiply);
            lut->addFilter(new IM_BitDepthRemapFilter);
            result = addStep(list, lut, {result, nullptr});
        }
    }
    if (!result)
        return nullptr;

    if (reference)
    {
        auto *over = new IM_Over;
        // An input that is not yet premultiplied is multiplied by its alpha in the over step; one
        // that already is must not be multiplied twice.
        over->setPremultiplyA(desc0.getPremultiplied() == 0);
        result = addStep(list, over, {result, background, nullptr, nullptr});
    }
    cacheStep(result, context, true);
    return result;
}

void
COP_TransformBase::addMotionBlurParms(PRM_DeclList *list)
{
    if (!list)
        return;
    // The members form one nested group, which getMotionBlurParms evaluates in a single call. A
    // new member goes at the end, with its entry in the enum ahead of MB_MEMBER_COUNT.
    auto *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("motionblur", "Motion Blur"),
                             *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE,
                             PRM_Name("shutter_phase", "Shutter Phase"),
                             *COP_ParmStd::getFloatZeroDefault(),
                             PRM_DeclRange(UT_Value(-1.0f), UT_Value(1.0f), true, true),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE,
                             PRM_Name("shutter_speed", "Shutter Speed"),
                             *COP_ParmStd::getFloatOneDefault(),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false),
                             PRM_UI_BY_TYPE));
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_HEADED,
                          PRM_Name("mbopts", "Motion Blur Options"), members, PRM_UI_BY_TYPE));
}
