#include "FM_Interp.h"

#include "FC_Curve.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_ThreadPool.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>

namespace
{
const int theNameSize = 2048;

int
poolThreads()
{
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    int n = pool ? pool->getNumThreads() : 0;
    return n > 0 ? n : 1;
}
} // namespace

FM_Interp::FM_Interp() = default;

FM_Interp::~FM_Interp()
{
    freeInterval();
    if (mySetUp)
        for (int i = 0; myAccums && i < myParms.maxFramesPerInterval; ++i)
            closeAccumulator(*this, myAccums[size_t(i)]);
}

bool
FM_Interp::threadedExecute(int)
{
    return true;
}

bool
FM_Interp::execute(IM_Img *, const std::vector<IM_Img *> &)
{
    setUp();
    return interpolateInterval();
}

bool
FM_Interp::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &)
{
    return true;
}

bool
FM_Interp::computeInputDescs(const IM_Region &, std::vector<IM_Region> &)
{
    return true;
}

int
FM_Interp::getNumInputs() const
{
    return 0;
}

bool
FM_Interp::canCache() const
{
    return false;
}

bool
FM_Interp::canRunInPlace(int) const
{
    return true;
}

void
FM_Interp::setMotionBlur(bool on, float apertureIn, float apertureOut)
{
    myMotionBlur = on;
    myApertureIn = apertureIn;
    myApertureOut = apertureOut;
}

void
FM_Interp::setInterpMode(int mode)
{
    myInterpMode = mode;
}

void
FM_Interp::setSource(int first, int last, const char *sourcePath, const char *sourceFileMgr,
                     const char *mattePath, const char *matteFileMgr)
{
    myFirstSource = first;
    myLastSource = last;
    mySourcePath = sourcePath;
    mySourceFileMgr = sourceFileMgr;
    myMattePath = mattePath;
    myMatteFileMgr = matteFileMgr;
}

void
FM_Interp::setVectorPath(const char *path, const char *fileMgr)
{
    myVectorPath = path;
    myVectorFileMgr = fileMgr;
}

void
FM_Interp::setOutput(const char *path, const char *fileMgr, const char *format)
{
    myOutputPath = path;
    myOutputFileMgr = fileMgr;
    myOutputFormat = format;
}

void
FM_Interp::setRetimeCurve(const std::vector<FM_RetimePair> &pairs, const FC_Curve *curve)
{
    myPairs = pairs;
    myCurve.reset(curve ? new FC_Curve(*curve) : nullptr);
}

void
FM_Interp::setBandCount(int bands)
{
    myBandCount = bands > 0 ? bands : 1;
}

const char *
FM_Interp::fileNameForFrame(const char *pattern, int frame)
{
    PI_FileMgr fm(mySourceFileMgr.buffer() ? mySourceFileMgr.buffer() : "");
    PI_Metadata *record = fm.getMetadata(pattern ? pattern : "", float(frame));
    char name[theNameSize];
    if (record && fpiGetFilename(record, name, theNameSize))
        myLastFileName = name;
    fpiDeleteMetadata(record);
    return myLastFileName.buffer() ? myLastFileName.buffer() : "";
}

bool
FM_Interp::evaluateCurve(float frame, float &value) const
{
    if (!myCurve)
        return false;
    UT_Value out(0.0f);
    if (!myCurve->evaluate(out, UT_Frame(frame)))
        return false;
    value = out.getType() == UT_Value::INT ? float(out.getInt()) : out.getFloat();
    return true;
}

// ---------------------------------------------------------------------------
// Ranges and sample times.

