#ifndef WS_ImportExportLook_h
#define WS_ImportExportLook_h

#include "WS_DragLook.h"
#include "WS_TileGeometry.h"

#include <vector>

// The marker of an exported output (or of an imported input): a line that
// leaves its start, ends in a right-pointing arrowhead of one-pixel
// vertical strokes, in the look's foreground colour and dash style.
class WS_ImportExportLook : public WS_DragLook
{
public:
    enum Direction
    {
        IMPORT,
        EXPORT
    };
    typedef WS_TileGeometry::Pixel Pixel;
    struct Stroke
    {
        int x, top, height;
    };

    WS_ImportExportLook(LO_Attributes *attributes, Direction direction);
    ~WS_ImportExportLook() override;

    Direction getDirection() const { return myDirection; }
    void setDashStyle(int style) { myDashStyle = style; }
    int getDashStyle() const { return myDashStyle; }

    // The marker from (a, b) to (c, d) with arrowheads of size n: line
    // width 2, 4 into the pick image.
    void drawMarker(RE_Render *r, int a, int b, int c, int d, int n);

    // The corner points of the marker's line and the left edge of its
    // arrowhead (its base), which is centred on arrowY.
    static std::vector<Pixel> markerPath(Direction direction, int a, int b, int c, int d, int n,
                                         int &arrowX, int &arrowY);
    // The strokes of an arrowhead of size n whose base stands at baseX,
    // centred on y: the first n high, each next one pixel right and two
    // shorter, the tip n / 2 right of the base.
    static std::vector<Stroke> arrowhead(int baseX, int y, int n);

private:
    Direction myDirection;
    int myDashStyle = 0;
};

#endif
