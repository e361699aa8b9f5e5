#ifndef IM_SkewH_h
#define IM_SkewH_h

#include "IM_SkewOp.h"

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
class IM_SkewH : public IM_SkewOp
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

    void setTurn(int turn) { myTurn = turn; }
    int getTurn() const { return myTurn; }

    // The checks refuse a turn outside 0 to 3 (IM error 15); with a turn
    // a source sharing the result's pixel memory is read from a copy.

    // The turn followed by the shear, with exact entries (a turn outside
    // 0 to 3 counts as none).
    static UT_Matrix3 getMatrix(int turn, float skew);

    // The band kernels of a turn.
    template <int TURN, bool RECORD>
    struct Rows;

protected:
    const BandKernel *getBands() const override;
    UT_Matrix3 getSkewMatrix() const override;
    bool checkSettings() const override;
    bool copiesSharedSource() const override;

private:
    int myTurn = NO_TURN;
};

#endif
