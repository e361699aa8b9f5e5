#ifndef FM_Analysis_h
#define FM_Analysis_h

// The motion analysis of a frame sequence: one execute measures the motion
// between the next pair of consecutive frames (n - 1, n) and stores it in
// the pair's motion-vector file, or reads that file back when vectors are
// not to be overwritten. It produces no image. The estimation stages run on
// the worker pool through runStage. With lanes (setLaneCount), one execute
// analyses all the pairs left, several at once, each on its own thread.

#include "FM_State.h"
#include "IM_ShareOp.h"
#include "UT_CharString.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The shares an analysis splits every stage into by default: fixed, so
// that the sums of the stages are added in the same order on any number of
// workers. Every share costs a lane that runs them all on one worker some
// time, and a pair analysed over the pool uses at most this many workers
// (many pairs at once are analysed in lanes).
const int FM_ANALYSIS_SHARES = 4;

class FM_Analysis;
struct FM_StageJob;

typedef bool (*FM_StageFunc)(FM_StageJob &job);

// One step of a stage sequence run by runSteps: a function every share
// runs, or with once set one that share 0 alone runs between two steps (to
// form from the shares' partial sums what the next step needs).
struct FM_Step
{
    FM_StageFunc func;
    bool once;
};

// The stage being dispatched: what every share of it needs.
struct FM_StageRecord
{
    void *params = nullptr; // the calling driver's parameter block
    size_t nnd = 0;
    int nfl = 0;
    int nsp = 0;
    int shares = 1;
    FM_ArsData *data = nullptr; // the analysis records the stage works on
    FM_Analysis *op = nullptr;
    FM_StageFunc func = nullptr;
    const FM_Step *steps = nullptr; // the sequence runSteps runs
    int stepCount = 0;              // its length, where a job runs more after it
};

// One share of a stage. A stage works on the share its index selects and
// writes nothing outside it.
struct FM_StageJob
{
    FM_StageRecord *stage = nullptr;
    int share = 0;
    // The phase of a stage run by runPhases; 0 otherwise.
    int phase = 0;
};

// Runs f(s, entry, share) on the first-layer entry of every sequence
// position s of the stage, the last position first, with the job's share
// of that entry; an entry without that share is skipped.
template <typename F>
void
forStageEntries(FM_StageJob &job, F &&f)
{
    const FM_StageRecord &st = *job.stage;
    for (int s = st.nsp - 1; s >= 0; --s)
    {
        FM_ArsData &entry = st.data[size_t(s) * size_t(st.nfl)];
        if (size_t(job.share) >= entry.thwd.size())
            continue;
        f(s, entry, *entry.thwd[size_t(job.share)]);
    }
}

// Whether the stages of a layer (entries base, base + nfl, ... of the nsp
// sequence positions) have nodes enough to be worth spreading over the
// pool's threads; below that a stage is shorter than handing it out.
bool worthPooling(const FM_ArsData &base, int nsp, int nfl);

// The sum of one partial sum over the shares of an entry, the last share
// first, so that the order of the additions never depends on the workers.
double shareSum(const FM_ArsData &entry, int which);

class FM_Analysis : public IM_ShareOp
{
public:
    FM_Analysis();
    ~FM_Analysis() override;

    // Sets up at the first call, then analyses the next pair.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;
    bool canCache() const override;
    bool canRunInPlace(int inputIndex) const override;

    void setBreaking(int breaking) { myBreaking = breaking; }
    void setSmoothness(float smoothness) { mySmoothness = smoothness; }
    void setHighQuality(int highQuality) { myHighQuality = highQuality; }
    void setOverwriteVectors(unsigned char overwrite) { myOverwriteVectors = overwrite; }
    void setFrameRange(int first, int last, const char *sourcePath, const char *sourceFileMgr,
                       const char *maskPath, const char *maskFileMgr);
    void setVectorPath(const char *path, const char *fileMgr);
    // The number of shares every stage is split into; by default
    // FM_ANALYSIS_SHARES, whatever the number of workers, so that the
    // vectors are the same on any machine. Results depend on the share
    // count only, never on the number of workers that run the shares.
    // Values below 1 count as 1. Takes effect at the next set-up.
    void setShareCount(int shares);

