#ifndef OS_Stream_h
#define OS_Stream_h

#include <cstdint>

class UT_CharString;

// The one byte-stream interface of the system. Reads and writes return the
// number of bytes actually moved; a stream keeps the text of its last
// failure, which getError() returns (null when there is none). Nothing
// throws and nothing prints.
class OS_Stream
{
public:
    virtual ~OS_Stream();

    // Reads up to count bytes into buffer; returns the number read.
    virtual int64_t read(void *buffer, int64_t count) = 0;
    // Writes count bytes; returns the number written.
    virtual int64_t write(const void *data, int64_t count) = 0;
    // The text of the last failure, or null.
    virtual const char *getError() const = 0;

    // Writes the characters of a C string (no terminator). Null or "" makes
    // no call to write().
    OS_Stream &operator<<(const char *text);
    // Writes the characters of a string; an empty one writes nothing.
    OS_Stream &operator<<(const UT_CharString &text);
    // Writes two blanks per level, at most 40 blanks per write.
    OS_Stream &indent(int level);
};

#endif
