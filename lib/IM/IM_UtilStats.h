#ifndef IM_UtilStats_h
#define IM_UtilStats_h

#include <vector>

class IM_Img;
class IM_Region;

// One value per channel of an image over a sample box given in frame
// coordinates: the minimum, maximum, average or median. Pixels of the
// sample inside the frame box for which the image has no data count with
// the image's backing colour; pixels outside the frame count only where
// the image has data. Results are on the float scale (8-bit levels / 255,
// 16-bit levels / 65535, floats as they are).
//
// Each clears the result to one 0 per channel and answers false, leaving
// the zeros, when the sample misses both the frame and the image's data.
// Minimum, maximum and average read the image on the worker pool when it
// runs, one band of rows per worker; the answer does not depend on the
// number of workers.
class IM_UtilStats
{
public:
    static bool getMinimum(const IM_Img &image, const IM_Region &frameBox,
                           const IM_Region &sampleBox, std::vector<float> &result);
    static bool getMaximum(const IM_Img &image, const IM_Region &frameBox,
                           const IM_Region &sampleBox, std::vector<float> &result);
    static bool getAverage(const IM_Img &image, const IM_Region &frameBox,
                           const IM_Region &sampleBox, std::vector<float> &result);
    // The value at index n / 2 of the n sorted values (the upper middle one
    // for an even n), backing pixels quantised to the image's pixel type.
    static bool getMedian(const IM_Img &image, const IM_Region &frameBox,
                          const IM_Region &sampleBox, std::vector<float> &result);
};

#endif
