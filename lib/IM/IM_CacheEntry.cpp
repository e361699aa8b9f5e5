#include "IM_CacheEntry.h"

#include "IM_Img.h"
#include "OS_File.h"
#include "OS_Tag.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// write() and read() move at most about 2 GiB per call; both loop until
// every byte has gone or the call fails (end of file for a read).
constexpr size_t theMaxChunk = size_t(1) << 30;

// Calls transfer until every byte has moved; false when a call fails or
// moves nothing.
template <typename Ptr, typename Transfer>
bool
transferAll(int fd, Ptr data, uint64_t size, Transfer transfer)
{
    while (size > 0)
    {
        size_t chunk = size > theMaxChunk ? theMaxChunk : size_t(size);
        ssize_t n = transfer(fd, data, chunk);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        size -= uint64_t(n);
    }
    return true;
}

bool
writeAll(int fd, const char *data, uint64_t size)
{
    return transferAll(fd, data, size,
                       [](int f, const char *d, size_t c) { return write(f, d, c); });
}

bool
readAll(int fd, char *data, uint64_t size)
{
    return transferAll(fd, data, size, [](int f, char *d, size_t c) { return read(f, d, c); });
}

// Asks for large pages behind a block that is about to be filled at once:
// the read then faults in a few large pages instead of one small page at a
// time, which otherwise costs more than the read itself. Only a hint.
void
adviseLargePages(void *data, uint64_t size)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t first = (uintptr_t(data) + page - 1) & ~(page - 1);
    uintptr_t end = (uintptr_t(data) + size) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

} // namespace

IM_CacheEntry::IM_CacheEntry()
    : myStamp(0), myCost(0.0f), myImage(nullptr)
{
}

IM_CacheEntry::~IM_CacheEntry()
{
    removeDiskFile();
    delete myImage;
}

bool
IM_CacheEntry::setImage(const IM_Img *image)
{
    delete myImage;
    myImage = nullptr;
    if (!image)
        return true;
    myDesc = *image;
    myImage = image->clone("cache copy");
    return myImage != nullptr;
}

IM_Img *
IM_CacheEntry::getImage() const
{
    return getImage("cache get image");
}

IM_Img *
IM_CacheEntry::getImage(const char *name) const
{
    return myImage ? myImage->clone(name) : nullptr;
}

bool
IM_CacheEntry::writeToDisk()
{
    if (isOnDisk())
        return true;
    if (!myImage || myImage->getPadding() != 0)
        return false;
    uint64_t size = getDataSize();
    const char *data = static_cast<const char *>(myImage->getData());
    if (size > 0 && !data)
        return false;
    OS_Tag *tag = OS_Tag::get();
    if (!tag)
        return false;

    // A new file under a fresh name, never one that exists already.
    UT_CharString path;
    int fd = tag->openTempFile("cache", "img", path);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, data, size);
    if (close(fd) != 0)
        ok = false;
    if (!ok)
    {
        OSremoveFile(path.buffer());
        return false;
    }
    myDiskPath = path;
    return true;
}

bool
IM_CacheEntry::readFromDisk()
{
    if (isInMemory())
        return true;
    if (!isOnDisk())
        return false;

    IM_Img *image = IM_Img::create(myDesc, "disk cache", false);
    bool ok = false;
    if (image)
    {
        int fd = open(myDiskPath.buffer(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
        {
            uint64_t size = getDataSize();
            char *data = static_cast<char *>(image->getData());
            if (data && size >= IM_ImgMem::LARGE_BLOCK)
                adviseLargePages(data, size);
            ok = (size == 0 || data) && readAll(fd, data, size);
            close(fd);
        }
    }
    if (!ok)
    {
        removeDiskFile();
        delete image;
        return false;
    }
    myImage = image;
    return true;
}

bool
IM_CacheEntry::dropFromMemory()
{
    if (!myImage)
        return true;
    bool freed = myImage->releaseMemory();
    delete myImage;
    myImage = nullptr;
    return freed;
}

void
IM_CacheEntry::removeDiskFile()
{
    if (!isOnDisk())
        return;
    OSremoveFile(myDiskPath.buffer());
    myDiskPath = UT_CharString();
}
