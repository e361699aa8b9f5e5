// The lanes of an analysis: several consecutive pairs analysed at once,
// one a worker, by analyses of one share each.
#include "FM_Analysis.h"

#include "FM_PoolHelp.h"
#include "OS_SysInfo.h"

#include <algorithm>
#include <chrono>
#include <string>

void
FM_Analysis::setLaneCount(int lanes)
{
    myLaneCount = std::max(lanes, 1);
}

bool
FM_Analysis::sameStart(const FM_CorrParms &a, const FM_CorrParms &b)
{
    // A pair starts from min(lgain / 0.75, lgainMax) of the pairs before it
    // and from their brk1 and brk2, as the correspondence search forms them.
    if (a.lgainMax != b.lgainMax)
        return false;
    for (int i = 0; i < FM_PARM_ENTRIES; ++i)
    {
        const float ga = std::min(float(a.lgain[i] / 0.75), a.lgainMax);
        const float gb = std::min(float(b.lgain[i] / 0.75), b.lgainMax);
        if (ga != gb || a.brk1[i] != b.brk1[i] || a.brk2[i] != b.brk2[i])
            return false;
    }
    return true;
}

namespace
{
// The memory a lane's analysis holds per frame pixel, with one channel
// analysed and with three (measured at 2048x1556: about 50 and 97 bytes).
const double theLaneBytes1 = 64.0;
const double theLaneBytes3 = 120.0;
// What a lane's interpolation holds besides, when its interval is
// interpolated as soon as its pair is done (measured: about 30 bytes a
// pixel at 2048x1556, 50 at 720x486, where the rows a band's vectors reach
// weigh more).
const double theLaneInterpBytes = 48.0;
std::string theMeminfoPath = "/proc/meminfo";
} // namespace

void
FM_Analysis::setMeminfoPath(const char *path)
{
    theMeminfoPath = path ? path : "/proc/meminfo";
}

size_t
FM_Analysis::lanesThatFit(FM_Analysis &first)
{
    uint64_t total = 0, available = 0, swapTotal = 0, swapFree = 0, size = 0;
    const FM_State &st = first.state();
    if (st.imgd.empty() || !OSgetMemoryInfo(total, available, swapTotal, swapFree, size, theMeminfoPath.c_str()))
        return myLanes.size();
    const double perLane = double(st.imgd[0].width) * double(st.imgd[0].height) *
                           ((st.engine.nch > 1 ? theLaneBytes3 : theLaneBytes1) +
                            (myLanePairHook ? theLaneInterpBytes : 0.0));
    if (!(perLane > 0.0))
        return myLanes.size();
    return size_t(std::min(double(myLanes.size()), double(available) / 2.0 / perLane));
}

FM_Analysis *
FM_Analysis::makeLane(bool framesChecked)
{
    // The lane's one reference is the analysis'.
    auto *lane = new FM_Analysis;
    lane->myBreaking = myBreaking;
    lane->mySmoothness = mySmoothness;
    lane->myHighQuality = myHighQuality;
    lane->myOverwriteVectors = myOverwriteVectors;
    lane->setFrameRange(myFirstFrame, myLastFrame, mySourcePath.buffer(), mySourceFileMgr.buffer(),
                        myMaskPath.buffer(), myMaskFileMgr.buffer());
    lane->setVectorPath(myVectorPath.buffer(), myVectorFileMgr.buffer());
    lane->setShareCount(myShareCount);
    lane->myFramesChecked = framesChecked;
    return lane;
}

bool
FM_Analysis::runLane(size_t i, int n, const FM_CorrParms &start, PairResult &result)
{
    if (!myLanes[i])
        myLanes[i] = makeLane(true);
    FM_Analysis &lane = *myLanes[i];
    const auto started = std::chrono::steady_clock::now();
    const int readBefore = lane.myFramesRead;
    if (!lane.setUp())
        return false;
    lane.myNextPair = n;
    // The lane's pairs are not neighbours: both frames of each are read.
    for (auto *records : {&lane.myState.derm, &lane.myState.derp})
        for (auto &record : *records)
            record->state = 'n';
    lane.myState.corrParms = start;
    result.start = start;
    bool ok;
    {
        // The lane's stages run on this thread, their shares helped by the
        // threads that hold no lane: with fewer pairs than threads, or once
        // the pairs run out, the threads left over speed up the lanes
        // still at work. The shares are the lane's either way.
        FM_PoolHelp help(*getThreadPool());
        ok = lane.analyseNextPair();
    }
    result.end = lane.myState.corrParms;
    result.seconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    result.framesRead = lane.myFramesRead - readBefore;
    return ok;
}

