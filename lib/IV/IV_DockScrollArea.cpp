/*
 * Draws the viewer's canvas and keeps the image window's blitter in step with the viewer state.
 * Notices arrive through the handler table, and the update methods copy images, channels, wipe,
 * pan and zoom from the state to the window that getImageWindow picks, the full-screen one or the
 * canvas's own. Size goes the other way, from layout and placeWindow to the state. The update
 * methods do nothing until there is both a state and a window, so setState and createWindow each
 * end in a full update, and the later of the two takes effect.
 */
#include "IV_DockScrollArea.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_Settings.h"
#include "IV_State.h"
#include "LO_Attributes.h"
#include "LO_AttributesList.h"
#include "LO_PickBase.h"
#include "RE_Event.h"
#include "RE_FullscreenWindow.h"
#include "UI_Action.h"
#include "UI_ActionDirection.h"
#include "UI_ActionSetValue.h"
#include "UI_Event.h"
#include "MSG_TimerNotify.h"
#include "PREF_Notify.h"
#include "RE_ImageBlit.h"
#include "RE_ImageWindow.h"
#include "UT_Matrix3.h"
#include "RE_Render.h"
#include "RE_Server.h"

#include <algorithm>
#include <cmath>

namespace {

typedef MSG_Handlers<IV_DockScrollArea> Handlers;

void
rgbOf(const UT_Color &c, float &r, float &g, float &b)
{
    // Converted on a copy, since toRGB changes the color it is called on.
    UT_Color rgb(c);
    rgb.toRGB();
    rgb.getValue(r, g, b);
}

// The straight-line distance of the two colors in RGB: 0 for equal ones, about 1.73 between black
// and white.
float
colorDistance(const UT_Color &a, const UT_Color &b)
{
    float ar, ag, ab, br, bg, bb;
    rgbOf(a, ar, ag, ab);
    rgbOf(b, br, bg, bb);
    return std::sqrt((ar - br) * (ar - br) + (ag - bg) * (ag - bg) + (ab - bb) * (ab - bb));
}

} // namespace

