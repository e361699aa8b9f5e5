#ifndef IM_Op_h
#define IM_Op_h

// How image operations are written. Every operation follows these rules;
// only an exception carries a comment of its own.
//
// - Regions and windows. An IM_Region is a box of whole pixels whose rows
//   count upwards (y is the lowest row). An image's data window is the
//   region that holds pixels; outside it every channel has the image's
//   backing colour. Memory stores the top row first.
// - Who builds, who runs. A node builds an operation on the main thread and
//   sets its parameters; from then on the operation is immutable apart from
//   the per-run fields (the images of the current call) that only the
//   executing thread writes. The executioner thread (or the main thread for
//   viewer work) calls prepare, execute one or more times (or runTogether
//   once for several windows), then finish.
// - Bands. execute stores its images in fields and calls runThreaded; every
//   worker of the pool runs threadedExecute once and gets one contiguous
//   band of result rows (getThreadLines), which it processes from its
//   highest row down to its lowest, the order of rows in memory. An
//   operation whose lines (or columns) are each computed on their own may
//   instead have them cut into pieces that the workers take in turn
//   (getPieceRange). Nothing locks inside a band or a piece; inputs are
//   only read. An operation that runs
//   together (canRunTogether) keeps the images of a call in an IM_OpRun
//   instead, so that the calls for several windows share one job.
// - The result image is made by the caller (the executioner) and handed to
//   execute, possibly as a sub-image showing one window of the result; an
//   operation writes that window and never allocates its result.
// - Errors. Functions answer bool (or null) and add to the calling thread's
//   error list; no exception leaves an operation. Each band runs with an
//   error list of its own, and runThreaded appends the bands' lists to the
//   caller's list, in band order, once every band is done; a band that fails
//   fails the whole run.
// - Abort. Line loops read isAborted() (one relaxed atomic load) once per
//   line, before the line, and stop when it is set; the band then fails,
//   and so does the run: a partly written result is never a success. The
//   base and its layers read it: an operation takes its lines (or other
//   units: column groups, contours, rows of a table) from the base's Band
//   (IM_UnaryLines), which reads it before each. Only a share of its own
//   work reads it through IM_ShareOp::shareAborted, and a run of whole
//   operations in turn through stepAborted; scripts/check-ops.sh refuses
//   any other read.
// - Pixel types. The kernel for the bit depths involved is chosen once per
//   band (or in prepare), never per pixel; kernels are templates over the
//   pixel types and convert values only through IM_UtilPixel.h. The
//   choice goes through IM_DepthTable.h (a table of a kernel's instances
//   by depth code, or IMwithPixelType for a kernel of several types).
// - Shared parts. An operation writes only what is its own: it declares
//   what its run needs of its images (IM_UnaryLines::Rules) and supplies a
//   line or band kernel template by pixel type. IM_UnaryLines makes the
//   one preparation (checkImages/checkRules: the images against the rules,
//   the undetermined depth; then the operation's own checkRun and the part
//   of the source read), the one dispatch by depth and the bands, and its
//   Band reads the abort flag before every line it gives; a run of several
//   passes (tables, a solve's steps, lines that read rows of their own
//   choosing) runs each with runPass, an image read beside the source is
//   matched with matchBeside. The families' layers take their checks from
//   it: IM_Binary and IM_Trinary check each further input by rules of its
//   own (inputRules) and run the bands; masked operations (IM_UnaryMask,
//   IM_UnaryMaskOp, and the convolutions on IM_ConvolveBase) split their
//   result into parts through IM_UnaryMask::runCells, check their images
//   by the base's rules and take their lines from its Band, the masked
//   operations' passes that are no result lines (a table's entries)
//   running with runUnits.
//   Masked colour operations build on IM_ColorMaskOp, the skews on
//   IM_SkewOp. scripts/check-ops.sh fails on a file of the engine, a kernel's
//   or a helper's too, that prepares or chooses by depth by hand.
// - Work that is no result lines. An operation that reads a file, runs a
//   plug-in's own lines or a stage of the retimer builds on IM_ShareOp,
//   which checks its result and runs its shares on the pool; a share reads
//   the abort flag itself between the lines or tasks of its own, through
//   shareAborted (a plug-in's line callback through
//   fpiIsProcessingAborted).
// - One runner. The passes of runPass and runUnits and the shares of
//   runShares are all cut and run by IM_Op::runUnitBands, which gives each
//   band its error list and reads the abort flag before each band (its
//   Band then before each unit): units that are no result lines (table
//   entries, lattice rows) in pieces whose edges depend on the range alone,
//   taken by the workers in turn; a pass over result lines one band per
//   worker, as the run's lines, since its kernel prepares what its lines
//   share once per band; shares one per thread index, never skipped. No
//   layer runs the pool for such work by hand.

