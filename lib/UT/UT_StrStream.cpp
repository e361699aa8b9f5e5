/*
 * Stores bytes in one string while tracking size and read position separately. Writing moves the
 * position too, so setData() rewinds afterwards to make its bytes readable from the start.
 */
#include "UT_StrStream.h"

#include <climits>
#include <cstring>

namespace {
// The string keeps a terminator after the bytes and counts in int.
const int64_t theMaxSize = int64_t(INT_MAX) - 1;
}

UT_StrStream::UT_StrStream() = default;
UT_StrStream::~UT_StrStream() = default;

bool
UT_StrStream::setString(const char *text)
{
    myContents = text ? text : "";
    mySize = myContents.length();
    myPosition = 0;
    return true;
}

bool
UT_StrStream::setData(const void *data, int64_t count)
{
    clear();
    int64_t n = write(data, count);
    myPosition = 0;
    // A null block with a positive count, or a negative count, gives false; a zero count succeeds
    // with an empty stream.
    return n == count;
}

void
UT_StrStream::clear()
{
    myContents.clear();
    myPosition = 0;
    mySize = 0;
}

int64_t
UT_StrStream::read(void *buffer, int64_t count)
{
    if (count <= 0 || !buffer || myPosition >= mySize)
        return 0;
    int64_t n = mySize - myPosition;
    if (count < n)
        n = count;
    std::memcpy(buffer, myContents.begin() + myPosition, size_t(n));
    myPosition += n;
    return n;
}

int64_t
UT_StrStream::write(const void *data, int64_t count)
{
    if (count <= 0 || !data)
        return 0;
    // Limiting n to the room left also keeps the int conversion below in range.
    int64_t room = theMaxSize - mySize;
    int64_t n = count < room ? count : room;
    if (n <= 0)
        return 0;
    myContents.append(static_cast<const char *>(data), int(n));
    mySize += n;
    myPosition += n;
    return n;
}
