// The viewer state's geometry: pan, zoom with the pixel-ratio algorithms,
// the matrices between image and viewer pixels, the pointer and where the
// current image lies on screen.

#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_Settings.h"
#include "IV_State.h"
#include "IM_Img.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cmath>

namespace {

// The scale a zoom factor stands for.
double
zoomScale(int zoom)
{
    // A positive zoom enlarges and a negative one divides: 3 gives 3.0, -4 gives 0.25, and 1 and
    // -1 both give 1.0. A zoom of 0 gives 0, which setZoomFactor avoids by turning 0 into 1.
    return zoom >= 0 ? double(zoom) : 1.0 / double(-zoom);
}

int
roundHalfUp(double v)
{
    // Halves go up for negative values too, so 2.5 becomes 3 and -2.5 becomes -2. A plain cast
    // would truncate toward zero and shift positions left of or above the origin differently from
    // the others.
    return int(std::floor(v + 0.5));
}

// Whether a pixel aspect asks for a correction: not square, and positive.
bool
correctsAspect(float aspect)
{
    return std::fabs(aspect - 1.0f) >= 0.00001f && aspect > 0.0f;
}

// The inverse of a matrix made of scales and a translation only; the
// identity for a scale of 0. Built directly, since the general inverse
// refuses the tiny determinants of the strongest reductions.
UT_Matrix3
invertScaleTranslate(const UT_Matrix3 &m)
{
    UT_Matrix3 inverse;
    const float sx = m(0, 0), sy = m(1, 1);
    // A scale of 0 has no inverse, and going on would divide by zero below.
    if (sx == 0.0f || sy == 0.0f)
        return inverse;
    // The forward matrix scales and then translates, so the inverse takes the translation off
    // first. With scale 0.25 and translation 10, viewer pixel 12 goes back to (12 - 10) * 4 = 8.
    inverse.translate(-m(2, 0), -m(2, 1));
    inverse.scale(1.0f / sx, 1.0f / sy);
    return inverse;
}

} // namespace

// --- View geometry ---------------------------------------------------------

void
IV_State::setImagePan(int x, int y)
{
    if (x == myImagePan[0] && y == myImagePan[1])
        return;
    myImagePan[0] = x;
    myImagePan[1] = y;
    // The matrices hold the pan, so they are rebuilt before the notice goes out; a listener that
    // converts coordinates then gets the new place.
    updateMatrices();
    notify(IV_Notify::IMAGE_PAN, -1);
}

void
IV_State::setViewerSize(int width, int height)
{
    if (width == myViewerSize[0] && height == myViewerSize[1])
        return;
    // No matrix depends on the viewer size, so none is rebuilt, and the pan stays as it was. The
    // size counts the next time the image is centred, zoomed or measured for the view info.
    myViewerSize[0] = width;
    myViewerSize[1] = height;
    notify(IV_Notify::VIEWER_SIZE, -1);
}

// The effective zoom differs from the requested one only in RATIO_CHEAP, where the pixel aspect is
// worked into the width's zoom. In the other modes both requests give myZoom.
void
IV_State::getZoomFactor(bool effective, int &x, int &y) const
{
    const int *zoom = effective && myPixelRatioMode == RATIO_CHEAP ? myEffectiveZoom : myZoom;
    x = zoom[0];
    y = zoom[1];
}

