#ifndef PI_EvalIm_h
#define PI_EvalIm_h

#include "vonk_plugin.h"

// The images of an image-operation plug-in while it runs: computing its
// inputs, region arithmetic, copies and fills. The image-operation bridge
// pushes it on the calling thread's image-context stack in the plug-in
// manager around each call. A region is four ints.
class PI_EvalIm
{
public:
    PI_EvalIm() = default;
    virtual ~PI_EvalIm() = default;

    PI_EvalIm(const PI_EvalIm &) = delete;
    PI_EvalIm &operator=(const PI_EvalIm &) = delete;

    virtual int compute(int flag) = 0;
    virtual bool intersectRegions(CPI_ImageDesc a, CPI_ImageDesc b, CPI_ImageDesc &result) = 0;
    virtual bool mergeRegions(CPI_ImageDesc a, CPI_ImageDesc b, CPI_ImageDesc &result) = 0;
    virtual bool copyRegion(const int *region, CPI_Image &image) = 0;
    virtual bool copyOutsideRegion(const int *region, CPI_Image &image) = 0;
    virtual bool setColorOutsideRegion(const int *region, float red, float green, float blue,
                                       float alpha) = 0;
    virtual bool setColorInsideRegion(const int *region, float red, float green, float blue,
                                      float alpha) = 0;
};

#endif
