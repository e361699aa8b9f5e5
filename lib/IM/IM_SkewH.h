#ifndef IM_SkewH_h
#define IM_SkewH_h

#include "IM_Unary.h"

class UT_Matrix3;
struct IM_SkewAccum;

// Shears an image horizontally, x' = x + k y, optionally after turning the
// source by a quarter or half turn about the origin. Pixels sit at whole
// coordinates: after the turn (which moves whole pixels, as the windows
// do) result pixel (X, Y) reads the turned source at (X - kY, Y), a
// linear blend of the two neighbouring pixels of one source line; where
// the source does not reach it shows the source's backing colour.
//
// In source terms result pixel (X, Y) reads
//   NO_TURN  (X - kY, Y)
//   TURN_90  column Y, row kY - X - 1     (counter-clockwise)
//   TURN_270 column -Y - 1, row X - kY    (clockwise)
//   TURN_180 column kY - X - 1, row -Y - 1
//
// With an accumulation record the result must be float: it receives
// weight x the resampled source, stored or added, whatever the source's
// depth. Every band polls the abort flag once per row.
class IM_SkewH : public IM_Unary
{
public:
    enum
    {
        NO_TURN = 0,
        TURN_90 = 1,
        TURN_270 = 2,
        TURN_180 = 3
    };

    IM_SkewH() = default;
    ~IM_SkewH() override;

    void setSkew(float skew) { mySkew = skew; }
    void setTurn(int turn) { myTurn = turn; }
    // Not owned; kept alive by the caller while the operation runs.
    void setAccum(const IM_SkewAccum *record) { myAccum = record; }
    float getSkew() const { return mySkew; }
    int getTurn() const { return myTurn; }

    // Checks (IM errors 2, 15 for a turn outside 0 to 3 or a skew that is
    // not a finite number, 6 or 9, 8; nothing written on a failure), then
    // runs the bands. With a turn and a source sharing the result's
    // pixel memory the needed part of the source is copied first.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's description with its window turned and sheared; false
    // for a skew that is not a finite number (as computeInputDescs).
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted window mapped back through the inverse.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    bool processLines(int lastLine, int firstLine) override;

    // A new image holding a copy of the part of source inside region (its
    // description otherwise the source's), copied on the worker pool; null
    // with the error reported when it cannot be made.
    static IM_Img *copySourcePart(IM_Img *source, const IM_Region &region);

    // The turn followed by the shear, with exact entries (a turn outside
    // 0 to 3 counts as none).
    static UT_Matrix3 getMatrix(int turn, float skew);

private:
    float mySkew = 0.0f;
    int myTurn = NO_TURN;
    const IM_SkewAccum *myAccum = nullptr;
};

#endif
