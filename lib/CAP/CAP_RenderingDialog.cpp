#include "CAP_RenderingDialog.h"

#include <cstring>

#include "CAP_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "EXEC_Executioner.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OP_Node.h"
#include "PJ_NotifyRender.h"
#include "PJ_Project.h"
#include "RE_BaseWindow.h"
#include "SI_AlignedLabel.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "UT_UserTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
CAP_RenderingDialog *theDialog = nullptr;

// Each time says what it measures: the current frame's time so far beside
// the last frame's and the render's own total, which a bare "Time Elapsed"
// would read as.
const char *const theLabels[] = {"Status:",           "Node(s):",
                                 "Start:",            "End:",
                                 "Current:",          "Frame Time Elapsed:",
                                 "Last Frame Time:",  "Total Rendering Time:",
                                 "Estimated Time Remaining:"};

constexpr int theValueWidth = 320;
constexpr int theDialogWidth = 560;

int
rounded(float frame)
{
    return int(std::floor(frame + 0.5f));
}

double
secondsBetween(const OS_Time &from, const OS_Time &to)
{
    int64_t seconds = to.getSeconds() - from.getSeconds();
    int64_t micro = to.getMicroseconds() - from.getMicroseconds();
    if (micro < 0)
    {
        micro += 1000000;
        --seconds;
    }
    return double(seconds) + double(micro) / 1e6;
}
} // namespace

const MSG_Handlers<CAP_RenderingDialog> CAP_RenderingDialog::theHandlers = {
    MSG_Handlers<CAP_RenderingDialog>::on<&CAP_RenderingDialog::onProgress>(
        PJ_Notify::getTable(), PJ_Notify::RENDER_PROGRESS),
    MSG_Handlers<CAP_RenderingDialog>::on<&CAP_RenderingDialog::onFinished>(
        PJ_Notify::getTable(), PJ_Notify::RENDER_FINISHED),
    MSG_Handlers<CAP_RenderingDialog>::on<&CAP_RenderingDialog::onTick>(
        MSG_TimerNotify::getTable(), 0),
    MSG_Handlers<CAP_RenderingDialog>::on<&CAP_RenderingDialog::onButton>(
        UI_Action::getTable(), UI_Action::CONFIRM_CANCEL),
    MSG_Handlers<CAP_RenderingDialog>::on<&CAP_RenderingDialog::onReturn>(
        UI_Action::getTable(), UI_Action::CONFIRM_YES),
    MSG_Handlers<CAP_RenderingDialog>::onThenBase<&CAP_RenderingDialog::onEnvironmentClose>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CLOSE),
};

bool
CAP_RenderingDialog::start()
{
    if (!theDialog)
        theDialog = new CAP_RenderingDialog(CAP_Manager::get() ? CAP_Manager::get()->getEnvironment()
                                                               : nullptr);
    return theDialog != nullptr;
}

void
CAP_RenderingDialog::stop()
{
    delete theDialog;
    theDialog = nullptr;
}

CAP_RenderingDialog *
CAP_RenderingDialog::get()
{
    return theDialog;
}

CAP_RenderingDialog::CAP_RenderingDialog(COPUI_Environment *environment)
    : SI_DialogWindow("Rendering", CANCEL, nullptr, 0, false), myEnvironment(environment)
{
    for (UI_Value *&row : myRows)
    {
        row = new UI_Value("");
        row->setString("");
    }
    myLabelWidth = new UI_Value(0);
    if (myEnvironment)
        myEnvironment->addListener(getAddress());
}

CAP_RenderingDialog::~CAP_RenderingDialog()
{
    cancelTick();
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    // The rows' labels go with the window; the values after them.
    while (getNumChildren() > 0)
    {
        UI_Feel *child = getChild(getNumChildren() - 1);
        removeChild(child);
        delete child;
    }
    for (UI_Value *row : myRows)
        delete row;
    delete myLabelWidth;
}

// The environment goes before the dialog when the last main window closes:
// the dialog stops listening to it then and never reaches it again.
void
CAP_RenderingDialog::onEnvironmentClose(const COPUI_Notify &)
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    myEnvironment = nullptr;
}

MSG_Message *
CAP_RenderingDialog::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
CAP_RenderingDialog::createWindow()
{
    if (getOwnWindow())
        return;
    setWindowStyle(RE_BaseWindow::STYLE_BLOCKING_TRANSIENT);
    UI_TopLevelWindow::createWindow();
    centerOnScreen();
}

void
CAP_RenderingDialog::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    width = std::max(width, theDialogWidth);
}

