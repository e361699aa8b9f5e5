/*
 * Drives a retime as a chain of requests in which the answer to one leads to the next. A start
 * method submits the first list; answer matches a notification to the request number, shifts the
 * operation references along and calls stepFlowmotic or stepFrame, which submits again or calls
 * end. The pass is not stored: getPass derives it from myFrames and from whether myAnalysis still
 * exists. The client has to route the notifications to answer, since nothing else here moves a run
 * on.
 */
#include "COP_RetimeRunner.h"

#include "COP_Retime.h"
#include "EXEC_ErrorNotify.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "FM_Analysis.h"
#include "FM_Interp.h"
#include "IM_Context.h"
#include "IM_Dissolve.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "IM_Read.h"
#include "IM_Region.h"
#include "IM_Write.h"
#include "PRM_Parm.h"
#include "UT_QuietErrors.h"

#include <cmath>

COP_RetimeRunner::Client::~Client() = default;

COP_RetimeRunner::COP_RetimeRunner(Client &client) : myClient(client) {}

COP_RetimeRunner::~COP_RetimeRunner() { releaseAll(); }

// A whole source gives the same frame twice: 12.0 yields 12, 12 and a mix of 0. The rule holds
// below zero too: -0.25 yields -1, 0 and 0.75.
void
COP_RetimeRunner::averagingFrames(float source, int &below, int &above, float &mix)
{
    const float low = std::floor(source);
    below = int(low);
    above = int(std::ceil(source));
    mix = source - low;
}

int
COP_RetimeRunner::roundingFrame(float source)
{
    return int(std::floor(source + 0.5f));
}

std::string
COP_RetimeRunner::failedStep(Pass pass, int step, const char *analysed)
{
    if (pass == FRAMES)
        return "Couldn't read or write output frame " + std::to_string(step);
    return (pass == ANALYSIS ? std::string("Analysis of ") + analysed + " frames "
                             : std::string("Interpolation between source frames ")) +
           std::to_string(step) + " and " + std::to_string(step + 1) + " failed";
}

COP_RetimeRunner::Pass
COP_RetimeRunner::getPass() const
{
    if (myFrames)
        return FRAMES;
    return myAnalysis ? ANALYSIS : INTERPOLATION;
}

bool
COP_RetimeRunner::makeFlowmoticOps(const COP_Retime &node, bool clampBreaking, int first,
                                   int last, const COP_RetimeFlowmotic::Paths &paths,
                                   const std::vector<std::pair<int, float>> &pairs)
{
    // makeOps overwrites both pointers, so the old references go first; if it fails, both are left
    // null.
    releaseFlowmoticOps();
    return COP_RetimeFlowmotic::makeOps(node, clampBreaking, first, last, paths, pairs,
                                        myAnalysis, myInterp);
}

void
COP_RetimeRunner::releaseFlowmoticOps()
{
    IM_Op::decRef(myAnalysis);
    myAnalysis = nullptr;
    IM_Op::decRef(myInterp);
    myInterp = nullptr;
}

bool
COP_RetimeRunner::startFlowmotic(int firstSource, int lastSource)
{
    if (isRunning())
        return false;
    myFrames = false;
    myNode = nullptr;
    myFirst = firstSource;
    myLast = lastSource;
    myCurrent = firstSource;
    bool submitted = false;
    if (myAnalysis)
    {
        // The step is begun before the request goes: what the analysis
        // prints on the executioner's thread comes after it.
        myClient.stepBegun({ANALYSIS, 0.0f, myCurrent, myFirst, myLast});
        myStepClock.setToNow();
        submitted = submit({myAnalysis}, IM_Region(), false);
    }
    if (!submitted)
    {
        releaseFlowmoticOps();
        return false;
    }
    myRunning = true;
    return true;
}

bool
COP_RetimeRunner::startFrames(const COP_Retime &node, bool averaging, int start, int end)
{
    if (isRunning())
        return false;
    releaseFlowmoticOps();
    myFrames = true;
    myAveraging = averaging;
    // Kept by address until the run is released, so the node has to outlive the run.
    myNode = &node;
    myFirst = start;
    myLast = end;
    myCurrent = start;
    // The empty request's answer starts the first frame.
    const bool submitted = submit({}, IM_Region(), true);
    myStepClock.setToNow();
    myRunning = submitted;
    return submitted;
}

