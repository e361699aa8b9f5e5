#include "IM_Slice.h"

#include "IM_Img.h"

#include <cstdint>

IM_Slice::~IM_Slice() = default;

int
IM_Slice::getNumInputs() const
{
    return mySliceCount;
}

bool
IM_Slice::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    needed.clear();
    const int n = mySliceCount;
    if (n < 1)
        return false;
    const int height = wanted.getHeight();
    const int q = height / n;
    const int r = height % n;
    int y = wanted.getY();
    for (int i = 0; i < n; ++i)
    {
        const int h = q + (i < r ? 1 : 0);
        needed.emplace_back(wanted.getWidth(), h, wanted.getX(), y);
        y += h;
    }
    return true;
}

bool
IM_Slice::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (mySliceCount < 1 || int64_t(inputDescs.size()) != mySliceCount)
        return false;
    IM_Region window = inputDescs[0].getWindow();
    for (const IM_ImgDesc &d : inputDescs)
        window.unionWith(d.getWindow());
    result = inputDescs[0];
    result.setWindow(window);
    return true;
}

bool
IM_Slice::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    // Each input was asked for its own band of this run's window only;
    // when the same step asked it for bands of other windows too, its
    // image spans all of them and holds nothing valid between them, so
    // only this band of it is pasted.
    Rules rules;
    if (!result)
        return runLines(result, nullptr, rules, static_cast<const Line *>(nullptr));
    std::vector<IM_Region> bands;
    if (!computeInputDescs(result->getWindow(), bands))
        return false;
    // The inputs up to the first one that cannot be pasted are pasted.
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    size_t usable = 0;
    bool ok = true;
    for (; usable < inputs.size(); ++usable)
    {
        IM_Img *input = inputs[usable];
        if (input && sameData(result, input))
            continue;
        if (!runLines(result, input, rules, static_cast<const Line *>(nullptr)))
        {
            ok = false;
            break;
        }
    }
    // Bands computed straight into the result have nothing to copy.
    for (size_t i = 0; i < usable && i < bands.size(); ++i)
    {
        IM_Img *input = inputs[i];
        IM_Region box = bands[i];
        if (sameData(result, input) || !box.intersect(input->getWindow()))
            continue;
        if (!copyBox(result, input, box, rules))
            return false;
    }
    return ok;
}