// Ties message tables and codes to methods; handleMessage supplies the base class's handling as
// the fallback. Play mode and play range share one handler, and so do the settings notices, which
// are sorted out by sender.
const Handlers IV_DockScrollArea::theHandlers = {
    Handlers::on<&IV_DockScrollArea::onCurrentBuffer>(
        IV_Notify::getTable(), IV_Notify::CURRENT_BUFFER),
    Handlers::on<&IV_DockScrollArea::onConvertedImage>(
        IV_Notify::getTable(), IV_Notify::CONVERTED_IMAGE),
    Handlers::on<&IV_DockScrollArea::onErrorChanged>(
        IV_Notify::getTable(), IV_Notify::ERROR_CHANGED),
    Handlers::on<&IV_DockScrollArea::onViewChannel>(
        IV_Notify::getTable(), IV_Notify::VIEW_CHANNEL),
    Handlers::on<&IV_DockScrollArea::onImagePan>(IV_Notify::getTable(), IV_Notify::IMAGE_PAN),
    Handlers::on<&IV_DockScrollArea::onViewerSize>(IV_Notify::getTable(), IV_Notify::VIEWER_SIZE),
    Handlers::on<&IV_DockScrollArea::onZoomFactor>(IV_Notify::getTable(), IV_Notify::ZOOM_FACTOR),
    Handlers::on<&IV_DockScrollArea::onScaleFactor>(
        IV_Notify::getTable(), IV_Notify::SCALE_FACTOR),
    Handlers::on<&IV_DockScrollArea::onWipeValue>(IV_Notify::getTable(), IV_Notify::WIPE_VALUE),
    Handlers::on<&IV_DockScrollArea::onWipeType>(IV_Notify::getTable(), IV_Notify::WIPE_TYPE),
    Handlers::on<&IV_DockScrollArea::onWipeRegion>(IV_Notify::getTable(), IV_Notify::WIPE_REGION),
    Handlers::on<&IV_DockScrollArea::onMousePosition>(
        IV_Notify::getTable(), IV_Notify::MOUSE_POSITION),
    Handlers::on<&IV_DockScrollArea::onOverlayHandleSize>(
        IV_Notify::getTable(), IV_Notify::OVERLAY_HANDLE_SIZE),
    Handlers::on<&IV_DockScrollArea::onPlayChanged>(IV_Notify::getTable(), IV_Notify::PLAY_MODE),
    Handlers::on<&IV_DockScrollArea::onPlayChanged>(IV_Notify::getTable(), IV_Notify::PLAY_RANGE),
    Handlers::on<&IV_DockScrollArea::onMagniZoomOn>(
        IV_Notify::getTable(), IV_Notify::MAGNI_ZOOM_ON),
    Handlers::on<&IV_DockScrollArea::onFullscreenOn>(
        IV_Notify::getTable(), IV_Notify::FULLSCREEN_ON),
    Handlers::on<&IV_DockScrollArea::onTimer>(MSG_TimerNotify::getTable(), 0),
    Handlers::on<&IV_DockScrollArea::onClose>(UI_Action::getTable(), UI_Action::CLOSE),
    Handlers::onThenBase<&IV_DockScrollArea::onQuit>(UI_Action::getTable(), UI_Action::QUIT),
    Handlers::on<&IV_DockScrollArea::onConfirmCancel>(UI_Action::getTable(),
                                                      UI_Action::CONFIRM_CANCEL),
    Handlers::onThenBase<&IV_DockScrollArea::onDeleted>(UI_Event::getTable(), UI_Event::DELETED),
    Handlers::on<&IV_DockScrollArea::onValueEvent>(UI_Event::getTable(), UI_Event::VALUE_CHANGE),
    Handlers::on<&IV_DockScrollArea::onNudge>(UI_Action::getTable(), UI_Action::NUDGE),
    Handlers::on<&IV_DockScrollArea::onSetValue>(UI_Action::getTable(), UI_Action::SET_VALUE),
    Handlers::on<&IV_DockScrollArea::onStepValue>(UI_Action::getTable(),
                                                  UI_Action::INCREMENT_VALUE,
                                                  UI_Action::DECREMENT_VALUE),
    Handlers::on<&IV_DockScrollArea::onSettings>(PREF_Notify::getTable(), PREF_Notify::BLOC_BEGIN,
                                                 PREF_Notify::ITEM_REMOVED),
    // While full screen, the full-screen window's redraws, pointer and key
    // events; the other input events are dropped.
    Handlers::on<&IV_DockScrollArea::onFullscreenRedraw>(RE_Event::getTable(), RE_Event::REDRAW),
    Handlers::on<&IV_DockScrollArea::onFullscreenInput>(RE_Event::getTable(), RE_Event::ENTER,
                                                        RE_Event::LEAVE),
    Handlers::on<&IV_DockScrollArea::onFullscreenInput>(RE_Event::getTable(),
                                                        RE_Event::LEFT_PRESS,
                                                        RE_Event::RIGHT_RELEASE),
    Handlers::on<&IV_DockScrollArea::onFullscreenMotion>(RE_Event::getTable(), RE_Event::MOTION),
    Handlers::on<&IV_DockScrollArea::onFullscreenKey>(RE_Event::getTable(), RE_Event::KEY_PRESS,
                                                      RE_Event::KEY_RELEASE),
    Handlers::on<&IV_DockScrollArea::onFullscreenDropped>(RE_Event::getTable(), RE_Event::QUIT,
                                                          RE_Event::CLOSE),
    Handlers::on<&IV_DockScrollArea::onFullscreenDropped>(RE_Event::getTable(), RE_Event::MOVE,
                                                          RE_Event::REFRESH),
    Handlers::on<&IV_DockScrollArea::onFullscreenDropped>(RE_Event::getTable(),
                                                          RE_Event::WHEEL_DOWN,
                                                          RE_Event::WHEEL_UP),
    Handlers::on<&IV_DockScrollArea::onFullscreenDropped>(RE_Event::getTable(), RE_Event::NONE),
};

IV_DockScrollArea::IV_DockScrollArea(int width, int height)
    : UI_ScrollInfinite(nullptr, nullptr, width, height), myClock(*this),
      myScrollXValue(100.0f, 50.0f, -1.0e6f, 1.0e6f), myScrollYValue(100.0f, 50.0f, -1.0e6f, 1.0e6f),
      myZoomValue(1.0f, 1.0f, -16.0f, 16.0f), myPopper(this, UI_MenuPopper::AT_POINTER)
{
    myZoomValue.setFloat(1.0f);
    // Watching starts with the values in place now; setState renews it, as others may have taken
    // their slots by then.
    watchValues(true);
    if (IV_Settings *settings = IV_Settings::get())
        settings->addListener(getAddress());
}

