/*
 * Runs timers on a clock that stands still until a test calls advance, and lists the reasons of a
 * value's notices through an interest added at construction.
 */
#include "UI_ClockTestSupport.h"

#include "MSG_Timer.h"
#include "UI_Event.h"
#include "UI_Value.h"

OS_Time UI_ClockFixture::theClock;

void
UI_ClockFixture::SetUp()
{
    UI_Fixture::SetUp();
    ASSERT_TRUE(MSG_Timer::start());
    theClock.setToNow();
    MSG_Timer::get()->setTestTime(theClock);
}

void
UI_ClockFixture::TearDown()
{
    MSG_Timer::stop();
    UI_Fixture::TearDown();
}

void
UI_ClockFixture::advance(float seconds)
{
    theClock.addSeconds(seconds);
    // The new time must be set before processEvents, which judges by it; dispatch comes last.
    MSG_Timer::get()->setTestTime(theClock);
    MSG_Timer::get()->processEvents();
    dispatch();
}

UI_ReasonRecorder::UI_ReasonRecorder(UI_Value &value)
{
    value.addInterest(this, static_cast<UI_EventMethod>(&UI_ReasonRecorder::onChange));
}

void
UI_ReasonRecorder::onChange(UI_Event *event)
{
    myReasons.push_back(event->getReason());
}