// Stores the requested zoom, derives the one to draw with, and moves the pan so that the image
// point at the viewer's centre stays there. The notices go out in the order pan, pointer, zoom,
// the first two only when their values changed.
void
IV_State::setZoomFactor(int x, int y)
{
    // A zoom of 0 would scale the image to nothing: it means 1:1.
    x = std::clamp(x, -int(ZOOM_LIMIT), int(ZOOM_LIMIT));
    y = std::clamp(y, -int(ZOOM_LIMIT), int(ZOOM_LIMIT));
    if (x == 0)
        x = 1;
    if (y == 0)
        y = 1;
    // The zoom before this call, needed below as the old zoom in the modes that draw with myZoom
    // itself.
    const int asked[2] = {myZoom[0], myZoom[1]};
    myZoom[0] = x;
    myZoom[1] = y;
    int oldZoom[2], newZoom[2];
    if (myPixelRatioMode == RATIO_CHEAP)
    {
        // A reduction by an odd factor cannot be halved for the width.
        if (y < -1 && y % 2 != 0)
            y += 1;
        // In this mode the width's zoom follows from y and the pixel aspect; the x passed in is
        // kept in myZoom only. Without an aspect to correct, the width takes y as it is.
        int a = y;
        IM_ImgDesc desc;
        IS_ImgGenerator *generator = getImageGenerator(-1);
        if (generator && generator->getImageDesc(desc, myCurrentTime) &&
            correctsAspect(desc.getPixelAspect()))
        {
            const double de = double(desc.getPixelAspect()) * zoomScale(y);
            if (de < 1.0)
            {
                // Reductions are whole divisors, so the reciprocal is rounded: aspect 1.5 at zoom
                // -4 gives 0.375, then 2.67, then 3, stored as -3. A divisor of 1 stays 1 rather
                // than -1, so that 1:1 has one form here.
                a = roundHalfUp(1.0 / de);
                if (a != 1)
                    a = -a;
            }
            else
                a = roundHalfUp(de);
        }
        oldZoom[0] = myEffectiveZoom[0];
        oldZoom[1] = myEffectiveZoom[1];
        newZoom[0] = std::clamp(a, -int(ZOOM_LIMIT), int(ZOOM_LIMIT));
        newZoom[1] = y;
        myEffectiveZoom[0] = newZoom[0];
        myEffectiveZoom[1] = newZoom[1];
    }
    else
    {
        oldZoom[0] = asked[0];
        oldZoom[1] = asked[1];
        newZoom[0] = x;
        newZoom[1] = y;
    }
    // The zooms compared are the drawn ones. In RATIO_CHEAP a request for -3 after -2 draws the
    // same, so myZoom changes but the pan, the matrices and the listeners are left alone.
    if (oldZoom[0] == newZoom[0] && oldZoom[1] == newZoom[1])
        return;

    // Copied before the rebuild, since the pointer's place on screen can only be found with the
    // matrix of the old zoom.
    const UT_Matrix3 oldImageToViewer = myImageToViewer;
    int pan[2] = {myImagePan[0], myImagePan[1]};
    for (int axis = 0; axis < 2; ++axis)
    {
        const double g = zoomScale(oldZoom[axis]);
        const double m = zoomScale(newZoom[axis]);
        const double half = double(myViewerSize[axis]) / 2.0;
        // Solves for the pan that keeps the centre's image point fixed. In a viewer 800 wide with
        // pan 100, going from zoom 1 to 2 adds (400 - 100) * (1 - 2) = -300; the new pan of -200
        // puts image pixel 300 at 300 * 2 - 200 = 400, the centre again.
        pan[axis] += roundHalfUp((half - double(pan[axis])) * (1.0 - m / g));
    }
    if (pan[0] != myImagePan[0] || pan[1] != myImagePan[1])
    {
        myImagePan[0] = pan[0];
        myImagePan[1] = pan[1];
        // Listeners to the pan notice may convert coordinates, so the matrices match the new pan
        // and zoom before it is sent.
        updateMatrices();
        notify(IV_Notify::IMAGE_PAN, -1);
    }
    // The zoom changed even where the pan did not, so the matrices are rebuilt on this path too.
    updateMatrices();
    float mx = float(myMousePosition[0]), my = float(myMousePosition[1]);
    // The pointer has not moved on screen, but another image pixel now lies under it. In the
    // example above, a pointer at image pixel 150 was at viewer pixel 250, which now shows pixel
    // (250 + 200) / 2 = 225.
    oldImageToViewer.transform(mx, my);
    myViewerToImage.transform(mx, my);
    setMousePosition(roundHalfUp(mx), roundHalfUp(my));
    notify(IV_Notify::ZOOM_FACTOR, -1);
}

void
IV_State::fitImage()
{
    // Centring comes first, at the current zoom; the change to 1:1 then keeps the viewer's centre
    // fixed, so the image stays centred up to rounding.
    centerImage();
    setZoomFactor(1, 1);
}

bool
IV_State::getCentringBox(IM_Region &box) const
{
    const IM_Img *image = nullptr;
    // Takes the first converted image among the first two buffers; with none there, the caller
    // falls back to the default size.
    for (int i = 0; i < 2 && i < myNumBuffers && !image; ++i)
        image = myConvertedImages[size_t(i)];
    if (!image)
        return false;
    box = image->getWindow();
    // When the scale factor frames the image, the drawn scale equals the factor and the box is
    // kept. Otherwise a factor of 0.5 turns a box 960 wide into one 1920 wide, the size it is
    // drawn at for zoom 1.
    const double cx = getDrawnScale(0), cy = getDrawnScale(1);
    if (myScaleFactor[0] > 0.0f && myScaleFactor[1] > 0.0f &&
        (std::fabs(cx - double(myScaleFactor[0])) > 0.00001 ||
         std::fabs(cy - double(myScaleFactor[1])) > 0.00001))
    {
        // The images of a reduced scale factor stand for their full size,
        // unless the factor frames them.
        UT_Matrix3 drawn;
        drawn.identity();
        drawn.scale(float(cx / double(myScaleFactor[0])), float(cy / double(myScaleFactor[1])));
        box.transform(drawn);
    }
    return true;
}

