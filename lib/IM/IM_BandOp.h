#ifndef IM_BandOp_h
#define IM_BandOp_h

#include "IM_Op.h"

// The base of operations that compute their result in bands of lines (the
// one-, two- and three-input bases). execute stores the result (or a
// sub-image showing the part being computed) in myResult, calls
// runThreaded on itself and clears it before it returns; every worker
// then gets its band of result lines through processLines. The image is
// borrowed, never owned, and null outside a run.
class IM_BandOp : public IM_Op
{
public:
    IM_BandOp() = default;
    ~IM_BandOp() override;

    // The band of the result window that falls to this thread, from its
    // highest line to its lowest; true without a call when it is empty.
    bool threadedExecute(int threadIndex) override;
    // Computes result lines lastLine down to firstLine (inclusive); false
    // when a line fails.
    virtual bool processLines(int lastLine, int firstLine) = 0;
    // The result's lines in pieces, for an operation that cuts them so.
    bool getPieceRange(int &first, int &last, int &unit) const override;
    bool processPiece(int first, int last) override;

protected:
    // True while the current run's lines may be computed in pieces (see
    // IM_Op): each line on its own, with no cost per band worth saving.
    // False by default.
    virtual bool cutsPieces() const;

    IM_Img *myResult = nullptr;
};

#endif
