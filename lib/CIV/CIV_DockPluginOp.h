#ifndef CIV_DockPluginOp_h
#define CIV_DockPluginOp_h

#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"
#include "PI_EvalOp.h"
#include "UT_CharString.h"

#include <cstdint>
#include <map>
#include <vector>

class CIV_State;
class EXEC_Notify;
class EXEC_ProcessList;
class IM_Img;
class IM_KeepImg;
class IM_Op;
class MSG_Address;
class MSG_Message;

// The image requests of the compositing viewer's plug-ins: a plug-in builds
// one list of image operations on the viewer's target node, runs it on the
// executioner and gets the result back in its callback, on the main thread.
// It also reads the viewer's images, scales, time and flipbook range.
//
// The op owns its list until it is submitted, then holds one reference on
// the operation keeping the result and on every plug-in operation of the
// list until the executioner answers: all done calls the callback, then
// everything is released; an error or an abort releases everything without
// calling it (the callback cannot receive a failure). Main thread only.
class CIV_DockPluginOp : public PI_EvalOp
{
public:
    // The state may be null: the image requests then answer nothing and
    // the queries the defaults.
    explicit CIV_DockPluginOp(CIV_State *state);
    ~CIV_DockPluginOp() override;

    void *getInputOp(int index, float frame, unsigned char quality, float xScale,
                     float yScale) override;
    void *addImageOp(const char *opName, void *privateData, void **inputs, int count) override;
    // The viewer-source index of the front buffer.
    int unnamedOperation() override;
    void *createPrivateData(const char *opName) override;
    int destroyPrivateData(void *privateData) override;
    float getCurrentXScale() override;
    float getCurrentYScale() override;
    int createNewExecList() override;
    int startExecution(CPI_ExecutionDoneFunc done, void *userData, void *op) override;
    // 0 is the current buffer, n the buffer n - 1.
    int getSourceImage(int number, CPI_Image &image) override;
    int getConvertedImage(int number, CPI_Image &image) override;
    int setImageViewerTime(float time) override;
    float getImageViewerTime() override;
    int getFlipbookRange(float &start, float &end) override;

    // Completion of a submitted list.
    MSG_Message *handleMessage(MSG_Message *msg);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    bool hasExecList() const { return myList != nullptr; }
    // Whether a submitted list waits for its answer.
    bool isRunning() const { return myKeep != nullptr; }
    size_t getNumPrivateData() const { return myPrivateData.size(); }
    size_t getNumPluginOps() const { return myPluginOps.size() + myRunningOps.size(); }
    void *getUserData() const { return myUserData; }

    // How lists are submitted: the executioner's own by default; tests put
    // a recorder in its place (null restores the executioner).
    typedef void (*Submitter)(EXEC_ProcessList *list, const MSG_Address &requester,
                              int priority, int sliceLimit);
    static void setSubmitter(Submitter submitter);

private:
    // The rows of the executioner's notices: a list done calls the
    // plug-in's callback; a failed or aborted one is let go.
    void onAllDone(const EXEC_Notify &notice);
    void onFailed(const EXEC_Notify &notice);
    static const MSG_Handlers<CIV_DockPluginOp> theHandlers;

    // A fresh list (with the warning when one is replaced) and the step of
    // the target node's input, or of its output for a negative index.
    void *newList(int input);
    // Drops the references held for a submitted list.
    void release();
    static void drop(std::vector<IM_Op *> &ops);
    IM_Img *bufferImage(int number, bool converted) const;

    CIV_State *myState;
    EXEC_ProcessList *myList = nullptr;
    IM_KeepImg *myKeep = nullptr;
    CPI_ExecutionDoneFunc myCallback = nullptr;
    MSG_OwnedInterface<CIV_DockPluginOp> myInterface;
    // Private-data blocks by their handle's value, with the operation's
    // name they were made for.
    std::map<uintptr_t, UT_CharString> myPrivateData;
    // The plug-in operations of the list being built, and of the list
    // submitted, each with one reference.
    std::vector<IM_Op *> myPluginOps;
    std::vector<IM_Op *> myRunningOps;
    void *myUserData = nullptr;
};

#endif
