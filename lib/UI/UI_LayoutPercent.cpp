#include "UI_LayoutPercent.h"

#include "UI_Container.h"

#include <algorithm>
#include <cmath>

namespace {

// The two axes of a percentage layout: the main one along which the shares
// divide the length, and the cross one of the rows (columns).
struct Axis
{
    bool horizontal;

    int main(const UI_Feel &f) const
    {
        return horizontal ? f.getRequestedWidth() : f.getRequestedHeight();
    }
    int cross(const UI_Feel &f) const
    {
        return horizontal ? f.getRequestedHeight() : f.getRequestedWidth();
    }
    bool stretchesCross(const UI_Feel &f) const
    {
        return horizontal ? f.isStretchVertical() : f.isStretchHorizontal();
    }
    void setGeometry(UI_Feel &f, int m, int c, int mainLength, int crossLength) const
    {
        if (horizontal)
            f.setGeometry(m, c, mainLength, crossLength);
        else
            f.setGeometry(c, m, crossLength, mainLength);
    }
    void setSize(UI_Feel &f, int mainLength, int crossLength) const
    {
        if (horizontal)
            f.setSize(mainLength, crossLength);
        else
            f.setSize(crossLength, mainLength);
    }
};

// A length in whole pixels, rounded half up; absurd lengths (a share near
// 0) stay within what an int holds.
int
toPixels(float length)
{
    const float limit = 1.0e9f;
    if (!(length < limit))
        return int(limit);
    return int(std::floor(length + 0.5f));
}

struct Line
{
    int cross = 0;      // the largest natural cross length
    int fixed = 0;      // spacing plus natural length of each fixed child
};

struct Child
{
    int naturalMain = 0;
    float share = 0;
    int target = 0;     // the length its share gives (own length when not a share child)
};

} // namespace

UI_LayoutPercent::UI_LayoutPercent(bool shrinkToFit, int alignment, int border, int spacing,
                                   int wrap, bool ignoreSize)
    : UI_Layout(alignment, border, spacing, wrap, ignoreSize), myShrinkToFit(shrinkToFit)
{
}

UI_LayoutPercent::~UI_LayoutPercent() = default;

// ---------------------------------------------------------------------------
// The shares

float
UI_LayoutPercent::getShare(int index) const
{
    if (index < 0 || index >= getShareCount())
        return 0;
    return myShares[size_t(index)];
}

void
UI_LayoutPercent::setShare(int index, float value)
{
    if (index >= 0 && index < getShareCount())
        myShares[size_t(index)] = value;
}

void
UI_LayoutPercent::insertShareAt(int index, float value)
{
    if (index >= 0 && index <= getShareCount())
        myShares.insert(myShares.begin() + index, value);
}

void
UI_LayoutPercent::eraseShare(int index)
{
    if (index >= 0 && index < getShareCount())
        myShares.erase(myShares.begin() + index);
}

void
UI_LayoutPercent::moveShareToFront(int index)
{
    if (index <= 0 || index >= getShareCount())
        return;
    std::rotate(myShares.begin(), myShares.begin() + index, myShares.begin() + index + 1);
}

void
UI_LayoutPercent::moveShareToEnd(int index)
{
    if (index < 0 || index >= getShareCount() - 1)
        return;
    std::rotate(myShares.begin() + index, myShares.begin() + index + 1, myShares.end());
}

void
UI_LayoutPercent::insertShare(int index)
{
    index = std::max(0, std::min(index, getShareCount()));
    int k = 0;
    for (float share : myShares)
        if (share >= 0)
            ++k;
    float added = 1.0f;
    if (k > 0)
    {
        // Take from every share that holds at least the target until the
        // free length is the target.
        const float t = 1.0f / float(k + 1);
        float s = t / float(k);
        added = t;
        // Shares set to more than the whole are never taken below 0 (which
        // would fix their children), and the rounds are bounded: the new
        // child then gets the target as it is.
        for (int round = 0; round < 1000; ++round)
        {
            bool reduced = false;
            for (float &share : myShares)
                if (share >= t)
                {
                    share = std::max(0.0f, share - s);
                    reduced = true;
                }
            float used = 0;
            for (float share : myShares)
                if (share > 0)
                    used += share;
            const float free = 1.0f - used;
            if (std::fabs(free - t) < 0.00001f || free > t)
            {
                added = free;
                break;
            }
            if (!reduced)
                break;
            s = (t - free) / float(k);
        }
    }
    myShares.insert(myShares.begin() + index, added);
}

