/*
 * Moves a box's edges to follow the pointer: a free corner move is two independent moveEdge()
 * calls, while a fixed-aspect one sets both edges itself.
 */
#include "IV_EditBox.h"

float
IV_EditBox::aspect() const
{
    const float h = height();
    return h != 0.0f ? width() / h : 1.0f;
}

void
IV_EditBox::moveEdge(int edge, float v)
{
    switch (edge)
    {
    case 0:
        if (v < right)
            left = v;
        break;
    case 1:
        if (v > left)
            right = v;
        break;
    case 2:
        if (v < top)
            bottom = v;
        break;
    case 3:
        if (v > bottom)
            top = v;
        break;
    default:
        break;
    }
}

void
IV_EditBox::moveCorner(int corner, float x, float y, bool keepAspect, float aspect)
{
    if (corner < 0 || corner > 3)
        return;
    const bool isRight = corner == 1 || corner == 3;
    const bool isTop = corner >= 2;
    if (!keepAspect)
    {
        moveEdge(isRight ? 1 : 0, x);
        moveEdge(isTop ? 3 : 2, y);
        return;
    }
    // Distances are signed. For corner 3 of a box at left 0, bottom 0, pointer (0.8, 0.4) and
    // aspect 2: s is 0.6 and sh 0.3, so right becomes 0.6 and top 0.3.
    const float w = isRight ? x - left : right - x;
    const float h = isTop ? y - bottom : top - y;
    const float s = (w + h) / 2.0f;
    const float sh = aspect != 0.0f ? s / aspect : s;
    if (isRight)
        right = left + s;
    else
        left = right - s;
    if (isTop)
        top = bottom + sh;
    else
        bottom = top - sh;
}