#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "UT_MultiThreaded.h"

#include <atomic>
#include <cstddef>
#include <vector>

class IM_Img;
class IM_OpRun;
class UT_ThreadPool;

// The reference-counted base of every image operation. An operation
// describes its result from the descriptions of its inputs, tells which
// part of each input it needs, and computes a result image from input
// images, split over the worker pool. Holders call incRef and end with
// decRef; the last decRef deletes the operation. Objects come from
// "IM_Op_MemPool".
class IM_Op : public UT_MultiThreaded
{
public:
    // Codes of the "IM" error table.
    enum
    {
        ERR_TEXT = 0,
        ERR_OUT_OF_MEMORY = 1,
        ERR_NULL_IMAGE = 2,
        ERR_NOT_SAME_SIZE = 3,
        ERR_NOT_SAME_OFFSET = 4,
        ERR_NOT_INSIDE = 5,
        ERR_NOT_SAME_DEPTH = 6,
        ERR_NOT_SAME_FULL_SIZE = 7,
        ERR_NOT_SAME_CHANNELS = 8,
        ERR_NEEDS_DEPTH = 9,
        ERR_NEEDS_CHANNELS = 10,
        ERR_NEEDS_EITHER_CHANNELS = 11,
        ERR_NEEDS_MIN_CHANNELS = 12,
        ERR_NEEDS_INPUTS = 13,
        ERR_NEEDS_INPUT_RANGE = 14,
        ERR_INVALID = 15,
        ERR_UNSUPPORTED = 16,
        ERR_MUST_CONTAIN = 17,
        ERR_FORMAT_UNDETERMINED = 18,
        ERR_FORMAT_UNKNOWN = 19,
        ERR_IN_FILE = 20,
        ERR_FILE_SIZE = 21,
        ERR_FILE_ATTRIBUTES = 22,
        ERR_DISK_CACHE = 23,
        ERR_DISK_CACHE_FULL = 24,
        ERR_PLUGIN = 25,
        NUM_ERRORS = 26
    };

    IM_Op();
    IM_Op(const IM_Op &) = delete;
    IM_Op &operator=(const IM_Op &) = delete;

