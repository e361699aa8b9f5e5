#ifndef IM_Transform_h
#define IM_Transform_h

#include "IM_FilterOp.h"
#include "UT_Matrix3.h"

// The base of the operations that map one image through a 3x3 matrix
// (row vectors, translation in the third row, source to result). Kernels
// map each result pixel centre back through a copy of the inverse made
// once per band. Source and result share one coordinate space; pixel
// (i, j) covers [i, i + 1) x [j, j + 1). Consecutive transforms merge
// (combine) so that a chain is resampled once.
//
// The weighted modes (store or add a weighted float sample, for the
// motion-blurred transform) are settings only: a run in a weighted mode is
// refused with IM error 16 until their kernels exist.
class IM_Transform : public IM_FilterOp
{
public:
    // Kind 0 point sampling, 1 bilinear, 2 to 4 filtered with the filter
    // given; null for another kind (IM error 15, "Resampling kind"). A
    // filtered kind with a filter code outside 0-10 is IM error 15
    // ("Filter type") and null.
    static IM_Transform *create(int kind, int filter, int window, float blur, float b, float c,
                                float alpha);
    ~IM_Transform() override;

    void setMatrix(const UT_Matrix3 &matrix) { myMatrix = matrix; }
    const UT_Matrix3 &getMatrix() const { return myMatrix; }
    // Turns the weighted modes on; nothing turns them off.
    void setWeighting(bool accumulate, float weight);
    bool isWeighted() const { return myWeighted; }

    // Checks the images (IM errors 2 "Input"/"Result", 8, 6), fills the
    // result with the source's backing colour when the source is empty, and
    // runs the kernels on the pool.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // False without an input descriptor; the window mapped forward.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The input transform's work followed by this one's, as one new
    // operation of the merged filter settings; null when the operation is
    // no transform or the two do not merge.
    IM_Op *combine(IM_Op *inputOp) override;

    bool transformRegion(IM_Region &region) const override;
    // IM error 0 ("Couldn't invert transform matrix") for a singular
    // matrix, region untouched.
    bool inverseTransformRegion(IM_Region &region) const override;
    // Whether a merge with the transform that feeds this one is wanted.
    virtual bool canCombineWith(const IM_Transform *input);

protected:
    explicit IM_Transform(int kind);

    UT_Matrix3 myMatrix;
    bool myWeighted = false;
    bool myAccumulate = false;
    float myWeight = 0.0f;
};

#endif
