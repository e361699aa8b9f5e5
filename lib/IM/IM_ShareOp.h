#ifndef IM_ShareOp_h
#define IM_ShareOp_h

#include "IM_Op.h"

// The base of operations whose work is not result lines of the per-line
// base (IM_UnaryLines): a file read into the result, a plug-in's own lines,
// the retimer's analysis stages and synthesised frames. Their work on the
// pool is shares of their own, each given to processShare; the base makes
// the one preparation they have in common (the result present) and runs
// the shares, so that no such operation runs the pool or checks its images
// by hand. A share reads the abort flag itself between the lines or tasks
// of its own (a plug-in's line callback through fpiIsProcessingAborted):
// the layer cannot stop a share midway, and does not skip one, since a
// share may let go of what the others made.
class IM_ShareOp : public IM_Op
{
public:
    IM_ShareOp() = default;
    ~IM_ShareOp() override;

    // Share threadIndex, for a caller that runs the operation itself.
    bool threadedExecute(int threadIndex) final;
    // Whether the run was aborted, for a share that reads it between its
    // own lines or tasks: the layer can neither stop a share midway nor
    // skip one (a share may let go of what the others made).
    static bool shareAborted() { return isAborted(); }

protected:
    // The one preparation: the result present; otherwise false with IM
    // error 2 naming it.
    static bool prepareResult(const char *name, const IM_Img *result);
    // Runs processShare once for each index from 0 to the share count less
    // one on the pool (the operations' one runner, runUnitBands, each
    // share a unit of its own on the thread of its index) and waits for
    // all; true only when every share succeeded, false without a pool. The
    // share count is the pool's thread count for 0, otherwise that many
    // threads (at least one, at most the pool's), for an operation that
    // divides its work by that count itself.
    bool runShares(int threads = 0);
    // Share index of the current run; false when it fails.
    virtual bool processShare(int index) = 0;
};

#endif
