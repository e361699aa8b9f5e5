/*
 * Rectangle arithmetic on whole-pixel regions, and boolean operations between lists of them. A
 * region is an origin with a width and a height; its last column and top row are inclusive, while
 * x + width and y + height lie one past them. The list operations turn boxes into start and end
 * events, sort these by row and sweep upward over column spans that count the coverage by each
 * input, emitting a box when a selected span changes or joins a neighbour. An optional last pass
 * glues emitted boxes that touch along a whole side.
 */
#include "IM_Region.h"

#include "UT_Matrix3.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <list>

// Grows this region to the bounding box of both, including any gap between them. An empty region
// adds nothing, so its position cannot stretch the result.
void
IM_Region::unionWith(const IM_Region &other)
{
    if (isEmpty())
    {
        *this = other;
        return;
    }
    if (other.isEmpty())
        return;
    if (other.myX < myX)
    {
        // The width must grow before myX moves, as it needs the old left edge. Columns 2 to 4
        // joined with 0 to 9 give width 5 from column 0 here; the right-edge test below then
        // raises it to 10.
        myWidth += myX - other.myX;
        myX = other.myX;
    }
    if (other.myY < myY)
    {
        myHeight += myY - other.myY;
        myY = other.myY;
    }
    if (myX + myWidth < other.myX + other.myWidth)
        myWidth = other.myX + other.myWidth - myX;
    if (myY + myHeight < other.myY + other.myHeight)
        myHeight = other.myY + other.myHeight - myY;
}

bool
IM_Region::overlaps(const IM_Region &other) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    return other.getLastX() >= myX && getLastX() >= other.myX && other.getTopY() >= myY &&
           getTopY() >= other.myY;
}

// Keeps the common part. Without one, this region is reset to zero size at the origin, so its old
// value is lost even when the result is false.
bool
IM_Region::intersect(const IM_Region &other)
{
    int x0 = std::max(myX, other.myX);
    int x1 = std::min(getLastX(), other.getLastX());
    int y0 = std::max(myY, other.myY);
    int y1 = std::min(getTopY(), other.getTopY());
    if (x1 >= x0 && y1 >= y0)
    {
        set(x1 - x0 + 1, y1 - y0 + 1, x0, y0);
        return true;
    }
    set(0, 0, 0, 0);
    return false;
}

bool
IM_Region::contains(const IM_Region &other) const
{
    if (isEmpty() || other.isEmpty())
        return false;
    return other.myX >= myX && other.myY >= myY && other.getLastX() <= getLastX() &&
           other.getTopY() <= getTopY();
}

bool
IM_Region::contains(int px, int py) const
{
    return myX <= px && px <= getLastX() && myY <= py && py <= getTopY();
}

void
IM_Region::expand(int dx, int dy)
{
    expand(dx, dx, dy, dy);
}

// Negative amounts shrink the region. An empty region stays as it is, and one shrunk below a
// single pixel in either direction becomes zero-sized at the origin.
void
IM_Region::expand(int left, int right, int bottom, int top)
{
    if (isEmpty())
        return;
    myX -= left;
    myY -= bottom;
    myWidth += left + right;
    myHeight += bottom + top;
    if (myWidth < 1 || myHeight < 1)
        set(0, 0, 0, 0);
}

namespace {

// A mapped bound snapped to four decimals. The scaled value is held in 64
// bits, so bounds far outside the 32-bit pixel range do not wrap.
double
snapBound(float bound)
{
    // Below the 64-bit integer maximum of about 9.2e18, so the cast that follows is defined.
    const double limit = 4.0e18;
    double n = std::floor(double(bound) * 10000.0 + 0.5);
    n = std::max(-limit, std::min(limit, n));
    return double(int64_t(n)) / 10000.0;
}

// A whole bound as a pixel coordinate; values beyond the 32-bit range stop
// at its ends.
int
toPixel(double v)
{
    // The range tests come before the cast because converting an out-of-range double to int is
    // undefined.
    if (v != v)
        return 0;
    if (v <= double(INT_MIN))
        return INT_MIN;
    if (v >= double(INT_MAX))
        return INT_MAX;
    return int(v);
}

} // namespace

// Replaces the region with the whole-pixel bounding box of its four mapped corners. The corners
// use the edges one past the last pixel, so sizes scale exactly: width 10 at half scale maps to
// edges 0 and 5, giving width 5.
void
IM_Region::transform(const UT_Matrix3 &matrix)
{
    if (matrix.isIdentity() || isEmpty())
        return;
    const float cx[4] = {float(myX), float(myX), float(myX) + float(myWidth),
                         float(myX) + float(myWidth)};
    const float cy[4] = {float(myY), float(myY) + float(myHeight), float(myY),
                         float(myY) + float(myHeight)};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i)
    {
        float px = cx[i], py = cy[i];
        matrix.transform(px, py);
        if (i == 0 || px < minX)
            minX = px;
        if (i == 0 || px > maxX)
            maxX = px;
        if (i == 0 || py < minY)
            minY = py;
        if (i == 0 || py > maxY)
            maxY = py;
    }
    // Rounding outward keeps partly covered pixels: edges 0 and 2.5 give width 3. Snapping first
    // stops float noise from adding a pixel, as 10.00001 becomes 10 before the ceiling instead of
    // 11.
    int x = toPixel(std::floor(snapBound(minX)));
    int y = toPixel(std::floor(snapBound(minY)));
    int right = toPixel(std::ceil(snapBound(maxX)));
    int top = toPixel(std::ceil(snapBound(maxY)));
    set(int(int64_t(right) - x), int(int64_t(top) - y), x, y);
}