bool
COP_RetimeRunner::answer(const EXEC_Notify &note)
{
    if (!isRunning() || myRequest == 0 || note.getRequestNumber() != unsigned(myRequest))
        return false;
    const int type = note.getType();
    // Only the outcome of the request counts, not the progress of its steps.
    if (type != EXEC_Notify::ALLDONE && type != EXEC_Notify::ERROR &&
        type != EXEC_Notify::USERABORT)
        return false;
    // This request ran after the list of the one before was let go of.
    releaseOps(myHeldOps);
    // Once request 2 is answered, the operations of request 1 are gone and those of request 2 are
    // held until the next answer; myStepOps is left empty for the next submit.
    myHeldOps.swap(myStepOps);
    // Zero means that nothing is in flight, so a second notification with this number is turned
    // away.
    myRequest = 0;
    if (myDraining)
    {
        // The drain request's own result does not matter: the client gets the outcome stored when
        // the run ended.
        myDraining = false;
        releaseAll();
        myClient.runEnded(myDrainOutcome);
        return true;
    }
    // A list without steps has nothing to plan and is answered as an
    // error; only its completion counts.
    const bool empty = myEmptyRequest;
    myEmptyRequest = false;
    if (type == EXEC_Notify::USERABORT)
    {
        end(ABORTED);
        return true;
    }
    // A stop is looked at before an error, so a step that fails once a stop was asked for ends as
    // STOPPED, without stepFailed.
    if (myClient.stopRequested())
    {
        end(STOPPED);
        return true;
    }
    if (type == EXEC_Notify::ERROR && !empty)
    {
        auto *error = dynamic_cast<const EXEC_ErrorNotify *>(&note);
        const char *text = error && error->getText() ? error->getText() : "";
        // stepFrame has already moved myCurrent past the frame in flight: with frame 10 submitted
        // it is 11. stepFlowmotic moves it on only once the answer has come back without an error.
        myClient.stepFailed(getPass(), myFrames ? myCurrent - 1 : myCurrent, text);
        end(FAILED);
        return true;
    }
    if (myFrames)
        stepFrame();
    else
        stepFlowmotic();
    return true;
}

float
COP_RetimeRunner::takeElapsed()
{
    if (myStepClock.isNever())
        return 0.0f;
    OS_Time elapsed = myStepClock;
    elapsed.setToElapsed();
    return float(elapsed.getSeconds()) + float(elapsed.getMicroseconds()) / 1000000.0f;
}

// Moves a motion pass to its next pair. With source frames 1 to 4 the steps are 1, 2 and 3, for
// the pairs 1-2, 2-3 and 3-4; when myCurrent reaches 4 the pass is over. The analysis then gives
// way to the interpolation, which is stepped the same way, and after that nothing is left to
// submit.
void
COP_RetimeRunner::stepFlowmotic()
{
    float elapsed = takeElapsed();
    // The client may change elapsed and, through setCurrent, the step, so this call comes before
    // the step is advanced.
    myClient.flowmoticAnswered(elapsed);
    ++myCurrent;
    IM_Op *next = nullptr;
    if (myCurrent < myLast)
    {
        // The next pair of the pass in progress.
        next = myAnalysis ? static_cast<IM_Op *>(myAnalysis) : static_cast<IM_Op *>(myInterp);
    }
    else if (myAnalysis)
    {
        // Every pair is analysed: the interpolation starts again from the
        // first source frame.
        IM_Op::decRef(myAnalysis);
        // From here on getPass answers INTERPOLATION, so the pass that ended is named outright
        // below.
        myAnalysis = nullptr;
        myClient.passEnded({ANALYSIS, elapsed, myCurrent, myFirst, myLast});
        if (myInterp)
        {
            myCurrent = myFirst;
            myClient.interpolationBegins(*myInterp);
            next = myInterp;
        }
    }
    else
    {
        IM_Op::decRef(myInterp);
        myInterp = nullptr;
        myClient.passEnded({INTERPOLATION, elapsed, myCurrent, myFirst, myLast});
    }
    if (next)
    {
        const Progress progress{getPass(), elapsed, myCurrent, myFirst, myLast};
        myClient.stepBegun(progress);
        myStepClock.setToNow();
        if (submit({next}, IM_Region(), false))
        {
            myClient.stepSubmitted(progress);
            return;
        }
    }
    end(DONE);
}

