#ifndef SI_HSLRange_h
#define SI_HSLRange_h

class IM_Img;
class IM_Region;

// The per-component minimum and maximum HSL (hue in degrees, saturation,
// lightness) of the pixels of an image over a region (image coordinates, y
// upward), the first three channels taken as red, green and blue in 0 to 1.
// Hue is compared as a plain number: samples on both sides of red give the
// range 10 to 350, which readers take as minimum <= maximum.
//
// The conversion runs in single precision (within 0.00001 of the colour
// class's); samples that are not numbers count as 0.
//
// The part of the region outside the image's data window is not read. An
// empty region (or one that misses the data), an image without pixels and
// an image of fewer than three channels give the image's backing colour
// (missing components 0) as both minimum and maximum. The pixel type is
// chosen once; the rows are read in bands on the image engine's worker
// pool when it runs, with the same answer for any number of workers.
// False only for an unknown pixel type, which leaves the results alone.
bool SIcomputeHSLRange(const IM_Img &image, const IM_Region &region, float minimum[3],
                       float maximum[3]);

#endif
