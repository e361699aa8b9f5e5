/*
 * Text helpers built on the virtual write, whose count they drop, so a caller learns of a failed
 * write from getError.
 */
#include "OS_Stream.h"

#include "UT_CharString.h"

#include <cstring>

OS_Stream::~OS_Stream() = default;

OS_Stream &
OS_Stream::operator<<(const char *text)
{
    if (text && *text)
        write(text, int64_t(std::strlen(text)));
    return *this;
}

OS_Stream &
OS_Stream::operator<<(const UT_CharString &text)
{
    if (!text.isEmpty())
        write(text.buffer(), text.length());
    return *this;
}

OS_Stream &
OS_Stream::indent(int level)
{
    static const char blanks[] = "                                        ";
    static const int64_t maxRun = sizeof(blanks) - 1;   // 40 blanks
    // Level 25 is 50 blanks, written as 40 and then 10; zero or less writes nothing.
    int64_t left = level > 0 ? int64_t(level) * 2 : 0;
    while (left > 0)
    {
        int64_t n = left < maxRun ? left : maxRun;
        write(blanks, n);
        left -= n;
    }
    return *this;
}
