#include "VONK_RetimeEarly.h"

#include "FM_Analysis.h"
#include "FM_Interp.h"
#include "IM_Op.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <chrono>

VONK_RetimeEarly::~VONK_RetimeEarly()
{
    clear();
}

void
VONK_RetimeEarly::clear()
{
    for (FM_Interp *&interp : myLanes)
    {
        IM_Op::decRef(interp);
        interp = nullptr;
    }
    myLanes.clear();
    myIntervals.clear();
}

int
VONK_RetimeEarly::indexOf(int u) const
{
    const int i = u - myFirst;
    return i >= 0 && size_t(i) < myIntervals.size() ? i : -1;
}

VONK_RetimeEarly::Interval *
VONK_RetimeEarly::at(int u)
{
    const int i = indexOf(u);
    return i < 0 ? nullptr : &myIntervals[size_t(i)];
}

void
VONK_RetimeEarly::attach(FM_Analysis &analysis, const FM_Interp &pass, int lanes, int first,
                         int last)
{
    clear();
    myFirst = first;
    myIntervals.assign(size_t(last > first ? last - first : 0), Interval());
    // Made here, on the main thread, and let go there too (their retime
    // curves come from the main thread's pools): each lane's thread only
    // uses its own.
    for (int i = 0; i < lanes; ++i)
    {
        auto *interp = new FM_Interp;
        interp->copySettings(pass);
        interp->setQuiet(true);
        myLanes.push_back(interp);
    }
    analysis.setLanePairHook(
        [this](int pair, int lane) { pairDone(pair, lane); });
}

void
VONK_RetimeEarly::pairDone(int pair, int lane)
{
    // The lanes done before help with the intervals of those still at
    // work (see FM_Interp::interpolateHere), and the last one's is helped
    // by all of them.
    Interval *interval = at(myFirst + pair - 1);
    if (lane < 0 || size_t(lane) >= myLanes.size() || !interval)
        return;
    interval->done = false;
    // What the interpolation reports stays here: a failure, or anything
    // said, leaves the interval to the pass, which reports it as before.
    UT_ErrorList quiet;
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    errors->pushErrorList(&quiet);
    const auto started = std::chrono::steady_clock::now();
    const bool ok = myLanes[size_t(lane)]->interpolateHere(myFirst + pair - 1);
    const float seconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    errors->popErrorList();
    interval->done = ok && quiet.getNumErrors() == 0 && !IM_Op::isAborted();
    interval->seconds = seconds;
    // The interpolation's memory is let go here, on the lane's thread,
    // while the other lanes still work: a lane's next interval is several
    // intervals on, with other source frames, so nothing it kept would be
    // used again, and the pages go to what is made next (the
    // interpolation itself, whose curve is the main thread's to free, goes
    // with the pass).
    myLanes[size_t(lane)]->releaseMemory();
}

void
VONK_RetimeEarly::checked(const FM_Analysis &analysis)
{
    for (int pair : analysis.getPairsAnalysedAgain())
        if (Interval *interval = at(myFirst + pair - 1))
            interval->done = false;
}

void
VONK_RetimeEarly::handOver(FM_Interp &pass)
{
    for (size_t i = 0; i < myIntervals.size(); ++i)
        pass.setIntervalDone(myFirst + int(i), myIntervals[i].done);
    for (FM_Interp *&interp : myLanes)
    {
        IM_Op::decRef(interp);
        interp = nullptr;
    }
    myLanes.clear();
}

bool
VONK_RetimeEarly::doneEarly(int u, float &seconds) const
{
    const int i = indexOf(u);
    if (i < 0 || !myIntervals[size_t(i)].done)
        return false;
    seconds = myIntervals[size_t(i)].seconds;
    return true;
}
