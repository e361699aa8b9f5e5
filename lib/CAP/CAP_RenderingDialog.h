#ifndef CAP_RenderingDialog_h
#define CAP_RenderingDialog_h

#include "OS_Time.h"
#include "SI_DialogWindow.h"

#include <string>

class COPUI_Environment;
class COPUI_Notify;
class MSG_TimerNotify;
class PJ_NotifyRender;
class UI_Action;
class UI_Value;

// "Rendering": the dialog that follows every render of the application. It
// opens when a render starts, shows the rendered nodes, the frame range,
// the current frame, the times and an estimate of the time left, ticks once
// a second, and offers Cancel (then Close once the render is done). A
// failed frame is reported in the error dialog. A render that was stopped
// or failed says in its status row and on the status line which frames of
// its range were written and which not.
class CAP_RenderingDialog : public SI_DialogWindow
{
public:
    // The one dialog, listening to the shell manager's environment.
    static bool start();
    static void stop();
    static CAP_RenderingDialog *get();

    ~CAP_RenderingDialog() override;
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Wide enough for the labels and the node paths.
    void getNaturalSize(int &width, int &height) override;
    // A window that takes the keyboard when it appears, as a dialog does,
    // but blocks no other: the main window's Stop stops the render too.
    void createWindow() override;

    // "12.5 secs" up to a minute, "02:05" up to an hour, then hours and
    // minutes.
    static std::string durationText(double seconds);

    enum Row
    {
        STATUS,
        NODES,
        START,
        END,
        CURRENT,
        TIME_ELAPSED,
        LAST_FRAME_TIME,
        TOTAL_TIME,
        ESTIMATE,
        NUM_ROWS
    };
    // The text of a row; "" before the first render.
    std::string getRowText(int row) const;
    std::string getButtonText() const;
    bool isDone() const { return myDone; }

private:
    explicit CAP_RenderingDialog(COPUI_Environment *environment);

    void onProgress(const PJ_NotifyRender &note);
    void onFinished(const PJ_NotifyRender &note);
    void onTick(const MSG_TimerNotify &note);
    void onButton(const UI_Action &action);
    // Return: as the button once the render is done, nothing before.
    void onReturn(const UI_Action &action);
    void onEnvironmentClose(const COPUI_Notify &note);
    void update(const PJ_NotifyRender &note);
    // What a render that was stopped or failed left, for the status row and
    // the status line ("Stopped: frames 1-7 and 9 written; 8 and 10-100
    // not"); "" for one that completed.
    static std::string endText(const PJ_NotifyRender &note);
    void setRow(int row, const std::string &text);
    void setButtonText(const char *text);
    void buildRows();
    void cancelTick();
    static OS_Time now();

    static const MSG_Handlers<CAP_RenderingDialog> theHandlers;

    bool myDone = false;
    bool myAborted = false;
    bool myBuilt = false;
    COPUI_Environment *myEnvironment;
    UI_Value *myRows[NUM_ROWS];
    UI_Value *myLabelWidth;
    int myFramesCounted = 0;
    int myFramesRemaining = 0;
    OS_Time myFrameStart;
    OS_Time myRenderStart;
    int myTimer = 0;
    std::string myButtonText;
};

#endif
