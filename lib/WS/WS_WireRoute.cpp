/*
 * Computes integer pixel geometry for wires and links; it keeps no state and draws nothing. For
 * wires, path and bounds take the flags in Wire as given and do not call isBackward, so the caller
 * must set them consistently beforehand. For clone links, cloneSegments sorts the members and
 * joins neighbours through linkSegment, whose segment type then decides how segmentPath bends the
 * line. Y grows downwards.
 */
#include "WS_WireRoute.h"

#include <algorithm>
#include <cstdlib>

typedef WS_WireRoute::Pixel Pixel;

bool
WS_WireRoute::isBackward(const Pixel &from, const Pixel &to, int stub, bool overlapping)
{
    // With a stub of 16 and a start at x 100, an end at 120 is backward (88 < 100) unless the
    // tiles overlap; an end at 132 is forward.
    return overlapping ? to.x < from.x : to.x - 2 * stub < from.x;
}

std::vector<Pixel>
WS_WireRoute::path(const Wire &w)
{
    int a = w.from.x, b = w.from.y, c = w.to.x, d = w.to.y, e = w.stub;
    if (w.exported)
    {
        // The start moves half a stub to the right; ends no further apart than one stub get a
        // plain line instead.
        if (std::abs(a - c) > e)
            return {{a + e / 2, b}, {c - e / 2, d}, {c, d}};
        return {{a, b}, {c, d}};
    }
    if (w.straight)
    {
        if (w.backward)
        {
            // With overlapping tiles there is no free lane halfway between the ends, so the return
            // leg runs one stub below w.bottom.
            int y = w.overlapping ? w.bottom + e : b + (d - b) / 2;
            return {{a, b}, {a + e, b}, {a + e, y}, {c - e, y}, {c - e, d}, {c, d}};
        }
        if (b == d)
            return {{a, b}, {c, d}};
        int m = a + (c - a) / 2;
        return {{a, b}, {m, b}, {m, d}, {c, d}};
    }
    // With a start at x 0 and a stub of 16, an end left of 0 or beyond 32 gets both stubs, 0 to 24
    // a direct line, and 25 to 32 only the stub at the input.
    if (c < a || c - a > 2 * e)
        return {{a, b}, {a + e, b}, {c - e, d}, {c, d}};
    if (c - a <= e + e / 2)
        return {{a, b}, {c, d}};
    return {{a, b}, {c - e, d}, {c, d}};
}

WS_WireRoute::Rect
WS_WireRoute::bounds(const Wire &w, int inputW, int inputH)
{
    int left = std::min(w.to.x - inputW, w.from.x);
    int right = std::max(w.from.x + inputW, w.to.x);
    int top = std::min(w.to.y - inputH / 2, w.from.y);
    int bottom = std::max(w.from.y, w.to.y + inputW);
    if (w.straight && w.backward && w.overlapping)
    {
        // This route passes beneath the tiles, so the lower edge follows w.bottom instead of the
        // end points; the top stays as computed above.
        left = w.to.x - inputW;
        right = w.from.x + inputW;
        bottom = w.bottom + inputH - 1;
    }
    return Rect{left - 1, top - 1, right - left + 2, bottom - top + 2};
}

int
WS_WireRoute::level(bool projectOpen, bool hasSource, bool showChannels, int channels)
{
    if (!projectOpen || !hasSource || !showChannels || channels <= 0)
        return 4;
    return std::min(5, channels);
}

bool
WS_WireRoute::dashed(int level, bool selected, bool pick)
{
    return level == 1 && !selected && !pick;
}

WS_WireRoute::Segment
WS_WireRoute::linkSegment(const Rect &a, const Rect &b, int gap, int num, int den)
{
    if (den <= 0)
        den = 1;
    // Multiplying before dividing keeps the fraction: x 10, width 50 and 2/3 give 10 + 33 = 43.
    int ax = a.x + a.width * num / den;
    int bx = b.x + b.width * num / den;
    int aBottom = a.y + a.height - 1;
    int bBottom = b.y + b.height - 1;
    // The gap must be strictly exceeded. With aBottom 19 and a gap of 16, b.y 36 gives DOWN, while
    // b.y 35 falls through to AROUND, which joins the two bottom edges.
    if (b.y - aBottom > gap)
        return Segment{{ax, aBottom}, {bx, b.y}, DOWN};
    if (bBottom < a.y)
        return Segment{{ax, a.y}, {bx, bBottom}, UP};
    return Segment{{ax, aBottom}, {bx, bBottom}, AROUND};
}

std::vector<Pixel>
WS_WireRoute::segmentPath(const Segment &s, int n, bool straight)
{
    int a = s.from.x, b = s.from.y, c = s.to.x, d = s.to.y;
    if (straight)
    {
        if (s.type == AROUND)
        {
            int t = std::max(b, d) + n;
            return {{a, b}, {a, t}, {c, t}, {c, d}};
        }
        int m = b + (d - b) / 2;
        return {{a, b}, {a, m}, {c, m}, {c, d}};
    }
    if (s.type == DOWN)
        return {{a, b}, {a, b + n}, {c, d - n}, {c, d}};
    if (s.type == UP)
    {
        std::vector<Pixel> p{{a, b}};
        // When the end is above by at most 2n, the two stubs would meet or cross, so the first is
        // left out: b 100, d 80 and n 16 would put them at 84 and 96.
        if (b < d || b - d > 2 * n)
            p.push_back({a, b - n});
        p.push_back({c, d + n});
        p.push_back({c, d});
        return p;
    }
    return {{a, b}, {a, b + n}, {c, d + n}, {c, d}};
}

std::vector<WS_WireRoute::Segment>
WS_WireRoute::cloneSegments(std::vector<Rect> members, int stub)
{
    // One rectangle goes before another when its right edge lies left of
    // the other's left edge; ordering by left edges keeps every such pair
    // in order and, unlike that test, is a strict weak order.
    std::stable_sort(members.begin(), members.end(),
                     [](const Rect &l, const Rect &r) { return l.x < r.x; });
    // Fewer than two members give no segments. The list was taken by value, so sorting leaves the
    // caller's order alone.
    std::vector<Segment> segments;
    for (size_t i = 1; i < members.size(); ++i)
        segments.push_back(linkSegment(members[i - 1], members[i], stub, 2, 3));
    return segments;
}

WS_WireRoute::Rect
WS_WireRoute::cloneBox(const std::vector<Rect> &members, int inputW, int inputH)
{
    if (members.empty())
        return Rect{0, 0, 0, 0};
    if (members.size() == 1)
    {
        const Rect &t = members[0];
        // A tile at x 0, 90 wide, with inputW 10 puts the box at x 55, centred on 60.
        return Rect{t.x + (2 * t.width) / 3 - inputW / 2, t.y + t.height, inputW, inputH};
    }
    int l = members[0].x, t = members[0].y;
    int r = l + members[0].width, b = t + members[0].height;
    for (const Rect &m : members)
    {
        l = std::min(l, m.x);
        t = std::min(t, m.y);
        r = std::max(r, m.x + m.width);
        b = std::max(b, m.y + m.height);
    }
    return Rect{l, t, r - l, b - t};
}
