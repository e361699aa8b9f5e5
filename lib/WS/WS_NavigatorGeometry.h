#ifndef WS_NavigatorGeometry_h
#define WS_NavigatorGeometry_h

// The arithmetic of the worksheet navigator, in canvas coordinates: the
// visible part of the canvas, the overall rectangle that holds it and every
// item, and the view offsets that a press or a drag in the navigator asks
// for.
class WS_NavigatorGeometry
{
public:
    struct Box
    {
        float xMin, yMin, xMax, yMax;
    };

    // The visible part: offset / zoom to (offset + size) / zoom; a zoom of
    // 0 counts as 1.
    static Box viewBox(float width, float height, float offsetX, float offsetY, float zoom);
    // The box grown to hold another.
    static void grow(Box &box, const Box &by);

    // A press at (ex, ey) of a navigator w x h pixels: the point it stands
    // for; inside the view the offsets stay, outside they centre the view
    // on it. The offsets to start a drag from are written.
    static void pressOffset(const Box &view, const Box &overall, int w, int h, int ex, int ey,
                            float zoom, float currentX, float currentY, float &startX,
                            float &startY);
    // A drag from the press point: the start offsets moved by the dragged
    // share of the overall rectangle.
    static void dragOffset(const Box &overall, int w, int h, int pressX, int pressY, int ex,
                           int ey, float zoom, float startX, float startY, float &offsetX,
                           float &offsetY);

    // The projection of a box onto a viewport of w x h pixels at (x, y):
    // its minimum corner lands on the viewport's, its maximum on the far
    // edges. A box without width or height maps that axis 1:1.
    class Projection
    {
    public:
        Projection(const Box &box, int x, int y, int w, int h);
        // A rectangle of canvas coordinates in pixels, at least 1 x 1.
        void map(float cx, float cy, float cw, float ch, int &px, int &py, int &pw,
                 int &ph) const;

    private:
        float myX0, myY0, mySx, mySy;
        int myX, myY;
    };
};

#endif
