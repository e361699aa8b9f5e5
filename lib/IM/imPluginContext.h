#ifndef imPluginContext_h
#define imPluginContext_h

#include "PI_EvalIm.h"

class IM_Img;
class IM_Plugin;
class PI_ImageOp;

// The image context that is current on the executing thread while an
// image-operation plug-in's callbacks run: the host functions fpiCompute,
// fpiIntersectRegions, fpiMergeRegions, fpiCopyRegion,
// fpiCopyOutsideRegion, fpiSetColorOutsideRegion and
// fpiSetColorInsideRegion reach the operation through it.
//
// The services that act on the result image (compute, the copies and the
// fills) answer 0 in the contexts of the descriptor and region questions,
// which carry no image. Regions are four ints: width, height, x, y; a null
// region or one of negative extent answers 0. Plug-in images are wrapped,
// never written: an image of another bit depth is converted into a new
// engine image first.
class imPluginContext : public PI_EvalIm
{
public:
    // Owns nothing.
    imPluginContext(IM_Plugin *op, PI_ImageOp *handle, IM_Img *image);
    ~imPluginContext() override;

    int compute(int flag) override;
    // A default description carrying the overlap of the two windows; false,
    // result untouched, when they do not overlap.
    bool intersectRegions(CPI_ImageDesc a, CPI_ImageDesc b, CPI_ImageDesc &result) override;
    // A default description carrying the bounding window of both.
    bool mergeRegions(CPI_ImageDesc a, CPI_ImageDesc b, CPI_ImageDesc &result) override;
    // Copies the region of the plug-in image into the same region of the
    // result; false when the region misses either of them.
    bool copyRegion(const int *region, CPI_Image &image) override;
    // Copies the plug-in image into the result everywhere outside the
    // region (its backing colour where it has no pixels).
    bool copyOutsideRegion(const int *region, CPI_Image &image) override;
    // Fills the result outside the region, or the part of the region inside
    // the result (false when there is none), with the four values.
    bool setColorOutsideRegion(const int *region, float red, float green, float blue,
                               float alpha) override;
    bool setColorInsideRegion(const int *region, float red, float green, float blue,
                              float alpha) override;

    IM_Plugin *getOperation() const { return myOp; }
    PI_ImageOp *getHandle() const { return myHandle; }
    IM_Img *getImage() const { return myImage; }

private:
    IM_Plugin *myOp;
    PI_ImageOp *myHandle;
    IM_Img *myImage;
};

#endif
