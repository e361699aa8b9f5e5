// Plug-in files before the loader sees them: every length and offset of
// the ELF headers comes from the file. A file that passes the check must
// hold every part its headers declare, as far as its size reaches.

#include "OS_SharedObjectFile.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input as a file without touching the disk: the check opens it by
    // path, as it opens a plug-in.
    const int fd = memfd_create("fuzz.so", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/self/fd/%d", fd);
    OS_SharedObjectFile file;
    const bool whole = file.check(path);
    if (whole && (file.getSize() != int64_t(done) || file.getReach() > file.getSize() ||
                  !file.isUnchanged()))
        std::abort();
    if (!whole && file.getReason()[0] == '\0')
        std::abort();
    file.close();
    close(fd);
    return 0;
}
