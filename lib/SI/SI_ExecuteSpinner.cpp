/*
 * Animates an icon while the executioner works. Begin and end notices set myRunning, and
 * nextFrame() drives the animation: it shows a frame and sets a timer whose notice, arriving in
 * onTimer(), calls it again. The chain is started by open() or onBegin(), whichever makes the
 * spinner both open and running, and cut by close() or onEnd(). myTimer holds the id of the
 * pending timer, 0 when there is none.
 */
#include "SI_ExecuteSpinner.h"

#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "LO_Look.h"
#include "MSG_Handlers.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Time.h"
#include "RE_Render.h"
#include "SI_Looks.h"

#include <algorithm>
#include <cstdio>

namespace {

const int theNumFrames = 16;
// Sixteen frames at this pace make a full turn in 3.2 seconds.
const float theFrameSeconds = 0.2f;

int
lookWidth(LO_Look *look)
{
    int width = 0, height = 0;
    look->getNaturalSize(width, height);
    return width;
}

} // namespace

const MSG_Handlers<SI_ExecuteSpinner> SI_ExecuteSpinner::theHandlers = {
    MSG_Handlers<SI_ExecuteSpinner>::on<&SI_ExecuteSpinner::onBegin>(EXEC_Notify::getTable(),
                                                                     EXEC_Notify::EXECBEGIN),
    MSG_Handlers<SI_ExecuteSpinner>::on<&SI_ExecuteSpinner::onEnd>(EXEC_Notify::getTable(),
                                                                   EXEC_Notify::EXECEND),
    MSG_Handlers<SI_ExecuteSpinner>::on<&SI_ExecuteSpinner::onTimer>(MSG_TimerNotify::getTable(),
                                                                     0),
};

SI_ExecuteSpinner::SI_ExecuteSpinner() : UI_Feel(nullptr, 0, 0)
{
    if (SI_Looks *looks = SI_Looks::get())
        for (int i = 1; i <= theNumFrames; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "Spinner%02d", i);
            if (LO_Look *frame = looks->createIconLook(SI_Looks::LIST_AREA, name))
            {
                // Shared, so that showing the next frame keeps this one.
                frame->setKindFlag(LO_Look::KIND_SHARED, true);
                myFrames.push_back(frame);
            }
        }
    if (EXEC_Executioner *exec = EXEC_Executioner::get())
        exec->addListener(getAddress());
    if (!myFrames.empty())
    {
        setLook(myFrames[0]);
        myFrameWidth = lookWidth(myFrames[0]);
    }
}

SI_ExecuteSpinner::~SI_ExecuteSpinner()
{
    // The look is let go first, so the spinner never points at a frame deleted below.
    setLook(nullptr);
    for (LO_Look *frame : myFrames)
        delete frame;
    myFrames.clear();
    if (EXEC_Executioner *exec = EXEC_Executioner::get())
        exec->removeListener(getAddress());
    stopTimer();
}

MSG_Message *
SI_ExecuteSpinner::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

bool
SI_ExecuteSpinner::onBegin(const EXEC_Notify &)
{
    // Begins are not counted: a second one changes nothing, and the first end stops the animation.
    if (!myRunning)
    {
        myRunning = true;
        if (isOpen())
            nextFrame();
    }
    return true;
}

bool
SI_ExecuteSpinner::onEnd(const EXEC_Notify &)
{
    if (myRunning)
    {
        myRunning = false;
        if (isOpen())
            stopTimer();
    }
    return true;
}

bool
SI_ExecuteSpinner::onTimer(const MSG_TimerNotify &notice)
{
    // An old timer's notice is not the spinner's.
    if (myTimer == 0 || notice.getId() != myTimer)
        return false;
    // This timer has fired, so its id is forgotten before nextFrame() would try to remove it.
    myTimer = 0;
    if (myRunning)
        nextFrame();
    return true;
}

void
SI_ExecuteSpinner::nextFrame()
{
    if (myFrames.empty())
        return;
    // Wraps round: with 16 frames, 15 is followed by 0, and the first call goes from 0 to 1.
    myFrameIndex = (myFrameIndex + 1) % unsigned(myFrames.size());
    setLook(myFrames[myFrameIndex]);
    myFrameWidth = lookWidth(myFrames[myFrameIndex]);
    refresh(UI_REFRESH_POSTED);
    // One frame timer at a time.
    stopTimer();
    if (MSG_Timer *timer = MSG_Timer::get())
    {
        OS_Time when;
        when.setToNow();
        when.addSeconds(theFrameSeconds);
        myTimer = timer->addTimer(getAddress(), when);
    }
}

void
SI_ExecuteSpinner::stopTimer()
{
    if (myTimer == 0)
        return;
    if (MSG_Timer *timer = MSG_Timer::get())
        timer->removeTimer(myTimer);
    myTimer = 0;
}

void
SI_ExecuteSpinner::getNaturalSize(int &width, int &height)
{
    width = 1;
    height = 1;
    // Width and height are taken separately: frames of 16 x 20 and 18 x 12 ask for 18 x 20, so a
    // change of frame does not alter the size.
    for (LO_Look *frame : myFrames)
    {
        int w = 0, h = 0;
        frame->getNaturalSize(w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
    if (getRequestedWidth() != 0 && !isNaturalWidth())
        width = getRequestedWidth();
    if (getRequestedHeight() != 0 && !isNaturalHeight())
        height = getRequestedHeight();
}

void
SI_ExecuteSpinner::draw(RE_Render &r)
{
    if (!isOpen() || !getLook())
        return;
    place(true);
    // In a window of its own the spinner draws from that window's origin, otherwise from its
    // placed position.
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    LO_Look *look = getLook();
    look->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                   isPressSensitive());
    // Right-aligned: a frame 16 wide in a width of 40 placed at x 100 is drawn from 124.
    look->draw(&r, x + getRawPlacedWidth() - myFrameWidth, y, myFrameWidth,
               getRawPlacedHeight(), nullptr);
}

void
SI_ExecuteSpinner::open()
{
    UI_Feel::open();
    if (myRunning)
        nextFrame();
}

void
SI_ExecuteSpinner::close()
{
    // myRunning stays set, so that open() can take the animation up again.
    if (myRunning)
        stopTimer();
    UI_Feel::close();
}
