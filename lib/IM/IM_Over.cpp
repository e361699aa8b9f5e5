#include "IM_Over.h"

#include "IM_BitDepth.h"
#include "IM_CompositeLine.h"
#include "IM_CompositeTransparency.h"

IM_Over::IM_Over()
{
    myUseAlphaB = false;
}

IM_Over::~IM_Over() = default;

bool
IM_Over::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    if (inputs.size() > 3 && inputs[2] && inputs[3])
    {
        error(ERR_INVALID, "alphaB");
        return false;
    }
    return IM_Composite::execute(result, inputs);
}

bool
IM_Over::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_Composite::computeResultDesc(inputDescs, desc))
        return false;
    float a[4], b[4], r[4];
    if (compositeBacking(IM_CompositeLine::OVER, inputDescs, desc.getBitDepth(), a, b, r))
    {
        // A float alpha at or below 0 (or NaN) is added to B's alpha, as the
        // colours are.
        if (desc.getBitDepth() == IM_BitDepth::FLOAT32 && !(a[3] > 0.0f))
            r[3] = a[3] + b[3];
        desc.setBackingColor(std::vector<float>(r, r + 4));
    }
    result = desc;
    return true;
}

bool
IM_Over::createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency)
{
    return createRuleLine(IM_CompositeLine::OVER, __FILE__, __LINE__, resultDepth, depthA,
                          depthAlphaA, line, transparency);
}
