#ifndef RE_Point_h
#define RE_Point_h

// A point of the window system in pixels.
struct RE_Point
{
    int x = 0;
    int y = 0;
};

#endif
