#ifndef IM_Region_h
#define IM_Region_h

#include <vector>

class UT_Matrix3;

// A box of whole pixels: columns x to x + width - 1, rows y to
// y + height - 1. Rows count upwards, so y is the lowest row and
// y + height - 1 the top row. A box is empty when its width or its height is
// 0. Boxes must stay well inside the 32-bit range: x + width is not checked
// for overflow.
class IM_Region
{
public:
    // The list operations of combineLists.
    enum
    {
        INTERSECT = 0,
        SYMMETRIC_DIFFERENCE = 1,
        UNION = 2,
        DIFFERENCE = 3
    };

    IM_Region() = default;
    IM_Region(int width, int height, int x = 0, int y = 0)
        : myWidth(width), myHeight(height), myX(x), myY(y)
    {
    }
    IM_Region(const IM_Region &other) = default;
    IM_Region &operator=(const IM_Region &other) = default;

    int getWidth() const { return myWidth; }
    int getHeight() const { return myHeight; }
    int getX() const { return myX; }
    int getY() const { return myY; }
    // The last column and the top row.
    int getLastX() const { return myX + myWidth - 1; }
    int getTopY() const { return myY + myHeight - 1; }
    void setWidth(int width) { myWidth = width; }
    void setHeight(int height) { myHeight = height; }
    void setX(int x) { myX = x; }
    void setY(int y) { myY = y; }
    void set(int width, int height, int x, int y)
    {
        myWidth = width;
        myHeight = height;
        myX = x;
        myY = y;
    }
    // Inclusive bounds, not ordered.
    void setBounds(int x1, int x2, int y1, int y2)
    {
        set(x2 - x1 + 1, y2 - y1 + 1, x1, y1);
    }

    bool isEmpty() const { return myWidth == 0 || myHeight == 0; }

    bool operator==(const IM_Region &other) const
    {
        return myWidth == other.myWidth && myHeight == other.myHeight && myX == other.myX &&
               myY == other.myY;
    }
    bool operator!=(const IM_Region &other) const { return !(*this == other); }

    // Grows to the bounding box of both; an empty box becomes the other.
    void unionWith(const IM_Region &other);
    // Whether the two share a pixel; false when either is empty.
    bool overlaps(const IM_Region &other) const;
    // Becomes the overlap of both; false (and all zeros) when there is none.
    bool intersect(const IM_Region &other);
    // Whether the other box lies wholly inside; false when either is empty.
    bool contains(const IM_Region &other) const;
    bool contains(int px, int py) const;
    // Moves every side outwards (inwards for negative amounts); a box that
    // is left with a width or height below 1 becomes all zeros. An empty box
    // stays as it is.
    void expand(int dx, int dy);
    void expand(int left, int right, int bottom, int top);
    // Becomes the pixel bounds of the box mapped through the affine part of
    // the matrix, with the bounds snapped to four decimals first so that
    // float noise does not add a pixel.
    void transform(const UT_Matrix3 &matrix);
    // Cuts this box to one of the parts around an inner box: bits 0-1 choose
    // the rows (0 those of inner, 1 above it, 2 below it, 3 all), bits 2-3
    // the columns (0 those of inner, 1 left of it, 2 right of it, 3 all).
    // False when a part above, below, left or right has no extent.
    bool getBorderPart(int codes, const IM_Region &inner);

    // Fills result with disjoint boxes covering the pixels that the
    // operation selects from the coverage of a and of b (any other code
    // copies a); boxes within one list may overlap. With merge set,
    // neighbouring boxes of the result are joined. The result may be the
    // same list as a or b.
    static void combineLists(int operation, const std::vector<IM_Region> &a,
                             const std::vector<IM_Region> &b, std::vector<IM_Region> &result,
                             bool merge);

private:
    int myWidth = 0;
    int myHeight = 0;
    int myX = 0;
    int myY = 0;
};

#endif