int
FM_Interp::setFrameRanges(FM_InterpParms &parms)
{
    if (myFirstSource < 0)
    {
        OSprintf("Need to specify -first as the first image in the sequence\n");
        return 1;
    }
    if (myLastSource < 0)
    {
        OSprintf("Need to specify -last as the last image in the sequence\n");
        return 1;
    }
    parms.pairs.clear();
    for (const FM_RetimePair &p : myPairs)
        parms.pairs.push_back({p.sourceTime, float(p.outputFrame)});
    parms.pairCount = int(parms.pairs.size());
    parms.firstOutput = firstOutputFrame(parms);
    parms.lastOutput = lastOutputFrame(parms);
    int most = 0;
    std::vector<float> times;
    std::vector<int> frames;
    for (int u = myFirstSource; u < myLastSource; ++u)
        most = std::max(most, framesInInterval(u, parms, times, frames));
    parms.maxFramesPerInterval = most;
    return 0;
}

namespace
{
void
sourceBounds(const FM_InterpParms &parms, float &lo, float &hi)
{
    lo = float(parms.firstSource);
    hi = float(parms.lastSource);
    if (parms.apertureOut == 0)
    {
        lo -= parms.apertureIn * 0.5f;
        hi += parms.apertureIn * 0.5f;
    }
}
} // namespace

int
FM_Interp::firstOutputFrame(const FM_InterpParms &parms)
{
    if (parms.pairs.empty())
        return -1;
    float lo, hi;
    sourceBounds(parms, lo, hi);
    const FM_TimePair &first = parms.pairs.front();
    const int lastFrame = int(parms.pairs.back().outputFrame);
    int frame = int(first.outputFrame) - 1;
    float value = 0;
    if (first.sourceTime < lo)
    {
        while (evaluateCurve(float(frame), value) && value < lo && frame < lastFrame)
            ++frame;
    }
    else if (first.sourceTime > hi)
    {
        while (evaluateCurve(float(frame), value) && value > hi && frame < lastFrame)
            ++frame;
    }
    else
        frame = int(first.outputFrame);
    return frame;
}

int
FM_Interp::lastOutputFrame(const FM_InterpParms &parms)
{
    if (parms.pairs.empty())
        return -1;
    float lo, hi;
    sourceBounds(parms, lo, hi);
    const FM_TimePair &last = parms.pairs.back();
    const int firstFrame = int(parms.pairs.front().outputFrame);
    int frame = int(last.outputFrame) + 1;
    float value = 0;
    if (last.sourceTime < lo)
    {
        while (evaluateCurve(float(frame), value) && value < lo && frame > firstFrame)
            --frame;
    }
    else if (last.sourceTime > hi)
    {
        while (evaluateCurve(float(frame), value) && value > hi && frame > firstFrame)
            --frame;
    }
    else
        frame = int(last.outputFrame);
    return frame;
}

int
FM_Interp::framesInInterval(int u, const FM_InterpParms &parms, std::vector<float> &times,
                            std::vector<int> &frames)
{
    times.clear();
    frames.clear();
    const double h = parms.apertureOut * 0.5;
    double w = parms.apertureIn * 0.5;
    if (w > h)
        w = h;
    const double span = h - w;
    const bool first = u <= parms.firstSource;
    for (int n = parms.firstOutput; n <= parms.lastOutput && parms.firstOutput >= 0; ++n)
    {
        float s = 0;
        if (!evaluateCurve(float(n), s))
            s = 0;
        const double b = double(s) - u;
        bool take;
        if (h == 0)
            take = first ? b <= 1 + FM_TIME_TOLERANCE
                         : b > FM_TIME_TOLERANCE && b <= 1 + FM_TIME_TOLERANCE;
        else
            take = first ? b <= 1 + FM_TIME_TOLERANCE + span
                         : b > -span + FM_TIME_TOLERANCE && b <= 1 + FM_TIME_TOLERANCE + span;
        if (take)
        {
            times.push_back(float(b));
            frames.push_back(n);
        }
    }
    return int(frames.size());
}

