/*
 * Holds what the affine image transforms share: choosing an operation by sampling kind, checking
 * the images, mapping regions both ways and merging two transforms in a row into one. The matrix,
 * source to result, is the state behind all of it. The pixel work comes from subclasses, which
 * either supply band kernels for execute to run or, like the filtered kind, replace execute
 * altogether.
 */
#include "IM_Transform.h"

#include "IM_BitDepth.h"
#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_Set.h"
#include "IM_TransformBilinear.h"
#include "IM_TransformFiltered.h"
#include "IM_TransformPerspective.h"
#include "IM_TransformPointSample.h"

IM_Transform::IM_Transform(int kind) : IM_FilterOp(kind)
{
}

IM_Transform::~IM_Transform() = default;

IM_Transform *
IM_Transform::create(int kind, int filter, int window, float blur, float b, float c, float alpha)
{
    switch (kind)
    {
    case 0:
        return new IM_TransformPointSample;
    case 1:
        return new IM_TransformBilinear;
    case 2:
    case 3:
    case 4:
        // Only the filtered kinds check the filter code; kinds 0 and 1 drop all the filter
        // arguments, so combine can pass along whatever settings it has.
        if (filter < IM_Filter::BOX || filter > IM_Filter::LANCZOS3)
        {
            error(ERR_INVALID, "Filter type");
            return nullptr;
        }
        return new IM_TransformFiltered(kind, filter, window, blur, b, c, alpha);
    default:
        error(ERR_INVALID, "Resampling kind");
        return nullptr;
    }
}

void
IM_Transform::setWeighting(bool accumulate, float weight)
{
    myWeight = weight;
    myWeighted = true;
    myAccumulate = accumulate;
}

bool
IM_Transform::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    Rules rules = readAround("Result", "Input");
    rules.channelsNamedSourceFirst = true;
    rules.depthNamedSourceFirst = true;
    // The weighted modes write a float sum whatever the source's depth.
    if (myWeighted)
        rules.resultDepth = IM_BitDepth::FLOAT32;
    // The images' checks before anything is written.
    if (!runLines(result, input, rules, static_cast<const Line *>(nullptr)))
        return false;
    if (input->getWidth() <= 0 || input->getHeight() <= 0 || !input->getData())
    {
        // Every position misses the source.
        if (myWeighted && myAccumulate)
            return true;
        // Reached by plain mode and weighted store; the add mode has already returned, since a
        // missed pixel must keep the sum built so far.
        IM_Set *fill = new IM_Set;
        if (myWeighted)
            fill->setValue(0.0f);
        else
            fill->setValues(input->getBackingColor());
        bool ok = fill->execute(result);
        IM_Op::decRef(fill);
        return ok;
    }
    UT_Matrix3 inverse = myMatrix;
    // This copy serves only to reject a singular matrix before any band starts; it is not passed
    // on, and the kernels get their own inverse.
    if (!inverse.invert())
    {
        error(ERR_TEXT, "Couldn't invert transform matrix");
        return false;
    }
    return runLines(result, input, rules, getTransformBands());
}

const IM_UnaryLines::BandKernel *
IM_Transform::getTransformBands() const
{
    return nullptr;
}

bool
IM_Transform::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.empty())
        return false;
    return IM_FilterOp::computeResultDesc(inputDescs, result);
}

bool
IM_Transform::transformRegion(IM_Region &region) const
{
    region.transform(myMatrix);
    return true;
}

bool
IM_Transform::inverseTransformRegion(IM_Region &region) const
{
    UT_Matrix3 inverse = myMatrix;
    if (!inverse.invert())
    {
        error(ERR_TEXT, "Couldn't invert transform matrix");
        return false;
    }
    region.transform(inverse);
    return true;
}

bool
IM_Transform::canCombineWith(const IM_Transform *input)
{
    // A corner pin is no affine map: nothing merges with it.
    return dynamic_cast<const IM_TransformPerspective *>(input) == nullptr;
}

IM_Op *
IM_Transform::combine(IM_Op *inputOp)
{
    IM_Transform *input = dynamic_cast<IM_Transform *>(inputOp);
    // A weighted pass is one term of a sum its owner builds: it never
    // merges.
    if (!input || myWeighted || input->myWeighted || !canCombineWith(input))
        return nullptr;
    // With row vectors the input's matrix stands on the left and acts first: if it scales by 2 and
    // this one moves by 10, x = 3 goes to 6, then 16.
    UT_Matrix3 merged = input->myMatrix;
    merged *= myMatrix;
    int kind, filter, window;
    float blur, b, c, alpha;
    input->getFilterInfo(kind, filter, window, blur, b, c, alpha);
    // The input's settings win unless it is point-sampled or bilinear and this one is not
    // point-sampled. Kind 0 followed by 3 gives 3, 3 followed by 1 stays 3, and 1 followed by 0
    // stays 1.
    if (getKind() != 0 && (kind == 0 || kind == 1))
        getFilterInfo(kind, filter, window, blur, b, c, alpha);
    IM_Transform *op = create(kind, filter, window, blur, b, c, alpha);
    if (op)
        op->setMatrix(merged);
    return op;
}
