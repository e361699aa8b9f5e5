/*
 * Wraps one C library FILE as a stream that is opened, read or written, and closed by the
 * destructor if still open. Both ways of opening go through openWith(), and both are refused while
 * a file is open. Failures of the C library are turned into text that getError() returns; a later
 * success does not clear that text.
 */
#include "OS_FileStream.h"

#include <cerrno>
#include <cstring>

OS_FileStream::OS_FileStream() = default;

OS_FileStream::~OS_FileStream()
{
    close();
}

void
OS_FileStream::setSystemError(int err)
{
    myError = std::strerror(err);
}

bool
OS_FileStream::openWith(const char *path, const char *cmode)
{
    if (!path)
    {
        setSystemError(EFAULT);
        return false;
    }
    myFile = std::fopen(path, cmode);
    if (!myFile)
    {
        setSystemError(errno);
        return false;
    }
    return true;
}

bool
OS_FileStream::open(const char *path, int mode)
{
    if (myFile)
        return false;
    if (mode & NO_OPEN)
    {
        myPath = path;
        return false;
    }
    const char *cmode;
    // "r+" needs an existing file and keeps its contents, whereas "w" creates or empties it. With
    // neither bit set the call fails without recording an error.
    switch (mode & (READ | WRITE))
    {
    case READ: cmode = "r"; break;
    case WRITE: cmode = "w"; break;
    case READ | WRITE: cmode = "r+"; break;
    default: return false;
    }
    if (!openWith(path, cmode))
        return false;
    // Recorded only after a successful open, so a failed one leaves the earlier path.
    myPath = path;
    return true;
}

bool
OS_FileStream::openForWrite(const char *path, bool truncate)
{
    if (myFile)
        return false;
    return openWith(path, truncate ? "w" : "a");
}

void
OS_FileStream::close()
{
    if (!myFile)
        return;
    // Buffered bytes may first reach the file here, so a full disk can show up only now. The FILE
    // is gone even when fclose fails, so the pointer is cleared either way.
    if (std::fclose(myFile) != 0)
        setSystemError(errno);
    myFile = nullptr;
}

void
OS_FileStream::flush()
{
    if (myFile)
        std::fflush(myFile);
}

// fread and fwrite take a size_t count, so the whole 64-bit request goes
// to the C library in one call and nothing is cut.
int64_t
OS_FileStream::read(void *buffer, int64_t count)
{
    if (!myFile)
    {
        myError = "File not opened";
        return 0;
    }
    if (count <= 0 || !buffer)
        return 0;
    size_t n = std::fread(buffer, 1, size_t(count), myFile);
    // A short count at the end of the file is no error: asking for 100 bytes with 40 left returns
    // 40 and sets no text.
    if (n < size_t(count) && std::ferror(myFile))
        setSystemError(errno);
    return int64_t(n);
}

int64_t
OS_FileStream::write(const void *data, int64_t count)
{
    if (!myFile)
    {
        myError = "File not opened";
        return 0;
    }
    if (count <= 0 || !data)
        return 0;
    size_t n = std::fwrite(data, 1, size_t(count), myFile);
    if (n < size_t(count) && std::ferror(myFile))
        setSystemError(errno);
    return int64_t(n);
}

const char *
OS_FileStream::getError() const
{
    return myError.isEmpty() ? nullptr : myError.buffer();
}
