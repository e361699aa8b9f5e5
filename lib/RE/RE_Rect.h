#ifndef RE_Rect_h
#define RE_Rect_h

// A rectangle of the window system in pixels: x, y, width, height.
struct RE_Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

#endif
