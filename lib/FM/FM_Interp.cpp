#include "FM_Interp.h"

#include "FC_Curve.h"
#include "FM_OutputFrame.h"
#include "IM_Img.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

namespace
{
const int theNameSize = 2048;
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
        // The samples are placed from the first centre by their index, so
        // that rounding cannot lose the last of many.
        const float b = times[size_t(i)];
        const float m0 = b - parms.apertureOut * 0.5f + a.sampleWidth * 0.5f;
        for (int s = 0; s < e; ++s)
        {
            const float m = e == 1 ? b : m0 + float(s) * d;
            tlistAppend(a.times, m);
            if ((double(m) > FM_TIME_TOLERANCE || first) &&
                (double(m) <= 1 + FM_TIME_TOLERANCE || lastInterval))
                tlistAppend(list, m);
        }
    }
    tlistSortMerge(list, FM_TIME_MERGE);
    return list.count;
}

// ---------------------------------------------------------------------------
// Set-up and intervals.

namespace
{
const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

bool
empty(const UT_CharString &s)
{
    return !s.buffer() || !s.buffer()[0];
}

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
    p.bands = myBandCount > 0 ? myBandCount : poolThreadCount();
    const std::string first = fileNameForFrame(text(mySourcePath), myFirstSource);
    int width = 0, height = 0, channels = 0;
    if (probeSourceImage(*this, first.c_str(), width, height, channels) == 0)
    {
        p.width = width;
        p.height = height;
        p.channels = channels;
    }
    p.bandRows = (p.height + p.bands - 1) / p.bands;
    for (int *band : {p.earlierBand, p.laterBand, p.outputBand})
    {
        band[FM_BAND_X] = band[FM_BAND_Y] = 0;
        band[FM_BAND_W] = p.width;
        band[FM_BAND_H] = 0;
    }
    setFrameRanges(p);
}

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
    mySetUp = true;
    myCurrentFrame = myFirstSource;
    return true;
}

void
FM_Interp::bandLines(int height, int bands, int b, int &top, int &rows)
{
    const int each = bands > 0 ? (height + bands - 1) / bands : height;
    top = b * each;
    rows = std::max(0, std::min(each, height - top));
}

void
FM_Interp::freeInterval()
{
    closeReaders(myReaders, 4);
    mySlots.clear();
    tlistClear(myTimes);
}

namespace
{
// Points the channel records of one frame at planes of the given size
// and the frame's byte plane; false when memory runs out.
bool
makeFrameRecords(std::vector<std::unique_ptr<FM_DerData>> &records, FM_Array<uint8_t> &mask,
                 int channels, size_t pixels)
{
    records.clear();
    if (!mask.allocate(pixels))
        return false;
    for (int c = 0; c < channels; ++c)
    {
        records.emplace_back(new FM_DerData);
        records.back()->state = 'n';
        if (!records.back()->fg.allocate(pixels))
            return false;
        records.back()->fk = mask.data();
    }
    return true;
}

std::vector<FM_DerData *>
pointers(std::vector<std::unique_ptr<FM_DerData>> &records)
{
    std::vector<FM_DerData *> out;
    for (auto &r : records)
        out.push_back(r.get());
    return out;
}
} // namespace

bool
FM_Interp::interpolateInterval()
{
    const int u = myCurrentFrame;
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
        samples = buildSampleTimes(u, p, times, frames, myTimes, myAccums.get());
        p.sampleTimes = samples;
    }

    if (ok && samples > 0)
        ok = synthesiseInterval(u, vectorName.c_str(), info, frames);

    freeInterval();
    ++myCurrentFrame;
    return ok;
}

