#ifndef COP_NodeLayoutIndex_h
#define COP_NodeLayoutIndex_h

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The tiles of a worksheet, for the overlap search of the layout: answers
// whether any tile touches a box. Tiles are hashed by the cells of a square
// grid they cover, so that a test looks only at the tiles near the box, not
// at every tile of the network.
//
// A tile at (x, y) of size (w, h) touches the box from (x0, y0) to (x1, y1)
// when x + w >= x0, x <= x1, y + h >= y0 and y <= y1 (closed: touching
// counts). The cells only choose which tiles to test; every answer comes
// from that test, so it is the same as a scan of all tiles. Tiles of
// negative or non-finite size or position, and tiles much larger than the
// cell, are tested for every box.
//
// Once built the index takes further tiles at once, so that a batch of
// placements adds each placed node in constant time; the cell table is made
// again from scratch whenever the tiles have doubled since it was made.
class COP_NodeLayoutIndex
{
public:
    // Forgets every tile (keeps the memory for the next use).
    void clear();
    // One more tile: indexed at once when the index is built, else at the
    // next build().
    void add(float x, float y, float width, float height);
    // Makes the cell table of the tiles added since the last clear().
    void build();
    bool isBuilt() const { return myBuilt; }

    // True when a tile touches the box.
    bool touches(float x0, float y0, float x1, float y1) const;

    size_t size() const { return myTiles.size(); }

private:
    struct Tile
    {
        float x0, y0, x1, y1; // x, y, x + width, y + height
        bool touches(float bx0, float by0, float bx1, float by1) const
        {
            return (x1 >= bx0) & (x0 <= bx1) & (y1 >= by0) & (y0 <= by1);
        }
    };
    // The cell of a coordinate: non-decreasing in v, so that a point inside
    // both a tile and a box lies in a cell of both. Cell numbers are clamped
    // far from overflow; far-away tiles share the outermost cells.
    int32_t cell(float v) const
    {
        const double limit = double(1 << 29);
        double c = std::min(std::max(double(v) * myScale, -limit), limit);
        int32_t i = int32_t(c); // toward zero; one down for negative fractions
        return double(i) > c ? i - 1 : i;
    }
    // Multiplicative hashing: the top bits of the product depend on every
    // bit of both cell numbers.
    size_t bucket(int32_t cx, int32_t cy) const
    {
        uint64_t key = uint64_t(uint32_t(cx)) << 32 | uint32_t(cy);
        return size_t((key * 0x9E3779B97F4A7C15ull) >> myShift);
    }
    bool scanAll(float x0, float y0, float x1, float y1) const;
    // Enters tile i in the buckets of the cells it covers, or in the loose
    // list.
    void index(uint32_t i);
    void enter(size_t bucket, uint32_t tile);

    struct Entry
    {
        uint32_t tile;
        uint32_t next; // the bucket's next entry, or theEnd
    };
    static constexpr uint32_t theEnd = 0xFFFFFFFFu;

    std::vector<Tile> myTiles;
    // The first entry of each bucket, chained through Entry::next.
    std::vector<uint32_t> myBucketFirst;
    std::vector<Entry> myEntries;
    // The tile count at the last build: twice as many builds anew.
    size_t myBuiltCount = 0;
    // The tiles tested for every box.
    std::vector<uint32_t> myLoose;
    // The sum of the binary exponents of the larger sides of the tiles of
    // finite, positive size, and their count.
    int64_t mySizeClasses = 0;
    size_t mySized = 0;
    double myScale = 1.0; // cells per worksheet unit
    int myShift = 60;     // 64 - log2 of the bucket count
    bool myBuilt = false;
};

#endif
