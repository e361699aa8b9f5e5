#ifndef UT_StrStream_h
#define UT_StrStream_h

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cstdint>

// A stream over a growable block of memory. Writes always append at the end
// of the contents; reads take bytes from the read position. The contents
// may hold NUL bytes and keep a terminator after the last byte, so a text
// written here can be handed on as a C string.
class UT_StrStream : public OS_Stream
{
public:
    UT_StrStream();
    ~UT_StrStream() override;

    // The contents become a copy of text (null gives empty); position 0.
    bool setString(const char *text);
    // Empties the stream, writes count bytes, then rewinds; true when all
    // bytes were taken.
    bool setData(const void *data, int64_t count);
    void clear();
    void rewind() { myPosition = 0; }

    // The contents as a C string; null for a fresh or cleared stream.
    const char *getString() const { return myContents.buffer(); }
    const UT_CharString &getCharString() const { return myContents; }
    int64_t getSize() const { return mySize; }

    int64_t read(void *buffer, int64_t count) override;
    // Appends at the end; adds the count to both size and position. The
    // contents are one string, so a write that would take them past the
    // largest string length stores only what fits and returns that count.
    int64_t write(const void *data, int64_t count) override;
    // A memory stream never reports an error text.
    const char *getError() const override { return nullptr; }

private:
    UT_CharString myContents;
    int64_t myPosition = 0;
    int64_t mySize = 0;
};

#endif
