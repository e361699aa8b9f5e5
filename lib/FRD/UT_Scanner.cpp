#include "UT_Scanner.h"

#include "UT_CharString.h"

#include <climits>
#include <cstring>

UT_Scanner::~UT_Scanner()
{
    delete[] myBuffer;
}

void
UT_Scanner::fill()
{
    const size_t chunk = size_t(myChunkSize);
    if (size_t(myBufferEnd - myLimit) < chunk)
    {
        // The buffer at least doubles, so that reading a long text copies
        // each byte a bounded number of times.
        const size_t used = size_t(myLimit - myBuffer);
        const size_t capacity = size_t(myBufferEnd - myBuffer);
        size_t size = used + chunk;
        if (size < 2 * capacity)
            size = 2 * capacity;
        char *buffer = new char[size];
        if (used)
            std::memcpy(buffer, myBuffer, used);
        auto move = [&](char *&p) { p = buffer + (p ? p - myBuffer : 0); };
        move(myTokenStart);
        move(myMarker);
        move(myLineStart);
        move(myCursor);
        myLimit = buffer + used;
        myBufferEnd = buffer + size;
        delete[] myBuffer;
        myBuffer = buffer;
    }

    int count = read(myChunkSize, myLimit);
    if (count < 0)
        count = 0;
    if (count > myChunkSize)
        count = myChunkSize;
    myLimit += count;
    if (count < myChunkSize)
    {
        std::memset(myLimit, 0, size_t(myChunkSize - count));
        myLimit += myChunkSize - count;
    }
}

int
UT_Scanner::getColumn() const
{
    // A token that began on an earlier line (a comment running to the end
    // of the input) counts from the start of the current line.
    const ptrdiff_t column = myTokenStart - myLineStart;
    if (column < 0)
        return 0;
    return column > INT_MAX ? INT_MAX : int(column);
}

int
UT_Scanner::getTokenLength() const
{
    const ptrdiff_t length = myCursor - myTokenStart;
    return length > INT_MAX ? INT_MAX : int(length);
}

void
UT_Scanner::getToken(UT_CharString &out) const
{
    const int length = getTokenLength();
    if (length > 0)
        out.append(myTokenStart, length);
}

void
UT_Scanner::getText(size_t begin, size_t end, UT_CharString &out) const
{
    const size_t size = size_t(myLimit - myBuffer);
    if (end > size)
        end = size;
    if (begin < end)
        out.append(myBuffer + begin, int(end - begin));
}
