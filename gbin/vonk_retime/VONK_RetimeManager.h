#ifndef VONK_RetimeManager_h
#define VONK_RetimeManager_h

#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"
#include "OS_Time.h"
#include "UT_CharString.h"
#include "VONK_RetimeEarly.h"

#include <utility>
#include <vector>

class COP_Retime;
class EXEC_ErrorNotify;
class EXEC_Notify;
class FM_Analysis;
class FM_Interp;
class IM_Op;
class IM_Region;
class MSG_Message;
class OP_Operator;
class UT_Value;

// The job of the batch retimer: owns the retime node "retiming1" that holds
// every setting, fills it from a .retime file, a curve text or parameter
// by parameter, checks the settings and then drives the work through the
// executioner, one request in flight at a time: a frame-averaging or
// frame-rounding retime reads, mixes and writes one output frame per
// request; a motion-vector retime analyses every pair of source frames,
// then interpolates the output frames. It prints a progress line per step
// and ends the main loop when the last step is done or anything failed.
//
// Main thread only: the executioner's answers arrive through the queue.
class VONK_RetimeManager
{
public:
    VONK_RetimeManager();
    virtual ~VONK_RetimeManager();

    VONK_RetimeManager(const VONK_RetimeManager &) = delete;
    VONK_RetimeManager &operator=(const VONK_RetimeManager &) = delete;

    void setRange(int start, int end)
    {
        myStart = start;
        myEnd = end;
    }
    // Sets the node's parameter of that name at frame 1; false without a
    // node or such a parameter.
    bool setParm(const char *name, const UT_Value &value);
    // Reads the text as the value of the retiming curve.
    bool setCurve(const char *text);
    // Resets the node and reads the file's parameter statements into it;
    // false (the reasons printed, the main loop ended) when the file
    // cannot be read or has errors besides its header.
    bool loadRetimeFile(const char *path);
    // Checks the settings and submits the first request; a failure prints
    // its reasons and ends the main loop.
    void start();

    virtual MSG_Message *handleMessage(MSG_Message *msg);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    COP_Retime *getNode() const { return myNode; }
    // True once a started retime failed (a frame that could not be made or
    // written, an executioner error).
    bool hasFailed() const { return myFailed; }
    bool isDone() const { return myDone; }

    // The progress lines: kind 0 analysis, 1 interpolation; outputFrames
    // counts output frames rather than pairs of source frames. True when
    // the line printed is left open for its time.
    static bool printProgress(int kind, float seconds, int current, int first, int last,
                              bool outputFrames);

private:
    void onAllDone(const EXEC_Notify &outcome);
    void onError(const EXEC_ErrorNotify &outcome);
    // The request in flight ended (with its error's text, when it failed):
    // the next step, or the end of the retime. Other requests' outcomes are
    // passed over.
    void requestEnded(const EXEC_Notify &outcome, bool error, const char *text);
    static const MSG_Handlers<VONK_RetimeManager> theHandlers;

    void stepFrame();
    // One Flowmotic request has finished: submits the next pair's analysis
    // or interpolation, or ends the retime.
    void stepFlowmotic();
    // Makes the analysis and interpolation operations from the node's
    // settings; false when the settings cannot be read.
    bool makeFlowmoticOps(const UT_CharString &inFile, const UT_CharString &inMgr,
                          const UT_CharString &outFile, const UT_CharString &outMgr,
                          const UT_CharString &outFormat, const UT_CharString &vectors,
                          const UT_CharString &vectorMgr);
    // Submits one operation without image result; the manager keeps its
    // own reference.
    bool submitOne(IM_Op *op);
    void releaseFlowmoticOps();
    // False, with a message naming both files and sizes, when the source
    // frames the curve reaches differ in size.
    bool sourcesMatch(const UT_CharString &inFile, const UT_CharString &inMgr);
    // False, with a message naming the file, when an output image or a
    // vector file of the retime is one of its source images (or a vector
    // file one of its output images), or when, without overwriting, a
    // vector file's name holds a file of another kind.
    bool pathsApart(const UT_CharString &inFile, const UT_CharString &inMgr,
                    const UT_CharString &outFile, const UT_CharString &outMgr);
    // Removes what an interrupted run of the same output frames left in
    // their folder: motion-blur partial sums, reserved temporaries and
    // device temporaries of the frames and of their partial sums, all
    // older than this run.
    void removeLeftovers(const UT_CharString &outFile, const UT_CharString &outMgr);
    // Submits the steps (each its own list entry over the earlier ones, by
    // the callers' order) and keeps the operations until the list is gone.
    bool submit(const std::vector<IM_Op *> &ops, bool chain, const IM_Region &window);
    bool submitEmpty();
    float takeElapsed();
    // Ends the retime: once the executioner has let go of every list, the
    // operations are released and the main loop ends.
    void finish(bool failed);
    void releaseHeld(std::vector<IM_Op *> &ops);

    MSG_OwnedInterface<VONK_RetimeManager> myInterface;
    int myStart = 0;
    int myEnd = 0;
    int myFirstSource = 0;
    int myLastSource = 0;
    int myCurrent = 0;
    int myCurrentOutput = 0;
    int myMode = 0;
    OS_Time myStepClock;
    std::vector<std::pair<int, float>> myFramePairs;
    OP_Operator *myRetimeType = nullptr;
    COP_Retime *myNode = nullptr;
    // The Flowmotic operations, each with the manager's reference, while
    // their passes last.
    FM_Analysis *myAnalysis = nullptr;
    FM_Interp *myInterp = nullptr;
    // The intervals the analysis' lanes interpolate while it runs.
    VONK_RetimeEarly myEarly;
    // The operations of the request in flight and of the one before: the
    // executioner deletes a list on its own thread after answering it, so
    // the last references go only once a later request was answered.
    std::vector<IM_Op *> myStepOps;
    std::vector<IM_Op *> myHeldOps;
    int myRequest = 0;
    bool myDraining = false;
    // The request in flight holds no step.
    bool myEmptyRequest = false;
    bool myFailed = false;
    bool myDone = false;
};

#endif