IV_DockScrollArea::~IV_DockScrollArea()
{
    // The watches and listener entries go first, so that no notice is sent to this address while
    // the rest is being taken down.
    watchValues(false);
    if (IV_Settings *settings = IV_Settings::get())
        settings->removeListener(getAddress());
    // Detaches from the state and from the clock through the same path as a change of state; with
    // null no update follows.
    setState(nullptr);
    dropLens();
    // A shared look is used by others as well and must not be deleted here.
    if (myPickBoxLook && !myPickBoxLook->hasKindFlag(LO_Look::KIND_SHARED))
        delete myPickBoxLook;
    // The grab is held by the server, not by this object, and would otherwise outlast it.
    if (myKeyboardGrabbed && RE_Server::get())
        RE_Server::get()->grabKeyboard(nullptr);
    dropCursors();
    delete myFullscreen;
}

MSG_Message *
IV_DockScrollArea::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_ScrollInfinite::handleMessage(msg); });
}

void
IV_DockScrollArea::setState(IV_State *state)
{
    // Setting the same state again changes nothing, so the listener is not added a second time.
    if (state == myState)
        return;
    if (myState)
        myState->removeListener(getAddress());
    myState = state;
    myClock.setState(state);
    if (myState)
    {
        // The values may have been put in the slots since.
        watchValues(false);
        watchValues(true);
        // Set again here because the zoom value in the slot may not be the one the constructor
        // gave this range.
        getZoomValue().setRange(-16.0f, 16.0f);
        myState->addListener(getAddress());
        // Catches up with all that the state held before this object began to listen.
        fullUpdate();
    }
}

// The window the blitter settings go to. The full-screen window takes precedence while it exists.
// The result is null before createWindow, or when the own window is of another type, so callers
// have to test it.
RE_ImageWindow *
IV_DockScrollArea::getImageWindow() const
{
    if (myFullscreen)
        return myFullscreen;
    return dynamic_cast<RE_ImageWindow *>(getOwnWindow());
}

void
IV_DockScrollArea::createWindow()
{
    if (getOwnWindow())
        return;
    // Without a window to be the parent nothing is made, and a later call can still succeed.
    RE_Window *parentWindow = getWindow();
    if (!parentWindow)
        return;
    setWindow(new RE_ImageWindow(getAddress(), parentWindow));
    // A state set before the window existed could not be shown then, so it is pushed in full now.
    fullUpdate();
}

void
IV_DockScrollArea::goHome(bool)
{
    if (myState)
        myState->fitImage();
}

void
IV_DockScrollArea::goCenter()
{
    if (myState)
        myState->centerImage();
}

// Keeps node overlays behind the others in the child list. With children A, N1, N2, where the last
// two are node overlays, adding B gives A, B, N1, N2, while a further node overlay goes to the
// end. An overlay without a creator is placed as an ordinary one. The order matters to
// getInputOverlay, which searches from the end.
void
IV_DockScrollArea::addOverlay(IV_Overlay *overlay)
{
    if (!overlay)
        return;
    const IV_OverlayCreator *creator = overlay->getCreator();
    if (!creator || !creator->isNodeOverlay())
    {
        const std::vector<UI_Feel *> &children = getChildren();
        for (size_t i = 0; i < children.size(); ++i)
        {
            auto *other = dynamic_cast<IV_Overlay *>(children[i]);
            if (other && other->getCreator() && other->getCreator()->isNodeOverlay())
            {
                insertChild(int(i), overlay);
                // Leaves at once, since the list being walked has just changed.
                return;
            }
        }
    }
    addChild(overlay);
}

// Searches the children from the end, so of several overlays that take input the last one in the
// list gets it. Null when there is none.
IV_Overlay *
IV_DockScrollArea::getInputOverlay() const
{
    const std::vector<UI_Feel *> &children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        auto *overlay = dynamic_cast<IV_Overlay *>(*it);
        if (overlay && overlay->getCreator() && overlay->getCreator()->isInputOverlay())
            return overlay;
    }
    return nullptr;
}

