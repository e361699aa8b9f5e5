/*
 * Applies the INSIDE rule through the composite base. The descriptor pass takes the base's result,
 * cuts its window and works out the backing colour with the same rule that createLine requests for
 * the pixel lines.
 */
#include "IM_Inside.h"

#include "IM_BitDepth.h"
#include "IM_CompositeLine.h"

IM_Inside::IM_Inside()
{
    myUseAlphaA = false;
    myRefuseAlphaB = true;
}

IM_Inside::~IM_Inside() = default;

bool
IM_Inside::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_Composite::computeResultDesc(inputDescs, desc))
        return false;
    IM_Region window = desc.getWindow();
    cutToWeight(inputDescs, 0.0f, window);
    desc.setWindow(window);

    // Remains all zeros when compositeBacking returns false or the weight test below fails.
    std::vector<float> backing(desc.getBackingColor().size(), 0.0f);
    float a[4], b[4], r[4];
    if (compositeBacking(IM_CompositeLine::INSIDE, inputDescs, desc.getBitDepth(), a, b, r))
    {
        // A float backing is 0 unless B's backing alpha is above 0.
        const float weight = b[3];
        if (!unclampedDepth(desc.getBitDepth()) || weight > 0.0f)
            backing.assign(r, r + 4);
    }
    desc.setBackingColor(backing);
    // The caller's descriptor is written only here, so a failing base call leaves it unchanged.
    result = desc;
    return true;
}

bool
IM_Inside::createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                      IM_CompositeTransparency *&transparency)
{
    return createRuleLine(IM_CompositeLine::INSIDE, __FILE__, __LINE__, resultDepth, depthA,
                          depthAlphaA, line, transparency);
}
