#ifndef VONK_RetimeManager_h
#define VONK_RetimeManager_h

#include "COP_RetimeRunner.h"
#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"
#include "UT_CharString.h"
#include "VONK_RetimeEarly.h"

#include <string>
#include <utility>
#include <vector>

class COP_Retime;
class EXEC_Notify;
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
class VONK_RetimeManager : private COP_RetimeRunner::Client
{
public:
    VONK_RetimeManager();
    ~VONK_RetimeManager() override;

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
    // The run's client side: progress lines, failures and the lanes of
    // the analysis.
    int submitList(EXEC_ProcessList *list) override;
    void stepBegun(const COP_RetimeRunner::Progress &progress) override;
    void stepSubmitted(const COP_RetimeRunner::Progress &progress) override;
    void passEnded(const COP_RetimeRunner::Progress &progress) override;
    void flowmoticAnswered(float &elapsed) override;
    void interpolationBegins(FM_Interp &interp) override;
    void frameFailed(const COP_RetimeRunner::Progress &progress,
                     const UT_ErrorList &errors) override;
    void stepFailed(COP_RetimeRunner::Pass pass, int step, const char *text) override;
    bool stopRequested() override;
    void runEnded(COP_RetimeRunner::Outcome outcome) override;

    // The executioner's outcome of a request, for the runner.
    void onOutcome(const EXEC_Notify &outcome);
    static const MSG_Handlers<VONK_RetimeManager> theHandlers;

    // Makes the analysis and interpolation operations from the node's
    // settings; false when the settings cannot be read.
    bool makeFlowmoticOps(const UT_CharString &inFile, const UT_CharString &inMgr,
                          const UT_CharString &outFile, const UT_CharString &outMgr,
                          const UT_CharString &outFormat, const UT_CharString &vectors,
                          const UT_CharString &vectorMgr);
    // False, with a message naming both files and sizes, when the source
    // frames the curve reaches differ in size.
    bool sourcesMatch(const UT_CharString &inFile, const UT_CharString &inMgr);
    // False, with a message naming the file, when an output image or a
    // vector file of the retime is one of its source images or its retime
    // file (or a vector file one of its output images), or when, without overwriting, a
    // vector file's name holds a file of another kind.
    bool pathsApart(const UT_CharString &inFile, const UT_CharString &inMgr,
                    const UT_CharString &outFile, const UT_CharString &outMgr);
    // Prints a warning naming the output frames and the format written when
    // their extension is that of another image format.
    void warnOfFormat(const UT_CharString &outFile, const UT_CharString &outMgr,
                      const UT_CharString &outFormat);
    // Removes what an interrupted run of the same output frames left in
    // their folder: motion-blur partial sums, reserved temporaries and
    // device temporaries of the frames and of their partial sums, all
    // older than this run.
    void removeLeftovers(const UT_CharString &outFile, const UT_CharString &outMgr);

    MSG_OwnedInterface<VONK_RetimeManager> myInterface;
    int myStart = 0;
    int myEnd = 0;
    int myFirstSource = 0;
    int myLastSource = 0;
    int myMode = 0;
    std::vector<std::pair<int, float>> myFramePairs;
    OP_Operator *myRetimeType = nullptr;
    COP_Retime *myNode = nullptr;
    // The intervals the analysis' lanes interpolate while it runs.
    VONK_RetimeEarly myEarly;
    // The run on the executioner: its requests and their operations.
    COP_RetimeRunner myRunner;
    bool myFailed = false;
    bool myDone = false;
    // The settings file read, which the retime must not write over.
    std::string myRetimeFile;
};

#endif