bool
FM_Interp::synthesiseInterval(int u, const char *vectorName, const FM_MotionInfo &info,
                              const std::vector<int> &frames)
{
    FM_InterpParms &p = myParms;
    const bool blur = p.apertureOut > 0;
    const int slots = blur ? 1 : p.bands;
    if (info.nsp != 2 || info.nop < 0 || info.nfl < 0)
    {
        error(ERR_TEXT, "ERROR: data from data file bad");
        return false;
    }
    if (!empty(myMattePath) && info.nfl > 1)
    {
        error(ERR_TEXT, "Masks from a matte sequence are not supported");
        return false;
    }
    const int nfl = std::max(info.nfl, 1);
    const int nop = std::max(info.nop, 1);

    // Every slot holds its own copy of the vectors.
    int marginV = 0;
    mySlots.clear();
    for (int s = 0; s < slots; ++s)
    {
        mySlots.emplace_back(new Slot);
        Slot &slot = *mySlots.back();
        FM_MotionInfo read;
        read.fileMgr = myVectorFileMgr;
        int marginH = 0, mv = 0, values = 0;
        size_t bytes = 0;
        if (readMotionFile(read, vectorName, slot.vectors, marginH, mv, values, bytes) != 0)
        {
            error(ERR_TEXT, "Subroutine rdfile has failed");
            return false;
        }
        if (values < 2 * nfl || read.nsp != 2)
        {
            error(ERR_TEXT, "ERROR: data from data file bad");
            return false;
        }
        if (s == 0)
        {
            myVectorInfo = read;
            marginV = mv;
        }
        slot.arsd.resize(size_t(2 * nfl));
        slot.optf.resize(size_t(2 * nfl * nop));
        const size_t nodes = size_t(read.nh) * size_t(read.nv) + 1;
        for (int pos = 0; pos < 2; ++pos)
            for (int l = 0; l < nfl; ++l)
            {
                FM_ArsData &a = slot.arsd[size_t(pos * nfl + l)];
                a.optf = &slot.optf[size_t((pos * nfl + l) * nop)];
                a.layer = l + 1;
                a.avh = slot.vectors.data() + nodes * size_t(pos + 2 * (2 * l));
                a.avv = slot.vectors.data() + nodes * size_t(pos + 2 * (2 * l + 1));
            }
    }

    // Rows above and below a band that its vectors can reach.
    const FM_MotionInfo &v = myVectorInfo;
    const int g = int(float((v.nv - 1) * v.rho) * v.tav + 1.5f);
    int my = g > 0 ? int(std::ceil(double(marginV) * p.height / g)) : 0;
    my = std::clamp(my, 0, p.height);
    const int extRows = p.bandRows + 2 * my;
    const size_t extPixels = size_t(p.width) * size_t(extRows);
    const size_t bandPixels = size_t(p.width) * size_t(p.bandRows);
    for (auto &slot : mySlots)
    {
        const char *failed = nullptr;
        if (!makeFrameRecords(slot->derm, slot->cimgm, p.channels, extPixels))
            failed = "Memory requested for array fimgm failed";
        else if (!makeFrameRecords(slot->derp, slot->cimgp, p.channels, extPixels))
            failed = "Memory requested for array fimgp failed";
        else if (!makeFrameRecords(slot->derw, slot->cimg0, p.channels, bandPixels))
            failed = "Memory requested for array fimg0 failed";
        if (failed)
        {
            error(ERR_TEXT, failed);
            return false;
        }
        const std::vector<FM_DerData *> m = pointers(slot->derm), pp = pointers(slot->derp),
                                        w = pointers(slot->derw);
        for (FM_OptFlow &o : slot->optf)
        {
            o.derm = m;
            o.derp = pp;
            o.derw = w;
        }
    }

    // The two source frames, each read and normalised once.
    if (openSourceFrames(*this, text(mySourcePath), u, 2, myReaders) != 0)
        return false;
    FM_SourceFrame loaded[2];
    for (int i = 0; i < 2; ++i)
        if (loadSourceFrame(*this, myReaders[i], loaded[i]) != 0)
        {
            error(ERR_TEXT, ("Couldn't read input file '" +
                             std::string(fileNameForFrame(text(mySourcePath), u + i)) + "'\n")
                                .c_str());
            return false;
        }

    // Writers.
    FM_BlurAccum *accums = myAccums.get();
    const int records = p.maxFramesPerInterval;
    const int count = int(frames.size());
    bool ok = true;
    if (blur)
    {
        const std::string partial = std::string(text(myOutputPath)) + "_tmp" + std::to_string(u);
        const std::string next = std::string(text(myOutputPath)) + "_tmp" + std::to_string(u + 1);
        setPartialInputNames(*this, accums, records, partial.c_str());
        // A frame whose earlier samples cannot be read would come out
        // dimmed: the interval fails before anything is written.
        if (!openPartialInputs(*this, accums, records))
        {
            writeAccumulators(*this, accums, records, false);
            return false;
        }
        chooseAccumulatorTargets(*this, accums, records, text(myOutputPath), next.c_str(),
                                 myLastSource - u - 1 != 0);
        if (!openAccumulatorWriters(*this, myReaders, accums, records, p.width, p.height))
        {
            for (int i = 0; i < records; ++i)
                if (accums[i].writer)
                {
                    accums[i].writer->finish(false);
                    IM_Op::decRef(accums[i].writer);
                    accums[i].writer = nullptr;
                }
            return false;
        }
    }
    else if (!openFrameWriters(*this, myReaders, text(myOutputPath), frames.data(), count,
                               myOutSlots.data(), p.width, p.height, p.channels))
    {
        writeFrames(*this, myOutSlots.data(), count);
        return false;
    }

    // The bands, one after the other.
    std::vector<int16_t> scratch[8];
    int16_t *vh[4] = {}, *vv[4] = {};
    if (slots == 1)
        for (int i = 0; i < 4; ++i)
        {
            scratch[i].assign(extPixels, 0);
            scratch[4 + i].assign(extPixels, 0);
            vh[i] = scratch[i].data();
            vv[i] = scratch[4 + i].data();
        }
    for (int b = 0; b < p.bands; ++b)
    {
        Slot &slot = *mySlots[size_t(slots == 1 ? 0 : b)];
        FM_InterpParms &bp = slot.parms;
        bp = p;
        int top = 0, rows = 0;
        bandLines(p.height, p.bands, b, top, rows);
        for (int *band : {bp.earlierBand, bp.laterBand})
        {
            band[FM_BAND_X] = 0;
            band[FM_BAND_Y] = top - my;
            band[FM_BAND_W] = p.width;
            band[FM_BAND_H] = std::max(rows, 0) + 2 * my;
        }
        bp.outputBand[FM_BAND_X] = 0;
        bp.outputBand[FM_BAND_Y] = top;
        bp.outputBand[FM_BAND_W] = p.width;
        bp.outputBand[FM_BAND_H] = std::max(rows, 0);
        // More bands than lines: the bands past the last line are empty.
        if (rows <= 0)
            continue;
        if (isAborted())
        {
            ok = false;
            break;
        }
        readSourceBand(loaded[0], pointers(slot.derm).data(), bp.earlierBand, p.channels, 0);
        readSourceBand(loaded[1], pointers(slot.derp).data(), bp.laterBand, p.channels, 0);
        fillMask(nullptr, slot.cimgm.data(), bp.earlierBand);
        fillMask(nullptr, slot.cimgp.data(), bp.laterBand);
        if (blur)
        {
            for (int i = 0; i < records; ++i)
                accums[i].bandSamples = 0;
            if (loadAccumulators(*this, accums, bp) != 0)
                ok = false;
            interpolateBand(*this, slot.arsd.data(), vh, vv, nullptr, myTimes, accums, bp);
            ok = finishAccumulators(*this, accums, bp) && ok;
        }
        else if (slots == 1)
            interpolateBand(*this, slot.arsd.data(), vh, vv, myOutSlots.data(), myTimes, nullptr,
                            bp);
    }

    // Several slots: each output frame on every worker at once.
    if (ok && !blur && slots > 1)
    {
        tlistRewind(myTimes);
        for (int k = 0; k < count; ++k)
        {
            if (isAborted())
            {
                ok = false;
                break;
            }
            FM_OutputFrame *frame = new FM_OutputFrame;
            frame->setUp(*this, nullptr, &myOutSlots[size_t(k)], tlistNext(myTimes));
            const bool done = frame->execute(nullptr, {});
            IM_Op::decRef(frame);
            if (!done)
            {
                error(ERR_TEXT, "Processing failed");
                ok = false;
                break;
            }
        }
        tlistClear(myTimes);
    }

    closeReaders(myReaders, 4);
    if (ok && isAborted())
        ok = false;
    if (blur)
        ok = writeAccumulators(*this, accums, records, ok) && ok;
    else
        ok = writeFrames(*this, myOutSlots.data(), count, ok) && ok;
    return ok;
}
