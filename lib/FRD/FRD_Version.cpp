/*
 * Builds versions from numbers or text, orders them, and cuts day, month and year out of fixed
 * columns of a date text. The date functions work apart from the class and report failure through
 * out-of-range results, which their caller has to test.
 */
#include "FRD_Version.h"

#include "UT_String.h"

#include <climits>
#include <cstring>
#include <strings.h>

FRD_Version::FRD_Version(int major, int minor, unsigned year, unsigned month,
                         unsigned day)
    : myMajor(major), myMinor(minor), myYear(year), myMonth(month), myDay(day)
{
}

FRD_Version::FRD_Version(const char *number, unsigned year, unsigned month,
                         unsigned day)
    : myMajor(0), myMinor(0), myYear(year), myMonth(month), myDay(day)
{
    int value;
    if (UTparseInt(number, &value, true))
        myMajor = value;
    // For "2.10" the first parse stops at the point and gives 2, the second gives 10, so 2.10
    // ranks above 2.9.
    const char *point = number ? std::strchr(number, '.') : nullptr;
    if (point && UTparseInt(point + 1, &value, false))
        myMinor = value;
}

bool
FRD_Version::operator<(const FRD_Version &other) const
{
    // As unsigned numbers, a negative major or minor ranks above every non-negative one.
    if (myMajor != other.myMajor)
        return unsigned(myMajor) < unsigned(other.myMajor);
    if (myMinor != other.myMinor)
        return unsigned(myMinor) < unsigned(other.myMinor);
    if (myYear != other.myYear)
        return myYear < other.myYear;
    if (myMonth != other.myMonth)
        return myMonth < other.myMonth;
    return myDay < other.myDay;
}

bool
FRD_Version::operator!=(const FRD_Version &other) const
{
    return myMajor != other.myMajor || myMinor != other.myMinor;
}

const FRD_Version &
FRD_Version::getCurrent()
{
    static const FRD_Version current(2, 2, 2002, 5, 1);
    return current;
}

int
FRDparseDay(const char *text)
{
    unsigned long day;
    if (!text || std::strlen(text) <= 9 || !UTparseULong(text, &day, true))
        return 99;
    // A number too large for the result is as much out of range as 99.
    return day > INT_MAX ? 99 : int(day);
}

int
FRDparseMonth(const char *text)
{
    static const char *const names[12] = {
        "jan", "feb", "mar", "apr", "may", "jun",
        "jul", "aug", "sep", "oct", "nov", "dec"
    };
    if (!text || std::strlen(text) <= 5)
        return 99;
    for (int i = 0; i < 12; ++i)
    {
        // In 01-May-2002 the month starts at offset 3; case is ignored and i is 4 at the match, so
        // the result is 5.
        if (strncasecmp(text + 3, names[i], 3) == 0)
            return i + 1;
    }
    return 99;
}

int
FRDparseYear(const char *text)
{
    unsigned long year;
    // The year runs from offset 7 to the end of the text; anything after its digits makes it
    // 10000.
    if (!text || std::strlen(text) <= 9 || !UTparseULong(text + 7, &year, false))
        return 10000;
    return year > INT_MAX ? 10000 : int(year);
}
