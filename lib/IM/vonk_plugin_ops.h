/*
 * Argument records of the built-in image operations that plug-ins make by
 * name (fpiCreatePrivateData / fpiAddImageOp with one of the names below).
 * The host allocates a record with its defaults, the plug-in fills it in
 * and hands it back; the host then makes the operation and releases the
 * record. Every member is one 32-bit word; the order of the members is part
 * of the plug-in interface.
 *
 * Arrays of five per-channel values hold channels 0 to 3 and one value for
 * every channel from 4 on. The three masking settings are the channel mask
 * (bits 0-3 channels 0-3, bit 4 every channel from 4 on; 31 all), the mask
 * channel and the mask mode.
 *
 * "add", "diff" and "multiply" take no record.
 */
#ifndef VONK_PLUGIN_OPS_H
#define VONK_PLUGIN_OPS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Masking defaults of every record that has them. */
#define CPI_OP_CHANNEL_MASK_ALL 31
#define CPI_OP_MASK_MODE_DEFAULT 2

/* "atop" and "over" (defaults 0 and 1). */
typedef struct CPI_OpAtopArgs
{
    int premultiplyA;
    int premultiplyB;
} CPI_OpAtopArgs;
typedef CPI_OpAtopArgs CPI_OpOverArgs;

/* "inside" and "outside" (default 0). */
typedef struct CPI_OpInsideArgs
{
    int premultiplyA;
} CPI_OpInsideArgs;
typedef CPI_OpInsideArgs CPI_OpOutsideArgs;

/* "bitdepth": output bits 8, 16 or 32 (any other value keeps the source's
 * depth); black in and out 0, white in and out 1. */
typedef struct CPI_OpBitDepthArgs
{
    int outputBits;
    float blackIn[5];
    float blackOut[5];
    float whiteIn[5];
    float whiteOut[5];
} CPI_OpBitDepthArgs;

/* "blur": sizes 10, kernel shape 4, integer arithmetic, edge mode 0, an
 * empty region. */
typedef struct CPI_OpBlurArgs
{
    float xSize;
    float ySize;
    int kernelShape;
    int floatMath;
    int edgeMode;
    int regionWidth;
    int regionHeight;
    int regionX;
    int regionY;
    int channelMask;
    int maskChannel;
    int maskMode;
} CPI_OpBlurArgs;

/* "brightness": brightness 1, offset 0. */
typedef struct CPI_OpBrightnessArgs
{
    float brightness[5];
    float offset[5];
    int channelMask;
    int maskChannel;
    int maskMode;
} CPI_OpBrightnessArgs;

/* "channelswap": the first count (0 to 10) codes each give one output
 * channel: 0 black, 1 white, 2-12 channel (code - 2) of the first input,
 * 13 luminance of the first input, 14-22 channel (code - 14) of the second
 * input, 23 luminance of the second input; other codes are skipped.
 * Defaults: count 3, codes 2, 3, 4, then 1. */
typedef struct CPI_OpChannelSwapArgs
{
    int count;
    int code[10];
} CPI_OpChannelSwapArgs;

/* "chromakey": softness 0, hue 0 to 90, saturation 0.1 to 0.9, luminance
 * 0 to 1. */
typedef struct CPI_OpChromaKeyArgs
{
    float softness;
    float hueLow;
    float hueHigh;
    float saturationLow;
    float saturationHigh;
    float luminanceLow;
    float luminanceHigh;
} CPI_OpChromaKeyArgs;

/* "color": a width x height image at (0, 0) of channels channels (default
 * 4, at least 0) and bits 8, 16 or 32 (default 8), filled with the values
 * (default 1). */
typedef struct CPI_OpColorArgs
{
    int width;
    int height;
    int channels;
    int bits;
    float value[5];
} CPI_OpColorArgs;

/* "contrast": contrast 1, pivot 0.5. */
typedef struct CPI_OpContrastArgs
{
    float contrast[5];
    float pivot[5];
    int channelMask;
    int maskChannel;
    int maskMode;
} CPI_OpContrastArgs;

