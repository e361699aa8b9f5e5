#ifndef IV_DockScrollArea_h
#define IV_DockScrollArea_h

#include "IV_PlayClock.h"
#include "MSG_Handlers.h"
#include "UI_MenuPopper.h"
#include "UI_ScrollInfinite.h"
#include "UI_ScrollValue.h"
#include "UT_Color.h"

#include <string>
#include <utility>
#include <vector>

class IM_Img;
class IV_AbsContextMenu;
class IV_Notify;
class IV_Overlay;
class IV_State;
class LO_PickBase;
class MSG_TimerNotify;
class PREF_Notify;
class RE_BaseDisplayImg;
class RE_FullscreenWindow;
class RE_ImageBlit;
class RE_ImageWindow;
class UI_Action;
class UI_ActionDirection;
class UI_ActionSetValue;
class UI_Event;

// The viewer's canvas: the area of a viewer dock in which the images of
// buffers 0 (front) and 1 (reference) are shown through an image window,
// whose blitter it keeps in step with the viewer state (images with their
// data windows, channels, wipe type, amount and region, pan and zoom), with
// the error box of a buffer whose image failed, the overlays of the viewer
// as its children and the flipbook clock.
//
// The blitter takes 8-bit images only and does not check, so only 8-bit
// converted images are handed to it. Canvas coordinates have their origin
// at the bottom left: the window pixel (x, y) is (x, H - 1 - y).
class IV_DockScrollArea : public UI_ScrollInfinite, public IV_PlayClock::Host
{
public:
    // The zoom keys step through 1/16 to 16.
    static constexpr int ZOOM_STEPS = 15;

    IV_DockScrollArea(int width = 0, int height = 0);
    // Leaves the state; the image window goes with the feel.
    ~IV_DockScrollArea() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The full-screen window while full screen.
    RE_Window *getWindow() const override;
    // Keeps its size (the natural one while it has none), gives every
    // overlay the whole canvas and tells the state the viewer size.
    void layout() override;
    void placeWindow() override;
    void refresh(UI_RefreshMode mode, const RE_Rect *area = nullptr) override;
    // The error box, then the overlays (the window painted the images).
    void draw(RE_Render &r) override;
    // Makes the image window.
    void createWindow() override;
    // Pointer and key input go to the input overlay (see getInputOverlay);
    // the pointer's image pixel becomes the state's mouse position.
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    bool handleKey(RE_Event *event) override;
    // The right button pops the context menu of the current buffer up at
    // the pointer, and its release takes it down.
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    // Picks of a colour (UI_Color) on the image: a box (pick style 0), or
    // points (style 1) whose pixel values are gathered and folded.
    UI_Feel *pickAccepts(const MSG_Address &data, RE_Event &event) override;
    void pickNotify(const MSG_Address &data, int phase, RE_Event &event) override;
    void goHome(bool redraw) override;
    void goCenter() override;

    // Leaves the old state and listens to the new one, then a full update.
    void setState(IV_State *state);
    IV_State *getState() const { return myState; }
    // Not owned; the dock sets it.
    void setContextMenu(IV_AbsContextMenu *menu) { myContextMenu = menu; }
    IV_AbsContextMenu *getContextMenu() const { return myContextMenu; }
    const UI_MenuPopper &getMenuPopper() const { return myPopper; }
    // Overlays of types without the node-overlay flag go before the first
    // node overlay, so node overlays are drawn last.
    void addOverlay(IV_Overlay *overlay);
    // The last overlay whose type takes input, or null.
    IV_Overlay *getInputOverlay() const;
    // The window the images are shown in: the full-screen one while full
    // screen, else the canvas's own.
    RE_ImageWindow *getImageWindow() const;
    RE_FullscreenWindow *getFullscreenWindow() const { return myFullscreen; }
    void beginDraw(RE_Render &r, const RE_Rect &area) override;
    // While full screen the cursors are a stack of (owner, cursor) shown
    // on the full-screen window; otherwise the feel's own.
    void setCursor(int cursor, const MSG_Address &owner) override;
    void pushCursor(int cursor, const MSG_Address &owner) override;
    void popCursor() override;
    int getFullscreenCursor() const;
    IV_PlayClock &getClock() { return myClock; }
    // The scroll values (the pan is (-horizontal, vertical)) and the zoom
    // control (-16 to 16, the vertical zoom) the scroll bars and the zoom
    // widget show: those the scroll area put in the canvas's slots (see
    // IV_DockWorkArea), else the canvas's own.
    UI_Value &getScrollXValue() const;
    UI_Value &getScrollYValue() const;
    UI_Value &getZoomValue() const;
    // The children are not moved by the scroll and scale values: they
    // cover the canvas, and the pan and zoom reach the image through the
    // state.
    bool buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset) override;

    // The blitter brought in step with the whole state.
    void fullUpdate() override;

    bool hasKeyboardGrab() const { return myKeyboardGrabbed; }
    bool hasLens() const { return myLensImage != nullptr; }
    // The text of the error box; empty when no buffer failed or waits for
    // an update.
    std::string getErrorText() const;
    // The box's reason for a buffer that waits for Update.
    static const char *const theWaitsForUpdate;
    // Its reason for a buffer whose first image is still being computed
    // (behind a render's frames, for one), and for one not yet asked for.
    static const char *const theComputing;
    static const char *const theNotComputed;

    // The wipe region (fractions of the canvas) in canvas pixels.
    static void wipeRegionPixels(const float region[4], int width, int height, int &x, int &y,
                                 int &w, int &h);
    // The zoom the zoom control's value asks for: rounded into -16..16, 0
    // as 1, -1 as -2.
    static int zoomFromControl(float value);
    // The zoom the steps away from the zoom (in when positive), through
    // ... 1/3, 1/2, 1, 2, 3 ..., kept within 1/16 and 16.
    static int zoomStep(int zoom, int steps);
    // The state's view channel (-2 colour, -1 luminance, n channel n) as
    // the blitter's (-1 colour, -2 luminance), and back.
    static int toBlitChannel(int channel);
    static int toStateChannel(int channel);
    // Window rows against canvas rows (y up) in a canvas of the height.
    static int windowToCanvasY(int y, int height) { return height - 1 - y; }
    // The text colour of the error box against the outside colour: kept,
    // or inverted, brightened, lightened until far enough (0.25) from it.
    static UT_Color contrastColor(const UT_Color &text, const UT_Color &outside);

    // The clock's host.
    int countPendingImages() override;
    void setDoubleBuffer(bool on) override;
    void showFrame() override;
    double getLastDrawSeconds() override;
    const MSG_Address &getTickTarget() const override { return getAddress(); }