// The size that layout, the wipe region and the error box all work from. In full screen it is the
// full-screen size, whatever the widget asked for; otherwise it is the requested size, with a
// negative one taken as 0.
void
IV_DockScrollArea::canvasSize(int &width, int &height)
{
    if (myFullscreen)
    {
        width = myFullWidth;
        height = myFullHeight;
        return;
    }
    width = std::max(0, getRequestedWidth());
    height = std::max(0, getRequestedHeight());
}

void
IV_DockScrollArea::layout()
{
    if (isLayoutValid())
        return;
    bool previous = beginLayout();
    // A canvas that was never given a size gets its natural one before the size is read below.
    if (getRequestedWidth() <= 0 || getRequestedHeight() <= 0)
        setNaturalSize();
    int width, height;
    canvasSize(width, height);
    // Each overlay spans the whole canvas rather than a place of its own.
    IV_Overlay::coverAll(getChildren(), width, height);
    endLayout(previous);
    // The state hears of the size last, once the overlays have theirs and the layout has ended, so
    // whoever reacts to it finds the canvas finished.
    if (myState)
        myState->setViewerSize(width, height);
}

// Reports the size here as well, because layout returns early when it is still valid and would
// then tell the state nothing.
void
IV_DockScrollArea::placeWindow()
{
    UI_ScrollInfinite::placeWindow();
    if (myState)
    {
        int width, height;
        canvasSize(width, height);
        myState->setViewerSize(width, height);
    }
}

void
IV_DockScrollArea::refresh(UI_RefreshMode mode, const RE_Rect *area)
{
    // Set at every refresh, so that a changed outside color is in the window by the next drawing
    // without a handler of its own.
    if (RE_ImageWindow *window = getImageWindow())
        if (IV_Settings *settings = IV_Settings::get())
            window->setBackgroundColor(settings->getOutsideColor());
    if (!myFullscreen)
    {
        UI_ScrollInfinite::refresh(mode, area);
        return;
    }
    // The full-screen window collects the damage: drawn at once, or (kind
    // 2) from the queue, one redraw for each growth of the damage.
    RE_Event *redraw = area ? myFullscreen->addDamage(*area)
                            : myFullscreen->addDamage(0, 0, myFullWidth, myFullHeight);
    // The other modes draw before returning. The event is then not needed and is deleted, which
    // does nothing when it is null; the damage stays recorded in the window for the redraw.
    if (mode != UI_REFRESH_POSTED && mode != UI_REFRESH_YIELDING)
    {
        delete redraw;
        redrawFullscreen();
    }
    else if (redraw)
    {
        redraw->setSender(getAddress());
        getInterface().postMessage(redraw, getAddress());
    }
}

// --- Geometry --------------------------------------------------------------

void
IV_DockScrollArea::wipeRegionPixels(const float f[4], int width, int height, int &x, int &y,
                                    int &w, int &h)
{
    // Turns fractions of the canvas into pixels by rounding each edge by itself, with both edges
    // counted in the size. For a region of 0.25, 0.25, 0.5, 0.5 on a canvas of 400 by 200, the
    // left edge is 100 and the right one 300, so the width is 201; top and bottom are 50 and 150,
    // so the height is 101.
    x = int(std::floor(float(width) * f[0] + 0.5f));
    y = int(std::floor(float(height) * f[1] + 0.5f));
    // An empty canvas needs its own case: both edges would fall on 0 and the count below would
    // still give a size of 1.
    if (width < 1 || height < 1)
    {
        w = h = 0;
        return;
    }
    int x1 = int(std::floor((f[0] + f[2]) * float(width) + 0.5f));
    int y1 = int(std::floor((f[1] + f[3]) * float(height) + 0.5f));
    w = x1 - x + 1;
    h = y1 - y + 1;
}

// Rounds to the nearest whole number, limits it to -16 to 16 and steps over 0 and -1, neither of
// which is returned. So 2.5 gives 3, 0.4 gives 1, -0.6 gives -2 and 20 gives 16.
int
IV_DockScrollArea::zoomFromControl(float value)
{
    int d = std::max(-16, std::min(16, int(std::floor(value + 0.5f))));
    if (d == 0)
        return 1;
    if (d == -1)
        return -2;
    return d;
}

