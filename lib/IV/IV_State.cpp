/*
 * Keeps the viewer's buffers, wipe, time, flipbook settings and switches, and tells listeners when
 * they change. The setters share one path: resolve the buffer index where there is one, compare
 * with the stored value, store, then call notify. Storing comes first because notify mostly
 * delivers at once, and a listener reads the new value back from the state. For types that can
 * move the image, notify also refreshes the view information before it sends. Generators and the
 * images kept per buffer belong to the state, which deletes them when they are replaced and at its
 * end.
 */
#include "IV_State.h"

#include "IM_Img.h"
#include "IS_ImgConverter.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "SI_Notify.h"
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
    // The bound is strict and absolute: 0.25 and 0.250001 are near, 0.25 and 0.2501 are not.
    return std::fabs(a - b) < theTolerance;
}

// The notices after which the current image may lie elsewhere on screen.
bool
movesView(int type)
{
    // A type not listed here leaves the view information as it is, so a new notice that can move
    // the image has to be added.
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

} // namespace

using Handlers = MSG_Handlers<IV_State>;

const Handlers IV_State::theHandlers = {
    Handlers::on<&IV_State::onCacheChanged>(IV_Notify::getTable(), IV_Notify::CACHE_CHANGED),
};

// Each per-buffer list gets its full length here, so an index that passes validBuffer can be used
// in all of them without another check.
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
        // The slot is emptied before the deletion, so that a lookup made meanwhile finds null and
        // not a generator half gone.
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
    // Passed on with -1, so the state's listeners are not told which buffer's generator sent it.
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
        // The posted message is delivered later and so is not deleted here, unlike the one sent at
        // once below.
        getInterface().postToListeners(msg);
        return;
    }
    if (movesView(type) || type == IV_Notify::MOUSE_POSITION)
    {
        // Has to come before the sending, so that listeners reading the view information see where
        // the image lies now. With MagniZoom on, a mouse move takes this path too.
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
        // The generator is taken over even when the index is refused, so the caller must not
        // delete it in either case.
        delete generator;
        return;
    }
    IS_ImgGenerator *old = myGenerators[size_t(index)];
    // Setting the same generator again must stop here, or the code below would delete the one just
    // stored.
    if (old == generator)
        return;
    // The new generator is in place before the old one is deleted, so a lookup in between finds
    // the new one. Null is allowed and leaves the buffer without a generator.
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
    // The cast gives null both for a generator without a converter and for a converter of another
    // kind.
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
    // Clearing a buffer that is already empty sends no notice.
    if (!image && !stored)
        return;
    delete stored;
    stored = nullptr;
    IS_ImgGenerator *generator = myGenerators[size_t(index)];
    // The state keeps its own clone and the caller keeps the image passed in. Without a generator
    // that has a source the image is not taken: the buffer ends up empty, and the notice is still
    // sent.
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
    // The stored image itself may be passed back in; it must stop here, as the deletion below
    // would destroy the image to be cloned.
    if ((!image && !stored) || (image && image == stored))
        return;
    delete stored;
    stored = nullptr;
    IS_ImgGenerator *generator = myGenerators[size_t(index)];
    if (image && generator && generator->getSource())
    {
        // A converted image clears the buffer's error. If there was one, its notice goes out
        // first, while the converted image slot is still null.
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
    // An empty text may have a null buffer; callers get a string in either case.
    return text.buffer() ? text.buffer() : "";
}

void
IV_State::setError(const char *text, int index)
{
    index = bufferIndex(index);
    if (!validBuffer(index))
        return;
    UT_CharString &stored = myErrors[size_t(index)];
    // Null and the empty string both mean no error, so going from one to the other is no change.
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
    // Null restores the name a buffer starts with, while an empty string is kept as an empty name.
    const char *now = name ? name : "empty";
    UT_CharString &stored = myBufferNames[size_t(index)];
    if (std::strcmp(stored.buffer() ? stored.buffer() : "", now) == 0)
        return;
    stored = now;
    notify(IV_Notify::BUFFER_NAME, index);
    // A new name sends a second, more general notice after the buffer's own.
    sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
}

// --- Region of interest ----------------------------------------------------

void
IV_State::setUseROI(bool use)
{
    // Sends no notice itself: setROIMode does so once both of its switches are stored, so
    // listeners never see one new and one old.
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
    // The region is stored even while it is not in use, but announced only when it is; turning it
    // on later sends the notice through setROIMode.
    if (myUseROI)
        notify(IV_Notify::REGION_OF_INTEREST, -1);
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
    // All four values must be near the stored ones to count as unchanged; a single one further off
    // replaces the whole region.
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
        // Only the latest time is kept: 5 and then 7 set during a hold give one notice, for 7, at
        // the release.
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
    // Holds are not counted, so one release ends any number of them.
    myTimeHeld = false;
    const bool changed = myHeldTimeChanged;
    // Cleared so that a second release without a new time does nothing.
    myHeldTimeChanged = false;
    // A time that was moved and then brought back during the hold gives no notice.
    if (changed && myHeldTime.compare(myCurrentTime) != 0)
    {
        myCurrentTime = myHeldTime;
        notify(IV_Notify::CURRENT_TIME, -1);
    }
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
    // Compared after the clamp, so 0 while the step is 1 counts as unchanged.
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
    // Has to live until fromStrings returns, since the word list below points into its buffer.
    UT_CharString rate = UTfloatToText(fps);
    std::vector<char *> words = {const_cast<char *>(myUserTime.getStyleToken()),
                                 const_cast<char *>("fps"), rate.buffer()};
    // Parsed into a copy, so that refused words leave the time display as it was. The playback
    // rate changes either way, and only its own notice is sent, not the time mode's.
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
    // Done before the notice, so that listeners find the matrix matching the switch.
    updateMagniMatrix();
    notify(IV_Notify::MAGNI_ZOOM_ON, -1);
}

void
IV_State::setMagnifying(bool on)
{
    myMagnifying = on;
    // Recomputed on every call, even when the switch keeps its value.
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
