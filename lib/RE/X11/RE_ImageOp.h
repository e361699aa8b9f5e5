#ifndef RE_ImageOp_h
#define RE_ImageOp_h

#include "UT_MultiThreaded.h"

// The base of work that fills display images on several processors at once.
// It has a worker pool of its own, apart from the image operations' pool, so
// that images can be converted for display while the image engine is busy.
// The pool is started once at start-up and stopped at shut-down.
//
// During a run the job is shared by every worker: doWork reads the job's
// state and writes only its own share (its band of display rows). Errors
// added by a worker go to that worker's own list; the run hands them to the
// caller's list afterwards, and one failed share fails the run.
class RE_ImageOp : public UT_MultiThreaded
{
public:
    RE_ImageOp();
    ~RE_ImageOp() override;

    // Creates the pool with that many threads; false when it cannot start
    // or is already started.
    static bool start(int processors);
    // Stops and deletes the pool; nothing when there is none.
    static void stop();
    // Runs the job on every thread of the pool and waits for them; true only
    // when every share succeeded. False at once without a pool or job.
    static bool run(RE_ImageOp *job);
    // The number of threads a run is split over, 0 without a pool.
    static int getNumThreads();

    // Replaces the inclusive rows first..last by the share of the thread
    // (contiguous bands; an empty share is first 0, last -1); true when the
    // share is not empty.
    bool divideRows(int threadIndex, int &last, int &first) const;

    // An abort of type "IM" with that code on the calling thread.
    static void addError(int code, ...);
    // A "System" error with the current errno and the detail.
    static void addSystemError(const char *detail);
};

#endif
