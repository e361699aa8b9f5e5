/*
 * Derives result windows and needed input regions from three virtual hooks, whose defaults leave
 * the region as it is and add no margin. The general rule of IM_Op runs before the forward hook,
 * and the inverse hook before the margins.
 */
#include "IM_FilterOp.h"

#include "IM_Filter.h"

IM_FilterOp::IM_FilterOp(int kind) : myKind(kind)
{
}

IM_FilterOp::~IM_FilterOp() = default;

bool
IM_FilterOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 1)
        return false;
    if (!IM_Op::computeResultDesc(inputDescs, result))
        return false;
    IM_Region window = result.getWindow();
    bool ok = transformRegion(window);
    // The window is stored even when transformRegion fails, so the result counts only when true is
    // returned.
    result.setWindow(window);
    return ok;
}

bool
IM_FilterOp::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region region = wanted;
    if (!inverseTransformRegion(region))
        return false;
    int x = 0;
    int y = 0;
    if (!getFilterMargins(x, y))
        return false;
    // The margins are added after mapping back, so they are in input pixels.
    region.expand(x, x, y, y);
    // Appends without clearing, so earlier entries of needed stay.
    needed.push_back(region);
    return true;
}

void
IM_FilterOp::getFilterInfo(int &kind, int &type, int &window, float &blur, float &B, float &C,
                           float &alpha) const
{
    kind = myKind;
    type = IM_Filter::NO_FILTER;
    window = IM_Filter::WINDOW_NONE;
    blur = 1.0f;
    B = 1.0f / 3.0f;
    C = 1.0f / 3.0f;
    alpha = 6.5f;
}

bool
IM_FilterOp::transformRegion(IM_Region &) const
{
    return true;
}

bool
IM_FilterOp::inverseTransformRegion(IM_Region &) const
{
    return true;
}

bool
IM_FilterOp::getFilterMargins(int &x, int &y) const
{
    x = 0;
    y = 0;
    return true;
}