void
UI_LayoutPercent::removeShare(int index)
{
    if (index < 0 || index >= getShareCount())
        return;
    const float r = myShares[size_t(index)];
    myShares.erase(myShares.begin() + index);
    if (r <= 0)
        return;
    int k = 0;
    for (float share : myShares)
        if (share >= 0)
            ++k;
    if (k == 0)
        return;
    for (float &share : myShares)
        if (share >= 0)
            share += r / float(k);
}

// ---------------------------------------------------------------------------
// Shares from the current lengths

void
UI_LayoutPercent::updateAlong(UI_Container &container, bool horizontal)
{
    const Axis axis{ horizontal };
    const int length = axis.main(container);
    if (length <= 0)
        return;
    const int n = countChildren(container);
    // The first row (column): the shares describe one.
    const int m = myWrap > 0 ? std::min(myWrap, n) : n;
    int fixedLength = 0, fixedCount = 0;
    for (int i = 0; i < m; ++i)
        if (getShare(i) < 0)
        {
            fixedLength += mySpacing + axis.main(*childAt(container, i));
            ++fixedCount;
        }
    if (fixedCount == m)
        return;
    const Borders b = bordersOf(container);
    const int mainBorders = horizontal ? b.left + b.right : b.top + b.bottom;
    const int avail = length - (2 * myBorder + fixedLength) - (m - fixedCount - 1) * mySpacing
                      - mainBorders;
    // Nothing left to divide: the shares stay as they are.
    if (avail <= 0)
        return;
    for (int i = 0; i < m; ++i)
        if (i < getShareCount() && getShare(i) >= 0)
            setShare(i, float(axis.main(*childAt(container, i))) / float(avail));
}

// ---------------------------------------------------------------------------
// The arrangement

