#ifndef COP_TransformBase_h
#define COP_TransformBase_h

#include "COP_FilterOp.h"
#include "UT_Frame.h"

class IM_Region;

// The base of image nodes that move their input with a 2D affine
// transform. A node type only says which transform applies at a frame
// (computeTransform); the base turns it into one resampling transform with
// the filter options, or into a motion-blurred transform over samples
// across the shutter when motion blur is on, and for viewer requests of a
// user-defined output composites the result over the reference image on
// input 1. It declares the "mbopts" group and builds matrices from offset,
// rotation, scale, pivot and order for the node types.
class COP_TransformBase : public COP_FilterOp
{
public:
    // The most samples the motion-blur search uses: a transform that jumps
    // by more than a pixel between any two times in the shutter would
    // otherwise keep doubling the count.
    static constexpr int theMaxMotionBlurSamples = 256;

    COP_TransformBase(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_TransformBase() override;

    // "Input Image" for 0, "Reference Image" for any other index.
    const char *getInputLabel(unsigned index) const override;
    // The filter rules; then, while motion blur is on, the whole filter
    // group is disabled.
    void updateParmFlags() override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // For output and user-defined requests the reference image's full size
    // while the node is enabled and one is connected, else the input's.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    // Always the sample range of input 0.
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

    // Appends the node's transform at the context's frame to the matrix;
    // false (with the node type's own report) when it cannot be had.
    virtual bool computeTransform(UT_Matrix3 &matrix, const IM_Context &context,
                                  float aspect) = 0;

    // Appends to the matrix the transform of the order code (0 "srt" to 5
    // "rts"): scale and rotation about the pivot, then the offset. Offsets
    // are fractions of the node's full size, the pivot fractions of input
    // 0's; rotation in degrees. With a pixel aspect other than 1 the work
    // is done in square pixels. False when a full size cannot be had or the
    // order code is unknown (what was appended for the aspect stays).
    bool buildTransform(UT_Matrix3 &matrix, const IM_Context &context, int order,
                        float offsetX, float offsetY, float pivotX, float pivotY, float rotate,
                        float scaleX, float scaleY, float aspect);
    // Appends the steps of the order code (0 "srt" to 5 "rts") in pixels:
    // scale (sx, sy) and rotation r (radians) about (px, py), and the
    // offset (tx, ty). False for another code, with nothing appended.
    static bool appendOrderedSteps(UT_Matrix3 &matrix, int order, float tx, float ty, float px,
                                   float py, float r, float sx, float sy);

    // The motion-blur values at the context's frame; off, 0 and 1 without
    // the group. False with parameter error 7 when one cannot be evaluated.
    bool getMotionBlurParms(const IM_Context &context, bool &on, float &phase, float &speed);
    // The number of samples across the shutter so that no edge of the
    // window moves by more than a pixel from one sample to the next, the
    // first sample's frame and the step between samples. Count 0 while
    // motion blur is off (also when its values cannot be evaluated, which is
    // reported); false when the node's transform fails.
    bool getMotionBlurSamples(const IM_Context &context, const IM_Region &window, float aspect,
                              int &count, UT_Frame &first, float &step);

    // Appends the group "mbopts" to a node type's declarations.
    static void addMotionBlurParms(PRM_DeclList *list);
    // The largest move, in whole pixels, of any edge of the window's box
    // between its mapping through one matrix and through the other.
    static int getEdgeDisplacement(const IM_Region &window, const UT_Matrix3 &a,
                                   const UT_Matrix3 &b);
};

#endif
