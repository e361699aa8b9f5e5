#include "COP_NodeLayoutIndex.h"

#include <cmath>
#include <cstring>

namespace {

// A tile covering more cells than this in x or in y is tested for every box.
const int32_t theMaxSpan = 4;

bool
regular(float x0, float y0, float x1, float y1)
{
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
           x1 >= x0 && y1 >= y0;
}

// The exponent e of a positive value, 2^e <= v < 2^(e+1), from its bits.
int
binaryExponent(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return int((bits >> 23) & 0xFF) - 127;
}

} // namespace

void
COP_NodeLayoutIndex::clear()
{
    myTiles.clear();
    myLoose.clear();
    mySizeClasses = 0;
    mySized = 0;
    myBuilt = false;
}

void
COP_NodeLayoutIndex::add(float x, float y, float width, float height)
{
    // The far edges as the touch test has always computed them: in floats.
    Tile t{x, y, x + width, y + height};
    myTiles.push_back(t);
    float side = std::max(t.x1 - t.x0, t.y1 - t.y0);
    if (regular(t.x0, t.y0, t.x1, t.y1) && side > 0.0f)
    {
        mySizeClasses += binaryExponent(side);
        ++mySized;
    }
    if (!myBuilt)
        return;
    // Twice the tiles of the last build: the cells and the bucket count
    // are chosen again, at a cost that doubling keeps linear overall.
    if (myTiles.size() > 2 * myBuiltCount + 16)
        build();
    else
        index(uint32_t(myTiles.size() - 1));
}

void
COP_NodeLayoutIndex::enter(size_t bucket, uint32_t tile)
{
    myEntries.push_back(Entry{tile, myBucketFirst[bucket]});
    myBucketFirst[bucket] = uint32_t(myEntries.size() - 1);
}

void
COP_NodeLayoutIndex::index(uint32_t i)
{
    if (myEntries.size() >= theEnd - size_t(theMaxSpan * theMaxSpan))
    {
        myBuilt = false; // every test scans all tiles
        return;
    }
    const Tile &t = myTiles[i];
    if (regular(t.x0, t.y0, t.x1, t.y1))
    {
        const int32_t cx0 = cell(t.x0), cy0 = cell(t.y0);
        const int32_t cx1 = cell(t.x1), cy1 = cell(t.y1);
        if (cx1 - cx0 < theMaxSpan && cy1 - cy0 < theMaxSpan)
        {
            for (int32_t cx = cx0; cx <= cx1; ++cx)
                for (int32_t cy = cy0; cy <= cy1; ++cy)
                    enter(bucket(cx, cy), i);
            return;
        }
    }
    myLoose.push_back(i);
}

void
COP_NodeLayoutIndex::build()
{
    myLoose.clear();
    myEntries.clear();
    myBuilt = false;
    const size_t count = myTiles.size();
    if (count >= theEnd / (theMaxSpan * theMaxSpan))
        return; // every test scans all tiles

    // The cell: twice the common size of the larger side of the tiles, so
    // that a common tile covers one or two cells each way. The common size
    // is the power of two at the mean binary exponent, which a few huge
    // tiles hardly change.
    int size = 0;
    if (mySized)
        size = int(std::lround(double(mySizeClasses) / double(mySized)));
    myScale = std::ldexp(1.0, -(std::min(std::max(size, -100), 100) + 1));
    size_t buckets = 16;
    myShift = 60;
    while (buckets < count)
    {
        buckets *= 2;
        --myShift;
    }
    myBucketFirst.assign(buckets, theEnd);
    myEntries.reserve(count);
    myBuilt = true;
    myBuiltCount = count;
    for (size_t i = 0; i < count && myBuilt; ++i)
        index(uint32_t(i));
}

bool
COP_NodeLayoutIndex::scanAll(float x0, float y0, float x1, float y1) const
{
    for (const Tile &t : myTiles)
        if (t.touches(x0, y0, x1, y1))
            return true;
    return false;
}

bool
COP_NodeLayoutIndex::touches(float x0, float y0, float x1, float y1) const
{
    // An undefined or inside-out box is left to the scan. Infinite ends need
    // no care: they fall in the outermost cells, where they belong.
    if (!myBuilt || !(x1 >= x0) || !(y1 >= y0))
        return scanAll(x0, y0, x1, y1);
    const int32_t cx0 = cell(x0), cx1 = cell(x1), cy0 = cell(y0), cy1 = cell(y1);
    // A box over more cells than there are tiles is cheaper to scan whole.
    const int64_t limit = std::max<int64_t>(16, int64_t(myTiles.size()));
    const int64_t nx = int64_t(cx1) - cx0 + 1, ny = int64_t(cy1) - cy0 + 1;
    if (nx > limit || ny > limit || nx * ny > limit)
        return scanAll(x0, y0, x1, y1);
    for (uint32_t i : myLoose)
        if (myTiles[i].touches(x0, y0, x1, y1))
            return true;
    for (int32_t cx = cx0; cx <= cx1; ++cx)
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (uint32_t k = myBucketFirst[bucket(cx, cy)]; k != theEnd; k = myEntries[k].next)
                if (myTiles[myEntries[k].tile].touches(x0, y0, x1, y1))
                    return true;
    return false;
}