void
IV_State::centerImage()
{
    // The front image alone: a reference of another size in the other
    // buffer would leave the front one off centre, or partly out of view.
    IM_Region box;
    if (!getCentringBox(box))
    {
        int w, h;
        getDefaultImageSize(w, h);
        box = IM_Region(w, h, 0, 0);
    }
    const int w = box.getWidth(), h = box.getHeight();
    int zx, zy;
    getZoomFactor(true, zx, zy);
    // Half the box's size in viewer pixels, negated; a reduction divides by its positive divisor.
    // For a 400 wide box at x 0 in an 800 wide viewer, zoom 2 gives 200 + 200 - 400 = 0 and zoom
    // -2 gives 200 + 200 - 100 = 300, which leaves equal margins.
    const int offX = zx > 0 ? -(w >> 1) * zx : -(w >> 1) / (-zx);
    const int offY = zy > 0 ? -(h >> 1) * zy : -(h >> 1) / (-zy);
    setImagePan(((myViewerSize[0] - w) >> 1) - box.getX() + (w >> 1) + offX,
                ((myViewerSize[1] - h) >> 1) - box.getY() + (h >> 1) + offY);
}

void
IV_State::setScaleFactor(float x, float y, bool frames)
{
    // Differences below 0.00001 count as none, but a change of the framing flag alone goes
    // through, since it changes the drawn scale.
    if (std::fabs(x - myScaleFactor[0]) < 0.00001f &&
        std::fabs(y - myScaleFactor[1]) < 0.00001f && frames == myScaleFrames)
        return;
    myScaleFactor[0] = x;
    myScaleFactor[1] = y;
    myScaleFrames = frames;
    updateMatrices();
    notify(IV_Notify::SCALE_FACTOR, -1);
}

void
IV_State::setPixelRatioMode(int mode)
{
    if (mode == myPixelRatioMode)
        return;
    const bool nonZeroX = myZoom[0] != 0, nonZeroY = myZoom[1] != 0;
    const int old = myPixelRatioMode;
    myPixelRatioMode = mode;
    // Both branches make the zoom drawn so far the old zoom that setZoomFactor reads in the new
    // mode. Without the copy, the pan would be corrected from a zoom that was not on screen.
    if (mode == RATIO_CHEAP)
    {
        myEffectiveZoom[0] = myZoom[0];
        myEffectiveZoom[1] = myZoom[1];
    }
    else if (old == RATIO_CHEAP)
    {
        myZoom[0] = myEffectiveZoom[0];
        myZoom[1] = myEffectiveZoom[1];
    }
    // A change of mode goes back to a requested zoom of 1. In RATIO_CHEAP the width still gets its
    // aspect, so an aspect of 2 draws at 2 by 1.
    setZoomFactor(nonZeroX ? 1 : 0, nonZeroY ? 1 : 0);
    notify(IV_Notify::PIXEL_RATIO_MODE, -1);
}

// Relies on the display size last stored by updateViewInfo. An image 1920 wide at zoom 2 is
// displayed 3840 wide, so one image pixel is 2 / 3840 = 1/1920 of it. A display size that is not
// positive gives 0 instead of a division by zero.
void
IV_State::getUnitsPerPixel(float &ux, float &uy) const
{
    int zx = 1, zy = 1;
    getZoomFactor(true, zx, zy);
    ux = myViewInfo.myDisplayWidthF > 0
             ? float(zoomScale(zx) * getDrawnScale(0) / myViewInfo.myDisplayWidthF)
             : 0.0f;
    uy = myViewInfo.myDisplayHeightF > 0
             ? float(zoomScale(zy) * getDrawnScale(1) / myViewInfo.myDisplayHeightF)
             : 0.0f;
}

// The scale of the full-size image before zoom: the scale factor when it frames the image, else 1.
// Any axis other than 0 means the height.
double
IV_State::getDrawnScale(int axis) const
{
    const float s = myScaleFactor[axis != 0 ? 1 : 0];
    return myScaleFrames && s > 0.0f ? double(s) : 1.0;
}

