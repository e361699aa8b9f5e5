#ifndef IV_State_h
#define IV_State_h

#include "IM_Region.h"
#include "IV_ViewInfo.h"
#include "MSG_Handlers.h"
#include "SI_State.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_FrameRange.h"
#include "UT_Matrix3.h"
#include "UT_UserTime.h"
#include "UT_ValueMap.h"

#include <vector>

class CMD_Command;
class IM_Img;
class IS_ImgConverter;
class IS_ImgConverterPlugin;
class IS_ImgGenerator;
class IV_Notify;
class OS_Stream;

// The image viewer's model: everything one viewer shows and how. Three
// image buffers (the current one is the front image), each with its image
// generator, source and converted images, error text, view channel and
// name; the region of interest, zoom, scale factor, pan and pixel-ratio
// mode; the wipe; the flipbook; the current time and mouse position; the
// MagniZoom and fullscreen switches; extra named values that users of the
// state add; the matrices between image and viewer pixels; and where the
// current image lies on screen.
//
// Zoom factors are integers per axis: n >= 1 shows n viewer pixels per
// image pixel, n <= -2 one viewer pixel per -n image pixels, -1 is 1:1.
// Operations that take a buffer index read a negative one as the current
// buffer, except setViewChannel, which reads it as buffer 0.
//
// Every setter does nothing when the value is unchanged and otherwise tells
// the listeners with an "iv_notify" of the setting's type, at once; only
// mouse_position (while MagniZoom is off) goes through the queue. The
// state saves the settings that differ from their defaults as layout
// lines, and set_value and toggle_value actions change them (saved lines
// come back that way). The "Image Viewer" commands are such actions.
//
// Main thread only.
class IV_State : public SI_State
{
public:
    enum
    {
        NUM_BUFFERS = 3
    };
    enum PixelRatioMode
    {
        RATIO_OFF = 0,
        RATIO_CHEAP = 1,
        RATIO_ACCURATE = 2
    };
    enum PlayMode
    {
        PLAY_FORWARD = 0,
        PLAY_FORWARD_ONE = 1,
        PLAY_STOPPED = 2,
        PLAY_SCRUB = 3,
        PLAY_BACKWARD_ONE = 4,
        PLAY_BACKWARD = 5
    };
    enum PlayBehavior
    {
        PLAY_ONCE = 0,
        PLAY_LOOP = 1,
        PLAY_BOUNCE = 2
    };
    enum
    {
        ZOOM_LIMIT = 512
    };

    IV_State();
    // Deletes every generator and every buffer's images, then tells the
    // listeners that the state goes.
    ~IV_State() override;

    // A cache notice of a generator (type 34) is passed on to the state's
    // own listeners; everything else goes to the toolkit object.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    bool saveState(int level, OS_Stream &os) override;
    // The rows of the viewer's names, then its extra values (names read
    // back at run time), set and toggled but not stepped.
    void addValueHolders(UI_ValueHolders &holders) override;

    // Takes the generator over, deleting the buffer's previous one; the
    // state listens to the new one. An index past the buffers deletes the
    // generator given.
    virtual void setImageGenerator(IS_ImgGenerator *generator, int index);
    // The size of the image the state shows without one: 1 x 1.
    virtual void getDefaultImageSize(int &width, int &height) const;

    int getNumBuffers() const { return myNumBuffers; }
    int getCurrentBuffer() const { return myCurrentBuffer; }
    // Indices below 0 or at or past the number of buffers are ignored.
    void setCurrentBuffer(int index);

    IS_ImgGenerator *getImageGenerator(int index) const;
    // Hands the converter to the buffer's generator; deleted when the
    // buffer has none.
    void setConverter(IS_ImgConverter *converter, int index);
    // The generator's converter when it is a look-up-table plug-in one.
    IS_ImgConverterPlugin *getConverterPlugin(int index) const;

    // The buffer's images, shares of the generator's; null when none.
    IM_Img *getSourceImage(int index) const;
    IM_Img *getConvertedImage(int index) const;
    void setSourceImage(IM_Img *image, int index);
    void setConvertedImage(IM_Img *image, int index);

