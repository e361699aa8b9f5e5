#ifndef IM_Filter_h
#define IM_Filter_h

// The continuous resampling filters and their discrete kernels.
//
// Filter codes: 0 box, 1 triangle, 2 quadratic, 3 cubic B-spline,
// 4 Catmull-Rom, 5 Mitchell, 6 Gaussian, 7 windowed sinc, 8 windowed
// Bessel, 9 Lanczos 2-lobe, 10 Lanczos 3-lobe. Code 11 (NO_FILTER) is what
// resampling without a kernel reports; it and every other code outside
// 0-10 end the program when given to this module.
//
// Window codes (sinc and Bessel only): 0 Hann, 1 Hamming, 2 Blackman,
// 3 Kaiser, 4 and any other value none.
//
// Every function answers a single-precision value computed in double
// precision.

// The seven coefficients of a Mitchell-Netravali cubic.
struct IM_MitchellCoeffs
{
    float p0, p1, p2;
    float q0, q1, q2, q3;
};

// Alpha of a Kaiser window and the reciprocal of I0(alpha).
struct IM_KaiserParms
{
    float alpha;
    float scale;
};

// One discrete kernel: the weights of the taps and where the first tap
// falls. A per-sample kernel is applied to a line of interleaved samples as
//   result(channel) = sum over i < size of
//                     weights[i] * line[offset + i * stride + channel].
// Kernels never change once built, so worker threads build and read them
// freely.
class IM_Filter
{
public:
    enum
    {
        BOX = 0,
        TRIANGLE = 1,
        QUADRATIC = 2,
        CUBIC = 3,
        CATMULL_ROM = 4,
        MITCHELL = 5,
        GAUSSIAN = 6,
        SINC = 7,
        BESSEL = 8,
        LANCZOS2 = 9,
        LANCZOS3 = 10,
        NO_FILTER = 11
    };
    enum
    {
        WINDOW_HANN = 0,
        WINDOW_HAMMING = 1,
        WINDOW_BLACKMAN = 2,
        WINDOW_KAISER = 3,
        WINDOW_NONE = 4
    };

    // The kernel of one output sample whose centre maps to the continuous
    // input position centre (input pixel k covers [k, k + 1)). origin is
    // the input pixel of the line's first element and stride the elements
    // per pixel. Writes into buffer, which must hold getWidth(type, scale,
    // blur) floats, or allocates and owns that many when it is null.
    IM_Filter(int type, int window, float scale, float centre, int origin, int stride,
              float *buffer, float blur, float B, float C, float alpha);
    // A symmetric kernel of exactly count taps spread evenly over the
    // filter's base support; offset 0. Buffer rules as above.
    IM_Filter(int type, int window, int count, float *buffer, float B, float C, float alpha);
    virtual ~IM_Filter();

    IM_Filter(const IM_Filter &) = delete;
    IM_Filter &operator=(const IM_Filter &) = delete;

    float *getWeights() const { return myWeights; }
    int getSize() const { return mySize; }
    int getOffset() const { return myOffset; }

    // The support radius at scale 1 and blur 1.
    static float getBaseRadius(int type);
    // The base radius times blur / scale when minifying (scale < 1), times
    // blur otherwise, and at least 0.5.
    static float getRadius(int type, float scale, float blur);
    // Taps of a per-sample kernel: 2 * ceil(radius) + 1. A width beyond
    // an int (an extreme or zero scale, a huge blur) reports IM error 15
    // ("Filter width") and answers -1.
    static int getWidth(int type, float scale, float blur);
    // The filter of the type at x, with fresh parameter sets from B, C and
    // alpha where the type uses them.
    static float evaluate(int type, float x, int window, float B, float C, float alpha);

    // The filter functions; a null parameter set means the default one
    // (B = C = 1/3, alpha = 6.5).
    static float box(float x);
    static float triangle(float x);
    static float quadratic(float x);
    static float cubic(float x);
    static float catmullRom(float x);
    static float mitchell(float x, const IM_MitchellCoeffs *coeffs);
    static float gaussian(float x);
    static float sinc(float x, int window, const IM_KaiserParms *kaiser);
    static float bessel(float x, int window, const IM_KaiserParms *kaiser);
    static float lanczos2(float x);
    static float lanczos3(float x);

    // The windows of t (the position relative to the base radius).
    static float hann(float t);
    static float hamming(float t);
    static float blackman(float t);
    static float kaiser(float t, const IM_KaiserParms *kaiser);

    static void setupMitchell(IM_MitchellCoeffs &coeffs, float B, float C);
    static void setupKaiser(IM_KaiserParms &kaiser, float alpha);

    // Mitchell when either scale minifies, else Lanczos 3-lobe; the second
    // form for the ratios a / c and b / d.
    static int chooseTypeForScale(float sx, float sy);
    static int chooseType(int a, int b, int c, int d);

private:
    // Points the weights at the buffer, or allocates count of them.
    void allocate(float *buffer, int count);

    float *myWeights = nullptr;
    int mySize = 0;
    bool myOwns = false;
    int myOffset = 0;
};

#endif
