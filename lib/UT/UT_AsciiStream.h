#ifndef UT_AsciiStream_h
#define UT_AsciiStream_h

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cstdint>

// Turns bytes into one line of printable characters, 6 bits a character,
// and back. The text starts with a 12-character header holding the byte
// count (8 bytes, least significant first) and the magic byte 42; then
// every group of 3 bytes becomes 4 characters, the last group padded with
// zero bytes. A fresh stream encodes; setText()/setData() make it a decoder.
class UT_AsciiStream : public OS_Stream
{
public:
    UT_AsciiStream();
    ~UT_AsciiStream() override;

    int64_t write(const void *data, int64_t count) override;
    int64_t read(void *buffer, int64_t count) override;
    const char *getError() const override;

    // Encoding: appends a pending partial group (zero-filled).
    void flush();
    // The encoded text; null while empty.
    const char *getText() const { return myText.buffer(); }
    int64_t getLength() const { return myLength; }

    // Decoding from a text; true when its header is valid.
    bool setText(const char *text);
    bool setData(const char *data, int64_t count);
    // Empties text, length, counters and the pending group.
    void reset();

    static bool isValidChar(char c);

private:
    bool decodeHeader();
    void writeHeader();
    void appendGroup();
    void decodeGroup(int64_t at);

    bool myReading = false;
    UT_CharString myText;
    unsigned char myGroup[3] = {0, 0, 0};
    unsigned char myGroupState = 0;
    int64_t myDelivered = 0;
    int64_t myTextPos = 0;
    int64_t myLength = 0;
    UT_CharString myError;
};

#endif