bool
COP_RetimeRunner::makeFrameOps(std::vector<IM_Op *> &ops, IM_Region &window)
{
    PRM_Parm *curve = myNode->getRetimeParm();
    float s = 0.0f;
    // A value that is not finite has no defined conversion to int, so it is refused before a frame
    // is derived from it.
    if (!curve || !curve->getFloat(s, UT_Frame(float(myCurrent))) || !std::isfinite(s))
        return false;
    const IM_Context out{UT_Frame(float(myCurrent))};
    if (myAveraging)
    {
        int below = 0, above = 0;
        float mix = 0.0f;
        averagingFrames(s, below, above, mix);
        IM_ImgDesc a, b, mixed;
        IM_Read *first = myNode->createReadOp(IM_Context(UT_Frame(float(below))), a);
        IM_Read *second =
            first ? myNode->createReadOp(IM_Context(UT_Frame(float(above))), b) : nullptr;
        IM_Dissolve *dissolve = nullptr;
        IM_Write *writer = nullptr;
        if (first && second)
        {
            dissolve = new IM_Dissolve;
            dissolve->setMix(mix);
            if (dissolve->computeResultDesc({a, b}, mixed))
                writer = myNode->createWriteOp(out, mixed);
            window = mixed.getWindow();
        }
        // submit wires the list by position, so the order has to be reader, reader, dissolve,
        // writer.
        for (IM_Op *op : {static_cast<IM_Op *>(first), static_cast<IM_Op *>(second),
                          static_cast<IM_Op *>(dissolve), static_cast<IM_Op *>(writer)})
            if (op)
                ops.push_back(op);
        return ops.size() == 4;
    }
    IM_ImgDesc desc;
    IM_Read *reader =
        myNode->createReadOp(IM_Context(UT_Frame(float(roundingFrame(s)))), desc);
    IM_Write *writer = reader ? myNode->createWriteOp(out, desc) : nullptr;
    window = desc.getWindow();
    if (reader)
        ops.push_back(reader);
    if (writer)
        ops.push_back(writer);
    return ops.size() == 2;
}

void
COP_RetimeRunner::stepFrame()
{
    const float elapsed = takeElapsed();
    const Progress progress{FRAMES, elapsed, myCurrent, myFirst, myLast};
    // For output frames 10 to 12, the answer for frame 12 arrives with myCurrent at 13, which is
    // the normal end of the run.
    if (!myNode || !myNode->getRetimeParm() || myCurrent < myFirst || myCurrent > myLast)
    {
        myClient.passEnded(progress);
        end(DONE);
        return;
    }
    bool submitted = false;
    UT_QuietErrors errors;
    {
        std::vector<IM_Op *> ops;
        IM_Region window;
        if (makeFrameOps(ops, window))
            submitted = submit(ops, window, false);
        else
        {
            // A writer made but not used removes its file.
            for (IM_Op *op : ops)
                if (auto *writer = dynamic_cast<IM_Write *>(op))
                    writer->finish(false);
            releaseOps(ops);
        }
    }
    if (!submitted)
    {
        myClient.frameFailed(progress, errors.getErrors());
        end(FAILED);
        return;
    }
    myClient.stepSubmitted(progress);
    myStepClock.setToNow();
    ++myCurrent;
}

bool
COP_RetimeRunner::submit(const std::vector<IM_Op *> &ops, const IM_Region &window, bool empty)
{
    auto *list = new EXEC_ProcessList;
    std::vector<IM_Op *> held;
    if (ops.size() == 1)
    {
        // This operation stays with the runner for its whole pass, so the list's entry gets a
        // reference of its own; the frame operations below hand over the one they were made with.
        IM_Op::incRef(ops[0]);
        held.push_back(ops[0]);
        list->addOp(ops[0]);
    }
    else if (ops.size() == 2)
    {
        EXEC_ProcessNode *read = list->addOp(ops[0]);
        list->addOp(ops[1], read);
        held = ops;
    }
    else if (ops.size() == 4)
    {
        EXEC_ProcessNode *a = list->addOp(ops[0]);
        EXEC_ProcessNode *b = list->addOp(ops[1]);
        EXEC_ProcessNode *mix = list->addOp(ops[2], a, b);
        list->addOp(ops[3], mix);
        held = ops;
    }
    list->setResultRegion(window);
    const int number = myClient.submitList(list);
    if (number < 0)
    {
        releaseOps(held);
        return false;
    }
    releaseOps(myStepOps);
    myStepOps = held;
    myRequest = number;
    myEmptyRequest = empty;
    return true;
}

void
COP_RetimeRunner::end(Outcome outcome)
{
    myRunning = false;
    releaseFlowmoticOps();
    // The last list goes on the executioner's thread after its answer; an
    // empty request answered after it means every list is gone.
    if (myDrainOnEnd && myRequest == 0 && !myHeldOps.empty() && submit({}, IM_Region(), true))
    {
        myDraining = true;
        myDrainOutcome = outcome;
        return;
    }
    // Everything is released and both running flags are clear before the client hears of the end,
    // so isRunning is already false inside runEnded.
    releaseAll();
    myClient.runEnded(outcome);
}

// With the flags and the request number cleared, a late answer to the dropped request finds no run
// and is turned away by answer.
void
COP_RetimeRunner::cancel()
{
    myRunning = false;
    myDraining = false;
    releaseAll();
}

void
COP_RetimeRunner::releaseAll()
{
    myRequest = 0;
    myEmptyRequest = false;
    myNode = nullptr;
    releaseFlowmoticOps();
    releaseOps(myHeldOps);
    releaseOps(myStepOps);
}

void
COP_RetimeRunner::releaseOps(std::vector<IM_Op *> &ops)
{
    for (IM_Op *op : ops)
        IM_Op::decRef(op);
    ops.clear();
}
