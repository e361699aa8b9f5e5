/*
 * Drives a motion-vector retime one source interval at a time. Setters store the settings, setUp
 * turns them once into the parameter record myParms, and interpolateInterval reads an interval's
 * vector header, lists its output frames and sample times and passes them to synthesiseInterval.
 * execute walks the intervals in order through myCurrentFrame, while interpolateHere picks one and
 * runs it as a one-item pool job. Settings belong before the first of these calls, since setUp
 * works only once. Frames are carried by blur accumulators or by plain output slots, never both.
 */
#include "FM_Interp.h"
#include "FM_InterpPrivate.h"

#include "FC_Curve.h"
#include "FM_OutputFrame.h"
#include "FM_PageCache.h"
#include "FM_PoolHelp.h"
#include "IM_Img.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "OS_AutoLock.h"
#include "OS_Mutex.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

namespace
{
const int theNameSize = 2048;

} // namespace

// The arrays an interpolation lets go are kept for the next ones while it
// exists.
FM_Interp::FM_Interp()
{
    FM_PageCache::addUser();
}

FM_Interp::~FM_Interp()
{
    releaseMemory();
    // The accumulator array and its count in myParms agree only after set-up; without motion blur
    // the array is null and the loop ends at once.
    if (mySetUp)
        for (int i = 0; myAccums && i < myParms.maxFramesPerInterval; ++i)
            closeAccumulator(*this, myAccums[size_t(i)]);
    // Comes after the releases above, so that this object still counts as a user of the cache
    // while it lets its arrays go.
    FM_PageCache::removeUser();
}

bool
FM_Interp::threadedExecute(int)
{
    return true;
}

// The image arguments are ignored. Errors found during set-up go to the error list and do not stop
// the interval from being tried; the result is that of the interval alone.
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

// Copies settings only: the done marks, the quiet flag and the set-up state stay as they are. Call
// it before setUp, which does not rebuild the parameter record a second time.
void
FM_Interp::copySettings(const FM_Interp &from)
{
    myMotionBlur = from.myMotionBlur;
    myApertureIn = from.myApertureIn;
    myApertureOut = from.myApertureOut;
    myInterpMode = from.myInterpMode;
    myFirstSource = from.myFirstSource;
    myLastSource = from.myLastSource;
    mySourcePath = from.mySourcePath;
    mySourceFileMgr = from.mySourceFileMgr;
    myMattePath = from.myMattePath;
    myMatteFileMgr = from.myMatteFileMgr;
    myVectorPath = from.myVectorPath;
    myVectorFileMgr = from.myVectorFileMgr;
    myOutputPath = from.myOutputPath;
    myOutputFileMgr = from.myOutputFileMgr;
    myOutputFormat = from.myOutputFormat;
    setRetimeCurve(from.myPairs, from.myCurve.get());
    // Assigned directly because setBandCount would turn 0, which stands for the split by height,
    // into a single band.
    myBandCount = from.myBandCount;
}

namespace
{
// One share that interpolates an interval: run as the pool's job of one
// item, it runs on the calling thread, and every job it gives the pool is
// run from there, helped by the pool's threads that have nothing to do.
class HereJob : public UT_MultiThreaded
{
public:
    explicit HereJob(FM_Interp &interp) : myInterp(interp) {}
    bool doWork(int) override { return myInterp.interpolateInterval(); }

private:
    FM_Interp &myInterp;
};

} // namespace

bool
FM_Interp::interpolateHere(int u)
{
    UT_ThreadPool *pool = getThreadPool();
    if (!pool)
        return false;
    setUp();
    // Must follow setUp, whose first run puts myCurrentFrame back to the first source frame.
    myCurrentFrame = u;
    HereJob job(*this);
    // Declared before the run and destroyed after it, so it is in place for every job the interval
    // gives the pool.
    FM_PoolHelp help(*pool);
    return pool->run(&job, 1);
}

// Leaves mySetUp true, so whatever setUp alone creates has to survive: myOutSlots keeps its length
// and loses only its images, and the blur accumulators are not touched.
void
FM_Interp::releaseMemory()
{
    freeInterval();
    mySlots.clear();
    for (FM_OutSlot &s : myOutSlots)
    {
        delete s.image;
        s.image = nullptr;
    }
    IM_Op::decRef(myFrame);
    myFrame = nullptr;
    for (int i = 0; i < 2; ++i)
    {
        myLoaded[i] = FM_SourceFrame();
        myLoadedFrame[i] = -1;
        myLoadedValid[i] = false;
    }
    for (std::vector<int16_t> &plane : myScratch)
        std::vector<int16_t>().swap(plane);
    myOutputConversion.image.reset();
}