// Cuts this region down to one piece of the frame around inner, which must lie inside it. The low
// two bits of codes choose rows (0 inner's, 1 above, 2 below, 3 all), the next two columns (0
// inner's, 1 left, 2 right, 3 all). With a 10x10 region at (0,0) and a 4x5 inner at (2,3), code 9
// gives the 4x2 piece at (6,8).
bool
IM_Region::getBorderPart(int codes, const IM_Region &inner)
{
    int rows = codes & 3;
    int columns = (codes >> 2) & 3;
    switch (rows)
    {
    case 0:
        myHeight = inner.myHeight;
        myY = inner.myY;
        break;
    case 1:
        // The size is taken first, since it needs the outer myY that the next line overwrites.
        myHeight = myY + myHeight - inner.myY - inner.myHeight;
        myY = inner.myY + inner.myHeight;
        break;
    case 2:
        myHeight = inner.myY - myY;
        break;
    default:
        break;
    }
    switch (columns)
    {
    case 0:
        myWidth = inner.myWidth;
        myX = inner.myX;
        break;
    case 1:
        myWidth = inner.myX - myX;
        break;
    case 2:
        myWidth = myX + myWidth - inner.myX - inner.myWidth;
        myX = inner.myX + inner.myWidth;
        break;
    default:
        break;
    }
    // Only an empty border strip gives false, and the region has been changed by then.
    if ((rows == 1 || rows == 2) && myHeight == 0)
        return false;
    if ((columns == 1 || columns == 2) && myWidth == 0)
        return false;
    return true;
}

namespace {

// One edge of a box in the row sweep: the box's columns, the row where its
// coverage starts or ends, and what it adds to the counts of A and B.
struct Event
{
    int xStart;
    int xEnd;
    int row;
    int a;
    int b;
    bool ends;
};

// A run of columns whose coverage counts have held since startRow.
struct Span
{
    int xStart;
    int xEnd;
    int startRow;
    int a;
    int b;
};

bool
selects(int operation, int a, int b)
{
    switch (operation)
    {
    case IM_Region::INTERSECT:
        return a != 0 && b != 0;
    case IM_Region::SYMMETRIC_DIFFERENCE:
        return (a != 0) != (b != 0);
    case IM_Region::UNION:
        return a != 0 || b != 0;
    default:
        return a != 0 && b == 0;
    }
}

// Each box adds an event at its first row and one at the row just past its last, so its height is
// the difference of the two. Empty boxes add none.
void
addEvents(std::vector<Event> &events, const std::vector<IM_Region> &boxes, int a, int b)
{
    for (const IM_Region &r : boxes)
    {
        if (r.getWidth() <= 0 || r.getHeight() <= 0)
            continue;
        int xEnd = r.getX() + r.getWidth() - 1;
        events.push_back({r.getX(), xEnd, r.getY() + r.getHeight(), a, b, true});
        events.push_back({r.getX(), xEnd, r.getY(), a, b, false});
    }
}

class Sweep
{
public:
    Sweep(int operation, std::vector<IM_Region> &result) : myOperation(operation), myResult(result)
    {
        // One uncovered span holds all int columns. Splits and joins keep the spans sorted and
        // without gaps, so the search in apply finds a span for any box without testing for the
        // end.
        mySpans.push_back({INT_MIN, INT_MAX, INT_MIN, 0, 0});
    }

