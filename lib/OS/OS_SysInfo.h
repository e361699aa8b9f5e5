#ifndef OS_SysInfo_h
#define OS_SysInfo_h

#include "UT_CharString.h"

#include <cstdint>

// Facts about the machine and the running process.

// Memory and swap figures in bytes, and the resident size of this process.
// All five are set to 0 first. True when both files could be read. The
// file names default to the kernel's and can be given for tests.
bool OSgetMemoryInfo(uint64_t &total, uint64_t &available,
                     uint64_t &swapTotal, uint64_t &swapFree,
                     uint64_t &processSize,
                     const char *meminfoPath = "/proc/meminfo",
                     const char *statmPath = "/proc/self/statm");

// The number of "cpuN" lines of the kernel's statistics (at least 1), or 0
// when the file cannot be read.
int OSgetNumProcessors(const char *statPath = "/proc/stat");

// Binary readers compare a stored byte-order flag with this.
bool OSisLittleEndian();

// The host's name; false with the string emptied on failure.
bool OSgetHostName(UT_CharString &name);

// System name, release, machine and version joined by blanks; false with
// the string emptied on failure.
bool OSgetSystemDescription(UT_CharString &text);

#endif
