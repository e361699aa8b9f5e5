#include "FM_Analysis.h"

#include "FM_Corres.h"
#include "FM_Derivs.h"
#include "FM_Driver.h"
#include "FM_Frames.h"
#include "FM_PageCache.h"
#include "FM_VectorFile.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <new>
#include <string>
#include <utility>

namespace
{
const int theNameSize = 2048;
} // namespace

// The arrays an analysis lets go are kept for the next ones while it
// exists.
FM_Analysis::FM_Analysis() : myShareCount(FM_ANALYSIS_SHARES)
{
    FM_PageCache::addUser();
    setEngineDefaults(*this);
}

FM_Analysis::~FM_Analysis()
{
    for (FM_Analysis *lane : myLanes)
        IM_Op::decRef(lane);
    FM_PageCache::removeUser();
}

unsigned char *
FM_Analysis::fileBuffer(size_t bytes)
{
    bytes = std::max<size_t>(bytes, 1);
    if (bytes > myFileBufferSize)
    {
        // The old buffer goes first, so that both are never held at once.
        myFileBuffer.reset();
        myFileBufferSize = 0;
        myFileBuffer.reset(new (std::nothrow) unsigned char[bytes]);
        if (myFileBuffer)
            myFileBufferSize = bytes;
    }
    return myFileBuffer.get();
}

bool
FM_Analysis::processShare(int threadIndex)
{
    if (myLanesBusy > 0 || myLanesReleasing)
        return runLanes(threadIndex);
    if (myPhased)
        return runPhaseTasks(threadIndex, myJobThreads);
    const int workers = myJobThreads;
    for (size_t s = size_t(threadIndex); s < myJobs.size(); s += size_t(workers))
        if (myJobs[s].stage && myJobs[s].stage->func)
            myJobs[s].stage->func(myJobs[s]);
    return true;
}

bool
FM_Analysis::execute(IM_Img *, const std::vector<IM_Img *> &)
{
    if (!myLanesDecided)
    {
        myLanesDecided = true;
        const int64_t pairs = int64_t(myLastFrame) - int64_t(myFirstFrame);
        // A lane that is done takes the next pair at once, so every thread
        // more is a lane more, up to one a pair.
        const int64_t lanes = std::min<int64_t>({myLaneCount, pairs, poolThreadCount()});
        // However few the pairs, each gets a lane of its own: a pair over
        // the shares of the pool keeps no more threads busy than there are
        // shares, and waits at every stage's barriers.
        myLanesOn = myFirstFrame != -1 && myLastFrame != -1 && lanes >= 2;
        if (myLanesOn)
            myLaneCount = int(lanes);
    }
    if (myLanesOn)
        return executeLanes();
    if (!setUp())
        return false;
    const int n = myNextPair;
    const auto started = std::chrono::steady_clock::now();
    const bool ok = analyseNextPair();
    myLastPairs.assign(
        1, {n, std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count()});
    return ok;
}

bool
FM_Analysis::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &)
{
    return true;
}

bool
FM_Analysis::computeInputDescs(const IM_Region &, std::vector<IM_Region> &)
{
    return true;
}

int
FM_Analysis::getNumInputs() const
{
    return 0;
}

bool
FM_Analysis::canCache() const
{
    return false;
}

bool
FM_Analysis::canRunInPlace(int) const
{
    return true;
}

void
FM_Analysis::setFrameRange(int first, int last, const char *sourcePath, const char *sourceFileMgr,
                           const char *maskPath, const char *maskFileMgr)
{
    myFirstFrame = first;
    myLastFrame = last;
    mySourcePath = sourcePath;
    mySourceFileMgr = sourceFileMgr;
    myMaskPath = maskPath;
    myMaskFileMgr = maskFileMgr;
}

void
FM_Analysis::setVectorPath(const char *path, const char *fileMgr)
{
    myVectorPath = path;
    myVectorFileMgr = fileMgr;
}

