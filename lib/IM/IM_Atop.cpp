/*
 * Supplies the atop rule to the shared compositing code: the constructor sets a flag the base
 * reads, computeResultDesc adds a composited backing colour to the base's descriptor, and
 * createLine asks for the matching worker.
 */
#include "IM_Atop.h"

#include "IM_CompositeLine.h"

IM_Atop::IM_Atop()
{
    myRefuseAlphaB = true;
}

IM_Atop::~IM_Atop() = default;

bool
IM_Atop::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    // Built in a local copy, so result stays untouched when the base step fails.
    IM_ImgDesc desc;
    if (!IM_Composite::computeResultDesc(inputDescs, desc))
        return false;
    float a[4], b[4], r[4];
    if (compositeBacking(IM_CompositeLine::ATOP, inputDescs, desc.getBitDepth(), a, b, r))
        desc.setBackingColor(std::vector<float>(r, r + 4));
    result = desc;
    return true;
}

bool
IM_Atop::createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency)
{
    return createRuleLine(IM_CompositeLine::ATOP, __FILE__, __LINE__, resultDepth, depthA,
                          depthAlphaA, line, transparency);
}
