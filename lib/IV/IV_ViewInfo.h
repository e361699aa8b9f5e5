#ifndef IV_ViewInfo_h
#define IV_ViewInfo_h

#include "IM_Region.h"

class RE_FloatRender;

// Where the current image of a viewer lies on screen, in viewer pixels with
// rows counted from the top of the viewer: the box of the image's data
// window, and the origin and size of the displayed image (the full image at
// the zoom and scale in use), rounded and unrounded. A plain record, copied
// by value.
class IV_ViewInfo
{
public:
    void clear() { *this = IV_ViewInfo(); }

    // The data-window box relative to the displayed origin.
    IM_Region getDataBox() const;
    void getDisplaySize(int &width, int &height) const
    {
        width = myDisplayWidth;
        height = myDisplayHeight;
    }
    // Unit coordinates to displayed pixels and back, in place.
    void toPixels(float &x, float &y) const;
    void toUnits(float &x, float &y) const;
    // Width over height of the displayed image; 1 while it has no height.
    float getAspect() const;
    // Unit coordinates (v upwards) to a viewer pixel, and back.
    void unitToViewer(float u, float v, int &x, int &y) const;
    void viewerToUnit(int x, int y, float &u, float &v) const;
    // Draws in unit coordinates (v upwards) over the displayed image: its
    // box becomes the render's viewport, under a matrix that turns the
    // unit square upright; endDraw takes both off again.
    void beginDraw(RE_FloatRender &r) const;
    void endDraw(RE_FloatRender &r) const;

    int myDataX = 0;
    int myDataY = 0;
    int myDataWidth = 0;
    int myDataHeight = 0;
    int myOriginX = 0;
    int myOriginY = 0;
    int myDisplayWidth = 0;
    int myDisplayHeight = 0;
    float myDisplayWidthF = 0.0f;
    float myDisplayHeightF = 0.0f;
};

#endif
