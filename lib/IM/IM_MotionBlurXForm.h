#ifndef IM_MotionBlurXForm_h
#define IM_MotionBlurXForm_h

#include "IM_UnaryLines.h"
#include "UT_Matrix3.h"

#include <vector>

class IM_Region;
class IM_Transform;

// Averages an image over a series of affine transforms (one matrix per
// sample time across a shutter, in time order, each with weight 1/N) into
// one float result. It samples nothing itself: it runs one bilinear and
// one point-sampled transform once per matrix in their weighted modes, one
// pass after the other on the calling thread, each spread over the pool.
// Pass 0 is a bilinear weighted store; the others add: point-sampled for
// passes 3 to N - 5 (only when N is 8 or more), bilinear for the first
// three and the last four. The sum holds the source's code values (0 to
// 255, 0 to 65535, or the floats as stored); the caller rescales it.
class IM_MotionBlurXForm : public IM_UnaryLines
{
public:
    IM_MotionBlurXForm() = default;
    ~IM_MotionBlurXForm() override;

    void clearMatrices() { myMatrices.clear(); }
    void addMatrix(const UT_Matrix3 &matrix) { myMatrices.push_back(matrix); }
    const std::vector<UT_Matrix3> &getMatrices() const { return myMatrices; }

    // How far, in whole pixels, any bound of the region moves between its
    // mapping through a and through b; 0 or more.
    static int getMaxDisplacement(const UT_Matrix3 &a, const UT_Matrix3 &b, const IM_Region &region);

    // Result and input must exist (IM error 2 "Result", "Input") and be of
    // determined depths (IM error 15). Without
    // matrices, or for an empty input, the result is filled with the
    // input's backing colour in its code values (x 255 for 8-bit, x 65535
    // for 16-bit, as is for float), so that the caller's rescale gives the
    // colour back. Otherwise the passes run in order and the first that
    // fails ends the run with false (a result that is not float is IM
    // error 9 "Result" "Float", a singular matrix IM error 0).
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's descriptor, float, over the union of the input's window
    // mapped by every matrix as a bilinear transform maps it.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The union of what a bilinear transform needs for the wanted region
    // under every matrix (the wanted region itself when that is empty),
    // appended also after a failure; false when a matrix is singular
    // (IM error 0 "Couldn't invert transform matrix").
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;

protected:
    // Runs pass index (0 to N - 1) through the transform given, already
    // set to the pass's matrix, weight and mode; its answer.
    virtual bool runPass(int index, IM_Transform &pass, IM_Img *result, IM_Img *input);

private:
    std::vector<UT_Matrix3> myMatrices;
};

#endif