void
FM_Analysis::setShareCount(int shares)
{
    myShareCount = shares > 0 ? shares : 1;
}

const char *
FM_Analysis::vectorPathForFrame(const char *pattern, int frame)
{
    PI_FileMgr fm(mySourceFileMgr.buffer() ? mySourceFileMgr.buffer() : "");
    PI_Metadata *record = fm.getMetadata(pattern ? pattern : "", float(frame));
    char name[theNameSize];
    if (record && fpiGetFilename(record, name, theNameSize))
        myExpandedPath = name;
    fpiDeleteMetadata(record);
    return myExpandedPath.buffer() ? myExpandedPath.buffer() : "";
}

void
FM_Analysis::allocChannelRecords()
{
    FM_State &st = myState;
    const size_t count = size_t(st.engine.nop) * size_t(st.engine.nch);
    for (auto *recs : {&st.derm, &st.derw, &st.derp})
    {
        recs->clear();
        for (size_t i = 0; i < count; ++i)
            recs->emplace_back(new FM_DerData);
    }
}

void
FM_Analysis::linkPair(int kcm, int kcp)
{
    FM_State &st = myState;
    FM_Engine &e = st.engine;
    const size_t nch = size_t(e.nch);
    const size_t nfl = size_t(e.nfl);
    for (size_t en = 0; en < st.arsd.size(); ++en)
    {
        FM_ArsData &a = st.arsd[en];
        const size_t s = en / nfl;
        a.name.clear();
        for (int i = 0; i < e.nop; ++i)
        {
            FM_OptFlow &o = a.optf[i];
            for (size_t k = 0; k < nch && k < o.derm.size(); ++k)
            {
                o.derm[k] = st.derm[size_t(i) * nch + k].get();
                o.derw[k] = st.derw[size_t(i) * nch + k].get();
                o.derp[k] = st.derp[size_t(i) * nch + k].get();
            }
            o.dtc = 0.5f - float(s);
            o.dtm = o.dtp = 0.5f;
            o.dhm = o.dhp = o.dvm = o.dvp = 0.0f;
            o.imgm = &st.imgd[size_t(kcm)];
            o.imgp = &st.imgd[size_t(kcp)];
            o.arsm = &st.arsd[0];
            o.arsp = &st.arsd[std::min(nfl, st.arsd.size() - 1)];
        }
    }
}

bool
FM_Analysis::setUp()
{
    if (myInitialised)
        return true;
    std::string first = vectorPathForFrame(myVectorPath.buffer(), myFirstFrame);
    std::string second = vectorPathForFrame(myVectorPath.buffer(), myFirstFrame + 1);
    if (first == second)
    {
        error(ERR_TEXT, "The vector file path needs a sequence marker (i.e. $F or $F4), "
                        "otherwise will overwrite each other");
        return false;
    }
    if (!analysisDriver(*this, !myFramesChecked) || !seedCorrParms(*this))
        return false;
    FM_Engine &e = myState.engine;
    e.scaleBoundH = e.scaleBoundV = 4.0;
    myNflSaved = e.nfl;
    e.nsp = e.nspa;
    allocChannelRecords();
    if (!myMaskPath.isEmpty())
    {
        linkPair(0, std::min(1, int(myState.imgd.size()) - 1));
        int r = initptr(*this, false);
        if (r != 0)
        {
            OSprintf("initptr = %d has failed.\n", r);
            return false;
        }
    }
    myInitialised = true;
    return true;
}

bool
FM_Analysis::layOutPair(int kcm, int kcp)
{
    linkPair(kcm, kcp);
    const int r = initptr(*this, false);
    if (r == 0)
        return true;
    if (r < 0)
    {
        // Not even one pyramid level fits the frame (every frame of the
        // sequence has the first one's size).
        const FM_ImgData &frame = myState.imgd[size_t(r == -1 ? kcm : kcp)];
        UT_CharString text("The frame ");
        text.append(frame.sourcePath.buffer() ? frame.sourcePath.buffer() : "");
        text.append(" (");
        text.append(std::to_string(frame.width).c_str());
        text.append("x");
        text.append(std::to_string(frame.height).c_str());
        text.append(") is too small for motion analysis");
        error(ERR_TEXT, text.buffer());
    }
    else
        error(ERR_TEXT, "Init of memory failed");
    return false;
}

