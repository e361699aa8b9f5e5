#ifndef IM_UtilBSpline_h
#define IM_UtilBSpline_h

class IM_Img;

// Reads a float image at a real-valued position through the uniform cubic
// B-spline. Pixel (i, j) has its sample at the integer position (i, j);
// the spline passes near the pixel values, not through them. Taps outside
// the data window repeat the edge pixels.
//
// Only float images with enough channels are read (channel 0, and 1 for
// the two-channel form); any other image, one without pixels, and a
// position that is not a number give 0.
class IM_UtilBSpline
{
public:
    // Writes channel 0 at (x, y) to value and returns value.
    static float *sampleScalar(const IM_Img &image, float x, float y, float *value);
    // Writes channels 0 and 1 at (x, y) to first and second; returns first.
    static float *sampleVector(const IM_Img &image, float x, float y, float *first,
                               float *second);
};

#endif