namespace
{
// The samples per frame and their spacing; the count is capped, and the
// spacing follows the capped count so the samples still span the shutter.
void
sampleSpacing(const FM_InterpParms &parms, int &e, float &d)
{
    const float in = parms.apertureIn > 0 ? parms.apertureIn : parms.apertureOut;
    double ratio = in > 0 ? double(parms.apertureOut) / double(in) : 1.0;
    e = ratio >= FM_MAX_BLUR_SAMPLES ? FM_MAX_BLUR_SAMPLES : int(std::ceil(ratio));
    if (e < 1)
        e = 1;
    if (e == 1)
        d = 1;
    else
    {
        const float width = std::min(in, parms.apertureOut);
        d = (parms.apertureOut - width) / float(e - 1);
    }
}
} // namespace

int
FM_Interp::buildSampleTimes(int u, const FM_InterpParms &parms, const std::vector<float> &times,
                            const std::vector<int> &frames, FM_TimeList &list,
                            FM_BlurAccum *accums)
{
    const int k = int(frames.size());
    if (parms.apertureOut <= 0 || !accums)
    {
        tlistSetFromArray(list, times.data(), k);
        return k;
    }
    int e;
    float d;
    sampleSpacing(parms, e, d);
    const bool first = u <= parms.firstSource;
    const bool lastInterval = u + 1 >= parms.lastSource;
    const int records = parms.maxFramesPerInterval;
    if (first)
    {
        for (int i = 0; i < records; ++i)
        {
            FM_BlurAccum &a = accums[i];
            a.totalSamples = e;
            a.sampleWidth = parms.apertureIn;
            a.shutter = parms.apertureOut;
            a.bandSamples = 0;
            a.continued = 0;
        }
    }
    else
    {
        tlistClear(list);
        for (int i = 0; i < records; ++i)
        {
            FM_BlurAccum &a = accums[i];
            if (!a.times.count)
                continue;
            for (FM_TimeNode *n = a.times.head; n;)
            {
                FM_TimeNode *next = n->next;
                if (double(n->time) <= 1 + FM_TIME_TOLERANCE)
                    tlistRemove(a.times, n);
                else
                    n->time -= 1.0f;
                n = next;
            }
            if (!a.times.count)
            {
                a.outputFrame = -1;
                a.continued = 0;
                a.totalSamples = e;
                a.bandSamples = 0;
                continue;
            }
            a.continued = 1;
            for (FM_TimeNode *n = a.times.head; n; n = n->next)
                if (double(n->time) > FM_TIME_TOLERANCE &&
                    (double(n->time) <= 1 + FM_TIME_TOLERANCE || lastInterval))
                    tlistAppend(list, n->time);
        }
    }
    for (int i = 0; i < k; ++i)
    {
        const int index = findAccumulator(*this, accums, records, frames[size_t(i)]);
        if (index < 0)
            continue;
        FM_BlurAccum &a = accums[index];
        if (a.continued)
            continue;
        a.shutter = parms.apertureOut;
        a.sampleWidth = std::min(parms.apertureIn, parms.apertureOut);
        if (a.sampleWidth <= 0)
            a.sampleWidth = parms.apertureOut;
        a.totalSamples = e;
        const float b = times[size_t(i)];
        float m = b - parms.apertureOut * 0.5f + a.sampleWidth * 0.5f;
        const double end = double(b) + parms.apertureOut * 0.5 - a.sampleWidth * 0.5 +
                           FM_TIME_TOLERANCE;
        for (int s = 0; s < e && double(m) <= end; ++s, m += d)
        {
            tlistAppend(a.times, m);
            if ((double(m) > FM_TIME_TOLERANCE || first) &&
                (double(m) <= 1 + FM_TIME_TOLERANCE || lastInterval))
                tlistAppend(list, m);
        }
    }
    tlistSortMerge(list, FM_TIME_MERGE);
    return list.count;
}

bool FM_Interp::setUp() { myParms.bands = myBandCount > 0 ? myBandCount : poolThreads(); return true; }
bool FM_Interp::interpolateInterval() { return false; }
void FM_Interp::freeInterval() {}
