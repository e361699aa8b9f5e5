#ifndef IM_GetLineImg_h
#define IM_GetLineImg_h

#include "IM_GetLine.h"

class IM_Img;

// The lines of an image's own pixels. The image is borrowed; lines and
// pixels asked for must lie inside its window.
class IM_GetLineImg : public IM_GetLine
{
public:
    explicit IM_GetLineImg(const IM_Img *image) : myImage(image) {}
    ~IM_GetLineImg() override;

    const void *getLine(int y) const override;
    const void *getPixel(int x, int y) const override;
    int getPixelStride() const override;

private:
    const IM_Img *myImage;
};

#endif