void
FM_Interp::setIntervalDone(int u, bool done)
{
    const int i = u - myFirstSource;
    if (i < 0)
        return;
    // Grows on demand, with the gap marked not done: with first source 10, marking interval 13
    // gives index 3 and a length of 4.
    if (size_t(i) >= myDone.size())
        myDone.resize(size_t(i) + 1, 0);
    myDone[size_t(i)] = done;
}

bool
FM_Interp::isIntervalDone(int u) const
{
    const int i = u - myFirstSource;
    return i >= 0 && size_t(i) < myDone.size() && myDone[size_t(i)];
}

// The pointer leads into myLastFileName, so callers that need the name past the next call copy it,
// as initParms and interpolateInterval do. The source file manager is used for vector patterns
// too.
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

// On failure value is left untouched. A curve may answer with an integer, which is converted to
// float.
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
    // The pairs and their count are filled first because the range methods below are given this
    // same record.
    parms.pairs.clear();
    for (const FM_RetimePair &p : myPairs)
        parms.pairs.push_back({p.sourceTime, float(p.outputFrame)});
    parms.pairCount = int(parms.pairs.size());
    parms.firstOutput = firstOutputFrame(parms);
    parms.lastOutput = lastOutputFrame(parms);
    int most = 0;
    std::vector<float> times;
    std::vector<int> frames;
    // Interval u needs frame u + 1, so the last source frame starts none: sources 10 to 13 give
    // intervals 10, 11 and 12. The largest count sizes the output slots or accumulators in setUp.
    for (int u = myFirstSource; u < myLastSource; ++u)
        most = std::max(most, framesInInterval(u, parms, times, frames));
    parms.maxFramesPerInterval = most;
    return 0;
}

// ---------------------------------------------------------------------------
// Set-up and intervals.

namespace
{
bool
fileExists(const char *fileMgr, const char *name)
{
    PI_FileMgr fm(fileMgr);
    PI_Metadata *info = fm.getFileInfo(name);
    fpiDeleteMetadata(info);
    return info != nullptr;
}

} // namespace

void
FM_Interp::initParms()
{
    FM_InterpParms &p = myParms;
    p.interpMode = myInterpMode;
    p.firstSource = myFirstSource;
    p.lastSource = myLastSource;
    // Zero apertures are how the rest of the code knows that blur is off: setUp and
    // interpolateInterval test apertureOut, not myMotionBlur.
    p.apertureIn = myMotionBlur ? myApertureIn : 0.0f;
    p.apertureOut = myMotionBlur ? myApertureOut : 0.0f;
    p.vectorPath = myVectorPath;
    if (empty(myVectorPath))
        error(ERR_TEXT, "No vector path specified");
    p.sourcePath = mySourcePath;
    if (empty(mySourcePath))
        error(ERR_TEXT, "No image sequence specified");
    p.outputPath = myOutputPath;
    if (empty(myOutputPath))
        error(ERR_TEXT, "No output path specified");
    p.mattePath = myMattePath;
    const std::string first = fileNameForFrame(text(mySourcePath), myFirstSource);
    int width = 0, height = 0, channels = 0;
    // When the first frame cannot be probed, the record keeps the size and channel count it
    // already had.
    if (probeSourceImage(*this, first.c_str(), width, height, channels) == 0)
    {
        p.width = width;
        p.height = height;
        p.channels = channels;
    }
    // Vector and pixel holes are filled within a band and samples clamp at
    // its edges, so the band split shows near the band edges: bands of a
    // fixed height, whatever the number of workers, give the same frames
    // on any machine.
    p.bands = myBandCount > 0 ? myBandCount
                              : std::max(1, (p.height + FM_BAND_ROWS - 1) / FM_BAND_ROWS);
    // Both divisions round up: 700 lines give 6 bands of 117 rows, the last one holding the
    // remaining 115.
    p.bandRows = (p.height + p.bands - 1) / p.bands;
    for (int *band : {p.earlierBand, p.laterBand, p.outputBand})
    {
        band[FM_BAND_X] = band[FM_BAND_Y] = 0;
        band[FM_BAND_W] = p.width;
        band[FM_BAND_H] = 0;
    }
    setFrameRanges(p);
}

