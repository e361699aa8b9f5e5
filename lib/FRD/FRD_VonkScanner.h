#ifndef FRD_VonkScanner_h
#define FRD_VonkScanner_h

#include "FRD_Scanner.h"

class OS_Stream;

// The scanner of every read: it hands out a section marker line chosen by
// the caller first (so that the text is read as if it began with that
// marker), then the bytes of a stream. The marker's lines are not counted:
// reports name the lines of the stream's own text, from 1.
class FRD_VonkScanner : public FRD_Scanner
{
public:
    FRD_VonkScanner() = default;
    ~FRD_VonkScanner() override;

    void setStream(OS_Stream *stream) { myStream = stream; }
    // The marker text is not copied; null for none.
    void setSectionMarker(const char *text);

    int read(int max, char *destination) override;

private:
    const char *myMarkerText = nullptr;
    int myMarkerLength = 0;
    OS_Stream *myStream = nullptr;
};

#endif
