/*
 * Converts dates between a count of seconds, day-month-year text, a packed 32-bit word and the C
 * library's calendar fields. Parsing and unpacking go through midnightUTC, while packing and
 * formatting read back with gmtime_r, so none of these depends on the time zone. The constructor
 * from fields and the current-time strings use local time instead, through the two conversions at
 * the end, which share one lock.
 */
#include "OS_Date.h"

#include "OS_Printf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

const char *const theMonthNames[12] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int64_t
midnightUTC(int day, int month, int year)
{
    struct tm t;
    memset(&t, 0, sizeof(t));
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    // timegm carries a day past the end of the month into the next one: 31 February 2023 becomes 3
    // March 2023.
    return int64_t(timegm(&t));
}

bool
formatNow(UT_CharString &out, const char *layout)
{
    time_t now = time(nullptr);
    struct tm local;
    char text[256];
    size_t n = 0;
    if (OS_Date::secondsToLocal(int64_t(now), local))
        n = strftime(text, sizeof(text), layout, &local);
    // n is 0 when the conversion failed or the text did not fit, and strftime then leaves the
    // buffer undefined, so this makes it empty.
    text[n] = '\0';
    out = text;
    return n > 0;
}

} // namespace

OS_Date::OS_Date(int day, int month, int year, int hour, int minute, int second,
                 bool daylight)
{
    struct tm t;
    memset(&t, 0, sizeof(t));
    t.tm_mday = day;
    // The month already counts from 0 here, while midnightUTC takes 1 to 12.
    t.tm_mon = month;
    t.tm_year = year - 1900;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = daylight ? 1 : 0;
    mySeconds = localToSeconds(t);
}

bool
OS_Date::parse(const char *text)
{
    if (!text)
        return false;
    int day = 0, year = 0;
    char month[4] = {0, 0, 0, 0};
    // "07-Mar-1999" matches at once. In "07-03-1999" the month takes "03-", the next '-' fails
    // against '1', and two fields are left.
    int fields = sscanf(text, "%2d-%3s-%4d", &day, month, &year);
    // A numeric month followed by '-' fills all three characters; read
    // it again as two.
    if (fields == 2)
        fields = sscanf(text, "%2d-%2s-%4d", &day, month, &year);
    if (fields < 3)
    {
        OSprintf("Couldn't parse '%s' into a date\n", text);
        return false;
    }
    int m = int(strtol(month, nullptr, 10));
    // strtol gives 0 for a name, which is then looked up with its case respected.
    if (m == 0)
    {
        for (int i = 0; i < 12; ++i)
            if (strcmp(month, theMonthNames[i]) == 0)
            {
                m = i + 1;
                break;
            }
    }
    if (m < 1 || m > 12)
    {
        OSprintf("Couldn't parse '%s' into a date - month was indeterminant\n", text);
        return false;
    }
    mySeconds = midnightUTC(day, m, year);
    return true;
}

void
OS_Date::setFromPacked(uint32_t packed)
{
    // 0x07036300 is day 7, month 3 and year 0x63 = 99, so 7 March 1999.
    mySeconds = midnightUTC(int(packed >> 24), int((packed >> 16) & 0xff),
                            int((packed >> 8) & 0xff) + 1900);
}

uint32_t
OS_Date::getPacked() const
{
    time_t t = time_t(mySeconds);
    struct tm u;
    if (!gmtime_r(&t, &u))
        return 0;
    // The year keeps eight bits, so 1900 to 2155 survive the round trip.
    return (uint32_t(u.tm_mday) << 24) | (uint32_t(u.tm_mon + 1) << 16) |
           ((uint32_t(u.tm_year) & 0xff) << 8);
}

bool
OS_Date::format(UT_CharString &out) const
{
    time_t t = time_t(mySeconds);
    struct tm u;
    if (!gmtime_r(&t, &u))
        memset(&u, 0, sizeof(u));
    char text[64];
    snprintf(text, sizeof(text), "%02d-%s-%04d", u.tm_mday,
             theMonthNames[(u.tm_mon % 12 + 12) % 12], u.tm_year + 1900);
    out.append(text);
    return true;
}

bool
OSgetDateString(UT_CharString &out)
{
    return formatNow(out, "%B %e, %Y");
}

bool
OSgetTimeString(UT_CharString &out, bool longForm, bool withSeconds)
{
    const char *layout;
    if (longForm)
        layout = withSeconds ? "%r %A %B %e, %Y" : "%I:%M %p %A %B %e, %Y";
    else
        layout = withSeconds ? "%r %d-%b-%Y" : "%I:%M %p %d-%b-%Y";
    return formatNow(out, layout);
}

bool
OSgetDateStamp(UT_CharString &out, bool withSeconds)
{
    return formatNow(out, withSeconds ? "%m%d%H%M%Y.%S" : "%m%d%H%M%Y");
}

namespace
{
std::mutex theLocalTimeLock;
} // namespace

int64_t
OS_Date::localToSeconds(struct tm &fields)
{
    std::lock_guard<std::mutex> hold(theLocalTimeLock);
    const time_t seconds = mktime(&fields);
    return seconds == time_t(-1) ? NO_DATE : int64_t(seconds);
}

bool
OS_Date::secondsToLocal(int64_t seconds, struct tm &fields)
{
    std::lock_guard<std::mutex> hold(theLocalTimeLock);
    const time_t when = time_t(seconds);
    return localtime_r(&when, &fields) != nullptr;
}