    // Lanes: with a count above 1 and a range of more than one pair (and
    // memory for two lanes at least), one execute analyses all the pairs
    // left, several at once, one a lane (no more lanes than pairs or pool
    // threads), each by an analysis of its own on one worker of the pool,
    // instead of one pair split over the workers: a lane wastes little time
    // at the stages' barriers. The threads that hold no lane help the lanes
    // with their shares. A lane done with a pair
    // takes the next pair no lane has taken yet, so that no lane waits for
    // the slower pairs of the others. Every pair's vectors are those of an
    // analysis of the same share count taking the pairs one after the
    // other, whatever the number of lanes. Takes effect at the first
    // execute.
    void setLaneCount(int lanes);
    // The lanes asked for; from the first execute on, those that run (when
    // runsLanes).
    int getLaneCount() const { return myLaneCount; }
    // The file the memory available is read from, for the number of lanes
    // (the kernel's by default; null restores it).
    static void setMeminfoPath(const char *path);
    // Whether executes run lanes; known from the first execute on.
    bool runsLanes() const { return myLanesOn; }
    // The pairs the last execute analysed or read back, in order, each as
    // (n, seconds it took).
    const std::vector<std::pair<int, float>> &getLastPairs() const { return myLastPairs; }
    // Lanes: called on a lane's thread as soon as the lane's pair n is
    // analysed (or read back), with the lane's index. The pair's vector file is
    // written then, but its vectors are final only once the order check
    // kept them: the pairs it analysed again are those of
    // getPairsAnalysedAgain. The check of a pair waits for the hook's return
    // (a pair analysed again rewrites its file). Not called for a pair that
    // failed.
    using LanePairHook = std::function<void(int pair, int lane)>;
    void setLanePairHook(LanePairHook hook) { myLanePairHook = std::move(hook); }
    // Lanes: called as the order check keeps pair n, pair after pair in
    // order and never two at once, on the thread of the lane that checked
    // it, with the seconds the pair took (what getLastPairs tells of it).
    using PairKeptHook = std::function<void(int pair, float seconds)>;
    void setPairKeptHook(PairKeptHook hook) { myPairKeptHook = std::move(hook); }
    // The pairs n of the last execute that the order check analysed again.
    const std::vector<int> &getPairsAnalysedAgain() const { return myPairsAgain; }
    // The file name the source file manager gives for the pattern at that
    // frame; kept in the expanded-path scratch, which keeps its previous
    // text when the manager gives none.
    const char *vectorPathForFrame(const char *pattern, int frame);

    bool setUp();
    bool analyseNextPair();
    // Runs the stage function once per share of the stage over the worker
    // pool: worker w of W runs shares w, w + W, ... False when the pool is
    // missing or a worker failed.
    bool runStage(FM_StageRecord &stage, FM_StageFunc func);
    // Runs the stage function once per phase and share, phases x shares
    // tasks in one job of the pool: a task starts only once every share of
    // the phase before it is done. Thread w of the job runs shares w,
    // w + W, ... of every phase, so that a share's data stay in one
    // processor's cache, and then takes any share of the phase that no
    // thread has taken yet: a worker that is late to wake holds up
    // nothing, and a phase costs a count and a wait rather than a job.
    // With pooled false, or a pool of one thread, the tasks run on the
    // calling thread, share after share and phase after phase, with the
    // same results. False when a task failed; the other tasks still run.
    bool runPhases(FM_StageRecord &stage, FM_StageFunc func, int phases, bool pooled);
    // Runs the steps one after the other as the phases of one runPhases,
    // on the pool when the layer the stage works on is large enough to
    // gain from it.
    bool runSteps(FM_StageRecord &stage, const FM_Step *steps, int count);

    // Links every optf of every analysis record to the frame records and to
    // frames kcm and kcp, and gives the optf records their times.
    void linkPair(int kcm, int kcp);
    // Links the pair and lays out its pyramid and arrays (initptr); false,
    // with the error told, when not one pyramid level fits the frames or
    // the memory cannot be had.
    bool layOutPair(int kcm, int kcp);

    int getBreaking() const { return myBreaking; }
    float getSmoothness() const { return mySmoothness; }
    int getHighQuality() const { return myHighQuality; }
    unsigned char getOverwriteVectors() const { return myOverwriteVectors; }
    int getFirstFrame() const { return myFirstFrame; }
    int getLastFrame() const { return myLastFrame; }
    const UT_CharString &getSourcePath() const { return mySourcePath; }
    const UT_CharString &getSourceFileMgr() const { return mySourceFileMgr; }
    const UT_CharString &getMaskPath() const { return myMaskPath; }
    const UT_CharString &getMaskFileMgr() const { return myMaskFileMgr; }
    const UT_CharString &getVectorPath() const { return myVectorPath; }
    const UT_CharString &getVectorFileMgr() const { return myVectorFileMgr; }
    int getShareCount() const { return myShareCount; }
    bool isInitialised() const { return myInitialised; }
    int getNextPair() const { return myNextPair; }
    // Frames read into the records so far.
    int getFramesRead() const { return myFramesRead; }

    FM_State &state() { return myState; }
    FM_Engine &engine() { return myState.engine; }
    FM_StageRecord &stage() { return myStage; }

    // Makes the frame records of the earlier frame, the spare ones and
    // those of the later frame: nop * nch each, not loaded.
    void allocChannelRecords();

