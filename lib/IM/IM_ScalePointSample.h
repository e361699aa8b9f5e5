#ifndef IM_ScalePointSample_h
#define IM_ScalePointSample_h

#include "IM_Scale.h"

#include <vector>

// The scale without filtering: every result pixel copies the input pixel
// under its centre mapped back through the matrix (the floor of the
// position, clamped to the input's window, so positions outside repeat the
// nearest edge pixel). One tap each way: the base always takes its point
// path.
class IM_ScalePointSample : public IM_Scale
{
public:
    IM_ScalePointSample();
    ~IM_ScalePointSample() override;

    bool getFilterMargins(int &x, int &y) const override;
    bool initialize() override;
    void getInputColumns(int firstCol, int lastCol, int &firstIn, int &lastIn) const override;
    bool getInputRows(int row, int &topRow, int &bottomRow) const override;
    void pointSampleLine(void *dst, const void *src) const override;
    void addInputLineY(float *accum, const void *src, int row, int inRow) const override;
    void resampleLineX(void *dst, const float *src) const override;
    void resampleInputLineX(float *dst, const void *src) const override;
    void addLineY(float *accum, const float *src, int row, int inRow) const override;
    int getTapsY() const override { return 1; }
    int getTapsX() const override { return 1; }
    int getTableSizeX() const override { return int(myColumnTable.size()); }
    int getTableSizeY() const override { return int(myRowTable.size()); }
    bool buildTableX(int first, int last) override;
    bool buildTableY(int first, int last) override;

private:
    // Per result column, the offset in values of the sampled pixel from the
    // start of an input line; per result row from the top down, the input
    // row sampled.
    std::vector<int> myColumnTable;
    std::vector<int> myRowTable;
    UT_Matrix3 myInverse;
};

#endif
