#include "Linux_DeviceFS.h"

#include "OS_File.h"
#include "PI_HostFunctions.h"
#include "Unix_TempNames.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace
{
const int theNameSize = 2048;

struct Handle
{
    int fd = -1;
    int open = 0;
    // Opened for reading only: only then may the file be mapped.
    bool readOnly = false;
    // The read-only mapping of the whole file, made on the first request
    // and undone when the file is closed.
    void *map = nullptr;
    size_t mapSize = 0;
    // A whole-file save: the new file's name, the target it replaces, and
    // whether a write failed.
    bool replacing = false;
    bool failed = false;
    std::string temporary;
    std::string target;
    // The file the messages of its reads and writes name: the name it was
    // opened by, or the file a reserved name of the file manager stands in
    // for.
    std::string name;
    // The mode the new file gets once written (it is the owner's alone
    // until then).
    unsigned mode = 0600;
};

void
reportOpenFailure(const char *name, int error)
{
    std::string text = "Unable to open file '";
    text += name;
    text += "' because : '";
    text += strerror(error);
    text += "'";
    fpiError(text.c_str());
}

// A read, write or replacement that failed on an open file: the file on a
// line of its own above the system's reason, "Unable to <what> file
// '<name>':" then the reason.
void
reportFailure(const char *what, const std::string &name, int error)
{
    std::string text = "Unable to ";
    text += what;
    text += " file '";
    text += name;
    text += "':\n";
    text += strerror(error);
    fpiError(text.c_str());
}

Handle *
newHandle()
{
    void *block = fpiInternalAlloc(sizeof(Handle), __FILE__, __LINE__);
    return block ? new (block) Handle : nullptr;
}

void
releaseHandle(Handle *handle)
{
    handle->~Handle();
    fpiFree(handle);
}

// Opens a new file beside the target for a whole-file save. The new file
// is made exclusively (never an existing file or link) and gets the
// target's permission bits when the target exists.
Handle *
openReplacement(const char *name)
{
    std::string target = name;
    struct stat st;
    // A link is kept: its destination receives the new content, also when
    // that file is still to be made.
    UT_CharString resolved;
    if (OSresolveLink(name, resolved))
        target = resolved.buffer();
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
    {
        reportOpenFailure(name, EISDIR);
        return nullptr;
    }

    size_t slash = target.rfind('/');
    std::string directory = slash == std::string::npos ? std::string()
                            : slash == 0               ? std::string("/")
                                                       : target.substr(0, slash);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.size() > 200)
        base.resize(200);
    std::string prefix = directory.empty() ? std::string() : directory;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    prefix += '.';
    prefix += base;
    prefix += '.';

    int fd = -1;
    std::string temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporary = prefix + Linux_DeviceFS::uniqueNamePart();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        reportOpenFailure(name, errno);
        return nullptr;
    }
    Handle *handle = newHandle();
    if (!handle)
    {
        ::close(fd);
        unlink(temporary.c_str());
        return nullptr;
    }
    handle->fd = fd;
    handle->open = 1;
    handle->replacing = true;
    handle->temporary = temporary;
    handle->mode = exists ? st.st_mode & 07777 : OSnewFileMode();
    handle->target = target;
    handle->name = Unix_TempNames::targetOf(name);
    return handle;
}

void *
deviceOpen(PI_Metadata *metadata)
{
    // One character more than a name may have, to see a name that does not
    // fit: it is refused rather than cut, since a cut name is another file.
    char name[theNameSize + 1];
    if (!fpiGetFilename(metadata, name, theNameSize + 1))
    {
        fpiError("No file specified");
        return nullptr;
    }
    if (strlen(name) >= theNameSize)
    {
        reportOpenFailure(name, ENAMETOOLONG);
        return nullptr;
    }
    int isDir = 0;
    if (fpiGetIsDir(metadata, &isDir) && isDir)
    {
        fpiError("Can't open a directory");
        return nullptr;
    }
    int read = 0, write = 0, truncate = 0;
    if (!fpiGetRead(metadata, &read))
        read = 0;
    if (!fpiGetWrite(metadata, &write))
        write = 0;
    if (!fpiGetTrunc(metadata, &truncate))
        truncate = 0;

    int flags;
    if (read && write)
        flags = O_RDWR | O_CREAT;
    else if (read)
        flags = O_RDONLY;
    else if (write)
        flags = O_WRONLY | O_CREAT;
    else
    {
        fpiError("No File Access Modes Were Set!");
        return nullptr;
    }
    if (write && !read && truncate)
        return openReplacement(name);
    if (truncate)
        flags |= O_TRUNC;

    int fd = ::open(name, flags | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        reportOpenFailure(name, errno);
        return nullptr;
    }
    Handle *handle = newHandle();
    if (!handle)
    {
        ::close(fd);
        return nullptr;
    }
    handle->fd = fd;
    handle->open = 1;
    handle->readOnly = (flags & O_ACCMODE) == O_RDONLY;
    handle->name = Unix_TempNames::targetOf(name);
    return handle;
}

void
deviceClose(void *data)
{
    Handle *handle = static_cast<Handle *>(data);
    if (!handle)
        return;
    if (handle->map)
    {
        munmap(handle->map, handle->mapSize);
        handle->map = nullptr;
    }
    if (handle->open)
    {
        if (handle->replacing && !handle->failed && fchmod(handle->fd, handle->mode) != 0)
            handle->failed = true;
        if (::close(handle->fd) != 0)
            handle->failed = true;
        handle->open = 0;
        if (handle->replacing)
        {
            if (handle->failed)
                unlink(handle->temporary.c_str());
            else if (rename(handle->temporary.c_str(), handle->target.c_str()) != 0)
            {
                reportFailure("replace", handle->name, errno);
                unlink(handle->temporary.c_str());
            }
        }
    }
    releaseHandle(handle);
}

