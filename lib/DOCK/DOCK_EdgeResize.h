#ifndef DOCK_EdgeResize_h
#define DOCK_EdgeResize_h

// The rectangle of a floating view being resized by one or two of its
// edges (bits 1 left, 2 right, 8 top, 4 bottom): each pointer move changes
// it, never below the view's minimum size; a left or top edge that would
// pass the minimum stops where the size equals it, the opposite edge
// staying where it is.
class DOCK_EdgeResize
{
public:
    enum Edge
    {
        LEFT = 1,
        RIGHT = 2,
        BOTTOM = 4,
        TOP = 8
    };

    DOCK_EdgeResize() = default;
    DOCK_EdgeResize(int edges, int x, int y, int width, int height)
        : myEdges(edges), myX(x), myY(y), myW(width), myH(height) {}

    // Moves the resized edges by the pointer's move since the last event.
    void move(int dx, int dy, int minWidth, int minHeight);

    int getEdges() const { return myEdges; }
    int getX() const { return myX; }
    int getY() const { return myY; }
    int getWidth() const { return myW; }
    int getHeight() const { return myH; }

private:
    int myEdges = 0;
    int myX = 0, myY = 0, myW = 0, myH = 0;
};

#endif
