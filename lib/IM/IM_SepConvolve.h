#ifndef IM_SepConvolve_h
#define IM_SepConvolve_h

#include "IM_Region.h"
#include "IM_UnaryMask.h"

#include <cstdint>
#include <vector>

class IM_ImgMem;
class IM_SepConvolveEdge;
class IM_SepConvolveFixed;
class IM_SepConvolveFixed16;
class IM_SepConvolvePels;
class IM_SepConvolveVPostLoop;
struct IM_SCPass;

// Filters one image with a separable kernel: a horizontal kernel of odd
// length Lx and a vertical one of odd length Ly, both of one of seven
// shapes (box, linear, quadratic, cubic, Gaussian, erode, dilate), in a row
// pass and then a column pass, each spread over the worker pool. The row
// pass writes the result image plus Ly - 1 extra rows above and below it;
// the column pass filters those back into the result and applies the mask.
//
// The kernels and the appliers that do the arithmetic are built by the
// first execution and kept while the parameters stay the same; a setter
// that changes a value discards them. When the two sizes agree (within
// 0.00001) one kernel and one applier serve both directions.
//
// A direction whose size is 1 or less has length 1 and passes its samples
// through; with both sizes 1 or less the input is pasted into the result.
// 8- and 16-bit results round to the nearest level with either arithmetic.
class IM_SepConvolve : public IM_UnaryMask
{
public:
    enum
    {
        BOX = 0,
        LINEAR = 1,
        QUADRATIC = 2,
        CUBIC = 3,
        GAUSSIAN = 4,
        ERODE = 5,
        DILATE = 6
    };
    // Edge modes: what lies beyond the input's window.
    enum
    {
        EDGE_BLACK = 0,
        EDGE_MIRROR = 1,
        EDGE_BORDER = 2
    };

    IM_SepConvolve();
    ~IM_SepConvolve() override;

    void setKernelSize(float size) { setKernelSize(size, size); }
    void setKernelSize(float sizeX, float sizeY);
    void setKernelShape(int shape);
    // 1 float arithmetic, 0 fixed-point for 8- and 16-bit pixels (float
    // pixels always use float arithmetic).
    void setFloatMath(int floatMath);
    void setEdgeMode(int mode);
    // Blend between a flat (0) and a disc-shaped (1) erode/dilate kernel.
    void setSoftness(float softness);

    // The frame whose sides the edge modes refer to; empty means the
    // input's window.
    IM_Region getEdgeRegion() const { return myEdgeRegion; }
    IM_Region &getEdgeRegionRef() { return myEdgeRegion; }
    float getKernelSizeX() const { return myKernelSize[0]; }
    float getKernelSizeY() const { return myKernelSize[1]; }
    int getKernelShape() const { return myKernelShape; }
    int getFloatMath() const { return myFloatMath; }
    int getEdgeMode() const { return myEdgeMode; }
    float getSoftness() const { return mySoftness; }

    // Edge mode 0 grows the input's window by the half lengths (within the
    // edge region grown alike); modes 1 and 2 shrink it on the sides where
    // the edge region reaches beyond it.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted window grown by the half lengths, then the wanted window
    // for the mask. IM error 15 for a size without a valid length.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // inputs[0] the image to filter, inputs[1] the mask or null. IM error
    // 2 for a missing image ("Input" before "Result"), 6 and 8 for images
    // of different depths or channel counts, 15 ("Bit depth") for an
    // undetermined depth, 10 for a mask without the mask channel; nothing
    // is written then.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool threadedExecute(int threadIndex) override;
    // Each pass in pieces: the row pass's intermediate rows, the column
    // pass's result columns (whole cache lines of pixels, 16 at least).
    bool getPieceRange(int &first, int &last, int &unit) const override;
    bool processPiece(int first, int last) override;
    // The row pass over intermediate rows rowTop down to rowBottom.
    bool processLines(int rowTop, int rowBottom) override;
    // The column pass over result columns colFirst to colLast.
    virtual bool processColumns(int colFirst, int colLast);
    // The post loop of a band of the column pass, by mask mode and pixel
    // types; null for a mask mode it has none for.
    virtual IM_SepConvolveVPostLoop *createPostLoop();

