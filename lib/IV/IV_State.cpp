#include "IV_State.h"

#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IS_ImgConverter.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_Settings.h"
#include "SI_Notify.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Two float settings count as one when closer than this.
constexpr float theTolerance = 0.00001f;

bool
near(float a, float b)
{
    return std::fabs(a - b) < theTolerance;
}

// The scale a zoom factor stands for.
double
zoomScale(int zoom)
{
    return zoom >= 0 ? double(zoom) : 1.0 / double(-zoom);
}

int
roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

// Whether a pixel aspect asks for a correction: not square, and positive.
bool
correctsAspect(float aspect)
{
    return std::fabs(aspect - 1.0f) >= theTolerance && aspect > 0.0f;
}

// The notices after which the current image may lie elsewhere on screen.
bool
movesView(int type)
{
    switch (type)
    {
    case IV_Notify::SOURCE_CHANGED:
    case IV_Notify::NEW_SOURCE:
    case IV_Notify::CURRENT_BUFFER:
    case IV_Notify::IMAGE_GENERATOR:
    case IV_Notify::SOURCE_IMAGE:
    case IV_Notify::ERROR_CHANGED:
    case IV_Notify::REGION_OF_INTEREST:
    case IV_Notify::IMAGE_PAN:
    case IV_Notify::VIEWER_SIZE:
    case IV_Notify::ZOOM_FACTOR:
    case IV_Notify::SCALE_FACTOR:
    case IV_Notify::MAGNI_ZOOM_ON:
    case IV_Notify::FULLSCREEN_ON:
        return true;
    default:
        return false;
    }
}

// The inverse of a matrix made of scales and a translation only; the
// identity for a scale of 0. Built directly, since the general inverse
// refuses the tiny determinants of the strongest reductions.
UT_Matrix3
invertScaleTranslate(const UT_Matrix3 &m)
{
    UT_Matrix3 inverse;
    const float sx = m(0, 0), sy = m(1, 1);
    if (sx == 0.0f || sy == 0.0f)
        return inverse;
    inverse.translate(-m(2, 0), -m(2, 1));
    inverse.scale(1.0f / sx, 1.0f / sy);
    return inverse;
}

} // namespace

using Handlers = MSG_Handlers<IV_State>;

const Handlers IV_State::theHandlers = {
    Handlers::on<&IV_State::onCacheChanged>(IV_Notify::getTable(), IV_Notify::CACHE_CHANGED),
};

IV_State::IV_State()
    : myGenerators(size_t(NUM_BUFFERS), nullptr),
      mySourceImages(size_t(NUM_BUFFERS), nullptr),
      myConvertedImages(size_t(NUM_BUFFERS), nullptr),
      myErrors(size_t(NUM_BUFFERS)),
      myViewChannels(size_t(NUM_BUFFERS), -2),
      myBufferNames(size_t(NUM_BUFFERS), UT_CharString("empty"))
{
}

IV_State::~IV_State()
{
    for (int i = 0; i < myNumBuffers; ++i)
    {
        IS_ImgGenerator *generator = myGenerators[size_t(i)];
        myGenerators[size_t(i)] = nullptr;
        if (generator)
            generator->removeListener(getAddress());
        delete generator;
        delete mySourceImages[size_t(i)];
        delete myConvertedImages[size_t(i)];
        mySourceImages[size_t(i)] = nullptr;
        myConvertedImages[size_t(i)] = nullptr;
    }
}

MSG_Message *
IV_State::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Object::handleMessage(msg); });
}

void
IV_State::onCacheChanged(const IV_Notify &)
{
    notify(IV_Notify::CACHE_CHANGED, -1);
}

int
IV_State::bufferIndex(int index) const
{
    return index < 0 ? myCurrentBuffer : index;
}

void
IV_State::notify(int type, int value)
{
    auto *msg = new IV_Notify(getAddress(), type);
    msg->setValue(value);
    if (type == IV_Notify::MOUSE_POSITION && !myMagniZoom)
    {
        getInterface().postToListeners(msg);
        return;
    }
    if (movesView(type) || type == IV_Notify::MOUSE_POSITION)
    {
        updateViewInfo();
        // Another image may have another pixel aspect.
        if (myPixelRatioMode == RATIO_CHEAP)
            setZoomFactor(myZoom[0], myZoom[1]);
    }
    getInterface().sendToListeners(msg);
    delete msg;
}

// --- Buffers ---------------------------------------------------------------

