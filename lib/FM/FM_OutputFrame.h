#ifndef FM_OutputFrame_h
#define FM_OutputFrame_h

// One output frame of an interval synthesised on every worker at once:
// each band of the frame runs the synthesis core on the data of its slot
// of the interpolation, then copies its lines into the frame's image.
// Band k runs on worker k mod W of W workers, so the result depends on
// the number of bands only.

#include "FM_BandSynth.h"
#include "FM_Interp.h"
#include "IM_ShareOp.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class FM_OutputFrame : public IM_ShareOp
{
public:
    FM_OutputFrame() = default;
    ~FM_OutputFrame() override = default;

    // False when not set up, without a pool, or when a band's lines could
    // not be copied into the frame's image.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

    // Takes the slots of the interpolation (their band records), the
    // accumulators (or none), the frame's output slot and its time. Set up
    // again for the next frame, of this interval or a later one, the object
    // keeps its bands' scratch planes and work storage; the workers clear
    // the planes for every frame, except that for a later frame of the same
    // interval (sameInterval) the vectors of both source frames, which do
    // not depend on the time, are used as the first frame expanded them.
    //
    // A synthesised frame itself, when its slot is marked early and
    // covered, is written in parts from the top as its bands are done,
    // while the bands below are still being made.
    //
    // The finished frames of the interval in pending (those marked early)
    // are written by the workers done with their bands, one frame each as
    // they come, while the others still work on theirs; see writeEarly.
    void setUp(FM_Interp &interp, FM_BlurAccum *accums, FM_OutSlot *slot, float time,
               bool sameInterval = false,
               const std::vector<FM_OutSlot *> &pending = std::vector<FM_OutSlot *>());

protected:
    // The bands of that worker, then the pending frames it takes.
    bool processShare(int threadIndex) override;

private:
    struct Band
    {
        FM_InterpParms parms;
        std::vector<int16_t> scratch[8]; // four horizontal, four vertical planes
        std::vector<uint16_t *> planes;
        FM_BandWork work; // the synthesis's storage, kept from frame to frame
        // Scratch planes 0, 1, 4 and 5 hold the interval's source-frame
        // vectors of the band.
        bool vectorsReady = false;
    };

    FM_Interp *myInterp = nullptr;
    std::vector<Band> myBands;
    FM_BlurAccum *myAccums = nullptr;
    FM_OutSlot *mySlot = nullptr;
    // Hands the rows of band k, just copied into the frame's image, and
    // those of every band below it already done, to the frame's writer in
    // order; one thread writes at a time, the others leave their bands to it.
    void writeDoneBands(size_t k);

    std::vector<FM_OutSlot *> myPending;
    std::mutex myRowsLock;
    std::vector<char> myBandDone; // under the lock
    size_t myNextBand = 0;        // the next band to write, under the lock
    bool myWriting = false;       // a thread is writing bands, under the lock
    bool myWritesRows = false;
    std::atomic<size_t> myNextPending{0};
    float myTime = 0;
    bool mySetUp = false;
};

#endif