// The state writes color as -2 and luminance as -1, the blitter has its own constants for them,
// and other channel numbers pass unchanged. toStateChannel is the way back, so the two have to be
// changed together.
int
IV_DockScrollArea::toBlitChannel(int channel)
{
    if (channel == -2)
        return RE_ImageBlit::VIEW_COLOR;
    if (channel == -1)
        return RE_ImageBlit::VIEW_LUMINANCE;
    return channel;
}

int
IV_DockScrollArea::toStateChannel(int channel)
{
    if (channel == RE_ImageBlit::VIEW_COLOR)
        return -2;
    if (channel == RE_ImageBlit::VIEW_LUMINANCE)
        return -1;
    return channel;
}

// Tries the text color, its complement and the doubled complement in turn and returns the first
// that is at least 0.25 away from the outside color. Mid gray 0.5 on the same gray has itself as
// complement, at distance 0 again; doubled it becomes white, about 0.87 away, and is returned.
UT_Color
IV_DockScrollArea::contrastColor(const UT_Color &text, const UT_Color &outside)
{
    const float near = 0.25f;
    if (colorDistance(text, outside) >= near)
        return text;
    float r, g, b;
    rgbOf(text, r, g, b);
    UT_Color c(UT_Color::RGB, 1.0f - r, 1.0f - g, 1.0f - b);
    if (colorDistance(c, outside) >= near)
        return c;
    rgbOf(c, r, g, b);
    c = UT_Color(UT_Color::RGB, std::min(1.0f, r * 2.0f), std::min(1.0f, g * 2.0f),
                 std::min(1.0f, b * 2.0f));
    if (colorDistance(c, outside) >= near)
        return c;
    rgbOf(c, r, g, b);
    // Adding 1 to each component and limiting it to 1 gives white, which is returned without
    // another test.
    return UT_Color(UT_Color::RGB, std::min(1.0f, r + 1.0f), std::min(1.0f, g + 1.0f),
                    std::min(1.0f, b + 1.0f));
}

// --- Keeping the blitter in step ---------------------------------------------

IM_Img *
IV_DockScrollArea::displayable(IM_Img *image)
{
    // Lets through 8-bit images only; for another depth, or no image, the window gets null and the
    // buffer has nothing to blit.
    return image && image->getBitDepth() == IM_BitDepth::UINT8 ? image : nullptr;
}

// Hands the window both buffers' images, each with the frame it belongs in. The frame is the
// region of interest when that is in use, else the full size the generator reports for the current
// time. If no size can be had, the frame stays as constructed.
void
IV_DockScrollArea::updateImages()
{
    RE_ImageWindow *window = getImageWindow();
    if (!myState || !window)
        return;
    IM_Region frames[2];
    for (int i = 0; i < 2; ++i)
    {
        if (myState->getUseROI())
        {
            // The region is in full-size pixels, the images at the scale
            // factor.
            float sx = 1.0f, sy = 1.0f;
            myState->getScaleFactor(sx, sy);
            UT_Matrix3 scaled;
            scaled.identity();
            scaled.scale(sx, sy);
            // Fetched anew for each buffer, since the transform changes the region in place. At a
            // scale factor of 0.5 a region 200 pixels wide becomes 100 wide.
            frames[i] = myState->getROI();
            frames[i].transform(scaled);
            continue;
        }
        int w = 0, h = 0;
        IS_ImgGenerator *generator = myState->getImageGenerator(i);
        if (generator && generator->getImageSize(w, h, myState->getCurrentTime()))
            frames[i] = IM_Region(w, h, 0, 0);
    }
    window->setImages(displayable(myState->getConvertedImage(0)), frames[0],
                      displayable(myState->getConvertedImage(1)), frames[1]);
    // The lens's blitter knows the window's images of its last blit only.
    myLensStale = true;
}

