#ifndef IM_QuadEdge_h
#define IM_QuadEdge_h

// One non-horizontal side of a quad: its upper end (x0, y0) and its lower
// end (x1, y1), y0 >= y1 once the edge table has oriented it.
struct IM_QuadEdge
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

#endif
