#include "IM_GetLineImg.h"

#include "IM_Img.h"

#include <cassert>

IM_GetLineImg::~IM_GetLineImg() = default;

const void *
IM_GetLineImg::getLine(int y) const
{
    assert(myImage->getWindow().isEmpty() ||
           (y >= myImage->getY() && y <= myImage->getTopY()));
    return myImage->getLineAddr(y);
}

const void *
IM_GetLineImg::getPixel(int x, int y) const
{
    assert(myImage->getWindow().isEmpty() || myImage->getWindow().contains(x, y));
    return myImage->getPixelAddr(x, y);
}

int
IM_GetLineImg::getPixelStride() const
{
    return myImage->getChannels();
}