void
IV_State::setCurrentBuffer(int index)
{
    if (!validBuffer(index) || index == myCurrentBuffer)
        return;
    myCurrentBuffer = index;
    notify(IV_Notify::CURRENT_BUFFER, index);
}

IS_ImgGenerator *
IV_State::getImageGenerator(int index) const
{
    index = bufferIndex(index);
    return validBuffer(index) ? myGenerators[size_t(index)] : nullptr;
}

void
IV_State::setImageGenerator(IS_ImgGenerator *generator, int index)
{
    index = bufferIndex(index);
    if (!validBuffer(index))
    {
        delete generator;
        return;
    }
    IS_ImgGenerator *old = myGenerators[size_t(index)];
    if (old == generator)
        return;
    myGenerators[size_t(index)] = generator;
    if (old)
    {
        old->removeListener(getAddress());
        delete old;
    }
    if (generator)
        generator->addListener(getAddress());
    notify(IV_Notify::IMAGE_GENERATOR, index);
}

void
IV_State::getDefaultImageSize(int &width, int &height) const
{
    width = 1;
    height = 1;
}

void
IV_State::setConverter(IS_ImgConverter *converter, int index)
{
    if (IS_ImgGenerator *generator = getImageGenerator(index))
        generator->setConverter(converter);
    else
        delete converter;
}

IS_ImgConverterPlugin *
IV_State::getConverterPlugin(int index) const
{
    IS_ImgGenerator *generator = getImageGenerator(index);
    return generator ? dynamic_cast<IS_ImgConverterPlugin *>(generator->getConverter()) : nullptr;
}

IM_Img *
IV_State::getSourceImage(int index) const
{
    index = bufferIndex(index);
    return validBuffer(index) ? mySourceImages[size_t(index)] : nullptr;
}

IM_Img *
IV_State::getConvertedImage(int index) const
{
    index = bufferIndex(index);
    return validBuffer(index) ? myConvertedImages[size_t(index)] : nullptr;
}

void
IV_State::setSourceImage(IM_Img *image, int index)
{
    index = bufferIndex(index);
    if (!validBuffer(index))
        return;
    IM_Img *&stored = mySourceImages[size_t(index)];
    if (!image && !stored)
        return;
    delete stored;
    stored = nullptr;
    IS_ImgGenerator *generator = myGenerators[size_t(index)];
    if (image && generator && generator->getSource())
        stored = image->clone("state source img");
    notify(IV_Notify::SOURCE_IMAGE, index);
}

void
IV_State::setConvertedImage(IM_Img *image, int index)
{
    index = bufferIndex(index);
    if (!validBuffer(index))
        return;
    IM_Img *&stored = myConvertedImages[size_t(index)];
    if ((!image && !stored) || (image && image == stored))
        return;
    delete stored;
    stored = nullptr;
    IS_ImgGenerator *generator = myGenerators[size_t(index)];
    if (image && generator && generator->getSource())
    {
        setError(nullptr, index);
        stored = image->clone("state converted img");
    }
    notify(IV_Notify::CONVERTED_IMAGE, index);
}

const char *
IV_State::getError(int index) const
{
    index = bufferIndex(index);
    if (!validBuffer(index))
        return "";
    const UT_CharString &text = myErrors[size_t(index)];
    return text.buffer() ? text.buffer() : "";
}

void
IV_State::setError(const char *text, int index)
{
    index = bufferIndex(index);
    if (!validBuffer(index))
        return;
    UT_CharString &stored = myErrors[size_t(index)];
    const char *now = text ? text : "";
    if (std::strcmp(stored.buffer() ? stored.buffer() : "", now) == 0)
        return;
    stored = now;
    notify(IV_Notify::ERROR_CHANGED, index);
}

int
IV_State::getViewChannel(int index) const
{
    index = bufferIndex(index);
    return validBuffer(index) ? myViewChannels[size_t(index)] : -2;
}

void
IV_State::setViewChannel(int channel, int index)
{
    // Here a negative index is buffer 0, not the current one.
    if (index < 0)
        index = 0;
    if (!validBuffer(index) || myViewChannels[size_t(index)] == channel)
        return;
    myViewChannels[size_t(index)] = channel;
    notify(IV_Notify::VIEW_CHANNEL, index);
}

const char *
IV_State::getBufferName(int index) const
{
    index = bufferIndex(index);
    if (!validBuffer(index))
        return "empty";
    const UT_CharString &name = myBufferNames[size_t(index)];
    return name.buffer() ? name.buffer() : "";
}

