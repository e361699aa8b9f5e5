/*
 * Forwards line, pixel and stride requests to the borrowed image, asserting first that the
 * coordinates lie in its window; an empty window passes the assertion unchecked.
 */
#include "IM_GetLineImg.h"

#include "IM_Img.h"
#include "UT_Assert.h"

IM_GetLineImg::~IM_GetLineImg() = default;

const void *
IM_GetLineImg::getLine(int y) const
{
    UT_ASSERT(myImage->getWindow().isEmpty() ||
           (y >= myImage->getY() && y <= myImage->getTopY()));
    return myImage->getLineAddr(y);
}

const void *
IM_GetLineImg::getPixel(int x, int y) const
{
    UT_ASSERT(myImage->getWindow().isEmpty() || myImage->getWindow().contains(x, y));
    return myImage->getPixelAddr(x, y);
}

int
IM_GetLineImg::getPixelStride() const
{
    return myImage->getChannels();
}