    const char *getError(int index) const;
    void setError(const char *text, int index);
    int getViewChannel(int index) const;
    void setViewChannel(int channel, int index);

    bool getUseROI() const { return myUseROI; }
    bool getEditROI() const { return myEditROI; }
    void setROIMode(bool use, bool edit);
    const IM_Region &getROI() const { return myROI; }
    void setROI(const IM_Region &region);

    const char *getBufferName(int index) const;
    void setBufferName(const char *name, int index);

    void getImagePan(int &x, int &y) const
    {
        x = myImagePan[0];
        y = myImagePan[1];
    }
    void setImagePan(int x, int y);
    void getViewerSize(int &width, int &height) const
    {
        width = myViewerSize[0];
        height = myViewerSize[1];
    }
    void setViewerSize(int width, int height);

    // With effective set and in the cheap pixel-ratio mode, the zoom in
    // use; else the zoom asked for.
    void getZoomFactor(bool effective, int &x, int &y) const;
    // Clamped to -512..512; 0 becomes 1. Keeps the image point at the
    // viewer's centre in place.
    void setZoomFactor(int x, int y);
    void fitImage();
    // Centres the front buffer's image (the reference buffer's without
    // one) in the viewer at the zoom in use.
    void centerImage();
    // The box centerImage centres, in the viewer's units before the zoom:
    // the data window of the front buffer's converted image (else the
    // reference buffer's) as it is drawn; false without either image.
    bool getCentringBox(IM_Region &box) const;
    void getScaleFactor(float &x, float &y) const
    {
        x = myScaleFactor[0];
        y = myScaleFactor[1];
    }
    // With frames set the factor frames the image (the size menu's
    // "Fit"): the reduced image is drawn pixel for pixel, as large as the
    // factor makes it. Otherwise a reduced image stands for the full-size
    // one and is drawn in its place.
    void setScaleFactor(float x, float y, bool frames = false);
    bool getScaleFrames() const { return myScaleFrames; }
    // How much larger than the zoom alone a full-size pixel is drawn on an
    // axis: the scale factor while it frames the image, else 1.
    double getDrawnScale(int axis) const;
    // The zoom the canvas draws the converted image with: the zoom in use
    // with the image of a reduced scale factor scaled back up, so that it
    // covers the place of the full-size image (to the nearest zoom the
    // canvas can draw when the factor's inverse is no whole number); while
    // the factor frames the image, the zoom in use.
    void getDisplayZoom(int &x, int &y) const;
    int getPixelRatioMode() const { return myPixelRatioMode; }
    void setPixelRatioMode(int mode);
    // Frame units (0 to 1 across the current image as shown) per pixel of
    // that image at full size on each axis, effective zoom included; 0 on
    // an axis the view has no size on.
    void getUnitsPerPixel(float &ux, float &uy) const;
    // How much wider (x) or taller (y) than its own pixels the viewer shows
    // the current image beyond the zoom: its pixel aspect across in the
    // accurate pixel-ratio mode, else 1 (the cheap mode puts the aspect
    // into the effective zoom).
    void getPixelRatioFactor(float &x, float &y) const;

    float getWipeValue() const { return myWipeValue; }
    void setWipeValue(float value);
    int getWipeType() const { return myWipeType; }
    void setWipeType(int type);
    void getWipeRegion(float region[4]) const;
    void setWipeRegion(const float region[4]);

    const UT_Frame &getCurrentTime() const { return myCurrentTime; }
    void setCurrentTime(const UT_Frame &time);
    // While held, time changes are kept without a notice; the release
    // applies the last one.
    void holdTime(bool hold);
    bool isTimeHeld() const { return myTimeHeld; }

    // With scaled set, multiplied by the scale factor and rounded.
    void getMousePosition(int &x, int &y, bool scaled = false) const;
    void setMousePosition(int x, int y);

    int getHandleSize() const { return myHandleSize; }
    void setHandleSize(int size);