int
deviceIsOpen(void *data)
{
    Handle *handle = static_cast<Handle *>(data);
    return handle ? handle->open : 0;
}

int
deviceSync(void *data)
{
    Handle *handle = static_cast<Handle *>(data);
    return handle && handle->open ? fsync(handle->fd) : -1;
}

int64_t
deviceGetPosition(void *data)
{
    Handle *handle = static_cast<Handle *>(data);
    if (!handle || !handle->open)
        return -1;
    return int64_t(lseek(handle->fd, 0, SEEK_CUR));
}

int64_t
deviceSetPosition(void *data, int64_t offset, unsigned char whence)
{
    Handle *handle = static_cast<Handle *>(data);
    if (!handle || !handle->open)
        return -1;
    int how;
    switch (whence)
    {
    case 0: how = SEEK_SET; break;
    case 1: how = SEEK_CUR; break;
    case 2: how = SEEK_END; break;
    default: return -1;
    }
    return int64_t(lseek(handle->fd, off_t(offset), how));
}

int
deviceLength(void *data, int64_t *size)
{
    Handle *handle = static_cast<Handle *>(data);
    struct stat st;
    if (!handle || !handle->open || fstat(handle->fd, &st) != 0)
    {
        if (size)
            *size = 0;
        return 0;
    }
    if (size)
        *size = int64_t(st.st_size);
    return 1;
}

int64_t
deviceRead(void *data, void *buffer, int64_t count)
{
    Handle *handle = static_cast<Handle *>(data);
    if (!handle || !handle->open || !buffer || count <= 0)
        return 0;
    char *out = static_cast<char *>(buffer);
    int64_t done = 0;
    while (done < count)
    {
        // The kernel moves at most about 2 GiB per call.
        size_t piece = size_t(count - done < INT_MAX ? count - done : INT_MAX);
        ssize_t n = ::read(handle->fd, out + done, piece);
        if (n > 0)
            done += n;
        else if (n == 0)
            break;
        else if (errno != EINTR && errno != EAGAIN)
        {
            reportFailure("read", handle->name, errno);
            break;
        }
    }
    return done;
}

int64_t
deviceWrite(void *data, const void *buffer, int64_t count)
{
    Handle *handle = static_cast<Handle *>(data);
    if (!handle || !handle->open || !buffer || count <= 0)
        return 0;
    const char *in = static_cast<const char *>(buffer);
    int64_t done = 0;
    while (done < count)
    {
        size_t piece = size_t(count - done < INT_MAX ? count - done : INT_MAX);
        ssize_t n = ::write(handle->fd, in + done, piece);
        if (n > 0)
            done += n;
        else if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        else
        {
            // Told once per file: the format's later writes fail alike.
            if (!handle->failed)
                reportFailure("write", handle->name, n < 0 ? errno : EIO);
            break;
        }
    }
    if (done < count)
        handle->failed = true;
    return done;
}

// Plain files opened for reading only are mapped, so that readers can take
// their bytes without a copy through read; anything else (a file open for
// writing, a pipe, a device, an empty file) is not.
const void *
deviceMap(void *data, int64_t *size)
{
    Handle *handle = static_cast<Handle *>(data);
    if (size)
        *size = 0;
    if (!handle || !handle->open || !handle->readOnly || !size)
        return nullptr;
    if (!handle->map)
    {
        struct stat st;
        if (fstat(handle->fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
            uint64_t(st.st_size) > uint64_t(SIZE_MAX))
            return nullptr;
        void *base = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, handle->fd, 0);
        if (base == MAP_FAILED)
            return nullptr;
        handle->map = base;
        handle->mapSize = size_t(st.st_size);
    }
    *size = int64_t(handle->mapSize);
    return handle->map;
}

const CPI_DeviceInfo theInfo = {
    "filesystem",
    "Linux Filesystem",
    "Tarnwick",
    "1.0",
    "manual/VONK_V2.2_Manual.html",
    nullptr,
    deviceOpen,
    deviceClose,
    deviceIsOpen,
    deviceSync,
    deviceGetPosition,
    deviceSetPosition,
    deviceLength,
    deviceRead,
    deviceWrite,
    deviceMap,
};
} // namespace

const CPI_DeviceInfo &
Linux_DeviceFS::getInfo()
{
    return theInfo;
}

void
Linux_DeviceFS::discard(void *data)
{
    Handle *handle = static_cast<Handle *>(data);
    if (handle && handle->replacing)
        handle->failed = true;
}

std::string
Linux_DeviceFS::uniqueNamePart()
{
    static const char theDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof(bytes), 0) != ssize_t(sizeof(bytes)))
    {
        // Without the kernel's source: the clock and a counter.
        static std::atomic<unsigned> counter{0};
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long long mix = (unsigned long long)now.tv_nsec * 2654435761ULL +
                                 (unsigned long long)getpid() * 40503ULL + ++counter;
        for (unsigned char &b : bytes)
        {
            b = (unsigned char)(mix & 0xff);
            mix >>= 8;
        }
    }
    std::string part;
    for (unsigned char b : bytes)
        part += theDigits[b % 36];
    return part;
}
