#include "FM_OutputFrame.h"

#include "IM_Img.h"
#include "IM_Write.h"
#include "UT_ErrorMgr.h"

#include <algorithm>

void
FM_OutputFrame::setUp(FM_Interp &interp, FM_BlurAccum *accums, FM_OutSlot *slot, float time,
                      bool sameInterval, const std::vector<FM_OutSlot *> &pending)
{
    myInterp = &interp;
    const int n = interp.slotCount() > 0 ? interp.slot(0).parms.bands : 0;
    // The bands of the frame before keep their scratch planes and work
    // storage: a frame of the same sequence has the same bands, and its
    // workers clear them where they were made rather than the caller making
    // them anew.
    myBands.resize(size_t(std::min(n, interp.slotCount())));
    for (size_t k = 0; k < myBands.size(); ++k)
    {
        Band &b = myBands[k];
        b.parms = interp.slot(int(k)).parms;
        b.planes.assign(size_t(b.parms.channels), nullptr);
        if (!sameInterval)
            b.vectorsReady = false;
    }
    myAccums = accums;
    mySlot = slot;
    myPending.clear();
    for (FM_OutSlot *p : pending)
        if (p && p->early && p->written == 0)
            myPending.push_back(p);
    myNextPending.store(0, std::memory_order_relaxed);
    // Only a synthesised frame, the long job, is written as it is made: a
    // copied one is made in moments, and written after it (see pending).
    myWritesRows = slot && slot->early && slot->written == 0 && slot->covered && slot->errors &&
                   !myBands.empty() &&
                   FMbandSource(myBands[0].parms.interpMode, time) == FM_SYNTHESISE;
    myBandDone.assign(myBands.size(), 0);
    for (size_t k = 0; k < myBands.size(); ++k)
        myBandDone[k] = myBands[k].parms.outputBand[FM_BAND_H] <= 0;
    myNextBand = 0;
    myWriting = false;
    myTime = time;
    mySetUp = true;
}

bool
FM_OutputFrame::execute(IM_Img *, const std::vector<IM_Img *> &)
{
    if (!mySetUp || !getThreadPool())
        return false;
    return runShares();
}

bool
FM_OutputFrame::processShare(int threadIndex)
{
    const int workers = poolThreadCount();
    // A band whose output image could not be made fails the frame: its rows
    // would otherwise be written as they were left.
    bool ok = true;
    for (size_t k = size_t(threadIndex); k < myBands.size(); k += size_t(workers))
    {
        Band &b = myBands[k];
        if (b.parms.outputBand[FM_BAND_H] <= 0)
            continue;
        const size_t m = size_t(b.parms.earlierBand[FM_BAND_W]) * size_t(b.parms.earlierBand[FM_BAND_H]);
        const size_t p = size_t(b.parms.laterBand[FM_BAND_W]) * size_t(b.parms.laterBand[FM_BAND_H]);
        const size_t o = size_t(b.parms.outputBand[FM_BAND_W]) * size_t(b.parms.outputBand[FM_BAND_H]);
        const bool ready = b.vectorsReady;
        // A band copied from a source frame does not look at the carried
        // vectors: they are cleared only for a band that is synthesised.
        const bool carried = FMbandSource(b.parms.interpMode, myTime) == FM_SYNTHESISE;
        for (int v = 0; v < 2; ++v)
        {
            if (!ready)
            {
                b.scratch[4 * v + 0].assign(m, 0);
                b.scratch[4 * v + 1].assign(p, 0);
            }
            for (int k = 2; k <= 3; ++k)
                if (carried)
                    b.scratch[4 * v + k].assign(o, 0);
                else if (b.scratch[4 * v + k].size() < o)
                    b.scratch[4 * v + k].resize(o);
        }
        int16_t *vh[4] = {b.scratch[0].data(), b.scratch[1].data(), b.scratch[2].data(),
                          b.scratch[3].data()};
        int16_t *vv[4] = {b.scratch[4].data(), b.scratch[5].data(), b.scratch[6].data(),
                          b.scratch[7].data()};
        interpolateBandAt(*myInterp, myInterp->slot(int(k)).arsd.data(), vh, vv, mySlot, myAccums,
                          b.parms, b.planes.data(), int(k), myTime, &b.work, ready);
        b.vectorsReady = true;
        if (mySlot &&
            !copyBandToOutput(*myInterp, *mySlot, b.planes.data(), b.parms.outputBand[FM_BAND_X],
                              b.parms.outputBand[FM_BAND_Y], b.parms.outputBand[FM_BAND_W],
                              b.parms.outputBand[FM_BAND_H], b.parms.channels))
            ok = false;
        else if (myWritesRows)
            writeDoneBands(k);
    }
    // Its own errors and outcome stay with the pending frame's slot.
    for (size_t i = myNextPending.fetch_add(1, std::memory_order_relaxed); i < myPending.size();
         i = myNextPending.fetch_add(1, std::memory_order_relaxed))
        writeEarly(*myPending[i]);
    return ok;
}

void
FM_OutputFrame::writeDoneBands(size_t k)
{
    {
        std::lock_guard<std::mutex> lock(myRowsLock);
        myBandDone[k] = 1;
        if (myWriting)
            return;
        myWriting = true;
    }
    FM_OutSlot &slot = *mySlot;
    for (;;)
    {
        size_t next = 0;
        {
            std::lock_guard<std::mutex> lock(myRowsLock);
            if (myNextBand >= myBands.size() || !myBandDone[myNextBand])
            {
                // Every band written: the frame is.
                if (myNextBand >= myBands.size() && slot.written == 0)
                    slot.written = 1;
                myWriting = false;
                return;
            }
            next = myNextBand++;
        }
        const FM_InterpParms &bp = myBands[next].parms;
        const int height = slot.image->getHeight();
        const int top = bp.outputBand[FM_BAND_Y];
        const int rows = std::min(bp.outputBand[FM_BAND_H], height - top);
        if (slot.written != 0 || rows <= 0)
            continue;
        UT_ErrorMgr *errors = UT_ErrorMgr::get();
        errors->pushErrorList(slot.errors.get());
        if (!slot.writer->writeImageRows(*slot.image, top, rows))
        {
            IM_Op::error(IM_Op::ERR_TEXT, "Error writing output image");
            slot.written = -1;
        }
        errors->popErrorList();
    }
}
