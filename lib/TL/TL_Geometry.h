#ifndef TL_Geometry_h
#define TL_Geometry_h

#include <vector>

// The arithmetic of the clip editor's columns. Project frame n occupies
// column n; a column is one cell of width W plus the gap G, so the pitch
// is P = W + G and column n starts at n x P less the rounded view offset.
// Pixels computed from a float v are floor(v + 0.5).
class TL_Geometry
{
public:
    // What the view scale gives: the cell, the gap and the size at which
    // thumbnails are generated.
    struct Cells
    {
        int width = 1;
        int height = 1;
        int gap = 0;
        int thumbWidth = 0;
        int thumbHeight = 0;
        bool operator==(const Cells &o) const
        {
            return width == o.width && height == o.height && gap == o.gap &&
                   thumbWidth == o.thumbWidth && thumbHeight == o.thumbHeight;
        }
        bool operator!=(const Cells &o) const { return !(*this == o); }
    };

    // floor(v + 0.5).
    static int round(float v);

    // The cells for a view scale (limited to at most 1) and the project's
    // thumbnail size and thumbnail scale factors. Cells are at least 1 x 1;
    // a scaled gap of 1 to 4 pixels is folded into the cell, leaving a gap
    // of 1. Thumbnails are generated at full size at scale 1, otherwise at
    // the largest factor strictly between 0 and the scale (0 x 0 when none
    // is).
    static Cells fromScale(float scale, int thumbWidth, int thumbHeight,
                           const std::vector<float> &thumbFactors);

    // The column of a content x coordinate (pointer x + the rounded
    // offset): x / P truncated for x > 0, one less for x <= 0. A pitch
    // below 1 counts as 1.
    static int frameAt(int x, int pitch);
    // The columns between the press and the pointer, both canvas x.
    static float frameDelta(int pointerX, int pressX, int pitch, float offsetX);
    // The left edge of column n in canvas pixels.
    static int columnLeft(int column, int pitch, float offsetX);
};

#endif
