#ifndef RE_ImageBlit_h
#define RE_ImageBlit_h

#include "IM_Region.h"
#include "RE_ImageOp.h"
#include "UT_Color.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IM_Img;
class RE_BaseDisplayImg;

// Turns 8-bit images into the pixels of a display image: an integer zoom and
// pan, each image shown in colour, as luminance or as one channel, its
// backing colour painted between its data window and its frame. The rows
// are shared out in short runs over the display-image pool.
//
// Display coordinates have y upward; an image is placed by display = image
// x zoom + pan (a negative zoom -n scales by 1/n). Settings persist and
// apply to the next blit; everything else is set by each blit.
//
// The per-row work is done by the line converters (one per destination layout, display mode
// and horizontal zoom kind), the background fills (one per layout) and the
// blend of two converted rows. A blit chooses one converter and one fill from
// the table below before its rows are processed, so the pixel loops hold no
// test of layout, mode or zoom. Converters read only their arguments, the
// horizontal zoom and the destination byte offsets, and write only the row
// given: workers may run them at once on different rows.
class RE_ImageBlit : public RE_ImageOp
{
public:
    enum Layout
    {
        LAYOUT_RGB = 0,
        LAYOUT_BGR,
        LAYOUT_ANY,
        NUM_LAYOUTS
    };
    enum Mode
    {
        MODE_COLOR = 0,
        MODE_LUM,
        MODE_CHANNEL,
        NUM_MODES
    };
    enum ZoomKind
    {
        ZOOM_ONE = 0,
        ZOOM_IN,
        ZOOM_OUT,
        NUM_ZOOMS
    };

    // Display views: colour, luminance, or a channel index 0 and up.
    enum
    {
        VIEW_COLOR = -1,
        VIEW_LUMINANCE = -2
    };

    // dst, src, destination pixel size, source pixel size, pixel count,
    // channel index, luminance type (0-5), lead and trail. Magnifying
    // converters write lead copies of the first source pixel and trail of
    // the next; shrinking ones write trail copies of the last source pixel
    // after their samples (lead unused); 1:1 ones use neither.
    typedef void (RE_ImageBlit::*Converter)(uint8_t *, const uint8_t *, int, int, int, int, int, int,
                                            int) const;
    // dst, destination pixel size, pixel count, red/green/blue.
    typedef void (RE_ImageBlit::*Filler)(uint8_t *, int, int, const uint8_t *) const;

    RE_ImageBlit();
    ~RE_ImageBlit() override;

    RE_ImageBlit(const RE_ImageBlit &) = delete;
    RE_ImageBlit &operator=(const RE_ImageBlit &) = delete;

    // Channel views (-1 colour, -2 luminance, else a channel) and
    // luminance types (0-5) of the two images.
    void setChannelA(int view) { myChannelA = view; }
    int getChannelA() const { return myChannelA; }
    void setLuminanceTypeA(int type) { myLuminanceTypeA = type; }
    int getLuminanceTypeA() const { return myLuminanceTypeA; }
    void setChannelB(int view) { myChannelB = view; }
    int getChannelB() const { return myChannelB; }
    void setLuminanceTypeB(int type) { myLuminanceTypeB = type; }
    int getLuminanceTypeB() const { return myLuminanceTypeB; }

    void setPan(int x, int y)
    {
        myPanX = x;
        myPanY = y;
    }
    int getPanX() const { return myPanX; }
    int getPanY() const { return myPanY; }
    // Zoom factors: 1, above 1 magnify, below 1 shrink by the negative. A
    // zoom of 0 is stored as 1.
    void setZoom(int x, int y)
    {
        myZoomX = x == 0 ? 1 : x;
        myZoomY = y == 0 ? 1 : y;
    }
    int getZoomX() const { return myZoomX; }
    int getZoomY() const { return myZoomY; }