// The zoom as seen by the pixels of the reduced image. At factor 0.5 without framing, zoom 1
// becomes 2 and zoom -4 becomes 0.25 / 0.5 = 0.5, that is -2.
void
IV_State::getDisplayZoom(int &x, int &y) const
{
    int zx, zy;
    getZoomFactor(true, zx, zy);
    auto compose = [](int zoom, float factor) {
        if (factor <= 0.0f)
            return zoom;
        const double m = zoomScale(zoom) / double(factor);
        const int z = m >= 1.0 ? roundHalfUp(m) : -roundHalfUp(1.0 / m);
        // A mild reduction can round to a divisor of 1; it is given as 1, the same 1:1 that
        // setZoomFactor uses.
        return std::clamp(z == -1 ? 1 : z, -int(ZOOM_LIMIT), int(ZOOM_LIMIT));
    };
    // With framing, factor and drawn scale cancel to 1, and the zoom comes back unchanged.
    x = compose(zx, float(double(myScaleFactor[0]) / getDrawnScale(0)));
    y = compose(zy, float(double(myScaleFactor[1]) / getDrawnScale(1)));
}

void
IV_State::getPixelRatioFactor(float &x, float &y) const
{
    x = y = 1.0f;
    // Only the accurate mode hands the aspect out as a factor; RATIO_CHEAP already has it in the
    // effective zoom. The height's factor stays 1, and so does the width's when no description or
    // usable aspect is found.
    if (myPixelRatioMode != RATIO_ACCURATE)
        return;
    IM_ImgDesc desc;
    IS_ImgGenerator *generator = getImageGenerator(-1);
    if (generator && generator->getImageDesc(desc, myCurrentTime) &&
        correctsAspect(desc.getPixelAspect()))
        x = desc.getPixelAspect();
}

// Has to run after each change of pan, drawn zoom or scale factor, because the conversions below
// read the stored matrices.
void
IV_State::updateMatrices()
{
    int zx, zy;
    getZoomFactor(true, zx, zy);
    const float sx = float(zoomScale(zx)), sy = float(zoomScale(zy));
    const float cx = float(getDrawnScale(0)), cy = float(getDrawnScale(1));
    // Scales come before the translation, which keeps the pan in viewer pixels whatever the zoom.
    myImageToViewer.identity();
    myImageToViewer.scale(cx, cy);
    myImageToViewer.scale(sx, 1.0f);
    myImageToViewer.scale(1.0f, sy);
    myImageToViewer.translate(float(myImagePan[0]), float(myImagePan[1]));
    // The pixels of an image of a reduced scale factor are drawn that much
    // larger: the image keeps the place and size of the full-size one.
    myScaledImageToViewer.identity();
    myScaledImageToViewer.scale(myScaleFactor[0] > 0.0f ? cx / myScaleFactor[0] : 1.0f,
                                myScaleFactor[1] > 0.0f ? cy / myScaleFactor[1] : 1.0f);
    myScaledImageToViewer.scale(sx, 1.0f);
    myScaledImageToViewer.scale(1.0f, sy);
    myScaledImageToViewer.translate(float(myImagePan[0]), float(myImagePan[1]));
    // The inverses and the magnifier's matrix are derived from the two matrices above, so they
    // come last.
    myViewerToImage = invertScaleTranslate(myImageToViewer);
    myViewerToScaledImage = invertScaleTranslate(myScaledImageToViewer);
    updateMagniMatrix();
}

void
IV_State::updateMagniMatrix()
{
    // While myMagniZoom is off the matrix keeps its last contents; myMagnifying is the flag by
    // which the conversions choose it.
    if (!myMagniZoom)
        return;
    const float f = float(IV_Settings::magniZoomFactor());
    // The pointer's position is a pixel of the full-size image.
    float px = float(myMousePosition[0]), py = float(myMousePosition[1]);
    myImageToViewer.transform(px, py);
    myMagniImageToViewer = myScaledImageToViewer;
    // Scales about the pointer: it is moved to the origin, the image enlarged, and the pointer put
    // back. With f = 4 and the pointer at viewer pixel 100, pixel 110 goes to 140 while 100 stays.
    myMagniImageToViewer.translate(-px, -py);
    myMagniImageToViewer.scale(f, f);
    myMagniImageToViewer.translate(px, py);
}

// --- Pointer ---------------------------------------------------------------

void
IV_State::getMousePosition(int &x, int &y, bool scaled) const
{
    if (scaled)
    {
        // The stored position counts full-size pixels; at factor 0.5, pixel 101 is 50.5 and rounds
        // to 51 in the reduced image.
        x = roundHalfUp(double(myMousePosition[0]) * double(myScaleFactor[0]));
        y = roundHalfUp(double(myMousePosition[1]) * double(myScaleFactor[1]));
        return;
    }
    x = myMousePosition[0];
    y = myMousePosition[1];
}

