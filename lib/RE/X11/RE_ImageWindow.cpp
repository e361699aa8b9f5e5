/*
 * Puts off all pixel work until the window's picture is asked for. The setters store their value
 * in the blitter and raise the dirty flag, while geometryChanged drops the old picture and records
 * the new size. updateDisplayImage is the one place that allocates the picture, blits it and
 * clears the flag. getDisplayImage and getDrawLists go through it first, so several changes
 * between two paints cost one blit.
 */
#include "RE_ImageWindow.h"

#include "IM_Img.h"
#include "RE_DisplayImg.h"
#include "RE_XLib.h"

#include <cmath>

namespace {
const char *const theImageName = "render/imagewindow";
} // namespace

RE_ImageWindow::RE_ImageWindow(const MSG_Address &owner, RE_Window *parent)
    : RE_DblBfrWindow(owner, parent)
{
}

RE_ImageWindow::~RE_ImageWindow()
{
    releaseImages();
    delete myDisplayImage;
    myDisplayImage = nullptr;
}

int
RE_ImageWindow::getType() const
{
    return TYPE_IMAGE;
}

void
RE_ImageWindow::releaseImages()
{
    delete myImageA;
    delete myImageB;
    myImageA = myImageB = nullptr;
}

void
RE_ImageWindow::geometryChanged(int x, int y, int width, int height)
{
    RE_DblBfrWindow::geometryChanged(x, y, width, height);
    // A mere move keeps the picture. While there is none, the size is recorded on every call,
    // since the next update allocates from it.
    if (myDisplayImage && width == myDisplayWidth && height == myDisplayHeight)
        return;
    // Pointers handed out earlier by getDisplayImage or getCurrentDisplayImage end here; callers
    // must fetch the picture again after a size change.
    delete myDisplayImage;
    myDisplayImage = nullptr;
    myDisplayWidth = width;
    myDisplayHeight = height;
    myDirty = true;
}

void
RE_ImageWindow::setImages(IM_Img *a, IM_Img *b)
{
    setImages(a, RE_ImageBlit::imageFrame(a), b, RE_ImageBlit::imageFrame(b));
}

void
RE_ImageWindow::setImages(IM_Img *a, const IM_Region &frameA, IM_Img *b,
                          const IM_Region &frameB)
{
    // The copies are made before the old ones go: a and b may be them.
    IM_Img *copyA = a ? a->clone(theImageName) : nullptr;
    IM_Img *copyB = b ? b->clone(theImageName) : nullptr;
    releaseImages();
    myImageA = copyA;
    myImageB = copyB;
    myFrameA = frameA;
    myFrameB = frameB;
    myDirty = true;
}

void
RE_ImageWindow::setChannelA(int view)
{
    if (view == myBlit.getChannelA())
        return;
    myBlit.setChannelA(view);
    myDirty = true;
}

void
RE_ImageWindow::setLuminanceTypeA(int type)
{
    if (type == myBlit.getLuminanceTypeA())
        return;
    myBlit.setLuminanceTypeA(type);
    myDirty = true;
}

void
RE_ImageWindow::setChannelB(int view)
{
    if (view == myBlit.getChannelB())
        return;
    myBlit.setChannelB(view);
    myDirty = true;
}

void
RE_ImageWindow::setLuminanceTypeB(int type)
{
    if (type == myBlit.getLuminanceTypeB())
        return;
    myBlit.setLuminanceTypeB(type);
    myDirty = true;
}

void
RE_ImageWindow::setWipeType(int type)
{
    if (type == myBlit.getWipeType())
        return;
    myBlit.setWipeType(type);
    myDirty = true;
}

void
RE_ImageWindow::setWipeAmount(float amount)
{
    // The comparison is with the stored amount, so small steps add up: from 0.5, a call with
    // 0.500004 is ignored, but a later 0.500012 is taken.
    if (std::fabs(amount - myBlit.getWipeAmount()) < 0.00001f)
        return;
    myBlit.setWipeAmount(amount);
    myDirty = true;
}

void
RE_ImageWindow::setWipeRegion(int x, int y, int width, int height)
{
    int ox, oy, ow, oh;
    // The region is read back after the set instead of being compared with the arguments, so what
    // the blitter really holds decides whether a new blit is due.
    myBlit.getWipeRegion(ox, oy, ow, oh);
    myBlit.setWipeRegion(x, y, width, height);
    int nx, ny, nw, nh;
    myBlit.getWipeRegion(nx, ny, nw, nh);
    if (nx != ox || ny != oy || nw != ow || nh != oh)
        myDirty = true;
}

void
RE_ImageWindow::setPan(int x, int y)
{
    if (x == myBlit.getPanX() && y == myBlit.getPanY())
        return;
    myBlit.setPan(x, y);
    myDirty = true;
}

void
RE_ImageWindow::setZoom(int x, int y)
{
    // As with the wipe region, the values the blitter holds before and after are compared, not the
    // arguments.
    int oldX = myBlit.getZoomX(), oldY = myBlit.getZoomY();
    myBlit.setZoom(x, y);
    if (myBlit.getZoomX() != oldX || myBlit.getZoomY() != oldY)
        myDirty = true;
}

void
RE_ImageWindow::setBackgroundColor(const UT_Color &color)
{
    if (color == myBlit.getBackgroundColor())
        return;
    myBlit.setBackgroundColor(color);
    myDirty = true;
}

void
RE_ImageWindow::updateDisplayImage()
{
    updateDisplayImage(RE_ImageBlit::RowsDone());
}

bool
RE_ImageWindow::updateDisplayImage(const RE_ImageBlit::RowsDone &done)
{
    // The size starts at 0, so no picture is made before geometryChanged has given a positive one;
    // until then the window stays dirty.
    if (!myDisplayImage && myDisplayWidth > 0 && myDisplayHeight > 0)
        myDisplayImage = RE_BaseDisplayImg::create(myDisplayWidth, myDisplayHeight, getXScreen());
    if (!myDirty || !myDisplayImage)
        return false;
    // The result says that a blit was tried, not that it succeeded: a failed one keeps the flag up
    // and the next call tries again.
    myDirty = !myBlit.blit(myDisplayImage, myImageA, myFrameA, myImageB, myFrameB, nullptr, done);
    return true;
}

RE_BaseDisplayImg *
RE_ImageWindow::getDisplayImage()
{
    updateDisplayImage();
    return myDisplayImage;
}

bool
RE_ImageWindow::getDrawLists(std::vector<int> &background, std::vector<int> &backingA,
                             std::vector<int> &backingB, std::vector<int> &image,
                             const int clip[4])
{
    updateDisplayImage();
    return myBlit.getDrawLists(background, backingA, backingB, image, clip);
}
