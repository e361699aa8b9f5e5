// The grid of rectangles: a query finds every rectangle that touches it,
// in increasing order and once each, whatever the signs of the
// coordinates, the sizes of the rectangles and of the query.

#include "UI_RectGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Box
{
    int x0, y0, x1, y1;
};

bool
touches(const Box &a, const Box &b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

} // namespace

TEST(UIRectGrid, QueriesFindEveryTouchingRectangleInOrderOnce)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(-3000, 3000), size(0, 300);
    std::vector<Box> boxes;
    for (int i = 0; i < 600; ++i)
    {
        const int x = place(random), y = place(random);
        boxes.push_back({x, y, x + size(random), y + size(random)});
    }
    // Corners on cell edges, a single point, and rectangles over very many
    // cells, which are kept apart.
    boxes.push_back({-256, -256, -1, -1});
    boxes.push_back({256, 0, 256, 0});
    boxes.push_back({-100000, -5, 100000, 5});
    boxes.push_back({-1000000, -1000000, 1000000, 1000000});
    UI_RectGrid grid(256);
    for (int i = 0; i < int(boxes.size()); ++i)
        grid.insert(i, boxes[size_t(i)].x0, boxes[size_t(i)].y0, boxes[size_t(i)].x1,
                    boxes[size_t(i)].y1);

    const Box queries[] = {
        {0, 0, 0, 0},           {-1, -1, -1, -1},      {255, 255, 256, 256},
        {-700, 300, -200, 900}, {1000, -50, 1600, 10}, {-5000, -5000, 5000, 5000},
        {40, 40, 20, 20}, // corners given the other way round
    };
    for (const Box &q : queries)
    {
        SCOPED_TRACE(testing::Message() << q.x0 << "," << q.y0 << " " << q.x1 << "," << q.y1);
        const Box ordered{std::min(q.x0, q.x1), std::min(q.y0, q.y1), std::max(q.x0, q.x1),
                          std::max(q.y0, q.y1)};
        std::vector<int> found{-7}; // what was in the list stays ahead
        grid.query(q.x0, q.y0, q.x1, q.y1, found);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front(), -7);
        found.erase(found.begin());
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
        for (int i = 0; i < int(boxes.size()); ++i)
        {
            if (touches(boxes[size_t(i)], ordered))
            {
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i)) << "missed " << i;
            }
        }
    }

    grid.clear();
    EXPECT_TRUE(grid.isEmpty());
    std::vector<int> none;
    grid.query(-5000, -5000, 5000, 5000, none);
    EXPECT_TRUE(none.empty());
}
