/*
 * Answers questions about the host from the kernel's text files and from system calls. The
 * functions are independent and keep no state between calls. The file readers go line by line
 * through a fixed buffer, so both have to cope with a line that arrives in several pieces.
 */
#include "OS_SysInfo.h"

#include <cstdio>
#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Reads "<key>: <number> kB" from a meminfo line whose key matches.
bool
readKiB(const char *line, const char *key, uint64_t &bytes)
{
    // The key carries its colon and must stand at the start of the line, so "Cached:" does not
    // match a "SwapCached:" line.
    size_t n = strlen(key);
    if (strncmp(line, key, n) != 0)
        return false;
    unsigned long long kib = 0;
    if (sscanf(line + n, " %llu", &kib) != 1)
        return false;
    bytes = uint64_t(kib) * 1024u;
    return true;
}

} // namespace

bool
OSgetMemoryInfo(uint64_t &total, uint64_t &available,
                uint64_t &swapTotal, uint64_t &swapFree,
                uint64_t &processSize,
                const char *meminfoPath, const char *statmPath)
{
    total = available = swapTotal = swapFree = processSize = 0;

    bool ok = true;
    if (FILE *fp = meminfoPath ? fopen(meminfoPath, "r") : nullptr)
    {
        uint64_t memFree = 0, buffers = 0, cached = 0;
        char line[1024];
        while (fgets(line, sizeof(line), fp))
        {
            // The chain stops at the first key that matches; a line that matches none changes
            // nothing.
            readKiB(line, "MemTotal:", total) ||
                readKiB(line, "MemFree:", memFree) ||
                readKiB(line, "Buffers:", buffers) ||
                readKiB(line, "Cached:", cached) ||
                readKiB(line, "SwapTotal:", swapTotal) ||
                readKiB(line, "SwapFree:", swapFree);
            // A line longer than the buffer: skip the rest of it so that
            // its tail is not taken for a line of its own.
            if (!strchr(line, '\n'))
            {
                int c;
                while ((c = fgetc(fp)) != EOF && c != '\n')
                    ;
            }
        }
        // Summed after the loop, since the three figures come from separate lines; one that was
        // not found counts as 0.
        available = memFree + buffers + cached;
        fclose(fp);
    }
    else
        ok = false;

    // statm: total program size, then the resident set, both in pages.
    if (FILE *fp = statmPath ? fopen(statmPath, "r") : nullptr)
    {
        unsigned long long size = 0, resident = 0;
        if (fscanf(fp, "%llu %llu", &size, &resident) == 2)
        {
            long page = sysconf(_SC_PAGESIZE);
            // With 4096-byte pages, 500 resident pages give 2048000 bytes; 4096 also stands in
            // when sysconf gives no page size.
            processSize = uint64_t(resident) * uint64_t(page > 0 ? page : 4096);
        }
        fclose(fp);
    }
    else
        ok = false;

    return ok;
}

int
OSgetNumProcessors(const char *statPath)
{
    FILE *fp = statPath ? fopen(statPath, "r") : nullptr;
    if (!fp)
        return 0;
    int count = 0;
    bool lineStart = true;
    char line[1024];
    while (fgets(line, sizeof(line), fp))
    {
        // The digit test passes over the "cpu" line that holds the totals: "cpu0" and "cpu1" count
        // as two, "cpu " does not.
        if (lineStart && strncmp(line, "cpu", 3) == 0 &&
            line[3] >= '0' && line[3] <= '9')
            count++;
        // A piece without a newline means the next fgets continues the same line, whose text must
        // not be tested as a line start.
        lineStart = strchr(line, '\n') != nullptr;
    }
    fclose(fp);
    return count > 0 ? count : 1;
}

bool
OSisLittleEndian()
{
    // A little-endian machine stores 1 as the bytes 01 00, so the first byte is 1; a big-endian
    // one gives 0.
    const uint16_t probe = 1;
    unsigned char first;
    memcpy(&first, &probe, 1);
    return first == 1;
}

bool
OSgetHostName(UT_CharString &name)
{
    char buffer[4096];
    if (gethostname(buffer, sizeof(buffer)) != 0)
    {
        name = "";
        return false;
    }
    // POSIX does not promise a terminator when the name is cut to fit.
    buffer[sizeof(buffer) - 1] = '\0';
    name = buffer;
    return true;
}

bool
OSgetSystemDescription(UT_CharString &text)
{
    struct utsname u;
    if (uname(&u) != 0)
    {
        text = "";
        return false;
    }
    text = u.sysname;
    text.append(' ');
    text.append(u.release);
    text.append(' ');
    text.append(u.machine);
    text.append(' ');
    text.append(u.version);
    return true;
}
