#ifndef OS_Date_h
#define OS_Date_h

#include "UT_CharString.h"

#include <cstdint>
#include <ctime>

// A date counted in whole seconds since 1 January 1970 00:00 UTC, read
// from and written as day-month-year text.
class OS_Date
{
public:
    // The value of a date that has not been set.
    static constexpr int64_t NO_DATE = -1;

    OS_Date() = default;
    // The local time given by the fields (month 0 is January, year in
    // full), converted by the C library.
    OS_Date(int day, int month, int year, int hour, int minute, int second,
            bool daylight);
    OS_Date(const OS_Date &) = default;
    OS_Date &operator=(const OS_Date &) = default;

    int64_t getSeconds() const { return mySeconds; }
    void setSeconds(int64_t seconds) { mySeconds = seconds; }

    // "dd-Mon-yyyy" or "dd-mm-yyyy", giving midnight UTC of that day.
    // On failure the reason is printed and the date is unchanged.
    bool parse(const char *text);
    // Packed date: day in bits 24-31, month (1-12) in bits 16-23, year
    // minus 1900 in bits 8-15. Both sides are taken in UTC.
    void setFromPacked(uint32_t packed);
    uint32_t getPacked() const;
    // Appends "dd-Mon-yyyy", taken in UTC.
    bool format(UT_CharString &out) const;

    // The C library's local-time conversions, one thread at a time: mktime
    // reads the time zone again at every call, which other threads'
    // conversions must not meet. The seconds of the local time fields
    // (normalised as mktime does), NO_DATE when they have none; and the
    // local time fields of the seconds, false when there are none.
    static int64_t localToSeconds(struct tm &fields);
    static bool secondsToLocal(int64_t seconds, struct tm &fields);

private:
    int64_t mySeconds = NO_DATE;
};

// The current local date and time as text; each replaces the string and
// returns false only when the text came out empty.
bool OSgetDateString(UT_CharString &out);
bool OSgetTimeString(UT_CharString &out, bool longForm, bool withSeconds);
bool OSgetDateStamp(UT_CharString &out, bool withSeconds);

#endif
