#ifndef IM_GetLineBackingColor_h
#define IM_GetLineBackingColor_h

#include "IM_GetLine.h"

class IM_Img;

// One line of width pixels, each the image's backing colour in the image's
// bit depth and channel count, handed out for every line and pixel asked
// for. When the line cannot be allocated (or the image has an undetermined
// depth or no width) every line is null, and a line loop using it must
// fail its band. The image is borrowed and only read while constructing.
class IM_GetLineBackingColor : public IM_GetLine
{
public:
    IM_GetLineBackingColor(const IM_Img *image, int width);
    ~IM_GetLineBackingColor() override;

    const void *getLine(int) const override { return myLine; }
    const void *getPixel(int, int) const override { return myLine; }
    int getPixelStride() const override { return myChannels; }

private:
    unsigned char *myLine = nullptr;
    int myChannels;
};

#endif