void
IV_State::setBufferName(const char *name, int index)
{
    index = bufferIndex(index);
    if (!validBuffer(index))
        return;
    const char *now = name ? name : "empty";
    UT_CharString &stored = myBufferNames[size_t(index)];
    if (std::strcmp(stored.buffer() ? stored.buffer() : "", now) == 0)
        return;
    stored = now;
    notify(IV_Notify::BUFFER_NAME, index);
    sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

// --- Region of interest ----------------------------------------------------

void
IV_State::setUseROI(bool use)
{
    myUseROI = use;
    for (IS_ImgGenerator *generator : myGenerators)
        if (generator)
            generator->setRoiCopyOver(use);
}

void
IV_State::setROIMode(bool use, bool edit)
{
    if (use == myUseROI && edit == myEditROI)
        return;
    if (use != myUseROI)
        setUseROI(use);
    myEditROI = edit;
    notify(IV_Notify::REGION_OF_INTEREST, -1);
}

void
IV_State::setROI(const IM_Region &region)
{
    if (region == myROI)
        return;
    myROI = region;
    if (myUseROI)
        notify(IV_Notify::REGION_OF_INTEREST, -1);
}

// --- View geometry ---------------------------------------------------------

void
IV_State::setImagePan(int x, int y)
{
    if (x == myImagePan[0] && y == myImagePan[1])
        return;
    myImagePan[0] = x;
    myImagePan[1] = y;
    updateMatrices();
    notify(IV_Notify::IMAGE_PAN, -1);
}

void
IV_State::setViewerSize(int width, int height)
{
    if (width == myViewerSize[0] && height == myViewerSize[1])
        return;
    myViewerSize[0] = width;
    myViewerSize[1] = height;
    notify(IV_Notify::VIEWER_SIZE, -1);
}

void
IV_State::getZoomFactor(bool effective, int &x, int &y) const
{
    const int *zoom = effective && myPixelRatioMode == RATIO_CHEAP ? myEffectiveZoom : myZoom;
    x = zoom[0];
    y = zoom[1];
}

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
    const int asked[2] = {myZoom[0], myZoom[1]};
    myZoom[0] = x;
    myZoom[1] = y;
    int oldZoom[2], newZoom[2];
    if (myPixelRatioMode == RATIO_CHEAP)
    {
        // A reduction by an odd factor cannot be halved for the width.
        if (y < -1 && y % 2 != 0)
            y += 1;
        int a = y;
        IM_ImgDesc desc;
        IS_ImgGenerator *generator = getImageGenerator(-1);
        if (generator && generator->getImageDesc(desc, myCurrentTime) &&
            correctsAspect(desc.getPixelAspect()))
        {
            const double de = double(desc.getPixelAspect()) * zoomScale(y);
            if (de < 1.0)
            {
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
    if (oldZoom[0] == newZoom[0] && oldZoom[1] == newZoom[1])
        return;

    const UT_Matrix3 oldImageToViewer = myImageToViewer;
    int pan[2] = {myImagePan[0], myImagePan[1]};
    for (int axis = 0; axis < 2; ++axis)
    {
        const double g = zoomScale(oldZoom[axis]);
        const double m = zoomScale(newZoom[axis]);
        const double half = double(myViewerSize[axis]) / 2.0;
        pan[axis] += roundHalfUp((half - double(pan[axis])) * (1.0 - m / g));
    }
    if (pan[0] != myImagePan[0] || pan[1] != myImagePan[1])
    {
        myImagePan[0] = pan[0];
        myImagePan[1] = pan[1];
        updateMatrices();
        notify(IV_Notify::IMAGE_PAN, -1);
    }
    updateMatrices();
    float mx = float(myMousePosition[0]), my = float(myMousePosition[1]);
    oldImageToViewer.transform(mx, my);
    myViewerToImage.transform(mx, my);
    setMousePosition(roundHalfUp(mx), roundHalfUp(my));
    notify(IV_Notify::ZOOM_FACTOR, -1);
}

void
IV_State::fitImage()
{
    centerImage();
    setZoomFactor(1, 1);
}

void
IV_State::centerImage()
{
    IM_Region box;
    bool any = false;
    for (int i = 0; i < 2 && i < myNumBuffers; ++i)
        if (const IM_Img *image = myConvertedImages[size_t(i)])
        {
            if (any)
                box.unionWith(image->getWindow());
            else
                box = image->getWindow();
            any = true;
        }
    if (!any)
    {
        int w, h;
        getDefaultImageSize(w, h);
        box = IM_Region(w, h, 0, 0);
    }
    const int w = box.getWidth(), h = box.getHeight();
    int zx, zy;
    getZoomFactor(true, zx, zy);
    const int offX = zx > 0 ? -(w >> 1) * zx : -(w >> 1) / (-zx);
    const int offY = zy > 0 ? -(h >> 1) * zy : -(h >> 1) / (-zy);
    setImagePan(((myViewerSize[0] - w) >> 1) - box.getX() + (w >> 1) + offX,
                ((myViewerSize[1] - h) >> 1) - box.getY() + (h >> 1) + offY);
}

void
IV_State::setScaleFactor(float x, float y)
{
    if (near(x, myScaleFactor[0]) && near(y, myScaleFactor[1]))
        return;
    myScaleFactor[0] = x;
    myScaleFactor[1] = y;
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
    setZoomFactor(nonZeroX ? 1 : 0, nonZeroY ? 1 : 0);
    notify(IV_Notify::PIXEL_RATIO_MODE, -1);
}

void
IV_State::updateMatrices()
{
    int zx, zy;
    getZoomFactor(true, zx, zy);
    const float sx = float(zoomScale(zx)), sy = float(zoomScale(zy));
    myImageToViewer.identity();
    myImageToViewer.scale(sx, 1.0f);
    myImageToViewer.scale(1.0f, sy);
    myImageToViewer.translate(float(myImagePan[0]), float(myImagePan[1]));
    myScaledImageToViewer.identity();
    myScaledImageToViewer.scale(myScaleFactor[0], myScaleFactor[1]);
    myScaledImageToViewer.scale(sx, 1.0f);
    myScaledImageToViewer.scale(1.0f, sy);
    myScaledImageToViewer.translate(float(myImagePan[0]), float(myImagePan[1]));
    myViewerToImage = invertScaleTranslate(myImageToViewer);
    myViewerToScaledImage = invertScaleTranslate(myScaledImageToViewer);
    updateMagniMatrix();
}

void
IV_State::updateMagniMatrix()
{
    if (!myMagniZoom)
        return;
    const float f = float(IV_Settings::magniZoomFactor());
    float px = float(myMousePosition[0]), py = float(myMousePosition[1]);
    myScaledImageToViewer.transform(px, py);
    myMagniImageToViewer = myScaledImageToViewer;
    myMagniImageToViewer.translate(-px, -py);
    myMagniImageToViewer.scale(f, f);
    myMagniImageToViewer.translate(px, py);
}

// --- Wipe ------------------------------------------------------------------

void
IV_State::setWipeValue(float value)
{
    if (value == myWipeValue)
        return;
    myWipeValue = value;
    notify(IV_Notify::WIPE_VALUE, -1);
}

void
IV_State::setWipeType(int type)
{
    if (type == myWipeType)
        return;
    myWipeType = type;
    notify(IV_Notify::WIPE_TYPE, -1);
}

void
IV_State::getWipeRegion(float region[4]) const
{
    std::copy(myWipeRegion, myWipeRegion + 4, region);
}

void
IV_State::setWipeRegion(const float region[4])
{
    bool same = true;
    for (int i = 0; i < 4; ++i)
        same = same && near(region[i], myWipeRegion[i]);
    if (same)
        return;
    std::copy(region, region + 4, myWipeRegion);
    notify(IV_Notify::WIPE_REGION, -1);
}

// --- Time and pointer ------------------------------------------------------

void
IV_State::setCurrentTime(const UT_Frame &time)
{
    if (myTimeHeld)
    {
        myHeldTime = time;
        myHeldTimeChanged = true;
        return;
    }
    if (time.compare(myCurrentTime) == 0)
        return;
    myCurrentTime = time;
    notify(IV_Notify::CURRENT_TIME, -1);
}

void
IV_State::holdTime(bool hold)
{
    if (hold)
    {
        myTimeHeld = true;
        return;
    }
    myTimeHeld = false;
    const bool changed = myHeldTimeChanged;
    myHeldTimeChanged = false;
    if (changed && myHeldTime.compare(myCurrentTime) != 0)
    {
        myCurrentTime = myHeldTime;
        notify(IV_Notify::CURRENT_TIME, -1);
    }
}

void
IV_State::getMousePosition(int &x, int &y, bool scaled) const
{
    if (scaled)
    {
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
    updateMagniMatrix();
    notify(IV_Notify::MOUSE_POSITION, -1);
}

void
IV_State::setHandleSize(int size)
{
    if (size == myHandleSize)
        return;
    myHandleSize = size;
    notify(IV_Notify::OVERLAY_HANDLE_SIZE, -1);
}

// --- Flipbook --------------------------------------------------------------

void
IV_State::setPlayMode(int mode)
{
    if (mode == myPlayMode)
        return;
    myPlayMode = mode;
    notify(IV_Notify::PLAY_MODE, -1);
}

void
IV_State::setPlayBehavior(int behavior)
{
    if (behavior == myPlayBehavior)
        return;
    myPlayBehavior = behavior;
    notify(IV_Notify::PLAY_BEHAVIOR, -1);
}

void
IV_State::setPlayRange(const UT_FrameRange &range)
{
    if (range == myPlayRange)
        return;
    myPlayRange = range;
    notify(IV_Notify::PLAY_RANGE, -1);
}

void
IV_State::setPlayBy(int by)
{
    // Playback steps by it and takes frames modulo it: never below 1.
    if (by < 1)
        by = 1;
    if (by == myPlayBy)
        return;
    myPlayBy = by;
    notify(IV_Notify::PLAY_BY, -1);
}

void
IV_State::setPlaySkip(bool skip)
{
    myPlaySkip = skip;
    notify(IV_Notify::PLAY_SKIP, -1);
}

void
IV_State::setPlayFps(float fps)
{
    // The playback clock divides by the rate.
    if (!std::isfinite(fps) || fps <= 0.0f || near(fps, myPlayFps))
        return;
    myPlayFps = fps;
    UT_CharString rate = UTfloatToText(fps);
    std::vector<char *> words = {const_cast<char *>(myUserTime.getStyleToken()),
                                 const_cast<char *>("fps"), rate.buffer()};
    UT_UserTime time = myUserTime;
    if (time.fromStrings(words))
        myUserTime = time;
    notify(IV_Notify::PLAY_FPS, -1);
}

void
IV_State::setRealFps(float fps)
{
    if (near(fps, myRealFps))
        return;
    myRealFps = fps;
    notify(IV_Notify::REAL_FPS, -1);
}

void
IV_State::setUserTime(const UT_UserTime &time)
{
    if (time == myUserTime)
        return;
    myUserTime = time;
    notify(IV_Notify::TIME_MODE, -1);
}

// --- Switches --------------------------------------------------------------

void
IV_State::setMagniZoom(bool on)
{
    if (on == myMagniZoom)
        return;
    myMagniZoom = on;
    updateMagniMatrix();
    notify(IV_Notify::MAGNI_ZOOM_ON, -1);
}

void
IV_State::setMagnifying(bool on)
{
    myMagnifying = on;
    updateViewInfo();
}

void
IV_State::setFullscreen(bool on)
{
    if (on == myFullscreen)
        return;
    myFullscreen = on;
    notify(IV_Notify::FULLSCREEN_ON, -1);
}

// --- Where the image lies --------------------------------------------------

void
IV_State::updateViewInfo()
{
    int w = -1, h = -1;
    IS_ImgGenerator *generator = getImageGenerator(-1);
    if (!generator || !generator->getImageSize(w, h, myCurrentTime))
        w = h = -1;
    computeViewInfo(myViewInfo, w, h);
}

bool
IV_State::getImageScreenBox(IM_Region &box, int index)
{
    IS_ImgGenerator *generator = getImageGenerator(index);
    if (!generator)
        return false;
    IM_ImgDesc desc;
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
    imageToViewerF(ox, oy);
    const int originX = int(ox), originY = int(oy);
    if (width <= 0 || height <= 0)
    {
        width = info.myDataWidth;
        height = info.myDataHeight;
    }
    int zx, zy;
    getZoomFactor(true, zx, zy);
    double fw = double(width) * double(myScaleFactor[0]) * zoomScale(zx);
    double fh = double(height) * double(myScaleFactor[1]) * zoomScale(zy);
    if (myMagnifying)
    {
        const double f = double(IV_Settings::magniZoomFactor());
        fw *= f;
        fh *= f;
    }
    info.myDisplayWidthF = float(fw);
    info.myDisplayHeightF = float(fh);
    info.myDisplayWidth = roundHalfUp(fw);
    info.myDisplayHeight = roundHalfUp(fh);
    info.myOriginX = originX;
    info.myOriginY = viewerH - (info.myDisplayHeight + originY);
}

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

void
IV_State::imageToViewerF(float &x, float &y) const
{
    (myMagnifying ? myMagniImageToViewer : myScaledImageToViewer).transform(x, y);
}

void
IV_State::viewerToImageF(float &x, float &y) const
{
    myViewerToScaledImage.transform(x, y);
}