    // The share of one worker thread.
    virtual bool threadedExecute(int threadIndex) = 0;
    // Computes the result image (or the window of it that result shows)
    // from the inputs. Operations that cannot be cached get a null result.
    virtual bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) = 0;
    // The first description, widened by every further one of determined
    // depth (higher depth, more channels, bounding window). False, result
    // untouched, when the count is not getNumInputs().
    virtual bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result);
    // Appends, for every input in order, the window that must be read from
    // it to compute the wanted window: the wanted window itself by default.
    virtual bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed);
    virtual int getNumInputs() const;
    // A new operation (count 1) doing inputOp's work and then this one's,
    // or null when they do not merge.
    virtual IM_Op *combine(IM_Op *inputOp);
    // True when the operation leaves its input unchanged.
    virtual bool isNoOp() const;
    // False for operations with side effects: they get one execute with a
    // null result between prepare and finish.
    virtual bool canCache() const;
    // True when the result may be written over the pixels of that input.
    virtual bool canRunInPlace(int inputIndex) const;
    // Called once before the execute calls of a run, and once after them.
    virtual bool prepare();
    virtual bool finish(bool success);
    virtual ~IM_Op() override;

    // Calls that run together. An operation answering true keeps the state
    // of each call of execute in an IM_OpRun instead of its fields, so that
    // the calls for several windows of one result (the bands of a step)
    // can share one job of the pool (runTogether). startRun does what
    // execute does before its bands run, for one call: the checks (adding
    // execute's error and answering false where execute fails), the
    // choices and the work done on the calling thread; it marks the run
    // done where execute succeeds at once. processRun then computes result
    // lines lastLine down to firstLine of a started run, on any thread, as
    // the bands of execute do. By default an operation does not run
    // together, and the two answer false.
    virtual bool canRunTogether() const;
    virtual bool startRun(IM_OpRun &run);
    virtual bool processRun(const IM_OpRun &run, int lastLine, int firstLine);

    // Pieces. An operation whose lines (or columns) are each computed on
    // their own may answer the range of its current run, first to last,
    // and the unit its pieces are a whole number of. runThreaded then cuts
    // the range into pieces whose edges do not depend on the number of
    // threads (a sixteenth of what is left at a time, in whole units), and
    // each thread takes the next piece left and computes it with
    // processPiece, so that a thread held up (by another thread on its
    // processor, or by lines costlier than the others) holds up the run by
    // one piece at most. A pool of one thread keeps one band. By default an
    // operation answers false and gets one band per thread through
    // threadedExecute.
    virtual bool getPieceRange(int &first, int &last, int &unit) const;
    virtual bool processPiece(int first, int last);

    bool doWork(int threadIndex) final { return threadedExecute(threadIndex); }

    // From the operation pool; a failure throws std::bad_alloc like the
    // global operator new.
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size);

    // Reference counting. decRef accepts null; it lowers a count above 0 and
    // deletes the operation when the count is then 0. lowerRef never
    // deletes. Each answers the new count.
    static int incRef(IM_Op *op);
    static int decRef(IM_Op *op);
    static int lowerRef(IM_Op *op);
    int getRefCount() const { return myRefCount.load(std::memory_order_relaxed); }

    // The module's start in a program's start chain: registers the "IM"
    // error table, starts the worker pool with that many workers and
    // serves fpiIsProcessingAborted from the abort flag. False when the
    // pool cannot start, or when the module is already started.
    static bool start(int processors);
    // Stops and deletes the worker pool.
    static void stop();

    // Runs threadedExecute of the operation once on every worker (or its
    // pieces, see getPieceRange) and waits for all; true only when every
    // band succeeded. False without a pool.
    static bool runThreaded(IM_Op *op);
    // The same on at most that many threads (at least one, at most the
    // pool's): threadedExecute runs once for each index 0 to the count
    // less one, and the pool wakes no more workers than that. Only for an
    // operation that divides its work by that count itself, not through
    // getThreadLines (which divides by the pool's).
    static bool runThreaded(IM_Op *op, int threads);
    // While one is open on a thread, the jobs of runThreaded, runTogether
    // and runStarted called there run every band on that thread, one after
    // the other, rather than over the pool: the bands (and so the results)
    // are those of the pool, but the thread waits for no other. A thread
    // that computes one of many small frames at once so keeps to its own
    // frame instead of splitting tiny images over every worker. Scopes
    // nest.
    class SerialScope
    {
    public:
        SerialScope();
        ~SerialScope();
        SerialScope(const SerialScope &) = delete;
        SerialScope &operator=(const SerialScope &) = delete;
    };
    // Computes every run as execute(result, inputs) would, one after the
    // other. For an operation that runs together the runs are started in
    // turn on the calling thread and then computed in one job of the pool:
    // the lines of all the runs' results, taken run after run, are split
    // over the threads as the lines of one image would be, and each thread
    // computes its lines of each run from the highest down, the runs from
    // the last down. Any other operation gets one execute per run. True
    // when every run succeeded; a run that fails to start ends the call
    // before anything is computed.
    static bool runTogether(IM_Op *op, std::vector<IM_OpRun> &runs);
    // The job of runTogether over runs started already.
    static bool runStarted(IM_Op *op, std::vector<IM_OpRun> &runs);
    static UT_ThreadPool *getThreadPool();
    // Replaces the inclusive line range by the band of that thread; true
    // when the band is not empty.
    static bool getThreadLines(int threadIndex, int &lastLine, int &firstLine);

    static void setAbort() { theAbort.store(true, std::memory_order_relaxed); }
    static void clearAbort() { theAbort.store(false, std::memory_order_relaxed); }
    static bool isAborted() { return theAbort.load(std::memory_order_relaxed); }
    // Whether the run was aborted, for a run made of whole operations (or
    // frames) one after the other, read between them so that none starts
    // after an abort; each of them reads the flag through its own bands.
    static bool stepAborted() { return isAborted(); }

    // Both images exist and show the same pixel memory.
    static bool sameData(const IM_Img *a, const IM_Img *b);

    // An abort error of the "IM" table with printf arguments, or a "System"
    // error with the current errno, on the calling thread's list.
    static void error(int code, ...);
    static void systemError(const char *detail);

    // Checks before a run. Each reports its error and answers false when it
    // fails; the pair checks answer false without a report when either
    // image is null, the single checks report a null image as failing.
    static bool checkNotNull(const char *name, const IM_Img *image);
    static bool checkSameSize(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b);
    static bool checkSameOffset(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b);
    static bool checkInside(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b);
    static bool checkSameBitDepth(const char *nameA, const char *nameB, const IM_Img *a,
                                  const IM_Img *b);
    static bool checkSameChannels(const char *nameA, const char *nameB, const IM_Img *a,
                                  const IM_Img *b);
    // Size, offset, bit depth and channels, stopping at the first failure.
    static bool checkSameLayout(const char *nameA, const char *nameB, const IM_Img *a, const IM_Img *b);
    static bool checkBitDepth(const char *name, const IM_Img *image, int depth);
    static bool checkChannels(const char *name, const IM_Img *image, int count);
    static bool checkChannelsEither(const char *name, const IM_Img *image, int countA, int countB);
    static bool checkMinChannels(const char *name, const IM_Img *image, int count);

