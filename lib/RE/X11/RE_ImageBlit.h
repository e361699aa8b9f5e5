#ifndef RE_ImageBlit_h
#define RE_ImageBlit_h

#include <cstdint>

class RE_BaseDisplayImg;

// Puts 8-bit image rows into the rows of a display image. This part holds the
// per-row work: the line converters (one per destination layout, display mode
// and horizontal zoom kind), the background fills (one per layout) and the
// blend of two converted rows. A blit chooses one converter and one fill from
// the table below before its rows are processed, so the pixel loops hold no
// test of layout, mode or zoom. Converters read only their arguments, the
// horizontal zoom and the destination byte offsets, and write only the row
// given: workers may run them at once on different rows.
class RE_ImageBlit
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
    // channel index, luminance type (0-5), lead and trail (magnify only).
    typedef void (RE_ImageBlit::*Converter)(uint8_t *, const uint8_t *, int, int, int, int, int, int,
                                            int) const;
    // dst, destination pixel size, pixel count, red/green/blue.
    typedef void (RE_ImageBlit::*Filler)(uint8_t *, int, int, const uint8_t *) const;

    RE_ImageBlit();
    virtual ~RE_ImageBlit();

    RE_ImageBlit(const RE_ImageBlit &) = delete;
    RE_ImageBlit &operator=(const RE_ImageBlit &) = delete;

    // The horizontal zoom: 1, above 1 magnify, below 1 shrink by its
    // negative. 0 is stored as 1.
    void setHorizontalZoom(int zoom) { myXZoom = zoom == 0 ? 1 : zoom; }
    int getHorizontalZoom() const { return myXZoom; }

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

    int myXZoom = 1;
    Layout myLayout = LAYOUT_RGB;
    int myStartByte = 0;
    int myOffsets[3] = {0, 1, 2};
};

#endif