// Passes each buffer's channel to the window, after checking that the image has such a channel.
void
IV_DockScrollArea::updateChannels()
{
    RE_ImageWindow *window = getImageWindow();
    if (!myState || !window)
        return;
    for (int i = 0; i < 2; ++i)
    {
        int channel = myState->getViewChannel(i);
        // The negative numbers are color and luminance, which do not name a single channel and
        // need no check.
        if (channel >= 0)
        {
            IM_ImgDesc desc;
            IS_ImgGenerator *generator = myState->getImageGenerator(i);
            // Channels count from 0, so channel 3 of an image with three channels does not exist
            // and falls back to color, while channel 2 stays. If the description cannot be had,
            // the choice is left as it is.
            if (generator && generator->getImageDesc(desc, myState->getCurrentTime()) &&
                desc.getChannels() <= channel)
            {
                // Written back to the state too, so that what it reports agrees with what is
                // shown. An update set off by this finds a negative channel and does not come here
                // again.
                myState->setViewChannel(-2, i);
                channel = -2;
            }
        }
        if (i == 0)
            window->setChannelA(toBlitChannel(channel));
        else
            window->setChannelB(toBlitChannel(channel));
    }
}

// The state keeps the region as fractions and the window wants pixels, so this has to run again
// whenever the canvas changes size, not just when the region does.
void
IV_DockScrollArea::updateWipeRegion()
{
    RE_ImageWindow *window = getImageWindow();
    if (!myState || !window)
        return;
    int width, height;
    canvasSize(width, height);
    float region[4];
    myState->getWipeRegion(region);
    int x, y, w, h;
    wipeRegionPixels(region, width, height, x, y, w, h);
    window->setWipeRegion(x, y, w, h);
}

void
IV_DockScrollArea::fullUpdate()
{
    RE_ImageWindow *window = getImageWindow();
    if (!myState || !window)
        return;
    commitGeometry();
    updateImages();
    updateChannels();
    window->setWipeType(myState->getWipeType());
    window->setWipeAmount(myState->getWipeValue());
    updateWipeRegion();
    int x, y;
    myState->getImagePan(x, y);
    window->setPan(x, y);
    // The same two variables are used again, now for the zoom; the pan has already been handed
    // over.
    myState->getDisplayZoom(x, y);
    window->setZoom(x, y);
    // One posted redraw at the end covers all the settings made above.
    refresh(UI_REFRESH_POSTED);
}

void
IV_DockScrollArea::onSettings(const PREF_Notify &msg)
{
    IV_Settings *settings = IV_Settings::get();
    // Notices from other preference objects are ignored.
    if (!settings || msg.getSender() != settings->getAddress())
        return;
    // A lens made under the old settings must not be kept. The canvas itself needs a redraw only
    // while the lens is showing.
    dropLens();
    if (myState && myState->getMagniZoom())
        refresh(UI_REFRESH_POSTED);
}

bool
IV_DockScrollArea::onNudge(const UI_ActionDirection &action)
{
    IV_Overlay *overlay = getInputOverlay();
    // With no overlay to take the step the action is reported as not handled.
    if (!overlay)
        return false;
    overlay->nudgeStep(action.getDirection(), action.getLarge());
    return true;
}

bool
IV_DockScrollArea::onTimer(const MSG_TimerNotify &msg)
{
    // The clock judges by the id, and its answer is returned as it is, so a timer it does not
    // claim is not reported as handled.
    return myClock.tick(msg.getId());
}

// --- The clock's host --------------------------------------------------------

int
IV_DockScrollArea::countPendingImages()
{
    return myState ? IV_PlayClock::countPendingImages(*myState) : 0;
}

void
IV_DockScrollArea::setDoubleBuffer(bool on)
{
    if (RE_ImageWindow *window = getImageWindow())
        window->setDoubleBuffer(on);
}

// Pushes just the images, as pan, zoom, wipe and channels already stand in the window and do not
// come from the frame. The redraw is posted rather than done here.
void
IV_DockScrollArea::showFrame()
{
    updateImages();
    refresh(UI_REFRESH_POSTED);
}

double
IV_DockScrollArea::getLastDrawSeconds()
{
    RE_ImageWindow *window = getImageWindow();
    // Without a window, or before its first drawing, the time is 0 rather than a meaningless
    // figure.
    if (!window || window->getDrawTime().isNever())
        return 0.0;
    const OS_Time &t = window->getDrawTime();
    // Two seconds and 500000 microseconds give 2.5.
    return double(t.getSeconds()) + double(t.getMicroseconds()) * 1e-6;
}

// --- Drawing -----------------------------------------------------------------

