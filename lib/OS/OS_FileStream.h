#ifndef OS_FileStream_h
#define OS_FileStream_h

#include "OS_Stream.h"
#include "UT_CharString.h"

#include <cstdio>

// A stream over a file of the local file system, through the C library's
// buffered file functions (small writes are cheap).
class OS_FileStream : public OS_Stream
{
public:
    enum { READ = 1, WRITE = 2, NO_OPEN = 4 };

    OS_FileStream();
    ~OS_FileStream() override;

    // Mode bits: 1 read ("r"), 2 write ("w"), 3 both ("r+"). Bit 4 only
    // records the path and returns false. Refused while a file is open.
    virtual bool open(const char *path, int mode);
    // Opens with "w" (truncate) or "a" (append, creating a missing file);
    // the recorded path is not changed.
    virtual bool openForWrite(const char *path, bool truncate);
    virtual void close();

    void flush();
    const char *getPath() const { return myPath.buffer(); }
    bool isOpen() const { return myFile != nullptr; }

    int64_t read(void *buffer, int64_t count) override;
    int64_t write(const void *data, int64_t count) override;
    const char *getError() const override;

private:
    bool openWith(const char *path, const char *cmode);
    void setSystemError(int err);

    UT_CharString myPath;
    FILE *myFile = nullptr;
    UT_CharString myError;
};

#endif