protected:
    // How runUnitBands cuts its units into bands.
    enum class UnitCut
    {
        // Pieces whose edges depend on the range alone (cut as the pieces
        // of getPieceRange are), which the threads take in turn: units
        // each computed on their own, with nothing a band prepares for
        // them (the entries of a table, the rows of a lattice).
        PIECES,
        // One band per worker, cut as getThreadLines cuts result lines:
        // result lines whose band kernel prepares what its lines share (a
        // ring of source rows, a buffer) once per band.
        THREADS,
        // Unit i on thread index i, from 0: the shares of an operation
        // that divides its work by that count itself (a plug-in's lines,
        // the retimer's stages), as many as the units, at most the pool's
        // threads. The abort flag is not read: a share may let go of what
        // the others made, so none is skipped.
        SHARES
    };
    // The work of one band: units lastUnit down to firstUnit (with SHARES
    // the one unit, the thread index, as both); false when it fails.
    using UnitWork = bool (*)(const void *context, int lastUnit, int firstUnit);
    // The one runner of work that is not the result lines of a run (the
    // passes of a run over units of its own choosing, the shares of an
    // operation): units lastUnit down to firstUnit cut into bands by cut,
    // run on the pool (in a serial scope, one after the other on the
    // calling thread), each band with its own error list, appended to the
    // caller's in band order. But for SHARES the abort flag is read before
    // each band, which then does not run, and an aborted run fails; a
    // band's work reads it before each of its units (IM_UnaryLines' Band).
    // True when every band succeeded (and for an empty range); false when
    // one failed, the run was aborted, or without a pool.
    static bool runUnitBands(int lastUnit, int firstUnit, UnitCut cut, UnitWork work,
                             const void *context);
    // The same with work(lastUnit, firstUnit) of a callable.
    template <class Work>
    static bool runUnitBands(int lastUnit, int firstUnit, UnitCut cut, const Work &work)
    {
        return runUnitBands(
            lastUnit, firstUnit, cut,
            [](const void *context, int last, int first) -> bool {
                return (*static_cast<const Work *>(context))(last, first);
            },
            &work);
    }

private:
    std::atomic<int> myRefCount;

    static std::atomic<bool> theAbort;
};

#endif