const char *const IV_DockScrollArea::theWaitsForUpdate =
    "Manual update mode: press Update to show the image";
// Shown for a buffer with neither image nor error text: this one while its generator is busy, the
// next one when it is idle.
const char *const IV_DockScrollArea::theComputing = "Computing the image...";
const char *const IV_DockScrollArea::theNotComputed = "The image has not been computed yet";

// Words for a buffer that has a source but no converted image; empty when there is nothing to
// report, which drawErrorBox takes as no box. A buffer with an image is passed over even if it has
// an error.
std::string
IV_DockScrollArea::getErrorText() const
{
    std::string text;
    if (!myState)
        return text;
    static const char *const theHeads[2] = {"ERROR in front buffer:\n",
                                           "ERROR in reference buffer:\n"};
    for (int i = 0; i < 2; ++i)
    {
        IS_ImgGenerator *generator = myState->getImageGenerator(i);
        if (!generator || !generator->getSource() || myState->getConvertedImage(i))
            continue;
        // An empty string, not null, is expected for no error, since the first character is read
        // below.
        const char *error = myState->getError(i);
        // A buffer whose update mode takes no change by itself (Manual) has
        // no image until Update, and no error either: the box says so
        // rather than show its heading alone.
        if (!*error && generator->getChangeMask() == 0 && generator->hasPendingChanges() &&
            !generator->isBusy())
            error = theWaitsForUpdate;
        // Nor is the heading shown alone while the first image is on its way.
        else if (!*error)
            error = generator->isBusy() ? theComputing : theNotComputed;
        text = std::string(theHeads[i]) + error;
    }
    return text;
}

void
IV_DockScrollArea::drawErrorBox(RE_Render &r)
{
    std::string text = getErrorText();
    if (text.empty())
        return;
    int width, height;
    canvasSize(width, height);
    // White outline and black text serve when there is no attributes list to take the theme's
    // colors from.
    UT_Color outline(UT_Color::RGB, 1, 1, 1), color(UT_Color::RGB, 0, 0, 0);
    RE_Font *font = nullptr;
    if (LO_AttributesList *list = LO_AttributesList::get())
        if (LO_Attributes *attrs = list->getAttributes(0))
        {
            outline = attrs->getBackground();
            color = attrs->getForeground();
            font = attrs->getFont();
        }
    // The outside color is also the window's background, so text too close to it would be hard to
    // read.
    if (IV_Settings *settings = IV_Settings::get())
        color = contrastColor(color, settings->getOutsideColor());
    // The box covers the middle half of the canvas. Its size is the difference of two rounded
    // quarter points, which keeps the far edge at three quarters: a width of 402 gives x 99 and w
    // 301 - 100 = 201.
    int x = width / 4 - 1, y = height / 4 - 1;
    int w = 3 * width / 4 - width / 4, h = 3 * height / 4 - height / 4;
    r.pushLineWidth(3);
    r.pushColor(outline);
    r.drawRectI(x, y, w, h);
    r.popColor();
    r.popLineWidth();
    // The text is set in by 5 pixels on each side, so a box of 10 or less has no room left for it.
    if (w > 10 && h > 10)
    {
        // Without the theme's font the server's fixed font still shows it.
        if (!font && RE_Server::get())
            font = RE_Server::get()->getFont("fixed");
        if (font)
            r.setFont(font);
        // Long lines are cut at the box rather than run over the image.
        r.pushClip(x + 5, y + 5, w - 10, h - 10);
        r.pushColor(color);
        r.drawText(6, x + 5, y + 5, w - 10, h - 10, text.c_str());
        r.popColor();
        r.popClip();
    }
}

void
IV_DockScrollArea::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    // A full drawing covers any rubber band on the window.
    if (myPickBoxLook)
        myPickBoxLook->resetPick();
    // The order sets what lies on top: the error box first, then the base class's drawing, then
    // the lens and last the pick box.
    drawErrorBox(r);
    UI_ScrollInfinite::draw(r);
    // Lens and pick box are left out of a picking pass, which looks for what is under the pointer
    // and must not find these.
    if (myState && myState->getMagniZoom() && !r.isPicking())
        drawLens(r);
    if (myPickBoxState == 2 && !r.isPicking())
        drawPickBox(r);
}
