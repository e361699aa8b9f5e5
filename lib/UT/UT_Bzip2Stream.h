#ifndef UT_Bzip2Stream_h
#define UT_Bzip2Stream_h

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <bzlib.h>
#include <cstdint>

// Compresses what is written to it into standard bzip2 data (block size 9)
// passed on to another stream, or decompresses what it reads from another
// stream. The inner stream is not owned and must outlive this one.
class UT_Bzip2Stream : public OS_Stream
{
public:
    enum { READ = 1, WRITE = 2, NOT_OPEN = 4 };

    UT_Bzip2Stream();
    ~UT_Bzip2Stream() override;

    // Mode 1 decompresses from the inner stream, mode 2 compresses into it.
    // bufferSize is the size of the transfer buffer for compressed bytes.
    bool open(OS_Stream *inner, int mode, int64_t bufferSize);
    // Finishes the compressed data when writing and releases the library
    // state; the inner stream is left open.
    void close();

    int64_t read(void *buffer, int64_t count) override;
    int64_t write(const void *data, int64_t count) override;
    // Its own error text, else the inner stream's.
    const char *getError() const override;

    // The text for one of the library's return codes.
    static const char *getCodeText(int code);

private:
    void setCodeError(int code) { myError = getCodeText(code); }
    bool writeOut(int64_t n);

    OS_Stream *myInner = nullptr;
    bz_stream *myState = nullptr;
    char *myBuffer = nullptr;
    int64_t myBufferSize = 0;
    int myMode = NOT_OPEN;
    UT_CharString myError;
    // The inner stream's last read was short: no more compressed bytes.
    bool myInnerEnded = false;
};

#endif
