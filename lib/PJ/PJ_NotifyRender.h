#ifndef PJ_NotifyRender_h
#define PJ_NotifyRender_h

#include "PJ_Notify.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <vector>

// Progress and end of a render: the frames of the whole render and the
// current one, the time taken, whether a frame started or finished, the
// failure text (empty when none) and the output nodes of the frame. A
// frame or a render that an abort ended carries no failure text and is
// marked stopped: it wrote nothing that can be counted on. The end of a
// render that was stopped or failed says which frames of its range were
// written and which not ("frames 1-7 and 9 written; 8 and 10-100 not").
class PJ_NotifyRender : public PJ_Notify
{
public:
    explicit PJ_NotifyRender(int code);
    PJ_NotifyRender(const MSG_Address &sender, int code, float seconds, bool started,
                    const UT_Frame &first, const UT_Frame &last, const UT_Frame &current,
                    const char *message, const std::vector<MSG_Address> &nodes);
    ~PJ_NotifyRender() override;

    // Writes nothing and reads nothing.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    PJ_Notify *clone() const override;

    float getSeconds() const { return mySeconds; }
    void setSeconds(float seconds) { mySeconds = seconds; }
    bool getStarted() const { return myStarted; }
    void setStarted(bool started) { myStarted = started; }
    const UT_Frame &getFirstFrame() const { return myFirst; }
    void setFirstFrame(const UT_Frame &f) { myFirst = f; }
    const UT_Frame &getLastFrame() const { return myLast; }
    void setLastFrame(const UT_Frame &f) { myLast = f; }
    const UT_Frame &getCurrentFrame() const { return myCurrent; }
    void setCurrentFrame(const UT_Frame &f) { myCurrent = f; }
    const UT_CharString &getMessage() const { return myMessage; }
    void setMessage(const char *text) { myMessage = text ? text : ""; }
    const std::vector<MSG_Address> &getNodes() const { return myNodes; }
    void setNodes(const std::vector<MSG_Address> &nodes) { myNodes = nodes; }
    bool getStopped() const { return myStopped; }
    void setStopped(bool stopped) { myStopped = stopped; }
    const UT_CharString &getLeft() const { return myLeft; }
    void setLeft(const char *text) { myLeft = text ? text : ""; }

private:
    float mySeconds = 0.0f;
    bool myStarted = false;
    bool myStopped = false;
    UT_Frame myFirst;
    UT_Frame myLast;
    UT_Frame myCurrent;
    UT_CharString myMessage;
    UT_CharString myLeft;
    std::vector<MSG_Address> myNodes;
};

#endif