void
UI_LayoutPercent::arrangeAlong(UI_Container &container, bool horizontal)
{
    const Axis axis{ horizontal };
    const int n = countChildren(container);
    const Borders b = bordersOf(container);
    const int mainStart = horizontal ? b.left : b.top;
    const int mainBorders = horizontal ? b.left + b.right : b.top + b.bottom;
    const int crossStart = horizontal ? b.top : b.left;
    const int crossBorders = horizontal ? b.top + b.bottom : b.left + b.right;
    const int nLines = myWrap > 0 ? std::max(1, (n + myWrap - 1) / myWrap) : 1;
    const int p = myWrap >= 1 ? myWrap : n;
    auto lineOf = [&](int i) { return myWrap > 0 ? i / myWrap : 0; };
    auto positionOf = [&](int i) { return myWrap > 0 ? i % myWrap : i; };
    auto endsLine = [&](int i) { return i + 1 == n || (myWrap > 0 && (i + 1) % myWrap == 0); };

    // Each child is asked for its natural size once.
    std::vector<Line> lines(static_cast<size_t>(nLines));
    std::vector<Child> children(static_cast<size_t>(n));
    int shareNeed = 0, widest = 0, lineLength = 0;
    for (int i = 0; i < n; ++i)
    {
        Child &c = children[size_t(i)];
        Line &line = lines[size_t(lineOf(i))];
        int nw = 0, nh = 0;
        childAt(container, i)->getNaturalSize(nw, nh);
        c.naturalMain = horizontal ? nw : nh;
        c.share = getShare(positionOf(i));
        if (c.share > 0)
        {
            shareNeed = std::max(shareNeed,
                                 toPixels(float(c.naturalMain) / c.share) + p * mySpacing);
            lineLength += mySpacing + c.naturalMain;
        }
        else if (c.share < 0)
            line.fixed += mySpacing + c.naturalMain;
        line.cross = std::max(line.cross, horizontal ? nh : nw);
        if (endsLine(i))
        {
            widest = std::max(widest, lineLength + line.fixed);
            lineLength = 0;
        }
    }
    if (!myShrinkToFit)
        widest = shareNeed;
    if (n > 0)
        widest -= mySpacing;
    int crossNeed = (nLines - 1) * mySpacing + crossBorders + 2 * myBorder;
    for (const Line &line : lines)
        crossNeed += line.cross;

    // Only a dimension the container has not got yet is set.
    int length = axis.main(container), crossLength = axis.cross(container);
    if (!myIgnoreSize)
    {
        if (crossLength == 0)
            crossLength = crossNeed;
        if (length == 0)
            length = widest + mainBorders + 2 * myBorder;
    }
    else
    {
        if (crossLength == 0)
            crossLength = 1;
        if (length == 0)
            length = 1;
    }
    axis.setSize(container, length, crossLength);
    int extraCross = std::max(0, crossLength - crossNeed);
    if (n == 0)
        return;

    for (int i = 0; i < n; ++i)
    {
        Child &c = children[size_t(i)];
        // The borders and the fixed children are taken off; the gaps between
        // the share children are not.
        const int avail =
            length - (lines[size_t(lineOf(i))].fixed + mainBorders + 2 * myBorder);
        c.target = c.share > 0 ? toPixels(float(avail) * c.share)
                               : axis.main(*childAt(container, i));
    }

    // The shrink-to-fit trial: the smallest reduction d of every share
    // child's length (not below its natural one) at which the widest row
    // fits, or at which no child can give up more. Both only become true
    // as d grows, so d is found by halving the range.
    int d = 0;
    if (myShrinkToFit)
    {
        auto settles = [&](int reduction) {
            bool shrinkable = false;
            int longest = 0, line = 0;
            for (int i = 0; i < n; ++i)
            {
                const Child &c = children[size_t(i)];
                int w = c.target;
                if (c.share > 0)
                {
                    if (c.naturalMain <= c.target - reduction)
                    {
                        w = c.target - reduction;
                        shrinkable = true;
                    }
                    else
                        w = c.naturalMain;
                }
                line += w + mySpacing;
                if (endsLine(i))
                {
                    longest = std::max(longest, line);
                    line = 0;
                }
            }
            return !shrinkable || longest - mySpacing + mainBorders + 2 * myBorder <= length;
        };
        if (!settles(0))
        {
            // At hi no share child can shrink any more.
            int hi = 1;
            for (const Child &c : children)
                if (c.share > 0)
                    hi = std::max(hi, c.target - c.naturalMain + 1);
            int lo = 0;
            while (hi - lo > 1)
            {
                const int mid = lo + (hi - lo) / 2;
                if (settles(mid))
                    hi = mid;
                else
                    lo = mid;
            }
            d = hi;
        }
    }

    if (nLines > 1)
        extraCross /= nLines;

    const int m0 = myBorder + mainStart;
    int m = m0, c0 = myBorder + crossStart;
    bool grown = false;
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = childAt(container, i);
        const Child &c = children[size_t(i)];
        Line &line = lines[size_t(lineOf(i))];
        int w = c.target;
        if (c.share > 0 && d > 0)
            w = std::max(c.target - d, c.naturalMain);

        const int h =
            crossSize(axis.stretchesCross(*child), axis.cross(*child), line.cross, extraCross, grown);
        const int band = line.cross + (grown ? 0 : extraCross);
        int offset = 0;
        if (myAlignment == CENTER)
            offset = (band - h) / 2;
        else if (horizontal && myAlignment == BOTTOM)
            offset = line.cross - h;
        else if (!horizontal && myAlignment == RIGHT)
            offset = band - h;
        else if (horizontal)
            offset = grown ? 0 : extraCross;
        axis.setGeometry(*child, m, c0 + offset, w, h);
        m += mySpacing + w;

        if (myWrap > 0 && endsLine(i) && i + 1 < n)
        {
            c0 += mySpacing + band;
            m = m0;
            grown = false;
        }
        if (!child->isLayoutValid())
            child->layout();
    }
}
