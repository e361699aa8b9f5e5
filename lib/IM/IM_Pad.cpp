/*
 * Gives an image a new window by filling what the input does not cover, then handing the overlap
 * to the paste it derives from. The result's descriptor and the input area asked for both come
 * from the stored region, so it has to be set before either is requested.
 */
#include "IM_Pad.h"

#include "IM_Img.h"
#include "IM_SetOutside.h"

IM_Pad::~IM_Pad() = default;

int
IM_Pad::getNumInputs() const
{
    return 1;
}

bool
IM_Pad::canRunInPlace(int) const
{
    return true;
}

bool
IM_Pad::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.empty())
        return false;
    result = inputDescs[0];
    result.setWindow(myRegion);
    return true;
}

bool
IM_Pad::computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed)
{
    needed.push_back(myRegion);
    return true;
}

bool
IM_Pad::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    // Only the images' presence is checked before the fill: the paste
    // checks the rest.
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceName = "input";
    rules.sourceCoversResult = false;
    rules.sameChannels = false;
    rules.anyDepth = true;
    rules.sharedDataDone = true;
    if (!runLines(result, input, rules, static_cast<const Line *>(nullptr)))
        return false;
    if (sameData(result, input))
        return true;
    // A channel or depth mismatch shows up only in the paste, after this fill has written to the
    // result.
    IM_SetOutside *fill = new IM_SetOutside;
    fill->setValues(result->getBackingColor());
    bool ok = fill->execute(result, input->getWindow());
    IM_Op::decRef(fill);
    return ok && IM_Paste::execute(result, input);
}
