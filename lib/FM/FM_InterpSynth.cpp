// The synthesis of one interval: its vectors read, its source frames
// loaded and its output frames or motion-blur partial sums written, band by
// band.

#include "FM_Interp.h"
#include "FM_InterpPrivate.h"

#include "FC_Curve.h"
#include "FM_OutputFrame.h"
#include "FM_Tasks.h"
#include "IM_Img.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

namespace
{
// Points the channel records of one frame at planes of at least the given
// size and the frame's byte plane; false when memory runs out. Records of
// the interval before that have room are kept as they are (every interval
// fills the planes anew, with their band's size); new ones are made with
// room for rows (of width pixels) to spare, as the rows a band's vectors
// reach change from interval to interval.
bool
makeFrameRecords(std::vector<std::unique_ptr<FM_DerData>> &records, FM_Array<uint8_t> &mask,
                 int channels, size_t pixels, size_t spare)
{
    bool fits = records.size() == size_t(channels) && mask.size() >= pixels;
    for (size_t c = 0; fits && c < records.size(); ++c)
        fits = records[c]->fg.size() >= pixels;
    if (fits)
    {
        for (auto &r : records)
        {
            r->state = 'n';
            r->fk = mask.data();
        }
        return true;
    }
    records.clear();
    pixels += spare;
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

// Makes the planes of a slot's three frames (earlier, later, result) and
// points its optf records at them; the message of what failed, else null.
const char *
makeSlotRecords(FM_Interp::Slot &slot, int channels, size_t extPixels, size_t spare,
                size_t bandPixels)
{
    if (!makeFrameRecords(slot.derm, slot.cimgm, channels, extPixels, spare))
        return "Memory requested for array fimgm failed";
    if (!makeFrameRecords(slot.derp, slot.cimgp, channels, extPixels, spare))
        return "Memory requested for array fimgp failed";
    if (!makeFrameRecords(slot.derw, slot.cimg0, channels, bandPixels, 0))
        return "Memory requested for array fimg0 failed";
    const std::vector<FM_DerData *> m = pointers(slot.derm), p = pointers(slot.derp),
                                    w = pointers(slot.derw);
    for (FM_OptFlow &o : slot.optf)
    {
        o.derm = m;
        o.derp = p;
        o.derw = w;
    }
    return nullptr;
}

// Makes the planes of every slot and fills them with the slot's bands of
// the two source frames and its masks, one slot per worker: the planes are
// first touched (their pages faulted in) and filled by the worker that
// owns the slot, not one after the other by the caller.
class SlotFiller : public UT_MultiThreaded
{
public:
    SlotFiller(const std::vector<FM_Interp::Slot *> &slots, const FM_SourceFrame *loaded,
               int earlierFrame, int channels, size_t extPixels, size_t spare,
               size_t bandPixels, int workers)
        : mySlots(slots), myLoaded(loaded), myEarlierFrame(earlierFrame), myChannels(channels),
          myExtPixels(extPixels), mySpare(spare), myBandPixels(bandPixels),
          myWorkers(std::max(workers, 1)), myFailures(slots.size(), nullptr)
    {
    }
    bool doWork(int threadIndex) override
    {
        for (size_t s = size_t(threadIndex); s < mySlots.size(); s += size_t(myWorkers))
            fill(s);
        return true;
    }
    void fill(size_t s)
    {
        FM_Interp::Slot &slot = *mySlots[s];
        const FM_InterpParms &bp = slot.parms;
        // The later frame of the interval before is this one's earlier
        // frame: its band, when it is the same, is taken over as it is.
        bool taken = slot.laterHeld && slot.laterFrame == myEarlierFrame &&
                     std::equal(slot.laterRect, slot.laterRect + 4, bp.earlierBand) &&
                     slot.derp.size() == size_t(myChannels) && slot.cimgp.size() >= myExtPixels;
        for (size_t c = 0; taken && c < slot.derp.size(); ++c)
            taken = slot.derp[c]->fg.size() >= myExtPixels;
        if (taken)
        {
            std::swap(slot.derm, slot.derp);
            std::swap(slot.cimgm, slot.cimgp);
        }
        slot.laterHeld = false;
        myFailures[s] = makeSlotRecords(slot, myChannels, myExtPixels, mySpare, myBandPixels);
        if (myFailures[s] || bp.outputBand[FM_BAND_H] <= 0)
            return;
        if (!taken)
            readSourceBand(myLoaded[0], pointers(slot.derm).data(), bp.earlierBand, myChannels,
                           0, false);
        readSourceBand(myLoaded[1], pointers(slot.derp).data(), bp.laterBand, myChannels, 0,
                       false);
        fillMask(nullptr, slot.cimgm.data(), bp.earlierBand);
        fillMask(nullptr, slot.cimgp.data(), bp.laterBand);
        slot.laterHeld = true;
        slot.laterFrame = myEarlierFrame + 1;
        std::copy(bp.laterBand, bp.laterBand + 4, slot.laterRect);
    }
    // The first failure's message, else null.
    const char *failure() const
    {
        for (const char *f : myFailures)
            if (f)
                return f;
        return nullptr;
    }

private:
    const std::vector<FM_Interp::Slot *> &mySlots;
    const FM_SourceFrame *myLoaded;
    int myEarlierFrame;
    int myChannels;
    size_t myExtPixels, mySpare, myBandPixels;
    int myWorkers;
    std::vector<const char *> myFailures;
};

const char *
fillSlots(const std::vector<FM_Interp::Slot *> &slots, const FM_SourceFrame *loaded,
          int earlierFrame, int channels, size_t extPixels, size_t spare, size_t bandPixels)
{
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    const int workers = pool ? pool->getNumThreads() : 1;
    SlotFiller filler(slots, loaded, earlierFrame, channels, extPixels, spare, bandPixels,
                      workers);
    if (pool)
        pool->run(&filler);
    else
        for (size_t s = 0; s < slots.size(); ++s)
            filler.fill(s);
    return filler.failure();
}

} // namespace

bool
FM_Interp::openSources(int u)
{
    // The two source frames, each read and normalised once: the later frame
    // of the interval before is this one's earlier frame.
    if (openSourceFrames(*this, text(mySourcePath), u, 2, myReaders) != 0)
        return false;
    if (myLoadedValid[1] && myLoadedFrame[1] == u)
    {
        std::swap(myLoaded[0], myLoaded[1]);
        std::swap(myLoadedFrame[0], myLoadedFrame[1]);
        std::swap(myLoadedValid[0], myLoadedValid[1]);
    }
    for (int i = 0; i < 2; ++i)
        if (!(myLoadedValid[i] && myLoadedFrame[i] == u + i))
            myLoadedValid[i] = false;
    return true;
}

bool
FM_Interp::loadSource(int u, int i)
{
    if (myLoadedValid[i])
        return true;
    if (loadSourceFrame(*this, myReaders[i], myLoaded[i]) != 0)
        return false;
    myLoadedFrame[i] = u + i;
    myLoadedValid[i] = true;
    return true;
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

    // The vectors are read from the file once, into the first slot; the
    // synthesis only reads them, so every slot's node grids point there.
    // The slots of the interval before are kept with their planes.
    int marginV = 0;
    if (mySlots.size() != size_t(slots))
        mySlots.clear();
    while (mySlots.size() < size_t(slots))
        mySlots.emplace_back(new Slot);
    FM_MotionInfo read;
    int marginH = 0, mv = 0, values = 0;
    read.fileMgr = myVectorFileMgr;
    // The vector file and the source frames are read at once, the frames on
    // this thread. What each reports is handed on where it was read before:
    // the vectors first, whose failure ends the interval before the frames
    // count; the frames' after the slots are made.
    // The source frames are opened here first (their errors held back
    // too); a frame not kept from the interval before is read by a task of
    // its own.
    UT_ErrorList openErrors;
    UT_ErrorMgr::get()->pushErrorList(&openErrors);
    const bool opened = openSources(u);
    UT_ErrorMgr::get()->popErrorList();
    FM_Tasks reads;
    int frameTask[2] = {-1, -1};
    for (int i = 0; opened && i < 2; ++i)
        if (!myLoadedValid[i])
            frameTask[i] = reads.add([this, u, i] { return loadSource(u, i); });
    const int vectorsTask = reads.add([&] {
        size_t bytes = 0;
        return readMotionFile(read, vectorName, mySlots[0]->vectors, marginH, mv, values,
                              bytes) == 0;
    });
    reads.run();
    reads.forward(vectorsTask);
    for (int s = 0; s < slots; ++s)
    {
        Slot &slot = *mySlots[size_t(s)];
        if (s == 0 && !reads.succeeded(vectorsTask))
        {
            error(ERR_TEXT, "Subroutine rdfile has failed");
            return false;
        }
        if (s > 0)
            slot.vectors.release();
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
        slot.arsd.assign(size_t(2 * nfl), FM_ArsData());
        slot.optf.assign(size_t(2 * nfl * nop), FM_OptFlow());
        const size_t nodes = size_t(read.nh) * size_t(read.nv) + 1;
        float *const vectors = mySlots[0]->vectors.data();
        for (int pos = 0; pos < 2; ++pos)
            for (int l = 0; l < nfl; ++l)
            {
                FM_ArsData &a = slot.arsd[size_t(pos * nfl + l)];
                a.optf = &slot.optf[size_t((pos * nfl + l) * nop)];
                a.layer = l + 1;
                a.avh = vectors + nodes * size_t(pos + 2 * (2 * l));
                a.avv = vectors + nodes * size_t(pos + 2 * (2 * l + 1));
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
    const size_t spare = size_t(p.width) * size_t(std::min(extRows / 16 + 8, p.height));
    // One slot serves the bands in turn: its planes are made here. Several
    // are made and filled on the workers below, one slot per worker.
    if (slots == 1)
        mySlots[0]->laterHeld = false;
    if (slots == 1)
        if (const char *failed = makeSlotRecords(*mySlots[0], p.channels, extPixels, spare,
                                                 bandPixels))
        {
            error(ERR_TEXT, failed);
            return false;
        }
    // A frame that cannot be opened or read ends the interval; the later
    // frame counts only when the earlier one was read.
    if (openErrors.getNumErrors() > 0)
        UT_ErrorMgr::get()->addErrors(openErrors);
    if (!opened)
        return false;
    for (int i = 0; i < 2; ++i)
        if (frameTask[i] >= 0)
        {
            reads.forward(frameTask[i]);
            if (!reads.succeeded(frameTask[i]))
            {
                error(ERR_TEXT, ("Couldn't read input file '" +
                                 std::string(fileNameForFrame(text(mySourcePath), u + i)) +
                                 "'\n")
                                    .c_str());
                return false;
            }
        }
    const FM_SourceFrame *loaded = myLoaded;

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
    // With one slot, its vector planes are kept from interval to interval
    // and cleared for each.
    std::vector<int16_t> *scratch = myScratch;
    int16_t *vh[4] = {}, *vv[4] = {};
    if (slots == 1)
        for (int i = 0; i < 4; ++i)
        {
            for (std::vector<int16_t> *plane : {&scratch[i], &scratch[4 + i]})
                if (plane->size() < extPixels)
                    plane->assign(extPixels + extPixels / 16, 0);
                else
                    std::fill(plane->begin(), plane->begin() + std::ptrdiff_t(extPixels), 0);
            vh[i] = scratch[i].data();
            vv[i] = scratch[4 + i].data();
        }
    auto setBand = [&](int b, FM_InterpParms &bp) {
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
        return rows > 0;
    };
    if (slots > 1)
    {
        std::vector<Slot *> all;
        for (int b = 0; b < slots; ++b)
        {
            setBand(b, mySlots[size_t(b)]->parms);
            all.push_back(mySlots[size_t(b)].get());
        }
        // The bands and frames of an interval are whole steps in turn, with
        // file reads between them: none starts after an abort.
        if (stepAborted())
            ok = false;
        else if (const char *failed =
                     fillSlots(all, loaded, u, p.channels, extPixels, spare, bandPixels))
        {
            error(ERR_TEXT, failed);
            ok = false;
        }
    }
    for (int b = 0; slots == 1 && b < p.bands; ++b)
    {
        Slot &slot = *mySlots[0];
        FM_InterpParms &bp = slot.parms;
        if (!setBand(b, bp))
            continue;
        if (stepAborted())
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
        else
            interpolateBand(*this, slot.arsd.data(), vh, vv, myOutSlots.data(), myTimes, nullptr,
                            bp);
    }

    // Several slots: each output frame on every worker at once.
    if (ok && !blur && slots > 1)
    {
        tlistRewind(myTimes);
        // One frame object for every interval, so that its bands' scratch
        // planes and work storage are made once.
        if (!myFrame)
            myFrame = new FM_OutputFrame;
        FM_OutputFrame *frame = myFrame;
        // The frames copied from a source frame come first, the synthesised
        // ones after them: a frame does not depend on the ones made before
        // it, and the frames already made are written while a synthesised
        // one, the long job, is made, by the workers done with their bands.
        std::vector<float> times;
        std::vector<int> order;
        for (int k = 0; k < count; ++k)
        {
            times.push_back(tlistNext(myTimes));
            if (FMbandSource(p.interpMode, times.back()) != FM_SYNTHESISE)
                order.push_back(k);
        }
        for (int k = 0; k < count; ++k)
            if (FMbandSource(p.interpMode, times[size_t(k)]) == FM_SYNTHESISE)
                order.push_back(k);
        std::vector<FM_OutSlot *> made;
        for (int j = 0; j < count; ++j)
        {
            const int k = order[size_t(j)];
            if (stepAborted())
            {
                ok = false;
                break;
            }
            const bool synthesised = FMbandSource(p.interpMode, times[size_t(k)]) == FM_SYNTHESISE;
            frame->setUp(*this, nullptr, &myOutSlots[size_t(k)], times[size_t(k)], j > 0,
                         synthesised ? made : std::vector<FM_OutSlot *>());
            if (synthesised)
                made.clear();
            made.push_back(&myOutSlots[size_t(k)]);
            if (!frame->execute(nullptr, {}))
            {
                error(ERR_TEXT, "Processing failed");
                ok = false;
                break;
            }
        }
        tlistClear(myTimes);
    }

    closeReaders(myReaders, 4);
    if (ok && stepAborted())
        ok = false;
    if (blur)
        ok = writeAccumulators(*this, accums, records, ok) && ok;
    else
        ok = writeFrames(*this, myOutSlots.data(), count, ok) && ok;
    return ok;
}
