#ifndef IM_ScaleBilinear_h
#define IM_ScaleBilinear_h

#include "IM_Scale.h"

#include <vector>

// The bilinear scale: every result pixel interpolates the four input
// pixels around its centre mapped back through the matrix (pixel centres
// to pixel centres). A tap outside the input's window takes the input's
// backing colour, at both edges alike.
class IM_ScaleBilinear : public IM_Scale
{
public:
    IM_ScaleBilinear();
    ~IM_ScaleBilinear() override;

    bool getFilterMargins(int &x, int &y) const override;
    bool initialize() override;
    void getInputColumns(int firstCol, int lastCol, int &firstIn, int &lastIn) const override;
    bool getInputRows(int row, int &topRow, int &bottomRow) const override;
    void pointSampleLine(void *dst, const void *src) const override;
    void addInputLineY(float *accum, const void *src, int row, int inRow) const override;
    void resampleLineX(void *dst, const float *src) const override;
    void resampleInputLineX(float *dst, const void *src) const override;
    void addLineY(float *accum, const float *src, int row, int inRow) const override;
    int getTapsY() const override { return 2; }
    int getTapsX() const override { return 2; }
    int getTableSizeX() const override { return int(myColumns.size()); }
    int getTableSizeY() const override { return int(myRowSources.size()); }
    bool buildTableX(int first, int last) override;
    bool buildTableY(int first, int last) override;

    // Per result column: the left input column (floor of the mapped
    // position, relative to the input's x) and its weight.
    struct Column
    {
        int64_t left;
        float weight;
    };

private:
    // The weight of input row inRow in result row.
    float rowWeight(int row, int inRow) const;
    // One line interpolated through the column table by the form of the
    // line function for the input's depth.
    using LineFn = void (*)(void *, const void *, const Column *, int, int, int, const float *);
    void interpolateForDepth(void *dst, const void *src, LineFn u8, LineFn u16, LineFn f32) const;

    std::vector<Column> myColumns;
    // Per result row from the top down: the mapped input row position.
    std::vector<double> myRowSources;
    UT_Matrix3 myInverse;
};

#endif
