#ifndef IM_UltimatteGKRows_h
#define IM_UltimatteGKRows_h

#include <cstddef>
#include <cstdint>

// The controls of the screen-area filter: the settings clamped into their
// rows and the matte gains derived from them, built once before a run and
// only read by the bands.
struct UltGKControls
{
    int myBackingColor;      // 0 red, 1 green, 2 blue
    float mySampleColor[3];  // each 0 to 1
    float myGain[3];         // first other, second other, backing alone
    float myDensity;         // 0 to 2
    float myGloss;           // 0 to 0.2
    float myMatteGain;       // 0.9 to 1.1
    float myScreenFilter[3]; // residual thresholds on the 0 to 1 scale
    int myFilterOrphans;
    float *myTable; // maximum + 1 entries, entry i = i / maximum
    uint16_t myMaxValue;
};

// The classification of screen pixels, the 5 by 5 filter pass and the
// drawing of the classes, for uint8_t, uint16_t and float pixels. Class
// bytes: 1 foreground (matte 0), 2 screen with detail, 4 clean screen.
class IM_UltimatteGKRows
{
public:
    enum
    {
        DENSITY = 0,
        GLOSS = 1,
        MATTE_GAIN = 2,
        FILTER_RED = 3,
        FILTER_GREEN = 4,
        FILTER_BLUE = 5,
        FILTER_ORPHANS = 8
    };
    enum
    {
        FOREGROUND = 1,
        DETAIL = 2,
        CLEAN = 4
    };

    // A record for the maximum value (255, 65535 or 1) with every control at
    // its default; null when it or its table cannot be allocated.
    static UltGKControls *createControls(int maxValue);
    static void freeControls(UltGKControls *controls);
    // Clamps the value into the control's row (NaN gives the minimum) and
    // stores it; other indices change nothing.
    static void setControl(UltGKControls *controls, int index, float value);
    // The three matte gains from the backing channel, the sample colour,
    // the density, the gloss and the matte gain.
    static void updateGains(UltGKControls *controls);

    // Classes of pixels 0 to width - 1 of one source line.
    template <typename T>
    static void classifyLine(const UltGKControls &k, int width, int step, const T *src,
                             uint8_t *classes);
    // One filter pass over a result line. src[r] and cls[r] are the source
    // and class lines of window rows 0 to 4 (lines +2 to -2), addressed at
    // the source's first column; resultX is the result's first column
    // relative to the source's, srcWidth the source's width. Columns follow
    // the near-side rules and are then kept inside the source. scratch
    // holds getScratchSize(srcWidth) bytes, aligned for doubles.
    template <typename T>
    static void filterLine(const UltGKControls &k, int width, int resultX, int srcWidth,
                           int channels, const T *const src[5], const uint8_t *const cls[5],
                           T *result, bool nearLeft, bool nearRight, void *scratch);
    // The bytes of scratch storage a filter pass over a source this wide
    // needs, allocated once per band.
    static size_t getScratchSize(int srcWidth);
    // One line of the filter-area view: green foreground, white clean
    // screen, black detail, channel 3 at the maximum.
    template <typename T>
    static void showFilterArea(const UltGKControls &k, int width, const uint8_t *classes,
                               int channels, T *view);
    // The mean of one channel over the shape's window (shape 0: all 25,
    // 1: the inner 3 by 3, 2: the centre row, 3: the centre column, 4: the
    // centre row's middle three, 5: the centre column's middle three):
    // rounded down for integers, summed in double for floats.
    template <typename T> static T averageKernel(int shape, const T window[5][5]);

private:
    static size_t getScratchAlign(int srcWidth);
};

#endif
