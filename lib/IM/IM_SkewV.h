#ifndef IM_SkewV_h
#define IM_SkewV_h

#include "IM_Unary.h"

class UT_Matrix3;
struct IM_SkewAccum;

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
class IM_SkewV : public IM_Unary
{
public:
    IM_SkewV() = default;
    ~IM_SkewV() override;

    void setCopyColumns(bool copy) { myCopyColumns = copy; }
    void setSkew(float skew) { mySkew = skew; }
    // Not owned; kept alive by the caller while the operation runs.
    void setAccum(const IM_SkewAccum *record) { myAccum = record; }
    float getSkew() const { return mySkew; }
    bool getCopyColumns() const { return myCopyColumns; }

    // Checks (IM errors 2, 15 for a skew that is not a finite number, 6 or
    // 9, 8; nothing written on a failure), then runs the column bands. The
    // descriptions fail for such a skew too.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // The share of result columns of one worker.
    bool threadedExecute(int threadIndex) override;
    // Never called: the work goes by columns.
    bool processLines(int lastLine, int firstLine) override;
    // Result columns firstColumn to lastColumn; false when aborted.
    bool processColumns(int firstColumn, int lastColumn);

    static UT_Matrix3 getMatrix(float skew);

private:
    bool myCopyColumns = false;
    float mySkew = 0.0f;
    const IM_SkewAccum *myAccum = nullptr;
};

#endif