    // The odd number of taps a size asks for with that arithmetic: 1 for a
    // size of 1 or less, 0 for a size that has no valid length (not a
    // number, or too large).
    int getKernelLength(float size) const { return getKernelLength(size, myFloatMath != 0); }
    int getKernelLength(float size, bool floatMath) const;

    // The kernel of one direction: its length and, by shape and
    // arithmetic, float weights, fixed-point weights (summing to exactly
    // 2^shift where they are averaging weights), shift and scale. The
    // arrays must be null on entry and become the operation's. May switch
    // the operation to float arithmetic (quadratic and cubic shapes).
    // False, nothing built, for an unknown shape or a size without length.
    bool buildKernel(float size, int32_t *&kernelInt, float *&kernelFloat, int &length,
                     uint8_t &shift, int32_t &scale);

    // The integral over [a, b] of the disc profile sqrt(r^2 - t^2) / r
    // (0 for |t| >= r), by Romberg integration; 0 when it does not
    // converge.
    static float integrateDiscProfile(float r, float a, float b);

    // For tests: the built state.
    const int32_t *getKernelInt(int direction) const { return myKernelInt[direction]; }
    const float *getKernelFloat(int direction) const { return myKernelFloat[direction]; }
    int getBuiltLength(int direction) const { return myKernelLength[direction]; }
    uint8_t getShift(int direction) const { return myShift[direction]; }
    int32_t getScale(int direction) const { return myScale[direction]; }
    const IM_SepConvolvePels *getApplier(int direction) const { return myApplier[direction]; }
    // For tests: false filters with the plain appliers only, never with
    // the vector forms of the kernels.
    void setVectorPaths(bool on) { myVectorPaths = on; }

private:
    bool validParameters() const;
    bool buildKernels();
    bool createAppliers(int pelType);
    IM_SepConvolvePels *createApplier(int pelType, int direction) const;
    bool createEdgeHandler();
    bool prepareImages(IM_Img *result, IM_Img *input, IM_Img *mask);
    void releasePassState();
    // What both passes take from the operation for that direction (0 the
    // rows, 1 the columns).
    void fillPass(IM_SCPass &pass, int direction) const;
    void freeKernels();
    void deleteAppliers();
    // Discards everything built.
    void discard();

    IM_Region myEdgeRegion;
    int32_t *myKernelInt[2];
    float *myKernelFloat[2];
    float myKernelSize[2];
    int myKernelLength[2];
    int myKernelShape;
    int myFloatMath;
    int myEdgeMode;
    float mySoftness;
    uint8_t myShift[2];
    int32_t myScale[2];
    IM_SepConvolvePels *myApplier[2];
    int myApplierPelType;
    // The vector forms of 8-bit and 16-bit fixed-point kernels, by
    // direction, or null.
    IM_SepConvolveFixed *myFixed[2];
    IM_SepConvolveFixed16 *myFixed16[2];
    bool myVectorPaths;
    // The arithmetic the kernels were built for; float pixels during an
    // execution (they always take float arithmetic); kernels built.
    bool myBuiltFloat;
    bool myFloatPixels;
    bool myBuilt;
    IM_SepConvolveEdge *myEdgeHandler;
    std::vector<char *> myLineBuffers;
    // The line buffers' memory, one block of image memory (at least a
    // reusable block's size), so that the frames of a render take the same
    // block again instead of faulting in fresh pages every time.
    IM_ImgMem *myLineStore = nullptr;
    bool myHorizontalPass;
    // Per execution: the mask sub-image to release, the result passed in.
    IM_Img *myMaskSub;
    IM_Img *myPassedResult;
};

#endif