std::string
CAP_RenderingDialog::durationText(double x)
{
    char text[64];
    if (x <= 60.0)
        std::snprintf(text, sizeof text, "%.1f secs", x);
    else if (x <= 3600.0)
    {
        const long total = long(x);
        std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    }
    else
    {
        const long total = long(x);
        std::snprintf(text, sizeof text, "%ld hours %ld mins", total / 3600, (total % 3600) / 60);
    }
    return text;
}

std::string
CAP_RenderingDialog::getRowText(int row) const
{
    if (row < 0 || row >= NUM_ROWS)
        return "";
    const char *text = myRows[row]->getString();
    return text ? text : "";
}

OS_Time
CAP_RenderingDialog::now()
{
    if (MSG_Timer *timer = MSG_Timer::get())
        return timer->getTime();
    OS_Time t;
    t.setToNow();
    return t;
}

void
CAP_RenderingDialog::cancelTick()
{
    if (myTimer)
        if (MSG_Timer *timer = MSG_Timer::get())
            timer->removeTimer(myTimer);
    myTimer = 0;
}

void
CAP_RenderingDialog::setRow(int row, const std::string &text)
{
    if (getRowText(row) == text)
        return;
    myRows[row]->setString(text.c_str());
    myRows[row]->changed(nullptr, UI_VALUE_CHANGED);
}

void
CAP_RenderingDialog::buildRows()
{
    if (myBuilt)
        return;
    myBuilt = true;
    auto *rows = new SI_Container(true, SI_Looks::NONE,
                                  new UI_LayoutVertical(UI_Layout::FILL, 10, 2, 0, false));
    for (int i = 0; i < NUM_ROWS; ++i)
    {
        auto *row = new SI_Container(true, SI_Looks::NONE,
                                     new UI_LayoutHorizontal(UI_Layout::FILL, 0, 4, 0, false));
        row->addChild(new SI_AlignedLabel(theLabels[i], myLabelWidth, 17, 2));
        // The values share one width, wide enough for the node paths.
        row->addChild(new SI_Label(myRows[i], 17, 0, theValueWidth));
        rows->addChild(row);
    }
    addChild(rows);
    buildButtonRow();
}

std::string
CAP_RenderingDialog::getButtonText() const
{
    UI_Container *row = getNumChildren() > 0 ? dynamic_cast<UI_Container *>(getChild(getNumChildren() - 1)) : nullptr;
    auto *button = row && row->getNumChildren() > 0 ? dynamic_cast<SI_Button *>(row->getChild(0)) : nullptr;
    return button ? myButtonText : "";
}

void
CAP_RenderingDialog::setButtonText(const char *text)
{
    myButtonText = text;
    UI_Container *row = getNumChildren() > 0 ? dynamic_cast<UI_Container *>(getChild(getNumChildren() - 1)) : nullptr;
    auto *button = row && row->getNumChildren() > 0 ? dynamic_cast<SI_Button *>(row->getChild(0)) : nullptr;
    if (button)
    {
        button->setText(text);
        // "Close" at the end of a render is what Return answers.
        button->setDefaultMarked(text && std::strcmp(text, "Close") == 0);
        button->refresh(UI_REFRESH_POSTED);
    }
}

void
CAP_RenderingDialog::onProgress(const PJ_NotifyRender &note)
{
    if (myAborted)
        return;
    const OS_Time t = now();
    // A frame that starts is timed from when it began to compute (it may
    // have run beside the frames before it): its notice says how long ago.
    if (note.getStarted() || !isOpen())
    {
        myFrameStart = t;
        if (note.getStarted() && note.getSeconds() > 0.0f)
            myFrameStart.addSeconds(-note.getSeconds());
    }
    myFramesRemaining = rounded(float(note.getLastFrame())) - rounded(float(note.getCurrentFrame()));
    if (isOpen())
    {
        // Only a frame that ended counts towards the estimate.
        if (!note.getStarted())
            ++myFramesCounted;
    }
    else
    {
        buildRows();
        setButtonText("Cancel");
        int width = 0, height = 0;
        getNaturalSize(width, height);
        setSize(width, height);
        requestLayout();
        open();
        myRenderStart = t;
        myDone = false;
        myFramesCounted = 0;
        cancelTick();
        if (MSG_Timer *timer = MSG_Timer::get())
            myTimer = timer->addTimer(getAddress(), myFrameStart);
        setRow(ESTIMATE, "");
    }
    update(note);
}