    void apply(const Event &e)
    {
        std::list<Span>::iterator s = mySpans.begin();
        while (s->xEnd < e.xStart)
            ++s;
        while (s != mySpans.end() && e.xEnd >= s->xStart)
        {
            // The area gathered under the old counts is written out before they change. The row
            // test prevents zero-height boxes when several events share a row.
            if (selects(myOperation, s->a, s->b) && s->startRow < e.row)
            {
                emit(*s, e.row - s->startRow, s->startRow);
                s->startRow = e.row;
            }
            int m = std::max(e.xStart, s->xStart);
            int n = std::min(e.xEnd, s->xEnd);
            if (s->xStart != m)
            {
                Span left = *s;
                left.xEnd = m - 1;
                mySpans.insert(s, left);
                s->xStart = m;
            }
            // The new node takes the overlapped columns, while s keeps the rest with its old
            // counts. Going on from the new node lets the increment below reach that rest, which
            // then ends the loop.
            if (n != s->xEnd)
            {
                Span part = *s;
                part.xEnd = n;
                std::list<Span>::iterator inserted = mySpans.insert(s, part);
                s->xStart = n + 1;
                s = inserted;
            }
            if (e.ends)
            {
                s->a -= e.a;
                s->b -= e.b;
            }
            else
            {
                s->a += e.a;
                s->b += e.b;
            }
            s->startRow = e.row;
            joinLeft(s);
            ++s;
        }
        // The span right of the last changed one was not visited, but may now have the same counts
        // as its left neighbour.
        if (s != mySpans.end() && s != mySpans.begin())
            joinLeft(s);
    }

private:
    void emit(const Span &s, int height, int y)
    {
        myResult.emplace_back(s.xEnd - s.xStart + 1, height, s.xStart, y);
    }

    // Joins a span with its predecessor when both have the same counts,
    // first closing the older part of the selected area.
    void joinLeft(std::list<Span>::iterator s)
    {
        if (s == mySpans.begin())
            return;
        std::list<Span>::iterator q = std::prev(s);
        if (q->a != s->a || q->b != s->b)
            return;
        // Only selected spans need their start rows matched. For an unselected one the value is
        // unused, because apply resets it whenever the counts change.
        if (selects(myOperation, s->a, s->b))
        {
            // The joined span can have only one start row, so the older side is emitted up to the
            // newer start. With starts at rows 1 and 3, a box of height 2 goes out and the joined
            // span continues from row 3.
            if (s->startRow < q->startRow)
            {
                emit(*s, q->startRow - s->startRow, s->startRow);
                s->startRow = q->startRow;
            }
            else if (q->startRow < s->startRow)
            {
                emit(*q, s->startRow - q->startRow, q->startRow);
            }
        }
        s->xStart = q->xStart;
        mySpans.erase(q);
    }

    int myOperation;
    std::vector<IM_Region> &myResult;
    std::list<Span> mySpans;
};

// Joins boxes side by side first, then stacked ones. Only neighbours in the list are compared, so
// the outcome depends on order and need not be the smallest set. The index stays put after a join,
// so the grown box is tried against the next one.
void
mergeNeighbours(std::vector<IM_Region> &boxes)
{
    for (size_t i = 1; i < boxes.size();)
    {
        IM_Region &p = boxes[i - 1];
        const IM_Region &r = boxes[i];
        if (p.getY() == r.getY() && p.getY() + p.getHeight() == r.getY() + r.getHeight() &&
            (r.getX() == p.getX() + p.getWidth() || r.getX() + r.getWidth() == p.getX()))
        {
            p.unionWith(r);
            boxes.erase(boxes.begin() + std::ptrdiff_t(i));
        }
        else
            ++i;
    }
    // Sorting by top row brings stacked boxes closer together in the list for the second pass.
    std::sort(boxes.begin(), boxes.end(),
              [](const IM_Region &l, const IM_Region &r) { return l.getTopY() < r.getTopY(); });
    for (size_t i = 1; i < boxes.size();)
    {
        IM_Region &p = boxes[i - 1];
        const IM_Region &r = boxes[i];
        if (p.getX() == r.getX() && p.getWidth() == r.getWidth() &&
            (r.getY() == p.getY() + p.getHeight() || r.getY() + r.getHeight() == p.getY()))
        {
            p.unionWith(r);
            boxes.erase(boxes.begin() + std::ptrdiff_t(i));
        }
        else
            ++i;
    }
}

} // namespace

// Writes the combination of a and b as non-overlapping boxes; an unknown operation yields a alone.
// For a 4x4 box at (0,0) minus a 2x2 box at (1,1), the sweep emits 4x1 at (0,0), 1x2 at (0,1), 1x2
// at (3,1) and 4x1 at (0,3).
void
IM_Region::combineLists(int operation, const std::vector<IM_Region> &a,
                        const std::vector<IM_Region> &b, std::vector<IM_Region> &result, bool merge)
{
    if (operation < INTERSECT || operation > DIFFERENCE)
    {
        if (&result != &a)
            result = a;
    }
    else
    {
        std::vector<Event> events;
        events.reserve(2 * (a.size() + b.size()));
        addEvents(events, a, 1, 0);
        addEvents(events, b, 0, 1);
        std::stable_sort(events.begin(), events.end(),
                         [](const Event &l, const Event &r) { return l.row < r.row; });
        // Cleared only once the events hold all the coordinates, so result may be the same vector
        // as a or b.
        result.clear();
        Sweep sweep(operation, result);
        // No flush is needed afterwards: each box's end event has run, so all counts are back to
        // zero and no span is selected.
        for (const Event &e : events)
            sweep.apply(e);
    }
    if (merge)
        mergeNeighbours(result);
}
