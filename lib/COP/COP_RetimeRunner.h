#ifndef COP_RetimeRunner_h
#define COP_RetimeRunner_h

#include "COP_RetimeFlowmotic.h"
#include "OS_Time.h"

#include <string>
#include <vector>

class COP_Retime;
class EXEC_Notify;
class EXEC_ProcessList;
class FM_Analysis;
class FM_Interp;
class IM_Op;
class IM_Region;
class UT_ErrorList;

// The run of one retime on the executioner, one request in flight at a
// time: a motion-vector retime analyses every pair of source frames, then
// interpolates from every pair; frame averaging and frame rounding start
// with an empty request and then read, mix and write one output frame per
// request. The runner keeps the operations of the request in flight and of
// the one before (the executioner lets go of a list on its own thread after
// answering it) and tells its client of every step, so that the client
// only shows progress and failures. Main thread only.
class COP_RetimeRunner
{
public:
    enum Pass
    {
        ANALYSIS,
        INTERPOLATION,
        FRAMES
    };
    enum Outcome
    {
        DONE,    // every step came back
        FAILED,  // a step failed or could not be made
        ABORTED, // the executioner aborted the step in flight
        STOPPED  // the client asked to stop after the step in flight
    };
    // Where a run stands: the step (a source frame of a pass, or an output
    // frame) within first..last, and the seconds the step before it took.
    struct Progress
    {
        Pass pass;
        float elapsed;
        int current, first, last;
    };

    class Client
    {
    public:
        virtual ~Client();
        // Takes the list over and hands it to the executioner: the request's
        // number, or a negative number when nothing took it.
        virtual int submitList(EXEC_ProcessList *list) = 0;
        // A step is about to be submitted (what its work prints comes after),
        // and it was submitted.
        virtual void stepBegun(const Progress &) {}
        virtual void stepSubmitted(const Progress &) {}
        // The last step of a pass came back (current past its last step).
        virtual void passEnded(const Progress &) {}
        // A step of a pass came back, before the next one is chosen: the
        // client may move the step on (setCurrent) or tell its time.
        virtual void flowmoticAnswered(float &) {}
        // The interpolation pass begins after the analysis.
        virtual void interpolationBegins(FM_Interp &) {}
        // The output frame could not be made or submitted, with what was
        // reported meanwhile.
        virtual void frameFailed(const Progress &, const UT_ErrorList &) {}
        // The executioner answered the step with an error; the text is its
        // own, empty when it gave none. The step is the source frame of the
        // pair, or the output frame.
        virtual void stepFailed(Pass, int, const char *) {}
        // Asked after every answer: true stops the run.
        virtual bool stopRequested() { return false; }
        // The run is over and every operation released.
        virtual void runEnded(Outcome) {}
    };

    explicit COP_RetimeRunner(Client &client);
    ~COP_RetimeRunner();
    COP_RetimeRunner(const COP_RetimeRunner &) = delete;
    COP_RetimeRunner &operator=(const COP_RetimeRunner &) = delete;

    // With draining, the end of a run waits for an empty request's answer
    // before it lets go of the last operations, so that none outlives the
    // run on the executioner's thread.
    void setDrainOnEnd(bool drain) { myDrainOnEnd = drain; }

    // Makes the analysis and the interpolation over the source frames
    // first..last (see COP_RetimeFlowmotic::makeOps); false and nothing made
    // when the node's settings cannot be read.
    bool makeFlowmoticOps(const COP_Retime &node, bool clampBreaking, int first, int last,
                          const COP_RetimeFlowmotic::Paths &paths,
                          const std::vector<std::pair<int, float>> &pairs);
    // Lets go of the analysis and the interpolation.
    void releaseFlowmoticOps();

    // Starts a motion-vector retime over the source frames first..last with
    // the operations made; false, and the operations released, when there
    // is no analysis or nothing took its request.
    bool startFlowmotic(int firstSource, int lastSource);
    // Starts a frame-averaging (averaging true) or frame-rounding retime of
    // the output frames start..end from the node; false when nothing took
    // the first request.
    bool startFrames(const COP_Retime &node, bool averaging, int start, int end);

    // The executioner's answer: false when it is not the answer of the
    // request in flight (another request's, a stale one, a step's
    // progress), else the run goes on or ends.
    bool answer(const EXEC_Notify &note);
    // Ends a run at once: every operation is released, the client is told
    // nothing.
    void cancel();

    // True from the start until the end was told (a draining end
    // included).
    bool isRunning() const { return myRunning || myDraining; }
    // The pass in progress and its step: the first source frame of the
    // pair in flight, or the next output frame. A client whose request ran
    // several pairs moves the step on to the last of them.
    Pass getPass() const;
    int getCurrent() const { return myCurrent; }
    void setCurrent(int current) { myCurrent = current; }
    // The operations made, each with the runner's reference while its pass
    // lasts; null once the pass is over.
    FM_Analysis *getAnalysis() const { return myAnalysis; }
    FM_Interp *getInterp() const { return myInterp; }

    // What names a step that failed without a word of its own: "Couldn't
    // read or write output frame N", or "Analysis of <analysed> frames N
    // and N+1 failed", or "Interpolation between source frames N and N+1
    // failed".
    static std::string failedStep(Pass pass, int step, const char *analysed);

    // The frames frame averaging reads for a source frame: the frames
    // below and above and the mix of the second (12.25 mixes 12 and 13 by
    // 0.25).
    static void averagingFrames(float source, int &below, int &above, float &mix);
    // The frame frame rounding reads: the nearest frame, halves up (12.5
    // reads 13).
    static int roundingFrame(float source);

private:
    float takeElapsed();
    void stepFlowmotic();
    void stepFrame();
    // Makes the operations of the output frame (two readers, their mix and
    // the writer; or a reader and the writer), all or none.
    bool makeFrameOps(std::vector<IM_Op *> &ops, IM_Region &window);
    // Submits the operations as one list (one alone; reader then writer;
    // two readers, their mix and the writer) or an empty list; false when
    // nothing took it. The runner keeps one reference to each until the
    // list is gone.
    bool submit(const std::vector<IM_Op *> &ops, const IM_Region &window, bool empty);
    void end(Outcome outcome);
    void releaseAll();
    static void releaseOps(std::vector<IM_Op *> &ops);

    Client &myClient;
    bool myDrainOnEnd = false;
    const COP_Retime *myNode = nullptr;
    bool myFrames = false;
    bool myAveraging = false;
    int myFirst = 0;
    int myLast = 0;
    int myCurrent = 0;
    FM_Analysis *myAnalysis = nullptr;
    FM_Interp *myInterp = nullptr;
    OS_Time myStepClock;
    std::vector<IM_Op *> myStepOps;
    std::vector<IM_Op *> myHeldOps;
    int myRequest = 0;
    bool myEmptyRequest = false;
    bool myRunning = false;
    bool myDraining = false;
    Outcome myDrainOutcome = DONE;
};

#endif