bool
FM_Analysis::analyseNextPair()
{
    FM_State &st = myState;
    FM_Engine &e = st.engine;
    const int n = myNextPair;
    if (n >= e.frames || size_t(n) >= st.imgd.size())
    {
        error(ERR_TEXT, "Frame beyond end of range");
        return false;
    }
    const int kcm = n - 1, kcp = n;
    if (!myMaskPath.isEmpty())
    {
        bool both = readAnalysisMask(*this, st.imgd[size_t(kcm)].maskPath.buffer()) &&
                    readAnalysisMask(*this, st.imgd[size_t(kcp)].maskPath.buffer());
        e.nfl = both ? myNflSaved : 1;
    }
    if (!layOutPair(kcm, kcp))
        return false;
    // The pair's stages are tasks of this share, read between them.
    if (shareAborted())
        return false;

    FM_ImgData &earlier = st.imgd[size_t(kcm)];
    FM_ImgData &later = st.imgd[size_t(kcp)];
    bool laterRead = false;
    bool reused = false;
    if (!myOverwriteVectors && vectorFileHasMagic(*this, earlier.vectorPath.buffer()))
    {
        const char *path = earlier.vectorPath.buffer() ? earlier.vectorPath.buffer() : "";
        const int r = rddtfl(*this, kcm, kcp);
        if (r == FM_VECTORS_DAMAGED || r == FM_VECTORS_STALE)
        {
            // The file is not this pair's to reuse: the pair is measured
            // again over the partly read state, and the file replaced.
            OSprintfLine("Warning: the vector file %s %s; frames %d and %d are analysed again\n",
                         path,
                         r == FM_VECTORS_DAMAGED ? "is damaged"
                                                 : "was made from other or older source frames",
                         myFirstFrame + kcm, myFirstFrame + kcp);
            if (initptr(*this, false) != 0)
            {
                error(ERR_TEXT, "Init of memory failed");
                return false;
            }
        }
        else if (r != 0)
        {
            UT_CharString text("read of vector data file ");
            text.append(path);
            text.append(" failed");
            error(ERR_TEXT, text.buffer());
            return false;
        }
        else
            reused = true;
    }
    if (!reused)
    {
        const int top = e.nlv - 1;
        for (FM_ImgData *frame : {&earlier, &later})
        {
            const FM_LevelData &level = frame->lvd[size_t(top)];
            int dx = e.rho * level.colOffset + level.ki - frame->ic;
            int dy = e.rho * level.rowOffset + level.kj - frame->jc;
            if (dx != 0 || dy != 0)
            {
                OSprintf("Internal error: ki(%d) or kj(%d) not zero.\n", dx, dy);
                return false;
            }
        }
        for (int i = 0; i < e.nop; ++i)
        {
            FM_OptFlow &o = st.arsd[0].optf[i];
            if (o.derm[0]->state == 'n')
            {
                if (!readAnalysisSource(*this, o.derm.data(), earlier, earlier.maskPath.buffer(), 0,
                                        0, earlier.paddedWidth, earlier.paddedHeight, e.nch))
                    return false;
                ++myFramesRead;
            }
            if (!readAnalysisSource(*this, o.derp.data(), later, later.maskPath.buffer(), 0, 0,
                                    later.paddedWidth, later.paddedHeight, e.nch))
                return false;
            ++myFramesRead;
            laterRead = true;
        }
        st.arsd[0].name = earlier.sourcePath;
        if (size_t(e.nfl) < st.arsd.size())
            st.arsd[size_t(e.nfl)].name = later.sourcePath;
        if (shareAborted())
            return false;
        for (int i = 0; i < e.nop; ++i)
            if (!setDerivatives(*this, earlier, st.arsd[0].optf[i].derm) || shareAborted())
                return false;
        for (int i = 0; i < e.nop; ++i)
            if (!setDerivatives(*this, later, st.arsd[0].optf[i].derp) || shareAborted())
                return false;
        if (corres(*this, kcm) != 0)
        {
            // A stage stopped by the abort flag is no failed analysis.
            if (!shareAborted())
                error(ERR_TEXT, ("The motion analysis of frames " + std::to_string(myFirstFrame + kcm) +
                                 " and " + std::to_string(myFirstFrame + kcp) + " failed")
                                    .c_str());
            return false;
        }
        if (writeVectorFile(*this, kcm, kcp) != 0)
            return false;
    }

    // The later frame's records become the earlier frame's of the next
    // pair. They hold that frame only when it was read here: after a pair
    // whose vectors were read back, the next pair reads both its frames.
    for (size_t i = 0; i < st.derm.size(); ++i)
        std::swap(st.derm[i], st.derp[i]);
    const bool masked = !st.derm.empty() && !st.derp.empty() && st.derm[0]->mask && st.derp[0]->mask;
    for (size_t i = 0; i < st.derm.size(); ++i)
    {
        st.derm[i]->state = laterRead ? (masked ? 'f' : 's') : 'n';
        st.derp[i]->state = 'n';
    }
    ++myNextPair;
    return true;
}

