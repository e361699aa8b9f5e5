#ifndef UI_ClockTestSupport_h
#define UI_ClockTestSupport_h

// What the tests of feels that scroll by themselves share: a fixture whose
// timers run on the test clock, moved on by hand, and a recorder of the
// reasons a value announces.

#include "OS_Time.h"
#include "UI_Object.h"
#include "UI_TestSupport.h"

#include <vector>

class UI_Event;
class UI_Value;

class UI_ClockFixture : public UI_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Moves the test clock on by the seconds and delivers what is due.
    static void advance(float seconds);

private:
    static OS_Time theClock;
};

// The reasons of the notices a value announces, in order.
class UI_ReasonRecorder : public UI_Object
{
public:
    explicit UI_ReasonRecorder(UI_Value &value);
    std::vector<int> myReasons;

private:
    void onChange(UI_Event *event);
};

#endif
