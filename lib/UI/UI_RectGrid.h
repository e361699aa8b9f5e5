#ifndef UI_RectGrid_h
#define UI_RectGrid_h

#include <cstdint>
#include <unordered_map>
#include <vector>

// A uniform grid over rectangles of a plane, each filed under a whole
// number (an item's index in its list) in every square cell it covers:
// a query hands back, in increasing order and once each, the numbers of
// the rectangles that may touch a rectangle, visiting only the cells it
// covers. A rectangle over very many cells is kept apart and always
// handed back.
class UI_RectGrid
{
public:
    explicit UI_RectGrid(int cellSize = 256);

    void clear();
    // The rectangle from (x0, y0) to (x1, y1), both corners included.
    void insert(int id, int x0, int y0, int x1, int y1);
    // Appends to out, which is sorted and cleared of repeats.
    void query(int x0, int y0, int x1, int y1, std::vector<int> &out) const;
    bool isEmpty() const { return myCells.empty() && myLarge.empty(); }

private:
    int cellOf(int v) const;
    static std::uint64_t key(int cx, int cy);

    int myCellSize;
    std::unordered_map<std::uint64_t, std::vector<int>> myCells;
    std::vector<int> myLarge;
};

#endif