void
FM_Analysis::prepareStage(FM_StageRecord &stage, FM_StageFunc func)
{
    stage.func = func;
    stage.nsp = myState.engine.nsp;
    stage.nnd = myState.engine.nnd;
    stage.nfl = myState.engine.nfl;
    stage.shares = myState.shares;
    stage.op = this;
}

bool
FM_Analysis::runStage(FM_StageRecord &stage, FM_StageFunc func)
{
    prepareStage(stage, func);
    myJobs.resize(size_t(stage.shares));
    for (size_t s = 0; s < myJobs.size(); ++s)
    {
        myJobs[s].stage = &stage;
        myJobs[s].share = int(s);
    }
    return runOnThreads(stage.shares);
}

bool
FM_Analysis::runOnThreads(int threads)
{
    myJobThreads = std::max(1, std::min(threads, poolThreadCount()));
    return runShares(myJobThreads);
}

bool
FM_Analysis::runPhases(FM_StageRecord &stage, FM_StageFunc func, int phases, bool pooled)
{
    prepareStage(stage, func);
    if (phases <= 0)
        return true;
    const int shares = std::max(stage.shares, 1);
    if (phases > myPhaseCapacity)
    {
        myPhaseDone.reset(new std::atomic<int>[size_t(phases)]);
        myPhaseCapacity = phases;
    }
    if (phases * shares > myTaskCapacity)
    {
        myTaskTaken.reset(new std::atomic<bool>[size_t(phases) * size_t(shares)]);
        myTaskCapacity = phases * shares;
    }
    for (int p = 0; p < phases; ++p)
        myPhaseDone[size_t(p)].store(0, std::memory_order_relaxed);
    for (int t = 0; t < phases * shares; ++t)
        myTaskTaken[size_t(t)].store(false, std::memory_order_relaxed);
    myPhaseOk.store(true, std::memory_order_relaxed);
    myPhaseCount = phases;
    myPhased = &stage;
    bool ok;
    if (pooled && poolThreadCount() > 1)
        ok = runOnThreads(shares);
    else
        ok = runPhaseTasks(0, 1);
    myPhased = nullptr;
    myPhaseCount = 0;
    return ok && myPhaseOk.load(std::memory_order_relaxed);
}

