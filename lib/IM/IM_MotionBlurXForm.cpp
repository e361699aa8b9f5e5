/*
 * Builds an average over many matrices by letting a bilinear and a point-sampling transform write
 * into the same float result, one matrix after another. execute checks the images, then either
 * fills the result with the backing colour or sends each pass through the virtual runPass. The
 * result itself is the running sum, so the first pass has to store and the order of passes
 * matters. The two descriptor methods ask a bilinear transform about each matrix and unite the
 * answers.
 */
#include "IM_MotionBlurXForm.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_Region.h"
#include "IM_Set.h"
#include "IM_TransformBilinear.h"
#include "IM_TransformPointSample.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>

namespace {

struct OpRelease
{
    // A new operation starts with a count of 1, so dropping that reference deletes it.
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

} // namespace

IM_MotionBlurXForm::~IM_MotionBlurXForm() = default;

// Both bounds on each axis are compared, because a scale can move one and leave the other: x
// staying at 0 while the width goes from 100 to 110 gives 10.
int
IM_MotionBlurXForm::getMaxDisplacement(const UT_Matrix3 &a, const UT_Matrix3 &b,
                                       const IM_Region &region)
{
    IM_Region first(region), second(region);
    first.transform(a);
    second.transform(b);
    return std::max({std::abs(first.getX() - second.getX()),
                     std::abs((first.getX() + first.getWidth()) - (second.getX() + second.getWidth())),
                     std::abs(first.getY() - second.getY()),
                     std::abs((first.getY() + first.getHeight()) -
                              (second.getY() + second.getHeight()))});
}

bool
IM_MotionBlurXForm::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs,
                                      IM_ImgDesc &result)
{
    if (inputDescs.empty())
        return false;
    bool ok = IM_Op::computeResultDesc(inputDescs, result);
    IM_Region all;
    std::unique_ptr<IM_TransformBilinear, OpRelease> pass(new IM_TransformBilinear);
    for (size_t i = 0; ok && i < myMatrices.size(); ++i)
    {
        pass->setMatrix(myMatrices[i]);
        IM_ImgDesc one;
        ok = pass->computeResultDesc(inputDescs, one);
        if (ok)
            all.unionWith(one.getWindow());
    }
    // Without matrices the union stays empty, and the input's window set by the base class stands.
    if (!all.isEmpty())
        result.setWindow(all);
    result.setBitDepth(IM_BitDepth::FLOAT32);
    return ok;
}

bool
IM_MotionBlurXForm::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region all;
    bool ok = true;
    std::unique_ptr<IM_TransformBilinear, OpRelease> pass(new IM_TransformBilinear);
    for (size_t i = 0; ok && i < myMatrices.size(); ++i)
    {
        pass->setMatrix(myMatrices[i]);
        std::vector<IM_Region> one;
        ok = pass->computeInputDescs(wanted, one);
        if (ok && !one.empty())
            all.unionWith(one[0]);
    }
    needed.push_back(all.isEmpty() ? wanted : all);
    return ok;
}

bool
IM_MotionBlurXForm::runPass(int, IM_Transform &pass, IM_Img *result, IM_Img *input)
{
    return pass.execute(result, {input});
}

bool
IM_MotionBlurXForm::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    // The passes check the rest of what they need of the images.
    Rules rules = readAround("Result", "Input");
    rules.sameChannels = false;
    rules.anyDepth = true;
    // The null line brings no pixel work, so this call serves for its checks; the code below
    // dereferences both images on the strength of them.
    if (!runLines(result, input, rules, static_cast<const Line *>(nullptr)))
        return false;
    if (myMatrices.empty() || input->getWidth() <= 0 || input->getHeight() <= 0)
    {
        // The backing colour in the code values the passes would write.
        const float scale = IMwithPixelType(
            input->getBitDepth(),
            [](auto pixel) {
                using T = decltype(pixel);
                return std::is_integral<T>::value ? float(std::numeric_limits<T>::max()) : 1.0f;
            },
            [] { return 1.0f; });
        std::vector<float> values = input->getBackingColor();
        // A short backing colour is padded with 0 and a long one cut to the result's channels.
        values.resize(size_t(std::max(result->getChannels(), 1)), 0.0f);
        for (float &v : values)
            v *= scale;
        std::unique_ptr<IM_Set, OpRelease> fill(new IM_Set);
        fill->setValues(values);
        return fill->execute(result);
    }
    const int count = int(myMatrices.size());
    const float weight = 1.0f / float(count);
    std::unique_ptr<IM_TransformBilinear, OpRelease> bilinear(new IM_TransformBilinear);
    std::unique_ptr<IM_TransformPointSample, OpRelease> point(new IM_TransformPointSample);
    // Pass 0 overwrites whatever the result held. The point sampler adds from the start, which is
    // right only because it never gets pass 0.
    bilinear->setWeighting(false, weight);
    point->setWeighting(true, weight);
    for (int i = 0; i < count; ++i)
    {
        IM_Transform *pass = bilinear.get();
        // With 10 matrices, passes 3, 4 and 5 are point-sampled; with 7, none is, as i would have
        // to be below 3.
        if (count > 4 && i >= 3 && i < count - 4)
            pass = point.get();
        pass->setMatrix(myMatrices[size_t(i)]);
        if (!runPass(i, *pass, result, input))
            return false;
        // From here on the bilinear passes add; storing again would discard the sum so far.
        if (pass == bilinear.get())
            bilinear->setWeighting(true, weight);
    }
    return true;
}
