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
// The point-sampled and bilinear transforms have two weighted modes, with
// which a caller sums weighted transformed copies of one image in one float
// result (the motion-blurred transform): weighted store writes weight x
// sample, in the source's code values (0 to 255, 0 to 65535, the float as
// stored), and 0 where the source is missed; weighted add adds weight x
// sample and leaves missed pixels as they are.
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
    // Turns the weighted modes on (add when accumulate, else store) with
    // the weight; nothing turns them off.
    void setWeighting(bool accumulate, float weight);
    bool isAccumulating() const { return myAccumulate; }
    float getWeight() const { return myWeight; }
    bool isWeighted() const { return myWeighted; }

    // Checks the images (IM errors 2 "Input"/"Result"; in plain mode 6,
    // in a weighted mode 9 "Result" "Float"; 8; 15 for an undetermined
    // depth), and runs the kernels on the pool. An empty source fills the result with its backing colour in
    // plain mode, with 0 in weighted store and leaves it in weighted add.
    // A singular matrix is IM error 0 ("Couldn't invert transform
    // matrix").
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // False without an input descriptor; the window mapped forward.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The input transform's work followed by this one's, as one new
    // operation of the merged filter settings; null when the operation is
    // no transform, either is weighted or the two do not merge.
    IM_Op *combine(IM_Op *inputOp) override;

    bool transformRegion(IM_Region &region) const override;
    // IM error 0 ("Couldn't invert transform matrix") for a singular
    // matrix, region untouched.
    bool inverseTransformRegion(IM_Region &region) const override;
    // Whether a merge with the transform that feeds this one is wanted.
    virtual bool canCombineWith(const IM_Transform *input);

protected:
    explicit IM_Transform(int kind);
    // The band kernels of the sampling kinds by the source's depth (see
    // IM_TransformBands); none by default.
    virtual const BandKernel *getTransformBands() const;

    UT_Matrix3 myMatrix;
    bool myWeighted = false;
    bool myAccumulate = false;
    float myWeight = 0.0f;
};

#endif
