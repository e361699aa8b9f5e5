/*
 * Reads the wall clock and does second and microsecond arithmetic, borrowing and carrying between
 * the two fields. The tests against now read the clock afresh, so setting the system clock can
 * change their answers.
 */
#include "OS_Time.h"

#include "OS_Printf.h"

#include <cmath>
#include <sys/time.h>

namespace {

OS_Time now()
{
    OS_Time t;
    t.setToNow();
    return t;
}

} // namespace

void OS_Time::setToNow()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    mySeconds = tv.tv_sec;
    myMicroseconds = tv.tv_usec;
}

void OS_Time::setToElapsed()
{
    OS_Time t = now();
    int64_t s = t.mySeconds - mySeconds;
    int64_t us = t.myMicroseconds - myMicroseconds;
    // From 5 s 900000 us to 7 s 100000 us, 2 and -800000 become 1 and 200000.
    if (us < 0)
    {
        us += 1000000;
        --s;
    }
    mySeconds = s;
    myMicroseconds = us;
}

void OS_Time::add(int64_t seconds, int64_t microseconds)
{
    if (isNever())
        return;
    int64_t s = mySeconds + seconds;
    int64_t us = myMicroseconds + microseconds;
    // Whole seconds move between the fields in one step; the result is what
    // repeated borrowing or carrying of one second would give.
    if (us < 0)
    {
        // Rounds up: -1 borrows one second and leaves 999999, -1000000 borrows one and leaves 0.
        int64_t borrow = (-us + 999999) / 1000000;
        us += borrow * 1000000;
        s -= borrow;
    }
    else if (us > 999999)
    {
        s += us / 1000000;
        us %= 1000000;
    }
    mySeconds = s;
    myMicroseconds = us;
}

void OS_Time::addSeconds(float x)
{
    // Floor keeps the fraction from going negative: -0.25 becomes -1 s plus 750000 us.
    float whole = std::floor(x);
    add(int64_t(whole), int64_t((x - whole) * 1000000.0f));
}

bool OS_Time::hasPassed() const
{
    OS_Time t = now();
    return mySeconds < t.mySeconds ||
           (mySeconds == t.mySeconds && myMicroseconds <= t.myMicroseconds);
}

bool OS_Time::isInFuture() const
{
    return now().isBefore(*this);
}

void OS_Time::print(int level) const
{
    OSprintfIndented(level, "%ld sec %ld usec", long(mySeconds), long(myMicroseconds));
}
