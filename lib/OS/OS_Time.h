#ifndef OS_Time_h
#define OS_Time_h

#include <climits>
#include <cstdint>

// A wall-clock time (or a span) of seconds and microseconds, the
// microseconds kept in 0 to 999 999 by the arithmetic. The default value is
// "never", which lies after any time the clock can show.
class OS_Time
{
public:
    // The two fields of the "never" time.
    static constexpr int64_t NEVER_SECONDS = INT64_MAX;
    static constexpr int64_t NEVER_MICROSECONDS = INT_MAX;

    OS_Time() = default;
    OS_Time(int64_t seconds, int64_t microseconds)
        : mySeconds(seconds), myMicroseconds(microseconds) {}

    static OS_Time never() { return OS_Time(); }
    bool isNever() const
    { return mySeconds == NEVER_SECONDS && myMicroseconds == NEVER_MICROSECONDS; }

    int64_t getSeconds() const { return mySeconds; }
    int64_t getMicroseconds() const { return myMicroseconds; }

    // The current wall-clock time (gettimeofday).
    void setToNow();
    // Replaces the stored time t by now - t.
    void setToElapsed();
    // Adds both parts, then moves whole seconds until the microseconds lie
    // in 0 to 999 999. "Never" stays "never".
    void add(int64_t seconds, int64_t microseconds);
    // add(floor(x), truncation of (x - floor(x)) * 1 000 000).
    void addSeconds(float x);

    // True when the stored time is at or before now.
    bool hasPassed() const;
    // True when now is strictly before the stored time.
    bool isInFuture() const;

    // Seconds first, then microseconds.
    bool isBefore(const OS_Time &other) const
    {
        return mySeconds < other.mySeconds ||
               (mySeconds == other.mySeconds && myMicroseconds < other.myMicroseconds);
    }

    // Prints "%ld sec %ld usec" indented by level, with no line end.
    void print(int level = 0) const;

private:
    int64_t mySeconds = NEVER_SECONDS;
    int64_t myMicroseconds = NEVER_MICROSECONDS;
};

#endif
