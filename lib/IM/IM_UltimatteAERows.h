#ifndef IM_UltimatteAERows_h
#define IM_UltimatteAERows_h

#include <cstdint>

// The control block of the keyer with background: the settings clamped
// into their rows and the factors derived from them, built once before a
// run and only read by the bands.
struct UltAEControls
{
    float myOverlayColor[3]; // each 0 to 1
    float myPosition;        // position / 200, 0 to 0.5
    int myWidth;             // 3 to 9
    int myCorrection;        // 3 to 9
    float mySmoothH;         // 0 to 100
    float mySmoothV;         // 0 to 100
    float myTransparency;    // transparency / 100, 0 to 1
    // Overlay, correction master, horizontal correction, horizontal fine,
    // vertical correction, smoothing master, horizontal smoothing,
    // vertical smoothing, interlace, invert; each 0 or 1.
    int mySwitches[10];
    float *myNormTable; // maximum + 1 entries, entry i = i / maximum
    uint16_t myMaxValue;
    short myCorrectHalf;
    short myFineSpacing;
    short myWidthHalf;
    short myFineHalf;
    short myVCorrectRows;
    short myVWidthRows;
    float mySideWeightH;
    float mySideWeightV;
    float myCentreWeightH;
    float myCentreWeightV;
};

// The controls, the row stages and the band driver of the keyer with
// background. Rows of the three rings hold four components per pixel: the
// colour and an auxiliary component (the crossing count, then the
// foreground matte, in a composite row; the mark in a mark or smoothed
// row). Ring rows are addressed from the keyed region's first column and
// have up to 4 margin columns on either side. Each stage is instantiated
// for uint8_t, uint16_t and float.
class IM_UltimatteAERows
{
public:
    enum
    {
        POSITION = 0,
        WIDTH,
        CORRECTION,
        SMOOTH_H,
        SMOOTH_V,
        TRANSPARENCY,
        OVERLAY_ON,
        CORRECT_ON,
        H_CORRECT_ON,
        H_FINE_ON,
        V_CORRECT_ON,
        SMOOTH_ON,
        H_SMOOTH_ON,
        V_SMOOTH_ON,
        INTERLACE,
        INVERT,
        NUM_CONTROLS
    };
    enum
    {
        MARGIN = 4
    };

    // A block for the maximum pixel value (255, 65535 or 1) with every
    // control at its default and the overlay colour red; null when the
    // block or its table cannot be allocated. Released by freeControls.
    static UltAEControls *createControls(int maxValue);
    static void freeControls(UltAEControls *controls);
    // Clamps the value into the control's row (NaN gives the minimum) and
    // stores it with what derives from it; other indices change nothing.
    static void setControl(UltAEControls *controls, int index, float value);

    // Composites a foreground row over a background row (null: the
    // foreground alone) into D, counts the matte crossings and runs the
    // horizontal correction and fine passes, marking S. The rows are read
    // from column -4 (0 at a left border) to w + 3 (w - 1 at a right
    // border).
    template <typename T>
    static void compositeRow(const UltAEControls &k, int width, const T *fg, int fgChannels,
                             const T *bg, int bgChannels, T *d, T *s, bool leftBorder,
                             bool rightBorder);
    // Vertical edges of the centre composite row d[2] into the mark row s.
    template <typename T>
    static void verticalEdges(const UltAEControls &k, int width, T *const d[5], T *s);
    // Horizontal smoothing of the marked pixels of s into t.
    template <typename T>
    static void smoothRow(const UltAEControls &k, int width, T *t, const T *s, bool leftBorder,
                          bool rightBorder);
    // Vertical smoothing of the centre row t[2], the overlay and the
    // garbage-matte mix into the result row (channels 0 to 3, matte at the
    // maximum). Without a garbage-matte row (null) nothing is mixed.
    template <typename T>
    static void finishRow(const UltAEControls &k, int width, T *result, int resultChannels,
                          const T *bg, int bgChannels, T *const t[5], const T *garbage,
                          int garbageStep);
};

#endif