void
CAP_RenderingDialog::update(const PJ_NotifyRender &note)
{
    std::string nodes = "'";
    bool first = true;
    for (const MSG_Address &address : note.getNodes())
        if (OP_Node *node = OP_Node::lookup(address))
        {
            if (!first)
                nodes += ", ";
            first = false;
            const UT_CharString path = node->getFullPath();
            nodes += path.buffer() ? path.buffer() : "";
        }
    nodes += "'";

    std::string status;
    std::string lastFrame;
    // A frame that has only started adds nothing more: each frame's time
    // enters the totals once.
    if (note.getStopped())
    {
        // A render the user stopped says so: it did not reach its end.
        status = "Stopped";
        setRow(ESTIMATE, "");
    }
    else if (note.getStarted())
        status = "Rendering";
    else if (float(note.getCurrentFrame()) != float(note.getLastFrame()))
    {
        status = "Rendering";
        lastFrame = durationText(note.getSeconds());
    }
    else
    {
        status = "Completed";
        setRow(ESTIMATE, "done");
    }
    setRow(STATUS, status);
    setRow(NODES, nodes);
    if (PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr)
    {
        const UT_UserTime &time = project->getUserTime();
        const UT_Frame frames[] = {note.getFirstFrame(), note.getLastFrame(),
                                   note.getCurrentFrame()};
        for (int i = 0; i < 3; ++i)
        {
            UT_CharString text;
            time.format(frames[i], text);
            setRow(START + i, text.buffer() ? text.buffer() : "");
        }
    }
    if (!lastFrame.empty())
        setRow(LAST_FRAME_TIME, lastFrame);
    requestLayout();
}

void
CAP_RenderingDialog::onTick(const MSG_TimerNotify &note)
{
    if (note.getId() != myTimer || myTimer == 0)
        return;
    const OS_Time t = now();
    const double frame = secondsBetween(myFrameStart, t);
    const double total = secondsBetween(myRenderStart, t);
    myTimer = 0;
    OS_Time next = t;
    next.addSeconds(1.0f);
    if (MSG_Timer *timer = MSG_Timer::get())
        myTimer = timer->addTimer(getAddress(), next);
    setRow(TIME_ELAPSED, durationText(frame));
    setRow(TOTAL_TIME, durationText(total));
    // Frames compute beside each other: the time left is the time the
    // render has taken per ended frame, not one frame's own time, for each
    // frame left.
    if (myFramesCounted > 0)
        setRow(ESTIMATE, durationText(total / myFramesCounted * myFramesRemaining));
    requestLayout();
}

void
CAP_RenderingDialog::onFinished(const PJ_NotifyRender &note)
{
    myDone = true;
    // A render the user stopped shows how it ended too: "Stopped" at the
    // frame it reached, and which frames of the range it wrote. The total
    // is the render's own time, which a render shorter than a tick never
    // showed.
    const std::string said = endText(note);
    if (isOpen())
    {
        cancelTick();
        setButtonText("Close");
        update(note);
        if (!said.empty())
            setRow(STATUS, said);
        setRow(TOTAL_TIME, durationText(note.getSeconds()));
        requestLayout();
    }
    if (!said.empty())
        if (UI_Value *status = UI_Feel::getHelpTextValue())
        {
            status->setString(said.c_str());
            status->changed(nullptr, UI_VALUE_CHANGED);
        }
    myAborted = false;
    if (note.getMessage().length() > 0)
        if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        {
            const std::string text = "Rendering failed at frame " +
                                     std::to_string(rounded(float(note.getCurrentFrame()))) +
                                     "\n\n" + note.getMessage().buffer();
            dialogs->showError(getScreen(), text.c_str());
        }
}

std::string
CAP_RenderingDialog::endText(const PJ_NotifyRender &note)
{
    const char *left = note.getLeft().buffer();
    if (!left || !*left)
        return "";
    if (note.getMessage().length() > 0)
        return "Failed at frame " + std::to_string(rounded(float(note.getCurrentFrame()))) + ": " +
               left;
    return std::string("Stopped: ") + left;
}

void
CAP_RenderingDialog::onReturn(const UI_Action &action)
{
    // Return closes the window of a finished render; it never stops one
    // under way.
    if (myDone)
        onButton(action);
}

void
CAP_RenderingDialog::onButton(const UI_Action &)
{
    // The button of an ended render closes the window; so does a second
    // press while a stopped render has not ended yet.
    if (myDone || myAborted)
    {
        close();
        // A stopped render's last notices still come: they are ignored
        // until its end.
        myDone = false;
        return;
    }
    // Stopping: every job of the executioner is aborted, and each request
    // it drops is answered as aborted, so the render ends. The window stays
    // until then and shows how it ended.
    if (EXEC_Executioner *executioner = EXEC_Executioner::get())
        executioner->abortAll();
    myAborted = true;
    cancelTick();
    setRow(STATUS, "Stopping");
    setRow(ESTIMATE, "");
    requestLayout();
}
