#ifndef PJ_RenderManager_h
#define PJ_RenderManager_h

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "MSG_Address.h"
#include "MSG_OwnedInterface.h"
#include "OS_Time.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class COP_ImageOut;
class OP_CookWarnings;
class IM_Write;
class COP_Network;
class EXEC_ErrorNotify;
class EXEC_Notify;
class EXEC_ProcessList;
class EXEC_ProcessNode;
class IM_Op;
class MSG_Message;
class OP_ActionRender;
class OP_NotifyTarget;
class PJ_Project;
template <class Owner>
class MSG_Handlers;

// The render side of a project: the list of its image output nodes, kept
// from the network's notifications, and the renders. A "renderstart"
// request turns the ranges of one or all output nodes into a queue of
// (frame, node) pairs; each frame then goes to the executioner as one
// processing list that computes and writes every output due at that frame.
// Several frames are in flight at once (one is read while another computes
// and a third is written), as many as the worker pool has threads, up to
// three, and as fit the image cache's memory limit. Their lists take turns
// in the executioner, so that large frames hold one frame's intermediate
// images and one frame read ahead at a time, and a batch render's frames
// keep none of their own results in the image cache: a frame being written
// holds no more than its output.
// A frame whose outputs keep their writer for the whole sequence, or whose
// list shares an operation with a frame in flight, waits until the frames
// before it have ended. Whatever order the frames end in, their progress
// goes to the listeners (the project) in frame order, each frame's start
// after the end of the one before, as render notifications, and the first
// frame that failed ends the render with its message.
// In the application, where the project is edited while a render runs, a
// render builds the lists of all its frames when it starts: every frame
// then comes from the project as it was then, and an edit made meanwhile
// reaches the next render. A render that is stopped or fails says at its
// end which frames of its range were written and which not.
//
// Main thread only.
class PJ_RenderManager
{
public:
    PJ_RenderManager();
    virtual ~PJ_RenderManager();

    PJ_RenderManager(const PJ_RenderManager &) = delete;
    PJ_RenderManager &operator=(const PJ_RenderManager &) = delete;

    void setProject(PJ_Project *project) { myProject = project; }
    PJ_Project *getProject() const { return myProject; }
    // Handed to the executioner with every frame (1 plain, larger values
    // plan within that much memory).
    void setRunMode(int mode) { myRunMode = mode; }
    int getRunMode() const { return myRunMode; }

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &a) { myInterface.addListener(a); }
    void removeListener(const MSG_Address &a) { myInterface.removeListener(a); }

    const std::vector<MSG_Address> &getRenderList() const { return myRenderList; }
    bool isRenderListEmpty() const { return myRenderList.empty(); }
    // True when the address names an image output node that is not
    // disabled.
    bool isEntryEnabled(const MSG_Address &address) const;
    // The image output node of that name or path below the project's top
    // network. False, with a "PJ" error naming it, when there is no such
    // node or it is of another type; false without a report when there is
    // no name or no project.
    bool findImageOut(const char *name, MSG_Address &out) const;
    // Asks the executioner to stop everything it has; the render ends
    // (without a message) once the executioner has let go of it.
    void abortRender();
    // True from a submitted frame until the render ends.
    bool isRendering() const
    {
        return myRequest != 0 || !myFlights.empty() || !myBuilt.empty();
    }
    // The most frames in flight at once, as the worker pool's size asks
    // (1 for a pool of one thread).
    static int flightsFor(int threads);

    // The render list: an image output node joins once (and learns the
    // manager's address), a group's outputs join with it.
    bool addEntry(const MSG_Address &address);
    bool removeEntry(const MSG_Address &address);
    void addNetwork(COP_Network *network);
    void removeNetwork(COP_Network *network);

    // Executioner outcomes, network notifications and render requests.
    // Never replies.
    virtual MSG_Message *handleMessage(MSG_Message *msg);

    // A (frame, output node) pair of the queue.
    struct Entry
    {
        UT_Frame frame;
        MSG_Address node;
    };
    const std::vector<Entry> &getQueue() const { return myQueue; }

    // What a render left of the frames of its range, those written marked:
    // "frames 1-7 and 9 written; 8 and 10-100 not", runs of the range
    // joined; "" for an empty range.
    static std::string describeLeft(const std::vector<UT_Frame> &frames,
                                    const std::vector<bool> &written);