    int getPlayMode() const { return myPlayMode; }
    void setPlayMode(int mode);
    int getPlayBehavior() const { return myPlayBehavior; }
    void setPlayBehavior(int behavior);
    const UT_FrameRange &getPlayRange() const { return myPlayRange; }
    void setPlayRange(const UT_FrameRange &range);
    int getPlayBy() const { return myPlayBy; }
    // A step below 1 becomes 1.
    void setPlayBy(int by);
    bool getPlaySkip() const { return myPlaySkip; }
    // Always notifies.
    void setPlaySkip(bool skip);
    float getPlayFps() const { return myPlayFps; }
    // A rate that is not a positive finite number is refused. The time
    // display takes the rate too.
    void setPlayFps(float fps);
    float getRealFps() const { return myRealFps; }
    void setRealFps(float fps);
    const UT_UserTime &getUserTime() const { return myUserTime; }
    void setUserTime(const UT_UserTime &time);

    bool getMagniZoom() const { return myMagniZoom; }
    void setMagniZoom(bool on);
    bool getMagnifying() const { return myMagnifying; }
    // No notice: the canvas sets it around the magnified pass.
    void setMagnifying(bool on);
    bool getFullscreen() const { return myFullscreen; }
    void setFullscreen(bool on);

    const IV_ViewInfo &getViewInfo() const { return myViewInfo; }
    void updateViewInfo();
    // The view information for an image of the size (the default image's
    // size for none).
    void updateViewInfo(int width, int height);
    void computeViewInfo(IV_ViewInfo &info, int width, int height);
    // The box of the buffer's image on screen (viewer pixels, y upwards);
    // false without a generator or description.
    bool getImageScreenBox(IM_Region &box, int index);

    // With unscaled set through the matrices without the scale factor.
    void imageToViewer(int &x, int &y, bool unscaled) const;
    void viewerToImage(int &x, int &y, bool unscaled) const;
    void imageToViewerF(float &x, float &y) const;
    void viewerToImageF(float &x, float &y) const;
    const UT_Matrix3 &getImageToViewer() const { return myImageToViewer; }
    const UT_Matrix3 &getViewerToImage() const { return myViewerToImage; }
    const UT_Matrix3 &getScaledImageToViewer() const { return myScaledImageToViewer; }
    const UT_Matrix3 &getViewerToScaledImage() const { return myViewerToScaledImage; }
    const UT_Matrix3 &getMagniImageToViewer() const { return myMagniImageToViewer; }

    // Values users of the state keep in it; set_value and toggle_value
    // reach the entries that exist, and notify type 33.
    UT_ValueMap &getExtraValues() { return myExtraValues; }
    const UT_ValueMap &getExtraValues() const { return myExtraValues; }

    // A view channel keyword, else a signed integer.
    static bool parseChannel(const char *text, int &channel);
    // The keyword of a channel (-2 to 3) or null.
    static const char *getChannelKeyword(int channel);
    static const char *getPlayModeKeyword(int mode);
    static const char *getPlayBehaviorKeyword(int behavior);
    static const char *getPixelRatioKeyword(int mode);
    static const char *getWipeTypeKeyword(int type);

    // The "Image Viewer" commands; registration stops at the first that
    // fails.
    static bool registerCommands();
    static void unregisterCommands();
    static int getNumCommands();
    static const char *getCommandLabel(int index);
    // The registered viewer command of the label (in the "Image Viewer"
    // category), or null.
    static CMD_Command *findCommand(const char *label);