    // At least that many bytes for a vector file on its way between the
    // records and the device, kept from pair to pair: a fresh buffer per
    // file would fault in and clear every page of it again. Null when the
    // memory cannot be had. Nothing is cleared: the bytes are whatever the
    // last file left.
    unsigned char *fileBuffer(size_t bytes);

protected:
    // The share of that worker: its stage's shares, phased tasks or lane.
    bool processShare(int threadIndex) override;

private:
    // The lanes' execute: makes them at the first call, then analyses the
    // pairs left, one a lane at a time.
    bool executeLanes();
    // Thread w's share of the lanes' job: lane w takes pair after pair
    // until none is left, and checks the pairs done in order when no other
    // lane does; or, when the job lets go of the lanes, lanes w, w + W, ...
    // of the pool's W threads are let go.
    bool runLanes(int w);
    // A new lane, set up like the analysis; the frames are checked by the
    // first lane only.
    FM_Analysis *makeLane(bool framesChecked);
    struct PairResult;
    // Runs pair n on the calling thread by lane i, from those motion
    // parameters, and tells what it started from and left in the result.
    // A lane let go is made anew.
    bool runLane(size_t i, int n, const FM_CorrParms &start, PairResult &result);
    // With the lanes' lock held (and let go meanwhile): checks the pairs
    // done in order from the first one not checked yet, analysing again by
    // lane i a pair that started from other parameters than the pair
    // before it left.
    void checkPairs(size_t i, std::unique_lock<std::mutex> &hold);
    // How many of the lanes fit in half the memory available, going by the
    // first one's set-up.
    size_t lanesThatFit(FM_Analysis &first);
    // Lets go of the lanes, each on a worker of its own.
    void releaseLanes();
    // Whether a pair analysed after pairs that left the parameters a gives
    // the same vectors as after pairs that left b.
    static bool sameStart(const FM_CorrParms &a, const FM_CorrParms &b);
    // Gives the stage the function and the numbers of the analysis.
    void prepareStage(FM_StageRecord &stage, FM_StageFunc func);
    // Runs the tasks of the phased stage as thread w of W.
    bool runPhaseTasks(int w, int W);
    // Runs the shares on that many of the pool's threads (at most the
    // pool's), each knowing their number from myJobThreads.
    bool runOnThreads(int threads);

    int myBreaking = 2;
    float mySmoothness = 0.0f;
    int myHighQuality = 0;
    unsigned char myOverwriteVectors = 1;
    int myFirstFrame = -1;
    int myLastFrame = -1;
    UT_CharString mySourcePath;
    UT_CharString mySourceFileMgr;
    UT_CharString myMaskPath;
    UT_CharString myMaskFileMgr;
    UT_CharString myVectorPath;
    UT_CharString myVectorFileMgr;
    UT_CharString myExpandedPath;
    int myShareCount = 1;
    FM_StageRecord myStage;
    std::vector<FM_StageJob> myJobs;
    // The phased stage being run (null for a plain stage): per phase its
    // tasks done, and per phase and share whether a thread took it.
    FM_StageRecord *myPhased = nullptr;
    int myPhaseCount = 0;
    std::unique_ptr<std::atomic<int>[]> myPhaseDone;
    std::unique_ptr<std::atomic<bool>[]> myTaskTaken;
    int myPhaseCapacity = 0, myTaskCapacity = 0;
    std::atomic<bool> myPhaseOk{true};
    // The threads asleep on a phase's count.
    std::atomic<int> myPhaseSleepers{0};
    // The threads the pool's job in flight runs on.
    int myJobThreads = 1;
    FM_State myState;
    bool myInitialised = false;
    int myNflSaved = 1;
    int myNextPair = 1;
    int myFramesRead = 0;
    std::unique_ptr<unsigned char[]> myFileBuffer;
    size_t myFileBufferSize = 0;
    std::vector<std::pair<int, float>> myLastPairs;

    // Lanes: the analyses, whether they run (decided at the first
    // execute), and the parameters the last pair checked in order left
    // (those the analysis starts with before it).
    int myLaneCount = 1;
    bool myLanesDecided = false;
    bool myLanesOn = false;
    std::vector<FM_Analysis *> myLanes;
    // The lanes that run in the pool's job in flight, and whether that job
    // lets go of them instead.
    size_t myLanesBusy = 0;
    bool myLanesReleasing = false;
    // The hooks told of every pair done and kept, and the pairs the order
    // check analysed again.
    LanePairHook myLanePairHook;
    PairKeptHook myPairKeptHook;
    std::vector<int> myPairsAgain;
    // The lanes after the first leave the frames to the first one's check.
    bool myFramesChecked = false;
    FM_CorrParms myLaneParms;
    // Per pair of the execute in flight: the parameters it started from
    // and left, its time, the frames read for it and how far it got. Kept
    // here, as a lane with no pair left is let go as soon as its last pair
    // is done, and the pair may be checked by another lane.
    struct PairResult
    {
        enum Progress : unsigned char
        {
            WAITING,
            DONE,
            FAILED
        };
        FM_CorrParms start, end;
        float seconds = 0.0f;
        int framesRead = 0;
        Progress progress = WAITING;
    };
    // Under the lock: the pairs, what the first pair of every lane starts
    // from, how many of the pairs a lane took, how many are checked in
    // order, whether a lane checks them now, and whether a pair failed (no
    // lane takes another then).
    std::mutex myLaneLock;
    std::vector<PairResult> myPairResults;
    FM_CorrParms myFirstStart;
    size_t myPairsTaken = 0;
    size_t myPairsChecked = 0;
    bool myChecking = false;
    bool myLanesFailed = false;
};

#endif
