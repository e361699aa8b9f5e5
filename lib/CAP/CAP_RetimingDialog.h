#ifndef CAP_RetimingDialog_h
#define CAP_RetimingDialog_h

#include "CAP_RetimeFrameMap.h"
#include "COP_RetimeRunner.h"
#include "MSG_Address.h"
#include "SI_DialogWindow.h"
#include "UI_Value.h"

#include <map>
#include <string>
#include <vector>

class CAP_RetimingStatus;
class CE_State;
class COPUI_Environment;
class COP_Retime;
class EXEC_Notify;
class NP_State;
class OP_Operator;
class SI_FileBrowser;
class UI_Action;
class UI_Event;
class UT_CharString;
class UT_ErrorList;

// "Retime Input": retimes an image sequence along a curve inside the
// application. It owns one retime node named after the project, shows its
// parameter panel and its retiming curve with the curve's keys, takes the
// output frame range in Start and End, saves and loads the node's settings
// as a ".retime" file, and runs the retime on the executioner with motion
// vectors, frame averaging or frame rounding, one request in flight at a
// time, following it in "Retime Status". Every main window makes one on
// its first request, keeps it hidden between uses and opens it again.
class CAP_RetimingDialog : public SI_DialogWindow, private COP_RetimeRunner::Client
{
public:
    enum Mode
    {
        FLOWMOTIC = 0,
        FRAME_AVERAGING = 1,
        FRAME_ROUNDING = 2
    };

    CAP_RetimingDialog(COPUI_Environment *environment, UI_Feel *parent);
    ~CAP_RetimingDialog() override;

    // The four buttons and the executioner's answers; the rest is the
    // window's.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Yes "Save", Apply "Load", No "Retime", Cancel "Close", any other
    // "UNKNOWN".
    const char *getButtonLabel(int bit) const override;
    // At least 950 x 400.
    void getNaturalSize(int &width, int &height) override;
    // Takes the project's name and frame range again, then opens.
    void open() override;

    // Writes the node's settings into the file (through the node's preset
    // save: a new file renamed over the old one only once it is whole).
    void save(const char *path);
    // Resets the node and reads the file's settings into it; the errors of
    // a file that reads badly are shown, what was read before them stays.
    // A file that does not open is skipped without a word. False then.
    bool load(const char *path);
    // Checks the settings and submits the first request; false (the
    // reasons shown together in one error dialog) when nothing was
    // submitted.
    bool startRetime();

    COP_Retime *getNode() const { return myNode; }
    UI_Value &getStartValue() { return myStart; }
    UI_Value &getEndValue() { return myEnd; }
    UI_Value &getSavePath() { return mySavePath; }
    UI_Value &getLoadPath() { return myLoadPath; }
    SI_FileBrowser *getFileBrowser() const { return myBrowser; }
    CE_State *getCurveState() const { return myCurveState; }
    NP_State *getPanelState() const { return myPanelState; }
    // The progress window of the run in progress, or none.
    CAP_RetimingStatus *getStatus() const { return myStatus; }
    const CAP_RetimeFrameMap &getFrameMap() const { return myFrameMap; }
    int getMode() const { return myMode; }
    bool isRunning() const { return myRunner.isRunning(); }
    // The messages of the last error dialog this dialog showed.
    const std::string &getLastError() const { return myLastError; }

    // The window's dialog (by address), made on the first request with the
    // window's environment and screen, and opened.
    static CAP_RetimingDialog *openFor(const MSG_Address &window, COPUI_Environment *environment,
                                       UI_Feel *parent);
    static CAP_RetimingDialog *findFor(const MSG_Address &window);
    static void closeFor(const MSG_Address &window);

private:
    static const MSG_Handlers<CAP_RetimingDialog> theHandlers;
    // A text, empty for none; the messages of a list, one a line.
    static std::string textOf(const UT_CharString &text);
    static std::string messagesOf(const UT_ErrorList &errors);
    void onSave(const UI_Action &action);
    void onLoad(const UI_Action &action);
    void onRetime(const UI_Action &action);
    void onClose(const UI_Action &action);
    void onExec(const EXEC_Notify &note);
    void savePathChanged(UI_Event *event);
    void loadPathChanged(UI_Event *event);
    void rangeChanged(UI_Event *event);

    void buildContents();
    void takeProjectRange(bool notify);
    // Gives the node the output range as its sample range.
    void giveNodeRange();
    void showErrors(const std::string &text);
    bool makeFlowmoticOps(const std::string &inFile, const std::string &inMgr,
                          const std::string &outFile, const std::string &outMgr,
                          const std::string &outFormat);
    // The run's client side: the progress window follows the steps, a
    // failure is shown once the run is over.
    int submitList(EXEC_ProcessList *list) override;
    void stepSubmitted(const COP_RetimeRunner::Progress &progress) override;
    void frameFailed(const COP_RetimeRunner::Progress &progress,
                     const UT_ErrorList &errors) override;
    void stepFailed(COP_RetimeRunner::Pass pass, int step, const char *text) override;
    void runEnded(COP_RetimeRunner::Outcome outcome) override;
    // Ends the run at once: the progress window goes, every operation is
    // released.
    void endRun();
    void closeStatus();

    COPUI_Environment *myEnvironment;
    OP_Operator *myType = nullptr;
    COP_Retime *myNode = nullptr;
    NP_State *myPanelState = nullptr;
    CE_State *myCurveState = nullptr;
    SI_FileBrowser *myBrowser = nullptr;
    UI_Value myStart;
    UI_Value myEnd;
    // The untouched curve follows Start and End until a settings file is read.
    bool myCurveFollowsRange = true;
    UI_Value mySavePath;
    UI_Value myLoadPath;

    // The run.
    int myMode = FLOWMOTIC;
    int myFirstSource = 0;
    int myLastSource = 0;
    int myRunStart = 0;
    int myRunEnd = 0;
    CAP_RetimeFrameMap myFrameMap;
    CAP_RetimingStatus *myStatus = nullptr;
    COP_RetimeRunner myRunner{*this};
    // Why the run failed, shown once it is over.
    std::string myFailure;
    std::string myLastError;
};

#endif
