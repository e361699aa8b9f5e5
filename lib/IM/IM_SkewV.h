#ifndef IM_SkewV_h
#define IM_SkewV_h

#include "IM_SkewOp.h"

// Shears an image vertically, y' = y + k x: result pixel (x, y) reads the
// source at (x, y - kx), a linear blend of two vertical neighbours of
// source column x, the source's backing colour where the column does not
// reach. Work is split by result columns; every band polls the abort flag
// once per column and block of rows. A source that shares the result's
// pixel memory is read from a copy of the part the result needs, so the
// operation may run in place. Copy-columns (set by callers that run it in
// place) asks for columns to be read from a copy; as only a shared source
// can change while it is read, it changes no pixel and costs nothing
// otherwise. With an accumulation record the result must be float.
class IM_SkewV : public IM_SkewOp
{
public:
    IM_SkewV() = default;
    ~IM_SkewV() override;

    void setCopyColumns(bool copy) { myCopyColumns = copy; }
    bool getCopyColumns() const { return myCopyColumns; }

    // The share of result columns of one worker.
    bool threadedExecute(int threadIndex) override;
    // Never called: the work goes by columns.
    bool processLines(int lastLine, int firstLine) override;
    // Result columns firstColumn to lastColumn; false when aborted.
    bool processColumns(int firstColumn, int lastColumn);

    static UT_Matrix3 getMatrix(float skew);

    // The band kernels, whose bands are result columns.
    template <bool RECORD>
    struct Columns;

protected:
    const BandKernel *getBands() const override;
    UT_Matrix3 getSkewMatrix() const override;
    bool copiesSharedSource() const override;

private:
    bool myCopyColumns = false;
};

#endif
