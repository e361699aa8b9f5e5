#ifndef IM_TransformFiltered_h
#define IM_TransformFiltered_h

#include "IM_Transform.h"

#include <cstdint>

// The filtered transform (kinds 2 to 4): its matrix is factored into a
// quarter turn, a horizontal skew, a vertical skew, a scale and a
// translation, and the factors run as existing operations. A matrix of
// scale and translation alone is one filtered scale; a unit scale with a
// whole-pixel translation copies the source into place (a filter would
// soften even at scale 1). Matrices that need a skew or a quarter turn run
// the skew passes first.
class IM_TransformFiltered : public IM_Transform
{
public:
    // The six values of a factorisation: h, v, sx, sy, tx, ty.
    struct Factors
    {
        float h, v, sx, sy, tx, ty;
    };

    IM_TransformFiltered(int kind, int filter, int window, float blur, float b, float c,
                         float alpha);
    ~IM_TransformFiltered() override;

    // R = M, or the rotation by angle (degrees) times M, as ShearH(h) x
    // ShearV(v) x Scale(sx, sy) then a translation; all six -1 when it
    // does not factor.
    static void factorMatrix(const UT_Matrix3 &matrix, Factors &out, float angle);
    // The best factorisation over the quarter turns, stored in the
    // decomposition fields.
    void decompose(const UT_Matrix3 &matrix);
    const Factors &getFactors() const { return myFactors; }
    int getQuarterTurn() const { return myQuarterTurn; }

    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    void getFilterInfo(int &kind, int &type, int &window, float &blur, float &B, float &C,
                       float &alpha) const override;
    // The filter widths of the decomposed scales.
    bool getFilterMargins(int &x, int &y) const override;
    bool canCombineWith(const IM_Transform *input) override;

    // The three passes of a matrix that needs a skew or a quarter turn:
    // the horizontal skew (with the turn) and the vertical skew, each into
    // a temporary image of only the part that the next pass reads, then
    // the filtered scale into the result (a copy when the scale is 1 and
    // the translation whole). The skews sample whole coordinates, the
    // scale pixel centres: the scale's translation makes up the
    // difference. The skew operations are taken over (released at the
    // end).
    bool executeSkewScale(IM_Img *result, const std::vector<IM_Img *> &inputs, IM_Op *skewH,
                          IM_Op *skewV);

protected:
    // The horizontal skew by skew after the quarter turn, and the vertical
    // skew working in place (new operations, count 1; null refuses the
    // matrix with IM error 16).
    virtual IM_Op *makeSkewH(float skew, int quarterTurn);
    virtual IM_Op *makeSkewV(float skew);

private:
    // Result and source given (IM error 2 "Result", "Source") and of
    // determined depths (IM error 15).
    bool checkPresent(IM_Img *result, IM_Img *source);
    // The source moved into the result by whole pixels, after the images'
    // checks (IM errors 2, 6 and 8).
    bool pasteChecked(IM_Img *result, IM_Img *source, int64_t tx, int64_t ty);

    int myFilter;
    int myWindow;
    float myBlur;
    float myMitchellB;
    float myMitchellC;
    float myKaiserAlpha;
    Factors myFactors = {0, 0, 0, 0, 0, 0};
    int myQuarterTurn = 0;
};

#endif
