#ifndef IM_ScaleFiltered_h
#define IM_ScaleFiltered_h

#include "IM_Scale.h"

#include <vector>

class IM_FilterLine;

// The filtered scale (kinds 2 to 4): two separable passes with one of the
// resampling filters, whose weights are computed once per result column
// and per result row (IM_FilterLine) before any pixel is made. Taps
// outside the input take its backing colour; result columns and rows whose
// filter lies wholly outside the input are the backing colour.
class IM_ScaleFiltered : public IM_Scale
{
public:
    IM_ScaleFiltered(int kind, int filterType, int windowType, float blur, float mitchellB,
                     float mitchellC, float kaiserAlpha);
    ~IM_ScaleFiltered() override;

    void getFilterInfo(int &kind, int &type, int &window, float &blur, float &B, float &C,
                       float &alpha) const override;
    // A full table width each way.
    bool getFilterMargins(int &x, int &y) const override;
    // Builds both tables on the pool; IM error 0 ("Unable to initialize X
    // scale filters", or Y) when a table's filters cannot be made, false
    // without another error when the run is aborted while they are built.
    bool initialize() override;
    void getInputColumns(int firstCol, int lastCol, int &firstIn, int &lastIn) const override;
    bool getInputRows(int row, int &topRow, int &bottomRow) const override;
    void pointSampleLine(void *dst, const void *src) const override;
    void addInputLineY(float *accum, const void *src, int row, int inRow) const override;
    void resampleLineX(void *dst, const float *src) const override;
    void resampleInputLineX(float *dst, const void *src) const override;
    void addLineY(float *accum, const float *src, int row, int inRow) const override;
    int getTapsY() const override;
    int getTapsX() const override;
    int getTableSizeX() const override;
    int getTableSizeY() const override;
    bool buildTableX(int first, int last) override;
    bool buildTableY(int first, int last) override;

private:
    void deleteTables();
    // The weight of input row inRow in result row (0 when it has none).
    float rowWeight(int row, int inRow) const;
    // One line filtered horizontally by the form of the line function for
    // the input's depth.
    using LineFn = void (*)(void *, const void *, const IM_FilterLine &, int, int, int,
                            const std::vector<float> &);
    void filterForDepth(void *dst, const void *src, LineFn u8, LineFn u16, LineFn f32) const;

    IM_FilterLine *myFilterX = nullptr;
    IM_FilterLine *myFilterY = nullptr;
    int myFilterType;
    int myWindowType;
    float myBlur;
    float myMitchellB;
    float myMitchellC;
    float myKaiserAlpha;
};

#endif
