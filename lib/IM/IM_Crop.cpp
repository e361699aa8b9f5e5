/*
 * Copies only the box both images share, by running IM_Copy on a sub-image of each. execute() does
 * not read the crop region: the crop comes from the result's window, which computeResultDesc()
 * cuts.
 */
#include "IM_Crop.h"

#include "IM_Img.h"

#include <memory>

IM_Crop::~IM_Crop() = default;

bool
IM_Crop::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 1)
        return false;
    result = inputDescs[0];
    IM_Region window = result.getWindow();
    window.intersect(myRegion); // all zero when they do not meet
    result.setWindow(window);
    return true;
}

bool
IM_Crop::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!result)
        return false;
    // A missing source fails in the copy's checks.
    if (!source)
        return IM_Copy::execute(result, source);
    // Cutting to the source first lets a result window that reaches beyond it pass the copy's rule
    // that the result lies inside the source.
    IM_Region box = result->getWindow();
    if (!box.intersect(source->getWindow()))
        return true;
    std::unique_ptr<IM_Img> subResult(result->getSubImage(box));
    std::unique_ptr<IM_Img> subSource(subResult ? source->getSubImage(box) : nullptr);
    if (!subResult || !subSource)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    return IM_Copy::execute(subResult.get(), subSource.get());
}
