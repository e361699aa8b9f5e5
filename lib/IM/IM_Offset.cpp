/*
 * Shifts an image by changing window coordinates around a plain copy. Descriptors move forward by
 * the offset, while wanted regions and the result's window in execute move back by it. All of them
 * go through moveWindow, which refuses a move that int coordinates can't hold.
 */
#include "IM_Offset.h"

#include "IM_Img.h"

#include <climits>

IM_Offset::~IM_Offset() = default;

bool
IM_Offset::moveWindow(IM_Region &window, int64_t dx, int64_t dy)
{
    const int64_t x = window.getX() + dx;
    const int64_t y = window.getY() + dy;
    const int64_t lastX = x + window.getWidth() - 1;
    const int64_t topY = y + window.getHeight() - 1;
    // x and y are tested against INT_MAX as well, because in an empty window the last pixel lies
    // one before the first and could still fit.
    if (x < INT_MIN || y < INT_MIN || lastX > INT_MAX || topY > INT_MAX || x > INT_MAX ||
        y > INT_MAX)
        return false;
    window.setX(int(x));
    window.setY(int(y));
    return true;
}

bool
IM_Offset::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 1)
        return false;
    IM_Region window = inputDescs[0].getWindow();
    if (!moveWindow(window, myDx, myDy))
        return false;
    result = inputDescs[0];
    result.setWindow(window);
    return true;
}

bool
IM_Offset::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region region = wanted;
    // Widened before negating, since -INT_MIN doesn't fit an int.
    if (!moveWindow(region, -int64_t(myDx), -int64_t(myDy)))
        return false;
    needed.push_back(region);
    return true;
}

bool
IM_Offset::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    // Missing images fail in the copy's checks.
    if (!result || !source)
        return IM_Copy::execute(result, source);
    const IM_Region window = result->getWindow();
    IM_Region moved = window;
    if (!moveWindow(moved, -int64_t(myDx), -int64_t(myDy)))
    {
        // No window of the source can hold it.
        error(ERR_TEXT, "Result doesn't fit inside source");
        return false;
    }
    // With dx = 5, a result window starting at 5 is placed at 0 for the copy, so source pixel 0
    // ends up as result pixel 5.
    result->setWindow(moved);
    bool ok = IM_Copy::execute(result, source);
    result->setWindow(window);
    return ok;
}