    // The wipe between images A and B: 0-7 (names below), 8 none. The
    // amount runs from 0 (all A) to 1 (all B); the region wipe shows B in
    // a rectangle of display coordinates instead.
    void setWipeType(int type) { myWipeType = type; }
    int getWipeType() const { return myWipeType; }
    void setWipeAmount(float amount) { myWipeAmount = amount; }
    float getWipeAmount() const { return myWipeAmount; }
    void setWipeRegion(int x, int y, int width, int height)
    {
        myWipeRegion = width > 0 && height > 0 ? IM_Region(width, height, x, y) : IM_Region();
    }
    void getWipeRegion(int &x, int &y, int &width, int &height) const
    {
        x = myWipeRegion.getX();
        y = myWipeRegion.getY();
        width = myWipeRegion.getWidth();
        height = myWipeRegion.getHeight();
    }

    // The colour of display pixels outside every frame; its bytes are each
    // component x 255 + 0.5 rounded down.
    void setBackgroundColor(const UT_Color &color);
    const UT_Color &getBackgroundColor() const { return myBackground; }
    const uint8_t *getBackgroundBytes() const { return myBackgroundBytes; }
    // The colour an image's backing area shows in under its channel view
    // (RGB; black without the image).
    void getBackingColorA(UT_Color &out) const;
    void getBackingColorB(UT_Color &out) const;
    // The bytes of the last blit's backing colours.
    const uint8_t *getBackingBytesA() const { return myBackingBytesA; }
    const uint8_t *getBackingBytesB() const { return myBackingBytesB; }

    // Fills the display image from image A, or image B when there is no A,
    // or both through the wipe, within the clip (display coordinates; null: the whole display image).
    // Frames are in image coordinates. False for a null display image, a
    // display image without rows, or a pool that is not running; nothing is
    // written then.
    bool blit(RE_BaseDisplayImg *display, IM_Img *imageA, const IM_Region &frameA, IM_Img *imageB,
              const IM_Region &frameB, const IM_Region *clip);
    // Told that the display image's memory rows first .. first + count - 1
    // are drawn.
    typedef std::function<void(int first, int count)> RowsDone;
    // The same blit, calling done with the rows that are drawn while the
    // pool draws the rest: the caller can put the rows that are ready while
    // the next ones are drawn. The rows come mostly from the top down; rows
    // drawn before rows above them (whose thread was held up) are reported
    // without waiting for those. done is called
    // on the calling thread or on one of the pool's threads that draw, one
    // call at a time, all before the blit returns (which the calling thread
    // waits for, doing nothing else meanwhile: done may use what that
    // thread uses, such as its X connection). Every row is reported once.
    // The draw lists are those of this blit from the first call on. Nothing
    // is called when the blit fails before drawing.
    bool blit(RE_BaseDisplayImg *display, IM_Img *imageA, const IM_Region &frameA, IM_Img *imageB,
              const IM_Region &frameB, const IM_Region *clip, const RowsDone &done);
    // The same with each frame from (0, 0) to the far corner of the image's
    // data window.
    bool blit(RE_BaseDisplayImg *display, IM_Img *imageA, IM_Img *imageB, const IM_Region *clip);
    // The frame such a blit gives an image: from (0, 0) to the far corner
    // of its data window; empty for no image.
    static IM_Region imageFrame(const IM_Img *img);

    // The display regions of the last blit.
    const IM_Region &getDataOnDisplayA() const { return myDataOnDisplayA; }
    const IM_Region &getFrameOnDisplayA() const { return myFrameOnDisplayA; }
    const IM_Region &getDataOnDisplayB() const { return myDataOnDisplayB; }
    const IM_Region &getFrameOnDisplayB() const { return myFrameOnDisplayB; }

    // For the window rectangle clip ({x, y, width, height}, display
    // coordinates), appends the rectangles to fill with the background,
    // with image A's and image B's backing colours, and to copy from the
    // display image, as the last blit left them. Rectangles are four ints
    // each, {x, y, width, height} with y downward from the top of the
    // blit's clip region.
    bool getDrawLists(std::vector<int> &background, std::vector<int> &backingA,
                      std::vector<int> &backingB, std::vector<int> &image, const int clip[4]) const;

