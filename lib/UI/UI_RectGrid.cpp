#include "UI_RectGrid.h"

#include <algorithm>

namespace {

// A rectangle over more cells than this is not filed cell by cell.
const std::int64_t theMaxCells = 1024;

} // namespace

UI_RectGrid::UI_RectGrid(int cellSize) : myCellSize(cellSize > 0 ? cellSize : 1)
{
}

void
UI_RectGrid::clear()
{
    myCells.clear();
    myLarge.clear();
}

int
UI_RectGrid::cellOf(int v) const
{
    // Rounds towards minus infinity, so that negative coordinates fall in
    // their own cells.
    return v >= 0 ? v / myCellSize : -((-v - 1) / myCellSize) - 1;
}

std::uint64_t
UI_RectGrid::key(int cx, int cy)
{
    return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint32_t(cy);
}

void
UI_RectGrid::insert(int id, int x0, int y0, int x1, int y1)
{
    const int cx0 = cellOf(std::min(x0, x1)), cx1 = cellOf(std::max(x0, x1));
    const int cy0 = cellOf(std::min(y0, y1)), cy1 = cellOf(std::max(y0, y1));
    if (std::int64_t(cx1 - cx0 + 1) * std::int64_t(cy1 - cy0 + 1) > theMaxCells)
    {
        myLarge.push_back(id);
        return;
    }
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx)
            myCells[key(cx, cy)].push_back(id);
}

void
UI_RectGrid::query(int x0, int y0, int x1, int y1, std::vector<int> &out) const
{
    const size_t start = out.size();
    out.insert(out.end(), myLarge.begin(), myLarge.end());
    const int cx0 = cellOf(std::min(x0, x1)), cx1 = cellOf(std::max(x0, x1));
    const int cy0 = cellOf(std::min(y0, y1)), cy1 = cellOf(std::max(y0, y1));
    const std::int64_t cells = std::int64_t(cx1 - cx0 + 1) * std::int64_t(cy1 - cy0 + 1);
    if (cells > std::int64_t(myCells.size()))
    {
        // A query larger than the filled part of the plane looks at the
        // filled cells instead of the empty ones.
        for (const auto &cell : myCells)
        {
            const int cx = int(std::int32_t(std::uint32_t(cell.first >> 32)));
            const int cy = int(std::int32_t(std::uint32_t(cell.first & 0xffffffffu)));
            if (cx >= cx0 && cx <= cx1 && cy >= cy0 && cy <= cy1)
                out.insert(out.end(), cell.second.begin(), cell.second.end());
        }
    }
    else
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
            {
                auto it = myCells.find(key(cx, cy));
                if (it != myCells.end())
                    out.insert(out.end(), it->second.begin(), it->second.end());
            }
    std::sort(out.begin() + std::ptrdiff_t(start), out.end());
    out.erase(std::unique(out.begin() + std::ptrdiff_t(start), out.end()), out.end());
}