void
IV_State::setMousePosition(int x, int y)
{
    if (x == myMousePosition[0] && y == myMousePosition[1])
        return;
    myMousePosition[0] = x;
    myMousePosition[1] = y;
    // The magnifier is centred on the pointer, so its matrix follows before listeners hear of the
    // move.
    updateMagniMatrix();
    notify(IV_Notify::MOUSE_POSITION, -1);
}


// --- Where the image lies --------------------------------------------------

void
IV_State::updateViewInfo()
{
    int w = -1, h = -1;
    IS_ImgGenerator *generator = getImageGenerator(-1);
    // Sizes of -1 make computeViewInfo fall back on the size of the image's box. They are set
    // again here in case the failed call wrote to them.
    if (!generator || !generator->getFullImageSize(w, h, myCurrentTime))
        w = h = -1;
    computeViewInfo(myViewInfo, w, h);
}

void
IV_State::updateViewInfo(int width, int height)
{
    computeViewInfo(myViewInfo, width, height);
}

bool
IV_State::getImageScreenBox(IM_Region &box, int index)
{
    IS_ImgGenerator *generator = getImageGenerator(index);
    if (!generator)
        return false;
    IM_ImgDesc desc;
    // Errors from reading the description go to this local list and are dropped with it. The list
    // must be popped before the function returns, hence ahead of the test of the result.
    UT_ErrorList dropped;
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    if (errors)
        errors->pushErrorList(&dropped);
    const bool found = generator->getImageDesc(desc, myCurrentTime);
    if (errors)
        errors->popErrorList();
    if (!found)
        return false;
    box = desc.getWindow();
    box.transform(myMagnifying ? myMagniImageToViewer : myScaledImageToViewer);
    return true;
}

void
IV_State::computeViewInfo(IV_ViewInfo &info, int width, int height)
{
    const int viewerH = myViewerSize[1];
    IM_Region box;
    if (getImageScreenBox(box, -1))
    {
        info.myDataX = box.getX();
        // The view info measures y from the opposite edge: in a viewer 600 high, a box at y 100
        // and 200 high starts at 600 - 300 = 300.
        info.myDataY = viewerH - (box.getY() + box.getHeight());
        info.myDataWidth = box.getWidth();
        info.myDataHeight = box.getHeight();
    }
    else
    {
        int w, h;
        getDefaultImageSize(w, h);
        info.myDataX = 0;
        info.myDataY = viewerH - h - 1;
        info.myDataWidth = w;
        info.myDataHeight = h;
    }
    float ox = 0.0f, oy = 0.0f;
    // Finds where image pixel (0, 0) falls on screen, through the magnifier when it is on.
    imageToViewerF(ox, oy);
    const int originX = int(ox), originY = int(oy);
    if (width <= 0 || height <= 0)
    {
        width = info.myDataWidth;
        height = info.myDataHeight;
    }
    int zx, zy;
    getZoomFactor(true, zx, zy);
    // The size is that of the full-size image, which a reduced one is
    // drawn as.
    double fw = double(width) * zoomScale(zx) * getDrawnScale(0);
    double fh = double(height) * zoomScale(zy) * getDrawnScale(1);
    if (myMagnifying)
    {
        const double f = double(IV_Settings::magniZoomFactor());
        fw *= f;
        fh *= f;
    }
    // The unrounded size is kept beside the rounded one because getUnitsPerPixel divides by it.
    info.myDisplayWidthF = float(fw);
    info.myDisplayHeightF = float(fh);
    info.myDisplayWidth = roundHalfUp(fw);
    info.myDisplayHeight = roundHalfUp(fh);
    info.myOriginX = originX;
    info.myOriginY = viewerH - (info.myDisplayHeight + originY);
}

// With unscaled set, x and y are pixels of the full-size image, else of the reduced one. The
// magnifier is left out either way.
void
IV_State::imageToViewer(int &x, int &y, bool unscaled) const
{
    (unscaled ? myImageToViewer : myScaledImageToViewer).transformToPixel(float(x), float(y), x, y);
}

void
IV_State::viewerToImage(int &x, int &y, bool unscaled) const
{
    (unscaled ? myViewerToImage : myViewerToScaledImage).transformToPixel(float(x), float(y), x, y);
}

// Follows the magnifier, unlike the integer conversion above, and takes pixels of the reduced
// image.
void
IV_State::imageToViewerF(float &x, float &y) const
{
    (myMagnifying ? myMagniImageToViewer : myScaledImageToViewer).transform(x, y);
}

// Does not take the magnifier into account, so it undoes imageToViewerF only while myMagnifying is
// off.
void
IV_State::viewerToImageF(float &x, float &y) const
{
    myViewerToScaledImage.transform(x, y);
}