bool
FM_Analysis::runLanes(int w)
{
    if (myLanesReleasing)
    {
        const size_t step = size_t(std::max(myJobThreads, 1));
        for (size_t i = size_t(w); i < myLanes.size(); i += step)
        {
            IM_Op::decRef(myLanes[i]);
            myLanes[i] = nullptr;
        }
        return true;
    }
    // Lane w is this thread's alone: no other thread runs a pair on it.
    const size_t lane = size_t(w);
    bool ok = true;
    bool first = true;
    std::unique_lock<std::mutex> hold(myLaneLock);
    // The lanes' pairs are this share's tasks, read between them.
    while (!myLanesFailed && (first || myPairsTaken < myPairResults.size()) && !shareAborted())
    {
        // Lane w's first pair is pair w of the execute, which starts from
        // what the pairs before the execute left. A later one is the next
        // pair no lane took yet, and starts from the best guess there is:
        // what the last pair checked in order left.
        const size_t p = first ? lane : myPairsTaken++;
        const FM_CorrParms start = first ? myFirstStart : myLaneParms;
        first = false;
        const int n = myNextPair + int(p);
        const bool last = myPairsTaken >= myPairResults.size();
        hold.unlock();
        PairResult result;
        const bool ran = runLane(lane, n, start, result);
        // A lane that gets no pair after this one is let go here, on its
        // own thread, while the other lanes still work, and not at the end:
        // what its pair's interval is interpolated with then reuses its
        // memory. The order check makes it anew if it analyses a pair
        // again.
        if (ran && last)
        {
            IM_Op::decRef(myLanes[lane]);
            myLanes[lane] = nullptr;
        }
        if (ran && myLanePairHook && !shareAborted())
            myLanePairHook(n, w);
        ok = ran && ok;
        hold.lock();
        result.progress = ran ? PairResult::DONE : PairResult::FAILED;
        myPairResults[p] = result;
        myFramesRead += result.framesRead;
        if (!ran)
            myLanesFailed = true;
        // The lane that checks now sees this pair when it comes to it; with
        // none, this one checks.
        if (!myChecking)
            checkPairs(lane, hold);
    }
    hold.unlock();
    IM_Op::decRef(myLanes[lane]);
    myLanes[lane] = nullptr;
    return ok;
}

void
FM_Analysis::checkPairs(size_t i, std::unique_lock<std::mutex> &hold)
{
    // While one lane checks, the others only add the pairs they are done
    // with: the lock is let go for the analyses again and the hook, and
    // the pairs are still checked and kept one after the other, in order.
    myChecking = true;
    while (!myLanesFailed && myPairsChecked < myPairResults.size())
    {
        const size_t p = myPairsChecked;
        PairResult &result = myPairResults[p];
        if (result.progress != PairResult::DONE)
            break;
        const int n = myNextPair + int(p);
        // A pair that started from other parameters than the pairs before
        // it left is analysed again from those, so that no vectors depend
        // on how the pairs were spread over the lanes.
        if (!sameStart(myLaneParms, result.start))
        {
            myPairsAgain.push_back(n);
            const FM_CorrParms before = myLaneParms;
            hold.unlock();
            PairResult again;
            const bool ran = runLane(i, n, before, again);
            hold.lock();
            myFramesRead += again.framesRead;
            if (!ran)
            {
                result.progress = PairResult::FAILED;
                myLanesFailed = true;
                break;
            }
            result.start = again.start;
            result.end = again.end;
            result.seconds += again.seconds;
        }
        myLaneParms = result.end;
        ++myPairsChecked;
        myLastPairs.emplace_back(n, result.seconds);
        if (myPairKeptHook)
        {
            const float seconds = result.seconds;
            hold.unlock();
            myPairKeptHook(n, seconds);
            hold.lock();
        }
    }
    myChecking = false;
}

void
FM_Analysis::releaseLanes()
{
    myLanesReleasing = true;
    if (!runOnThreads(int(myLanes.size())))
        for (FM_Analysis *&lane : myLanes)
        {
            IM_Op::decRef(lane);
            lane = nullptr;
        }
    myLanesReleasing = false;
    myLanes.clear();
}

bool
FM_Analysis::executeLanes()
{
    myLastPairs.clear();
    myPairsAgain.clear();
    const int pairs = myLastFrame - myFirstFrame;
    if (myNextPair > pairs)
    {
        error(ERR_TEXT, "Frame beyond end of range");
        return false;
    }
    if (myLanes.empty())
    {
        for (int i = 0; i < myLaneCount; ++i)
            myLanes.push_back(makeLane(i > 0));
        // What is wrong with the settings or the frames is told once, here,
        // frames too small for the analysis among it, rather than by every
        // lane.
        if (!myLanes[0]->setUp())
            return false;
        // The first pair starts from what the set-up made.
        myLaneParms = myLanes[0]->myState.corrParms;
        if (!myLanes[0]->layOutPair(myNextPair - 1, myNextPair))
            return false;
        myInitialised = true;
        // Every lane holds an analysis of its own: no more lanes than half
        // the memory available holds; with fewer than two, one analysis
        // takes the pairs one at a time over the shares.
        const size_t fit = lanesThatFit(*myLanes[0]);
        while (myLanes.size() > std::max<size_t>(fit, 1))
        {
            IM_Op::decRef(myLanes.back());
            myLanes.pop_back();
        }
        myLaneCount = int(myLanes.size());
        if (myLanes.size() < 2)
        {
            releaseLanes();
            myLanesOn = false;
            myInitialised = false;
            if (!setUp())
                return false;
            const auto started = std::chrono::steady_clock::now();
            const bool ok = analyseNextPair();
            myLastPairs.assign(1, {myNextPair - 1, std::chrono::duration<float>(
                                                       std::chrono::steady_clock::now() - started)
                                                       .count()});
            return ok;
        }
    }
    const size_t count = size_t(pairs - myNextPair + 1);
    myPairResults.assign(count, PairResult());
    myLanesBusy = std::min(myLanes.size(), count);
    // Every lane has its first pair from the start.
    myPairsTaken = myLanesBusy;
    myFirstStart = myLaneParms;
    myPairsChecked = 0;
    myChecking = false;
    myLanesFailed = false;
    const bool ran = runOnThreads(int(myLanesBusy));
    myLanesBusy = 0;
    // Every lane that ran was let go by its thread. The pairs kept are
    // done with, whatever stopped the others.
    for (FM_Analysis *&lane : myLanes)
    {
        IM_Op::decRef(lane);
        lane = nullptr;
    }
    myNextPair += int(myPairsChecked);
    return ran && myPairsChecked == count;
}