private:
    // The fields of a render request that were given.
    struct Request
    {
        int quality = 2;
        bool hasQuality = false;
        UT_CharString size;
        bool hasSize = false;
        MSG_Address node;
        bool hasNode = false;
        UT_Frame start{1.0f}, end{1.0f}, increment{1.0f};
        bool hasStart = false, hasEnd = false, hasIncrement = false;
    };
    static Request takeRequest(const OP_ActionRender &action);

    void startRender(const Request &request);
    // False when the node's increment ends the render.
    bool queueNode(const MSG_Address &address, const Request &request);
    // The output's frame range; false, with the reason in why, when one of
    // its values cannot be read.
    static bool readRange(const COP_ImageOut &node, UT_Frame &begin, UT_Frame &end,
                          UT_Frame &increment, std::string &why);
    // A frame built into a processing list: waiting for the frames in
    // flight to end, submitted, ended, or failed before it could be
    // submitted.
    enum class FlightState
    {
        WAITING,
        RUNNING,
        DONE,
        FAILED,
        ABORTED,
        UNBUILT
    };
    // An output of a frame built ahead without its writer: what the writer
    // is made from once the frame comes to be launched.
    struct PendingWrite
    {
        Entry entry;
        IM_Context context;
        IM_ImgDesc desc;
        EXEC_ProcessNode *padded = nullptr;
    };
    struct Flight
    {
        FlightState state = FlightState::WAITING;
        UT_Frame frame{1.0f};
        std::vector<Entry> entries;
        // The manager's references to the frame's writing operations, let
        // go once the executioner has deleted the list.
        std::vector<IM_Write *> writers;
        // The list until it is submitted.
        EXEC_ProcessList *list = nullptr;
        // The frame's operations, each with a reference of the manager's,
        // let go once the frame has ended: an operation let go of by the
        // list of a frame whose end has not been heard yet cannot be
        // deleted and its memory be given to an operation of a later frame,
        // which would then look shared with it and wait for it.
        std::set<IM_Op *> ops;
        int request = 0;
        uint64_t bytes = 0;
        OS_Time submitted;
        // Its images are small enough to compute it on one thread.
        bool small = false;
        float seconds = 0.0f;
        bool announced = false;
        // Why it failed.
        std::string text;
        // Built ahead without its writers (finishFrame makes them): the
        // outputs to write, and the bytes of its images known so far.
        std::vector<PendingWrite> pending;
        bool writersPending = false;
    };
    // The outcome of a submitted frame.
    void endFlight(int request, FlightState state, const char *text);
    // Reports the frames at the head that ended, in frame order (ending the
    // render at a failure or when all is done), then builds and submits
    // frames while the limits allow.
    void renderNext();
    // Puts the next frame in flight: the first built ahead, else the
    // queue's first frame built now; false when nothing more can be built.
    bool buildNext();
    // The list of the queue's first frame as a new flight, taken from the
    // queue (null when its outputs had all left the network); a frame that
    // cannot be built stays queued and ends the building.
    // Without writers, the frame's outputs are left pending: their files
    // are not opened before finishFrame.
    std::unique_ptr<Flight> buildFrame(bool withWriters = true);
    // Makes the writers of a frame built ahead and completes its list;
    // false, the frame failed (UNBUILT, the reason in its text), when one
    // cannot be made.
    bool finishFrame(Flight &flight);
    // Ends the list of a built frame (its writers given) and works out what
    // it holds: its bytes, its operations, whether it is small.
    void completeList(Flight &flight, EXEC_ProcessList *list,
                      const std::vector<EXEC_ProcessNode *> &writes, uint64_t bytes);
    // Adds the built frame to those in flight, submitted unless it shares
    // an operation with a frame that runs.
    void launchFlight(std::unique_ptr<Flight> flight);
    // The frame was written (its every output).
    void noteWritten(const UT_Frame &frame);
    // The frames of the range written and not, "" when the render has no
    // range.
    std::string leftText() const;
    bool submitFlight(Flight &flight);
    Flight *findFlight(int request);
    int countRunning() const;
    // Deletes the lists not submitted and lets go of the writers of every
    // frame, counting as written each frame whose writers all committed.
    void dropFlights();
    // The seconds since the render started; 0 before any.
    float takeElapsed();
    // The progress of a frame: its start (with the frame as the current
    // one) or its end after the seconds given; a frame an abort ended is
    // marked stopped.
    void postFlight(Flight &flight, bool started, const char *message, bool stopped = false);
    // Posts the render's end, marked stopped when an abort ended it.
    void finishRender(const char *message);
    // Ends the render with the message (null: none) once the executioner
    // holds none of its lists; endDrained is that end.
    void endRender(const char *message);
    void endDrained();
    static void releaseWriters(std::vector<IM_Write *> &writers);
    static void releaseOps(std::set<IM_Op *> &ops);
    void postEntry(int code, const MSG_Address &node);

    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<PJ_RenderManager> theHandlers;
    // The executioner's outcomes of a frame.
    void onAllDone(const EXEC_Notify &outcome);
    void onError(const EXEC_ErrorNotify &outcome);
    void onUserAbort(const EXEC_Notify &outcome);
    void onOtherOutcome(const EXEC_Notify &outcome);
    // True for an outcome of the request the manager waits for while the
    // render is not draining; one that ends the draining ends the render.
    bool takeOutcome(const EXEC_Notify &outcome);
    // The render list follows the network's nodes.
    void onNodeGone(const OP_NotifyTarget &note);
    void onNodeEnabled(const OP_NotifyTarget &note);
    void onNodeAdded(const OP_NotifyTarget &note);
    void onRenderStart(const OP_ActionRender &action);
    void abortForRequest(const Request &request);
    COP_ImageOut *findOutput(const MSG_Address &address) const;
    // Why the queued render may not start, or empty: an output path at one
    // of its frames that is not a regular file, or that is (after links)
    // a file the render reads at any frame. The text names the node and
    // the file; frame is the frame of that path.
    std::string refusedOutput(UT_Frame &frame) const;
    // The failure of a frame whose output was not written and no message
    // said why: it names the output node and the current frame.
    std::string notWrittenText(const MSG_Address &address, const UT_Frame &frame) const;
    // The failure text of an output whose write could not be prepared: the
    // messages, followed by notWrittenText when they name no node (a file
    // that could not be made names only the file).
    std::string failedOutputText(const char *messages, const MSG_Address &address,
                                 const UT_Frame &frame) const;
    // Prints on standard error each warning the cooks of a frame added, the
    // first time its node gives it during the render.
    void reportCookWarnings(const OP_CookWarnings &warnings);

    MSG_OwnedInterface<PJ_RenderManager> myInterface;
    std::vector<MSG_Address> myRenderList;
    std::vector<Entry> myQueue;
    std::vector<Entry> myStepEntries;
    // The node and text of every cook warning printed during the render.
    std::set<std::pair<std::string, std::string>> myWarned;
    PJ_Project *myProject = nullptr;
    UT_Frame myCurrentFrame{1.0f};
    UT_Frame myFirstFrame{1.0f};
    UT_Frame myLastFrame{1.0f};
    int myQuality = 2;
    bool myQualityGiven = false;
    float myScaleX = 1.0f;
    float myScaleY = 1.0f;
    bool mySizeGiven = false;
    int myRunMode = 1;

    // The frames built, in frame order, from the first not yet reported.
    std::deque<std::unique_ptr<Flight>> myFlights;
    // The frames built when the render started that are not in flight yet.
    std::deque<std::unique_ptr<Flight>> myBuilt;
    // The frames of the render's range, in order, and which were written.
    std::vector<UT_Frame> myRangeFrames;
    std::vector<bool> myFrameWritten;
    // When the render started.
    OS_Time myJobStart;
    // The most frames in flight for this render.
    int myFlightLimit = 1;
    // A frame could not be built: nothing more is.
    bool myBuildFailed = false;
    // The estimated bytes of the last frame built, and whether its images
    // were small enough to compute it on one thread.
    uint64_t myFrameBytes = 0;
    bool mySmallFrames = false;
    // The number of the marker request while an aborted or ended render
    // drains, 0 otherwise; the request that came in meanwhile waits.
    int myRequest = 0;
    bool myDraining = false;
    bool myHasWaiting = false;
    Request myWaiting;
    std::string myEndMessage;
    bool myEndHasMessage = false;
    // An abort ends the render: its end says so.
    bool myStopped = false;
};

#endif