    // Tells the listeners: mouse_position while MagniZoom is off through
    // the queue, everything else at once.
    void notify(int type, int value);

private:
    int bufferIndex(int index) const;
    bool validBuffer(int index) const { return index >= 0 && index < myNumBuffers; }
    void updateMatrices();
    void updateMagniMatrix();
    void setUseROI(bool use);
    void onCacheChanged(const IV_Notify &msg);
    bool setExtraValue(const UI_ActionSetValue &action);
    // The rows of the names set_value sets (theValues).
    void onCurrentImageBuffer(const UI_ActionSetValue &action);
    void onViewChannel(const UI_ActionSetValue &action);
    // view_channel_a, _b, _c: a row each, Buffer the buffer it names.
    template <int Buffer>
    bool onViewChannelOf(const UI_ActionSetValue &action)
    {
        return setViewChannelOf(action, Buffer);
    }
    bool setViewChannelOf(const UI_ActionSetValue &action, int buffer);
    void onRoi(const UI_ActionSetValue &action);
    void onImagePan(const UI_ActionSetValue &action);
    void onZoomFactor(const UI_ActionSetValue &action);
    void onScaleFactor(const UI_ActionSetValue &action);
    void onPixelRatioMode(const UI_ActionSetValue &action);
    void onWipeValue(const UI_ActionSetValue &action);
    void onWipeType(const UI_ActionSetValue &action);
    void onWipeRegion(const UI_ActionSetValue &action);
    void onHandleSize(const UI_ActionSetValue &action);
    void onFlipbookMode(const UI_ActionSetValue &action);
    void onFlipbookBehavior(const UI_ActionSetValue &action);
    void onFlipbookRange(const UI_ActionSetValue &action);
    void onFlipbookBy(const UI_ActionSetValue &action);
    void onFlipbookFps(const UI_ActionSetValue &action);
    // The rows of the names toggle_value toggles.
    void onToggleWipeValue(const UI_ActionToggleValue &action);
    void onUseRoi(const UI_ActionToggleValue &action);
    void onEditRoi(const UI_ActionToggleValue &action);
    void onMagniZoomOn(const UI_ActionToggleValue &action);
    void onFullscreenOn(const UI_ActionToggleValue &action);
    bool toggleExtraValue(const UI_ActionToggleValue &action);

    static const MSG_Handlers<IV_State> theHandlers;
    static const MSG_Handlers<IV_State> theValues;

    UT_Matrix3 myImageToViewer;
    UT_Matrix3 myViewerToImage;
    UT_Matrix3 myScaledImageToViewer;
    UT_Matrix3 myViewerToScaledImage;
    UT_Matrix3 myMagniImageToViewer;
    int myNumBuffers = NUM_BUFFERS;
    int myCurrentBuffer = 0;
    std::vector<IS_ImgGenerator *> myGenerators;
    std::vector<IM_Img *> mySourceImages;
    std::vector<IM_Img *> myConvertedImages;
    std::vector<UT_CharString> myErrors;
    std::vector<int> myViewChannels;
    bool myTimeHeld = false;
    bool myHeldTimeChanged = false;
    UT_Frame myHeldTime = UT_Frame(1.0f);
    bool myUseROI = false;
    bool myEditROI = false;
    IM_Region myROI = IM_Region(100, 100, 0, 0);
    std::vector<UT_CharString> myBufferNames;
    int myImagePan[2] = {0, 0};
    int myViewerSize[2] = {0, 0};
    int myZoom[2] = {1, 1};
    int myEffectiveZoom[2] = {1, 1};
    float myScaleFactor[2] = {1.0f, 1.0f};
    bool myScaleFrames = false;
    int myPixelRatioMode = RATIO_OFF;
    float myWipeValue = 0.0f;
    int myWipeType = 0;
    float myWipeRegion[4] = {0.25f, 0.25f, 0.5f, 0.5f};
    UT_Frame myCurrentTime = UT_Frame(1.0f);
    int myMousePosition[2] = {0, 0};
    int myHandleSize = 8;
    int myPlayMode = PLAY_STOPPED;
    int myPlayBehavior = PLAY_LOOP;
    UT_FrameRange myPlayRange;
    int myPlayBy = 1;
    bool myPlaySkip = false;
    float myPlayFps = 24.0f;
    float myRealFps = 0.0f;
    UT_UserTime myUserTime;
    bool myMagniZoom = false;
    bool myMagnifying = false;
    bool myFullscreen = false;
    IV_ViewInfo myViewInfo;
    UT_ValueMap myExtraValues;
};

#endif