private:
    // The viewer state's notices; one from another state is let be.
    void onCurrentBuffer(const IV_Notify &msg);
    void onMousePosition(const IV_Notify &msg);
    void onMagniZoomOn(const IV_Notify &msg);
    void onConvertedImage(const IV_Notify &msg);
    // The play mode or range changed: the play clock follows.
    void onPlayChanged(const IV_Notify &msg);
    void onErrorChanged(const IV_Notify &msg);
    void onViewChannel(const IV_Notify &msg);
    void onImagePan(const IV_Notify &msg);
    void onViewerSize(const IV_Notify &msg);
    void onWipeRegion(const IV_Notify &msg);
    void onZoomFactor(const IV_Notify &msg);
    void onScaleFactor(const IV_Notify &msg);
    void onWipeValue(const IV_Notify &msg);
    void onWipeType(const IV_Notify &msg);
    void onOverlayHandleSize(const IV_Notify &msg);
    void onFullscreenOn(const IV_Notify &msg);
    // The image window when the notice is from this canvas's state; null
    // otherwise.
    RE_ImageWindow *stateWindow(const IV_Notify &msg) const;
    // The window's zoom follows the state's display zoom.
    void followZoom(RE_ImageWindow &window);
    // Close and cancel leave full screen and are taken; quit leaves it and
    // goes on. Not full screen, none is taken.
    bool onClose(const UI_Action &action);
    void onQuit(const UI_Action &action);
    bool onConfirmCancel(const UI_Action &action);
    // Leaves full screen; false when the canvas was not full screen.
    bool leaveFullscreen();
    // The viewer settings changed: the lens is made afresh.
    void onSettings(const PREF_Notify &msg);
    // A nudge moves what the input overlay edits, when there is one; it is
    // handled here and not dispatched again.
    bool onNudge(const UI_ActionDirection &action);
    // A deleted feel's cursors leave the stack.
    void onDeleted(const UI_Event &event);
    void showTopCursor();
    // Joins or leaves the interest list of a cursor owner other than the
    // canvas, as its entries come and go.
    void watchCursorOwner(const MSG_Address &owner, bool watch);
    // Empties the cursor stack, leaving the owners' lists.
    void dropCursors();
    // On fullscreen_on: makes or deletes the full-screen window (with the
    // keyboard grab), then swaps the pan and zoom with the other mode's.
    void switchFullscreen();
    // The state's mouse position from the pointer of the event.
    void trackPointer(const RE_Event &event);
    // A scroll value changed: the pan follows at once. The zoom control
    // changed (set or dragged): the vertical zoom follows, keeping the
    // difference between the axes; a set is rounded back into the value.
    void onScrollChange(UI_Event *event);
    void onZoomChange(UI_Event *event);
    // A set_value runs the row of its name among the names set
    // (theValueSets), an increment_value or decrement_value among those
    // stepped (theValueSteps): "zoom_factor" set, or stepped in
    // (increment) and out (decrement), as the zoom keys ask; other names
    // are not taken.
    bool onSetValue(const UI_ActionSetValue &action);
    bool onStepValue(const UI_ActionSetValue &action);
    bool onZoomSet(const UI_ActionSetValue &action);
    bool onZoomStep(const UI_ActionSetValue &action);
    static const MSG_Handlers<IV_DockScrollArea> theValueSets;
    static const MSG_Handlers<IV_DockScrollArea> theValueSteps;
    // The values brought to the state's pan and zoom, with change notices.
    void showPan(int x, int y);
    void showZoom(int y);
    // A change of one of the values in use, whichever slot holds it; true
    // when it was one.
    bool onValueEvent(UI_Event *event);
    // Joins (leaves) the interest lists of the values in use.
    void watchValues(bool on);
    // The MagniZoom lens: rendered again when stale, drawn round the
    // pointer with its frame; dropped when MagniZoom goes off or the
    // settings change.
    void renderLens();
    void drawLens(RE_Render &r);
    void dropLens();
    // The lens's lower-left corner in canvas pixels and its size.
    void lensPlace(int &x, int &y, int &size);
    // The rows of input events: not full screen, the canvas's own routing
    // takes them. While full screen, the events of the full-screen window:
    // a redraw draws it at once, pointer events go through the canvas's
    // routing (motion also moves the mouse position), keys are the view's
    // (fullscreenKey); events of other windows, and the other kinds, are
    // dropped.
    MSG_Message *onFullscreenRedraw(RE_Event *event);
    MSG_Message *onFullscreenInput(RE_Event *event);
    MSG_Message *onFullscreenKey(RE_Event *event);
    MSG_Message *onFullscreenMotion(RE_Event *event);
    MSG_Message *onFullscreenDropped(RE_Event *event);
    // A key while full screen: Escape leaves; the input overlay, then the
    // hot keys of the view (those of its contexts and the global ones
    // that move, zoom or re-centre it) take the others, and the rest do
    // nothing.
    void fullscreenKey(RE_Event &event);
    // The full-screen window's event through the canvas's own routing, as
    // if it came from the canvas's window.
    MSG_Message *routeFullscreenEvent(const RE_Event &event);
    // Draws the whole full-screen window now.
    void redrawFullscreen();
    bool onTimer(const MSG_TimerNotify &msg);
    static const MSG_Handlers<IV_DockScrollArea> theHandlers;

    void canvasSize(int &width, int &height);
    void updateImages();
    void updateChannels();
    void updateWipeRegion();
    // Centres the first image a new view shows, once the canvas has a
    // size; a pan the state already holds (from a layout) stays. After a
    // change of the frame size or drawn scale, the images that arrive
    // (arrived) are centred at the zoom in use.
    void placeImage(bool arrived);
    // The view's size changed since it was placed: the pan moves by half
    // the change, so that the point at the view's centre stays there.
    void followViewerSize(int width, int height);
    // The frame size of the front buffer (else the reference buffer) at
    // the current time; false when neither has one.
    bool shownFrameSize(int &width, int &height) const;
    void drawErrorBox(RE_Render &r);
    void drawPickBox(RE_Render &r);
    // The rubber band alone, in exclusive-or on the window.
    void drawPickBoxAlone();
    // The image as the blitter may take it: 8-bit, else none.
    static IM_Img *displayable(IM_Img *image);

    IV_State *myState = nullptr;
    IV_PlayClock myClock;
    RE_FullscreenWindow *myFullscreen = nullptr;
    int myFullWidth = 0;
    int myFullHeight = 0;
    bool myKeyboardGrabbed = false;
    bool myInKey = false;
    bool myScrollDrag = false;
    bool myPlaced = false;
    // The frame size, drawn scale and view size the image was last
    // placed at.
    int myPlacedSize[2] = {0, 0};
    double myPlacedScale = 1.0;
    int myPlacedViewer[2] = {0, 0};
    // After a change of frame size or scale, until an image of the size
    // last centred comes again: the size of the box last centred.
    bool myFraming = false;
    int myFramedBox[2] = {-1, -1};
    RE_BaseDisplayImg *myLensImage = nullptr;
    RE_ImageBlit *myLensBlit = nullptr;
    bool myLensStale = true;
    // The pick in progress: its mode (2 none) and option, the start in
    // image pixels, and the points and samples of a point pick.
    int myPickMode = 2;
    int myPickOption = 4;
    int myPickStart[2] = {0, 0};
    // The rubber band of a rectangle pick, in window pixels; drawn alone
    // in exclusive-or (1) or over a full drawing (2, while the lens is on)
    // while the pick lasts, 0 when none.
    int myPickBox[4] = {0, 0, 0, 0};
    int myPickBoxState = 0;
    LO_PickBase *myPickBoxLook = nullptr;
    std::vector<std::pair<int, int>> myPickedPoints;
    std::vector<std::vector<float>> myPickSamples;
    UI_ScrollValue myScrollXValue;
    UI_ScrollValue myScrollYValue;
    UI_ScrollValue myZoomValue;
    // The pan and zoom of the display mode not in use.
    int mySavedPan[2] = {0, 0};
    int mySavedZoom[2] = {1, 1};
    std::vector<std::pair<MSG_Address, int>> myCursors;
    IV_AbsContextMenu *myContextMenu = nullptr;
    UI_MenuPopper myPopper;
};

#endif
