#include "COP_NodeLayoutIndex.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A tile covering more cells than this in x or in y is tested for every box.
const int32_t theMaxSpan = 4;
// Marks in place of a tile's bucket: a tile over several cells, and a tile
// tested for every box.
const uint32_t theSeveral = std::numeric_limits<uint32_t>::max();
const uint32_t theLoose = theSeveral - 1;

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
    myBuilt = false;
}

void
COP_NodeLayoutIndex::build()
{
    myLoose.clear();
    myBuilt = false;
    const size_t count = myTiles.size();
    if (count >= theLoose / (theMaxSpan * theMaxSpan))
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

    // Counting sort of (bucket, tile) by bucket: first each bucket's end,
    // then filled from the back, walking the tiles backwards, so that each
    // bucket lists its tiles in the order they were added and each end has
    // become its bucket's start.
    myBucketStart.assign(buckets + 1, 0);
    myTileBucket.resize(count);
    size_t entries = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Tile &t = myTiles[i];
        uint32_t &mark = myTileBucket[i];
        mark = theLoose;
        if (regular(t.x0, t.y0, t.x1, t.y1))
        {
            const int32_t cx0 = cell(t.x0), cy0 = cell(t.y0);
            const int32_t cx1 = cell(t.x1), cy1 = cell(t.y1);
            if (cx0 == cx1 && cy0 == cy1)
            {
                mark = uint32_t(bucket(cx0, cy0));
                ++myBucketStart[mark];
                ++entries;
            }
            else if (cx1 - cx0 < theMaxSpan && cy1 - cy0 < theMaxSpan)
            {
                mark = theSeveral;
                for (int32_t cx = cx0; cx <= cx1; ++cx)
                    for (int32_t cy = cy0; cy <= cy1; ++cy)
                        ++myBucketStart[bucket(cx, cy)];
                entries += size_t(cx1 - cx0 + 1) * size_t(cy1 - cy0 + 1);
            }
        }
        if (mark == theLoose)
            myLoose.push_back(uint32_t(i));
    }
    for (size_t b = 1; b <= buckets; ++b)
        myBucketStart[b] += myBucketStart[b - 1];
    myBucketTiles.resize(entries);
    for (size_t i = count; i-- > 0;)
    {
        const uint32_t mark = myTileBucket[i];
        if (mark == theLoose)
            continue;
        if (mark != theSeveral)
        {
            myBucketTiles[--myBucketStart[mark]] = uint32_t(i);
            continue;
        }
        const Tile &t = myTiles[i];
        const int32_t cx0 = cell(t.x0), cy0 = cell(t.y0);
        const int32_t cx1 = cell(t.x1), cy1 = cell(t.y1);
        for (int32_t cx = cx0; cx <= cx1; ++cx)
            for (int32_t cy = cy0; cy <= cy1; ++cy)
                myBucketTiles[--myBucketStart[bucket(cx, cy)]] = uint32_t(i);
    }
    myBuilt = true;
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
        {
            size_t b = bucket(cx, cy);
            for (uint32_t k = myBucketStart[b], e = myBucketStart[b + 1]; k < e; ++k)
                if (myTiles[myBucketTiles[k]].touches(x0, y0, x1, y1))
                    return true;
        }
    return false;
}