    // The wipe table: "horizontal" 0 ... "none" 8. Exact, case-sensitive
    // names; false (type unchanged) for a null or unknown name.
    static bool wipeTypeFromName(const char *name, int &type);
    static bool wipeNameFromType(int type, const char *&name);

    bool doWork(int threadIndex) override;

    // Takes the layout, start byte and colour offsets of a display image.
    void setDestination(const RE_BaseDisplayImg *img);
    // The same from a pixel size and red, green, blue byte offsets (for
    // memory that is not a display image).
    void setDestinationLayout(int bytesPerPixel, int red, int green, int blue);
    Layout getLayout() const { return myLayout; }
    int getStartByte() const { return myStartByte; }

    // The layout and start byte for a pixel size and colour offsets.
    static Layout layoutFor(int bytesPerPixel, int red, int green, int blue, int &startByte);
    static ZoomKind zoomKindFor(int zoom) { return zoom > 1 ? ZOOM_IN : (zoom < 0 ? ZOOM_OUT : ZOOM_ONE); }
    static Mode modeFor(int view)
    {
        return view == VIEW_COLOR ? MODE_COLOR : (view == VIEW_LUMINANCE ? MODE_LUM : MODE_CHANNEL);
    }

    // The converter for a display mode, zoom kind and layout.
    static Converter getConverter(Mode mode, ZoomKind zoom, Layout layout);
    static Filler getFiller(Layout layout);

#define RE_CONVERTER_DECL(NAME)                                                                     \
    void NAME(uint8_t *dst, const uint8_t *src, int dps, int sps, int count, int channel, int lum,  \
              int lead, int trail) const;
#define RE_CONVERTER_ROW(MODE, KIND)                                                               \
    RE_CONVERTER_DECL(convert##MODE##KIND##RGB)                                                   \
    RE_CONVERTER_DECL(convert##MODE##KIND##BGR)                                                   \
    RE_CONVERTER_DECL(convert##MODE##KIND##Any)
    RE_CONVERTER_ROW(Color, )
    RE_CONVERTER_ROW(Color, ZoomIn)
    RE_CONVERTER_ROW(Color, ZoomOut)
    RE_CONVERTER_ROW(Lum, )
    RE_CONVERTER_ROW(Lum, ZoomIn)
    RE_CONVERTER_ROW(Lum, ZoomOut)
    RE_CONVERTER_ROW(Channel, )
    RE_CONVERTER_ROW(Channel, ZoomIn)
    RE_CONVERTER_ROW(Channel, ZoomOut)
#undef RE_CONVERTER_ROW
#undef RE_CONVERTER_DECL

    void fillRGB(uint8_t *dst, int dps, int count, const uint8_t *rgb) const;
    void fillBGR(uint8_t *dst, int dps, int count, const uint8_t *rgb) const;
    void fillAny(uint8_t *dst, int dps, int count, const uint8_t *rgb) const;

    // Mixes bytes 0-2 of each pixel: b + (a - b) x weight / 255, rounded.
    static void blendLines(uint8_t *dst, const uint8_t *a, const uint8_t *b, int weight, int dps,
                           int count);

private:
    template <int L, int M, int Z>
    void convertLine(uint8_t *dst, const uint8_t *src, int dps, int sps, int count, int channel,
                     int lum, int lead, int trail) const;
    template <int L, int M, int Z, int S>
    void convertRow(uint8_t *dst, const uint8_t *src, int dps, int sps, int count, int channel,
                    const uint8_t *weights, int lead, int trail) const;
    template <int L>
    void fillLine(uint8_t *dst, int dps, int count, const uint8_t *rgb) const;

    struct Shown;
    void prepare(IM_Img *img, const IM_Region &frame, IM_Region &data, IM_Region &frameOut);
    struct Geometry;
    void drawAlone(const Shown &s, int hi, int lo) const;
    void spanGeometry(const IM_Img *img, const IM_Region &d, Geometry &g) const;
    bool sourceRow(const IM_Region &data, const IM_Region &src, int y, long long &sy) const;
    // The pixels of source row sy of a span as its converter reads them.
    // Zoomed out, every sample the converter takes (each n-th pixel from
    // the first, and the last) holds the average of the box of source
    // pixels its display pixel covers (n columns, and the rows from sy up
    // to the zoom's count within the span's source), so that thin lines
    // and fine patterns keep their share of the picture rather than
    // vanishing or aliasing. At 1:1 and above, the row itself.
    const uint8_t *sourcePixels(const IM_Img *img, const Geometry &g, long long sy) const;
    Shown shownA() const;
    Shown shownB() const;
    bool drawRows(int hi, int lo) const;
    bool drawWipe(int hi, int lo) const;
    void preFill(int hi, int lo, const std::vector<IM_Region> &keep) const;
    void fillColumns(unsigned char *row, int x0, int x1, const uint8_t *bytes) const;
    void drawSpan(const Shown &s, int y, int x0, int x1) const;
    bool drawBlend(int hi, int lo) const;
    bool displayToSource(const IM_Img *img, const IM_Region &d, IM_Region &src,
                         IM_Region &srcOnDisplay) const;
    IM_Region toDisplay(const IM_Region &r) const;
    void shownBacking(const IM_Img *img, int view, int lum, float out[3]) const;
    int checkedLuminance(int type) const;
    unsigned char *displayRow(int y) const;

    int myChannelA = VIEW_COLOR;
    int myLuminanceTypeA = 0;
    int myChannelB = VIEW_COLOR;
    int myLuminanceTypeB = 0;
    int myPanX = 0, myPanY = 0;
    int myZoomX = 1, myZoomY = 1;
    int myWipeType = 8;
    float myWipeAmount = 0.0f;
    IM_Region myWipeRegion;
    UT_Color myBackground;
    uint8_t myBackgroundBytes[3] = {0, 0, 0};
    uint8_t myBackingBytesA[3] = {0, 0, 0};
    uint8_t myBackingBytesB[3] = {0, 0, 0};
    Converter myConvertA = nullptr;
    Converter myConvertB = nullptr;
    Filler myFillSpan = nullptr;
    IM_Region myDataOnDisplayA, myFrameOnDisplayA, myDataOnDisplayB, myFrameOnDisplayB;
    RE_BaseDisplayImg *myDisplayImage = nullptr;
    IM_Img *myImageA = nullptr;
    IM_Img *myImageB = nullptr;
    IM_Region myClip;
    int myOriginX = 0, myOriginY = 0;

    // Destination layout: the start byte added to every row address, and
    // the red, green, blue offsets the Any layout writes through.
    Layout myLayout = LAYOUT_RGB;
    int myStartByte = 0;
    int myOffsets[3] = {0, 1, 2};

    // Rows per run handed to a thread, and the next run to hand out.
    long long myChunkRows = 1;
    std::atomic<long long> myNextChunk{0};
    // A blit that reports its rows: which runs of rows are drawn; how many
    // runs are reported. reportRows, with myReportLock held, reports the
    // runs drawn from the last reported on and answers whether all are;
    // offerReport has the calling thread do that unless another thread is
    // at it, and answers whether it reported rows.
    bool reportRows(bool all);
    bool offerReport();
    const RowsDone *myRowsDone = nullptr;
    std::unique_ptr<std::atomic<unsigned char>[]> myChunkDone;
    std::atomic<long long> myDrawn{0};
    long long myNumChunks = 0;
    long long myReported = 0;
    int myDrawingShares = 0;
    std::mutex myReportLock;
    std::atomic<bool> myReportPending{false};

    // A luminance type outside 0-5 is reported once per blitter.
    mutable std::atomic<bool> myReportedLuminance{false};
};

#endif