namespace
{
// The layer size from which a stage is spread over the pool.
const size_t thePooledNodes = 3000;
// How many times a thread looks at the count of the phase before its own
// before it sleeps: a few, over about a microsecond, as the last task of
// a phase most often ends as the others do.
const int theLooks = 32;

bool
runStep(FM_StageJob &job)
{
    const FM_Step &step = job.stage->steps[job.phase];
    if (step.once && job.share != 0)
        return true;
    return step.func(job);
}

int *
futexWord(std::atomic<int> &word)
{
    static_assert(sizeof(std::atomic<int>) == sizeof(int), "a futex word is a plain int");
    return reinterpret_cast<int *>(&word);
}

// Waits until the counter reaches n, asleep on it after a few looks. The
// sleeper counts itself in before its last look at the counter, and the
// task that ends the phase counts up before it looks at the sleepers:
// either the sleeper sees the count or the task sees the sleeper.
void
waitForCount(std::atomic<int> &counter, std::atomic<int> &sleepers, int n)
{
    for (int look = 0; look < theLooks; ++look)
    {
        if (counter.load(std::memory_order_acquire) >= n)
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    sleepers.fetch_add(1, std::memory_order_seq_cst);
    int value;
    while ((value = counter.load(std::memory_order_seq_cst)) < n)
        syscall(SYS_futex, futexWord(counter), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
    sleepers.fetch_sub(1, std::memory_order_relaxed);
}

// Counts a task of the phase done, waking the threads asleep on the
// phase's counter when it was the last.
void
countDone(std::atomic<int> &counter, std::atomic<int> &sleepers, int n)
{
    if (counter.fetch_add(1, std::memory_order_seq_cst) + 1 >= n &&
        sleepers.load(std::memory_order_seq_cst) > 0)
        syscall(SYS_futex, futexWord(counter), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}
} // namespace

bool
FM_Analysis::runPhaseTasks(int w, int W)
{
    FM_StageRecord &stage = *myPhased;
    const int shares = std::max(stage.shares, 1);
    bool ok = true;
    auto run = [&](int phase, int share) {
        std::atomic<bool> &taken = myTaskTaken[size_t(phase) * size_t(shares) + size_t(share)];
        if (taken.load(std::memory_order_relaxed) || taken.exchange(true, std::memory_order_relaxed))
            return;
        FM_StageJob job;
        job.stage = &stage;
        job.share = share;
        job.phase = phase;
        if (!stage.func(job))
        {
            ok = false;
            myPhaseOk.store(false, std::memory_order_relaxed);
        }
        countDone(myPhaseDone[size_t(phase)], myPhaseSleepers, shares);
    };
    for (int phase = 0; phase < myPhaseCount; ++phase)
    {
        // A thread leaves a phase only once every task of it is taken, and
        // a task is taken only by a thread that runs it at once, so the
        // wait always ends; a thread that is held up meanwhile loses its
        // shares of the next phase to the others.
        if (phase > 0)
            waitForCount(myPhaseDone[size_t(phase - 1)], myPhaseSleepers, shares);
        for (int share = w; share < shares; share += W)
            run(phase, share);
        for (int share = 0; share < shares; ++share)
            run(phase, share);
    }
    return ok;
}

bool
FM_Analysis::runSteps(FM_StageRecord &stage, const FM_Step *steps, int count)
{
    stage.steps = steps;
    const bool pooled = worthPooling(*stage.data, myState.engine.nsp, myState.engine.nfl);
    const bool ok = runPhases(stage, runStep, count, pooled);
    stage.steps = nullptr;
    return ok;
}

bool
worthPooling(const FM_ArsData &base, int nsp, int nfl)
{
    size_t nodes = 0;
    for (int s = 0; s < nsp; ++s)
        nodes += (&base)[size_t(s) * size_t(nfl)].nodeList.size();
    return nodes >= thePooledNodes;
}

double
shareSum(const FM_ArsData &entry, int which)
{
    double sum = 0.0;
    for (size_t t = entry.thwd.size(); t-- > 0;)
        sum += entry.thwd[t]->pdmsp[which];
    return sum;
}
