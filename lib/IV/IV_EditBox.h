#ifndef IV_EditBox_h
#define IV_EditBox_h

// The box the region editors of the viewer change with the pointer, in
// the editor's own unit coordinates (y upwards). Edges are 0 left, 1
// right, 2 bottom, 3 top; corners 0 (left, bottom), 1 (right, bottom),
// 2 (left, top) and 3 (right, top).
class IV_EditBox
{
public:
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    // Width over height; 1 for a box without height.
    float aspect() const;

    // Moves the edge to v only when it stays on its side of the opposite
    // edge: otherwise the edge keeps its last position.
    void moveEdge(int edge, float v);
    // Moves the corner's two edges to (x, y), each as moveEdge does. With
    // keepAspect, the opposite corner stays put and the box takes the mean
    // of the pointer's distances from the opposite edges as its width and
    // that over the aspect as its height, with no side check.
    void moveCorner(int corner, float x, float y, bool keepAspect, float aspect);

    float left = 0.0f;
    float right = 1.0f;
    float top = 1.0f;
    float bottom = 0.0f;
};

#endif
