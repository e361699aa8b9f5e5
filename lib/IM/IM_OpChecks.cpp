// IM_Op: the checks of a run's images, each adding its error when it fails.

#include "IM_Op.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"

// A caller that goes on to a pair check should test each image here first, since those checks fail
// on null without adding any error.
bool
IM_Op::checkNotNull(const char *name, const IM_Img *image)
{
    if (image)
        return true;
    error(ERR_NULL_IMAGE, name);
    return false;
}

bool
IM_Op::checkSameSize(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b)
{
    if (!a || !b)
        return false;
    // Position plays no part: a 10 by 10 image at (0, 0) and one at (5, 5) pass here, and only
    // checkSameOffset tells them apart.
    if (a->getWidth() == b->getWidth() && a->getHeight() == b->getHeight())
        return true;
    error(ERR_NOT_SAME_SIZE, nameA, nameB);
    return false;
}

bool
IM_Op::checkSameOffset(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b)
{
    if (!a || !b)
        return false;
    if (a->getX() == b->getX() && a->getY() == b->getY())
        return true;
    error(ERR_NOT_SAME_OFFSET, nameA, nameB);
    return false;
}

bool
IM_Op::checkInside(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b)
{
    if (!a || !b)
        return false;
    // The order of the arguments matters: A must lie within B. A window covering 0 to 9 passes
    // against one covering 0 to 19, but fails when the two are swapped.
    if (b->getWindow().contains(a->getWindow()))
        return true;
    error(ERR_NOT_INSIDE, nameA, nameB);
    return false;
}

bool
IM_Op::checkSameBitDepth(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b)
{
    if (!a || !b)
        return false;
    // Only the depth code is compared; the bits per channel, which a description holds separately,
    // may still differ.
    if (a->getBitDepth() == b->getBitDepth())
        return true;
    error(ERR_NOT_SAME_DEPTH, nameA, nameB);
    return false;
}

bool
IM_Op::checkSameChannels(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b)
{
    if (!a || !b)
        return false;
    if (a->getChannels() == b->getChannels())
        return true;
    error(ERR_NOT_SAME_CHANNELS, nameA, nameB);
    return false;
}

bool
IM_Op::checkSameLayout(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b)
{
    // The && chain stops at the first mismatch, so a call adds one error at most, and none when an
    // image is null, because checkSameSize then fails silently.
    return checkSameSize(nameA, nameB, a, b) && checkSameOffset(nameA, nameB, a, b) &&
           checkSameBitDepth(nameA, nameB, a, b) && checkSameChannels(nameA, nameB, a, b);
}

bool
IM_Op::checkBitDepth(const char *name, const IM_Img *image, int depth)
{
    // A null image gets the same error as a wrong depth, so no checkNotNull is needed before this.
    if (image && image->getBitDepth() == depth)
        return true;
    error(ERR_NEEDS_DEPTH, name, IM_BitDepth::getName(depth));
    return false;
}

bool
IM_Op::checkChannels(const char *name, const IM_Img *image, int count)
{
    if (image && image->getChannels() == count)
        return true;
    error(ERR_NEEDS_CHANNELS, name, count);
    return false;
}

bool
IM_Op::checkChannelsEither(const char *name, const IM_Img *image, int countA, int countB)
{
    if (image && (image->getChannels() == countA || image->getChannels() == countB))
        return true;
    error(ERR_NEEDS_EITHER_CHANNELS, name, countA, countB);
    return false;
}

bool
IM_Op::checkMinChannels(const char *name, const IM_Img *image, int count)
{
    // A lower bound: with a count of 3, images of three or four channels pass.
    if (image && image->getChannels() >= count)
        return true;
    error(ERR_NEEDS_CHANNELS, name, count);
    return false;
}