// Runs once and returns true on every path. The order matters: initParms supplies the frame size,
// band rows and frame count, and the channels are capped at three before the accumulators are
// sized from them.
bool
FM_Interp::setUp()
{
    if (mySetUp)
        return true;
    closeReaders(myReaders, 4);
    initParms();
    if (myParms.channels > 3)
        myParms.channels = 3;
    if (myParms.apertureOut > 0)
    {
        // At least one record is made, so the array is non-null whenever blur is on.
        myAccums.reset(new FM_BlurAccum[size_t(std::max(myParms.maxFramesPerInterval, 1))]);
        for (int i = 0; i < myParms.maxFramesPerInterval; ++i)
            initAccumulator(myAccums[size_t(i)], myParms.channels, myParms.width, myParms.bandRows);
        // Partial sums of these frames that an interrupted run left behind
        // would never be read or removed again.
        removeStalePartials(*this, text(myOutputPath), myParms.firstOutput, myParms.lastOutput,
                            myFirstSource, myLastSource, int64_t(std::time(nullptr)));
    }
    else
        myOutSlots.assign(size_t(myParms.maxFramesPerInterval), FM_OutSlot());
    tlistClear(myTimes);
    myLoadedValid[0] = myLoadedValid[1] = false;
    mySetUp = true;
    myCurrentFrame = myFirstSource;
    return true;
}

void
FM_Interp::bandLines(int height, int bands, int b, int &top, int &rows)
{
    const int each = bands > 0 ? (height + bands - 1) / bands : height;
    top = b * each;
    // The lower bound matters when rounding up uses the lines early: 10 lines in 8 bands give 2
    // each, so band 6 starts at 12 and would otherwise have -2 rows.
    rows = std::max(0, std::min(each, height - top));
}

void
FM_Interp::freeInterval()
{
    // The slots' planes and the kept source frames serve the next interval.
    closeReaders(myReaders, 4);
    tlistClear(myTimes);
}

// Uses and then advances myCurrentFrame, whether the interval was done already, succeeded or
// failed, so a failed interval does not hold up the next call.
bool
FM_Interp::interpolateInterval()
{
    const int u = myCurrentFrame;
    if (isIntervalDone(u))
    {
        ++myCurrentFrame;
        return true;
    }
    FM_InterpParms &p = myParms;
    const bool blur = p.apertureOut > 0;
    p.bandRows = (p.height + p.bands - 1) / p.bands;
    bool ok = true;

    // The header of the interval's vector file.
    const std::string vectorName = fileNameForFrame(text(myVectorPath), u);
    FM_MotionInfo info;
    info.fileMgr = myVectorFileMgr;
    float largest = 0;
    int nsp = 0, nop = 0, nfl = 0;
    const int header = readMotionHeader(info, vectorName.c_str(), largest, nsp, nop, nfl);
    // A file that is missing or too short to hold its header; a file of
    // another kind or version is reported by the reader alone.
    if (header < 0 || (header > 0 && !fileExists(text(myVectorFileMgr), vectorName.c_str())))
        error(ERR_TEXT, "ERROR reading data file\n");
    // No early return here: the steps below are skipped through ok, and the clean-up at the end
    // still runs.
    if (header != 0)
        ok = false;

    if (ok && blur && p.apertureIn == 0)
        p.apertureIn = largest > 1 ? 1.0f / largest : p.apertureOut * 0.5f;

    std::vector<float> times;
    std::vector<int> frames;
    int samples = 0;
    if (ok)
    {
        p.framesInInterval = framesInInterval(u, p, times, frames);
        // Fills myTimes for the synthesis and, with blur on, is given the accumulators; without
        // blur that pointer is null.
        samples = buildSampleTimes(u, p, times, frames, myTimes, myAccums.get());
        p.sampleTimes = samples;
    }

    // An interval in which no sample falls is a success with nothing to synthesise.
    if (ok && samples > 0)
        ok = synthesiseInterval(u, vectorName.c_str(), info, frames);

    freeInterval();
    ++myCurrentFrame;
    return ok;
}
