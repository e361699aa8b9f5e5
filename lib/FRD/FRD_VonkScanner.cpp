#include "FRD_VonkScanner.h"

#include "OS_Stream.h"

#include <cstring>

FRD_VonkScanner::~FRD_VonkScanner() = default;

void
FRD_VonkScanner::setSectionMarker(const char *text)
{
    myMarkerText = text;
    myMarkerLength = text ? int(std::strlen(text)) : 0;
    // The marker is not part of the input: the lines a report names are
    // those of the input itself, whose first line is 1.
    int lines = 0;
    for (int i = 0; i < myMarkerLength; ++i)
        lines += text[i] == '\n';
    setLine(1 - lines);
}

int
FRD_VonkScanner::read(int max, char *destination)
{
    int copied = 0;
    if (myMarkerText && max > 0)
    {
        copied = myMarkerLength < max ? myMarkerLength : max;
        std::memcpy(destination, myMarkerText, size_t(copied));
        myMarkerText += copied;
        myMarkerLength -= copied;
        if (myMarkerLength == 0)
            myMarkerText = nullptr;
        max -= copied;
        destination += copied;
    }

    // A stream may give fewer bytes than asked before its end; the rest of
    // the chunk would then read as the end of the input, so keep reading
    // until the room is full or the stream has nothing more.
    int64_t n = 0;
    while (max > n && myStream)
    {
        int64_t got = myStream->read(destination + n, max - n);
        if (got <= 0)
        {
            if (const char *text = myStream->getError())
                error(text);
            break;
        }
        n += got < max - n ? got : max - n;
    }
    return copied + int(n);
}
