#include "CAP_RetimingStatus.h"

#include "IV_PlayClock.h"
#include "CAP_RenderingDialog.h"
#include "EXEC_Executioner.h"
#include "MSG_Handlers.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"

#include <algorithm>
#include <cmath>

namespace
{
const char *const theFirstTexts[] = {"Phase: Analysis", "Rendering:", "Elapsed Time:",
                                     "Last Frame Time:", "Estimated Time Remaining:"};

constexpr int theMinWidth = 500;
constexpr int theMinHeight = 350;
constexpr int theLabelWidth = theMinWidth - 20;

} // namespace

const MSG_Handlers<CAP_RetimingStatus> CAP_RetimingStatus::theHandlers = {
    MSG_Handlers<CAP_RetimingStatus>::on<&CAP_RetimingStatus::onTick>(
        MSG_TimerNotify::getTable(), 0),
    MSG_Handlers<CAP_RetimingStatus>::on<&CAP_RetimingStatus::onCancel>(
        UI_Action::getTable(), UI_Action::CONFIRM_CANCEL),
};

CAP_RetimingStatus::CAP_RetimingStatus(UI_Feel *parent)
    : SI_DialogWindow("Retime Status", CANCEL, nullptr, parent ? parent->getScreen() : -1, true)
{
    auto *rows = new SI_Container(true, SI_Looks::NONE,
                                  new UI_LayoutVertical(UI_Layout::FILL, 5, 8, 0, false));
    for (int i = 0; i < NUM_ROWS; ++i)
    {
        myRows[i] = new UI_Value("");
        myRows[i]->setString(theFirstTexts[i]);
        // As wide as the window, so that longer texts are not cut off.
        rows->addChild(new SI_Label(myRows[i], SI_Looks::LABEL, 0, theLabelWidth));
    }
    rows->setStretchHorizontal(true);
    addChild(rows);
    buildButtonRow();
    int width = 0, height = 0;
    getNaturalSize(width, height);
    setSize(width, height);
}

CAP_RetimingStatus::~CAP_RetimingStatus()
{
    cancelTick();
    // The labels go with the window, the values they show after them.
    while (getNumChildren() > 0)
    {
        UI_Feel *child = getChild(getNumChildren() - 1);
        removeChild(child);
        delete child;
    }
    for (UI_Value *row : myRows)
        delete row;
}

MSG_Message *
CAP_RetimingStatus::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
CAP_RetimingStatus::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    width = std::max(width, theMinWidth);
    height = std::max(height, theMinHeight);
}

std::string
CAP_RetimingStatus::durationText(double seconds)
{
    if (!(seconds > 0.0))
        seconds = 0.0;
    return CAP_RenderingDialog::durationText(seconds);
}

std::string
CAP_RetimingStatus::getRowText(int row) const
{
    if (row < 0 || row >= NUM_ROWS)
        return "";
    const char *text = myRows[row]->getString();
    return text ? text : "";
}

void
CAP_RetimingStatus::setRow(int row, const std::string &text)
{
    if (getRowText(row) == text)
        return;
    myRows[row]->setString(text.c_str());
    myRows[row]->changed(nullptr, UI_VALUE_CHANGED);
}

double
CAP_RetimingStatus::average(int phase) const
{
    if (phase != ANALYSIS && phase != RETIME)
        return 0.0;
    return myCounts[phase] > 0 ? mySums[phase] / myCounts[phase] : 0.0;
}

void
CAP_RetimingStatus::cancelTick()
{
    if (myTimer)
        if (MSG_Timer *timer = MSG_Timer::get())
            timer->removeTimer(myTimer);
    myTimer = 0;
}

void
CAP_RetimingStatus::schedule(const OS_Time &from)
{
    cancelTick();
    OS_Time next = from;
    next.addSeconds(1.0f);
    if (MSG_Timer *timer = MSG_Timer::get())
        myTimer = timer->addTimer(getAddress(), next);
}

void
CAP_RetimingStatus::relayout()
{
    requestLayout();
}

void
CAP_RetimingStatus::update(int phase, float stepSeconds, int current, int first, int last,
                           bool frames)
{
    if (phase != myPhase)
    {
        setRow(PHASE, phase != ANALYSIS ? "Phase: Retime" : "Phase: Analysis");
        myPhase = phase;
    }
    myFirst = first;
    myCurrent = current;
    myLast = last;
    if ((phase == ANALYSIS || phase == RETIME) && current != first)
    {
        mySums[phase] += double(stepSeconds);
        ++myCounts[phase];
    }
    const double mean = average(phase);
    setRow(LAST_FRAME, "Last Frame Time: " + durationText(stepSeconds) + " ( avg " +
                           durationText(mean) + " )");
    const char *prefix = phase == ANALYSIS ? "Analyzing Source Vectors: "
                         : frames          ? "Rendering Output: frame "
                                           : "Rendering Output: source ";
    setRow(RENDERING, prefix + std::to_string(current) + " of " +
                          std::to_string(last - first + 1) + " ( " + std::to_string(first) +
                          " to " + std::to_string(last) + " )");
    setRow(ESTIMATE, "Estimated Time Remaining: " + durationText((last - current) * mean));
    const OS_Time t = IV_PlayClock::now();
    schedule(t);
    myStepStart = t;
    setRow(ELAPSED, "Time Elapsed:");
    relayout();
}

void
CAP_RetimingStatus::onTick(const MSG_TimerNotify &note)
{
    if (myTimer == 0 || note.getId() != myTimer)
        return;
    myTimer = 0;
    if (myPhase == CANCELLING)
        return;
    const OS_Time t = IV_PlayClock::now();
    const double elapsed = IV_PlayClock::secondsBetween(myStepStart, t);
    schedule(t);
    setRow(ELAPSED, "Time Elapsed: " + durationText(elapsed));
    const double mean = average(myPhase);
    if (mean > 0.0)
        setRow(ESTIMATE, "Estimated Time Remaining: " +
                             durationText(mean * (myLast - myCurrent) - elapsed));
    relayout();
}

void
CAP_RetimingStatus::onCancel(const UI_Action &)
{
    if (EXEC_Executioner *executioner = EXEC_Executioner::get())
        executioner->abortAll();
    setRow(ELAPSED, "Time Elapsed: Cancelling...");
    cancelTick();
    relayout();
    myPhase = CANCELLING;
}