/* "dilate" and "erode": size 0.01, softness 0, an empty region. */
typedef struct CPI_OpDilateArgs
{
    float size;
    float softness;
    int regionWidth;
    int regionHeight;
    int regionX;
    int regionY;
    int channelMask;
    int maskChannel;
    int maskMode;
} CPI_OpDilateArgs;
typedef CPI_OpDilateArgs CPI_OpErodeArgs;

/* "dissolve": mix 0.5. */
typedef struct CPI_OpDissolveArgs
{
    float mix;
} CPI_OpDissolveArgs;

/* "edge": kernel size 5, method 1, an empty region, border mode 0. */
typedef struct CPI_OpEdgeArgs
{
    int kernelSize;
    int method;
    int regionWidth;
    int regionHeight;
    int regionX;
    int regionY;
    int borderMode;
    int channelMask;
    int maskChannel;
    int maskMode;
} CPI_OpEdgeArgs;

/* "fliph" and "flipv": a = 0; the mirror value is 2a - 1 for an even a,
 * 2a for an odd one. */
typedef struct CPI_OpFlipArgs
{
    int a;
} CPI_OpFlipArgs;

/* "gamma": gamma 1 (below 0.0001 counts as 0.0001). */
typedef struct CPI_OpGammaArgs
{
    float gamma[5];
    int channelMask;
    int maskChannel;
    int maskMode;
} CPI_OpGammaArgs;

/* "hueadjust": hue 0, saturation 1, value 1; flag 1 for HSL, 0 for HSV. */
typedef struct CPI_OpHueAdjustArgs
{
    float hue;
    float saturation;
    float value;
    int hsl;
    int maskChannel;
    int maskMode;
} CPI_OpHueAdjustArgs;

/* "invert". */
typedef struct CPI_OpInvertArgs
{
    int channelMask;
    int maskChannel;
    int maskMode;
} CPI_OpInvertArgs;

/* "mask". */
typedef struct CPI_OpMaskArgs
{
    int maskChannel;
    int maskMode;
} CPI_OpMaskArgs;

/* "monochrome": amount 1. */
typedef struct CPI_OpMonochromeArgs
{
    float amount;
    int channelMask;
    int maskChannel;
    int maskMode;
} CPI_OpMonochromeArgs;

/* "rotate": the angle in degrees about the centre (0.5, 0.5); the
 * resampling kind (0 point, 1 bilinear, 2-4 filtered), filter code (0-10,
 * default 2) and window code (default 0) with blur 1, Mitchell B and C 1/3
 * and Kaiser alpha 6.5. */
typedef struct CPI_OpRotateArgs
{
    float angle;
    float centerX;
    float centerY;
    float blur;
    float mitchellB;
    float mitchellC;
    float kaiserAlpha;
    int kind;
    int filter;
    int window;
} CPI_OpRotateArgs;

/* "skew": amount 0, vertical unless horizontal is non-zero. */
typedef struct CPI_OpSkewArgs
{
    float amount;
    int horizontal;
} CPI_OpSkewArgs;

/* "transform": order 0 scale-rotate-translate, 1 rotate-scale-translate,
 * 2 translate-scale-rotate, 3 translate-rotate-scale, 4
 * scale-translate-rotate, 5 rotate-translate-scale (scale and rotate about
 * the centre, default (0.5, 0.5)), any other the identity; translation 0,
 * angle 0 degrees, scale 1; resampling as for "rotate". */
typedef struct CPI_OpTransformArgs
{
    int order;
    float translateX;
    float translateY;
    float centerX;
    float centerY;
    float angle;
    float scaleX;
    float scaleY;
    float blur;
    float mitchellB;
    float mitchellC;
    float kaiserAlpha;
    int kind;
    int filter;
    int window;
} CPI_OpTransformArgs;

#ifdef __cplusplus
}
#endif

#endif
