/*
 * Mirrors image windows about an axis held as one integer: pixel p lands on myMirror - p. The same
 * mirrorWindow call serves results and inputs, since a reflection undoes itself.
 */
#include "IM_Flip.h"

#include <climits>

IM_Flip::~IM_Flip() = default;

void
IM_Flip::setCenter(int center, bool betweenPixels)
{
    // Center 5 gives 10, which keeps pixel 5 in place; between pixels it gives 9, which swaps 4
    // and 5.
    const int64_t m = 2 * int64_t(center) - (betweenPixels ? 1 : 0);
    myMirror = int(m < INT_MIN ? INT_MIN : m > INT_MAX ? INT_MAX : m);
}

bool
IM_Flip::mirrorSpan(int start, int length, int &mirrored) const
{
    // The span's last pixel becomes its first: with myMirror 9, pixels 2 to 4 start at 5.
    const int64_t m = int64_t(myMirror) - start - length + 1;
    if (m < INT_MIN || m > INT_MAX || m + length - 1 > INT_MAX)
        return false;
    mirrored = int(m);
    return true;
}

bool
IM_Flip::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 1)
        return false;
    IM_Region window = inputDescs[0].getWindow();
    if (!mirrorWindow(window))
        return false;
    result = inputDescs[0];
    result.setWindow(window);
    return true;
}

bool
IM_Flip::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    needed.clear();
    IM_Region region = wanted;
    if (!mirrorWindow(region))
        return false;
    needed.push_back(region);
    return true;
}
