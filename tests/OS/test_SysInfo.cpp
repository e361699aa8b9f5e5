/*
 * Checks the system queries, library loading, network addresses and big-block allocator against
 * both fixture files and the running Linux machine. Figures known beforehand come from fixtures
 * under theData and are compared exactly; figures that depend on the machine are only bounded. The
 * allocator tests go below the interface: they read the size stored in front of a block and ask
 * the kernel whether its pages are still mapped. countingHook reports through two globals, so a
 * count has to be reset before the step that checks it.
 */
#include "OS_BigAlloc.h"
#include "OS_DynamicLibrary.h"
#include "OS_IPAddress.h"
#include "OS_SocketAddress.h"
#include "OS_SysInfo.h"
#include "OSTestUtil.h"

#include <gtest/gtest.h>

#include <sys/sysinfo.h>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const std::string theData = VONK_TEST_DATA_DIR;

TEST(SysInfo, MemoryFiguresFromFixture)
{
    // The odd starting value 9 makes a figure that was never written show up as a mismatch.
    uint64_t total = 9, avail = 9, swapTotal = 9, swapFree = 9, size = 9;
    ASSERT_TRUE(OSgetMemoryInfo(total, avail, swapTotal, swapFree, size,
                                (theData + "/meminfo").c_str(),
                                (theData + "/statm").c_str()));
    EXPECT_EQ(total, 1000u * 1024);
    // Free + buffers + cached; MemAvailable and SwapCached are not taken.
    EXPECT_EQ(avail, 700u * 1024);
    EXPECT_EQ(swapTotal, 2048u * 1024);
    EXPECT_EQ(swapFree, 1024u * 1024);
    // The resident size (second statm figure), not the total size.
    EXPECT_EQ(size, 300u * uint64_t(sysconf(_SC_PAGESIZE)));
}

TEST(SysInfo, MemoryFiguresMissingFileAndRealSystem)
{
    uint64_t total = 9, avail = 9, swapTotal = 9, swapFree = 9, size = 9;
    // On failure the figures must come back as 0, not as the 9 they started with.
    EXPECT_FALSE(OSgetMemoryInfo(total, avail, swapTotal, swapFree, size,
                                 (theData + "/no_such_file").c_str(),
                                 (theData + "/statm").c_str()));
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(avail, 0u);

    ASSERT_TRUE(OSgetMemoryInfo(total, avail, swapTotal, swapFree, size));
    EXPECT_GT(total, 0u);
    EXPECT_LE(avail, total);
    EXPECT_GT(size, 0u);
}

TEST(SysInfo, ProcessorCount)
{
    EXPECT_EQ(OSgetNumProcessors((theData + "/stat_two_cpus").c_str()), 2);
    EXPECT_EQ(OSgetNumProcessors((theData + "/stat_summary_only").c_str()), 1);
    // An unreadable file gives 0, which a caller can tell apart from a machine with one processor.
    EXPECT_EQ(OSgetNumProcessors((theData + "/no_such_file").c_str()), 0);
    EXPECT_GE(OSgetNumProcessors(), 1);
}

TEST(SysInfo, HostAndSystem)
{
    EXPECT_TRUE(OSisLittleEndian());
    UT_CharString s;
    EXPECT_TRUE(OSgetHostName(s));
    EXPECT_FALSE(s.isEmpty());
    ASSERT_TRUE(OSgetSystemDescription(s));
    // Six characters are compared, the space included, so whatever follows the system name may
    // vary between machines.
    EXPECT_EQ(strncmp(s.buffer(), "Linux ", 6), 0);
}

TEST(DynamicLibrary, LoadFindClose)
{
    OS_DynamicLibrary lib;
    EXPECT_TRUE(lib.close());  // never opened
    EXPECT_EQ(lib.findSymbol("cos"), nullptr);  // nothing open: no global search

    ASSERT_TRUE(lib.open("libm.so.6")) << lib.getError();
    EXPECT_STREQ(lib.getPath(), "libm.so.6");
    typedef double (*Fn)(double);
    Fn fn = reinterpret_cast<Fn>(lib.findSymbol("cos"));
    ASSERT_NE(fn, nullptr);
    EXPECT_DOUBLE_EQ(fn(0.5), std::cos(0.5));
    EXPECT_EQ(lib.findSymbol("no_such_symbol_here"), nullptr);
    // This must stop the test on null, because strstr below may not be given a null pointer.
    ASSERT_NE(lib.getError(), nullptr);
    EXPECT_NE(strstr(lib.getError(), "no_such_symbol_here"), nullptr);
    EXPECT_TRUE(lib.close());
    // Closing a library that is already closed succeeds as well, so callers need not track whether
    // they did it.
    EXPECT_TRUE(lib.close());
    EXPECT_STREQ(OS_DynamicLibrary::getExtension(), "so");
}

TEST(DynamicLibrary, NotASharedObject)
{
    OS_DynamicLibrary lib;
    std::string path = theData + "/not_a_library.so";
    EXPECT_FALSE(lib.open(path.c_str()));
    ASSERT_NE(lib.getError(), nullptr);
    EXPECT_STREQ(lib.getError(), "it is not a plug-in: it is not a shared object (ELF) file");
    EXPECT_FALSE(lib.isOpen());
}

TEST(Network, AddressesAndText)
{
    UT_CharString s;
    // The address is a number with the first octet on top: 0x0A000001 is 0x0A, 0, 0, 1 and so
    // 10.0.0.1.
    OS_SocketAddress a(OS_IPAddress(0x0A000001), 80);
    a.toString(s);
    EXPECT_STREQ(s.buffer(), "10.0.0.1:80");
    a.toString(s);  // appends
    EXPECT_STREQ(s.buffer(), "10.0.0.1:8010.0.0.1:80");
    EXPECT_STREQ(OS_SocketAddress(OS_IPAddress(0xC0A80102), 65535).toString(),
                 "192.168.1.2:65535");

    EXPECT_EQ(a, OS_SocketAddress(OS_IPAddress(0x0A000001), 80));
    EXPECT_NE(a, OS_SocketAddress(OS_IPAddress(0x0A000001), 81));
    EXPECT_NE(a, OS_SocketAddress(OS_IPAddress(0x0A000002), 80));

    OS_IPAddress ip;
    ASSERT_TRUE(OS_IPAddress::lookup("127.0.0.1", ip));
    EXPECT_EQ(ip.getAddress(), 0x7F000001u);
    ASSERT_TRUE(OS_IPAddress::lookup("localhost", ip));
    // Only the first octet is compared, since the shift by 24 drops the other three: 0x7F000001 >>
    // 24 is 127.
    EXPECT_EQ(ip.getAddress() >> 24, 127u);
    EXPECT_FALSE(OS_IPAddress::lookup("", ip));
    ip.toString(s);
    EXPECT_EQ(strncmp(s.buffer(), "127.", 4), 0);
}

// The hook is a plain function that receives nothing but the byte count, so its results have to
// travel through these globals.
uint64_t theHookBytes = 0;
int theHookCalls = 0;
void countingHook(uint64_t bytes)
{
    theHookBytes = bytes;
    theHookCalls++;
}

TEST(BigAlloc, HeaderHookAndZeroedMemory)
{
    OSsetBigAllocHook(countingHook);
    theHookCalls = 0;
    unsigned char *p = static_cast<unsigned char *>(OS_BigAlloc(100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(theHookCalls, 1);
    // The hook is told the whole size, header included, not the 100 bytes asked for.
    EXPECT_EQ(theHookBytes, 100u + OS_BIG_ALLOC_HEADER);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0);
    uint64_t stored;
    // The whole size sits at the very start of the header as 64 bits; memcpy reads it without
    // treating the bytes as another type.
    memcpy(&stored, p - OS_BIG_ALLOC_HEADER, sizeof(stored));
    EXPECT_EQ(stored, 100u + OS_BIG_ALLOC_HEADER);
    memset(p, 0xAB, 100);
    OS_BigFree(p);
    OS_BigFree(nullptr);

    // A size beyond 4 GiB keeps its full width in the header.
    const uint64_t big = (uint64_t(1) << 32) + 4096;
    // The request is 4294971392 bytes; a 32-bit field would keep only the 4096 of it.
    p = static_cast<unsigned char *>(OS_BigAlloc(big));
    ASSERT_NE(p, nullptr);
    memcpy(&stored, p - OS_BIG_ALLOC_HEADER, sizeof(stored));
    EXPECT_EQ(stored, big + OS_BIG_ALLOC_HEADER);
    EXPECT_EQ(theHookBytes, big + OS_BIG_ALLOC_HEADER);
    // Writing the last byte proves the far end is mapped, without filling 4 GiB of memory.
    p[big - 1] = 1;
    OS_BigFree(p);

    // A size whose total would wrap around fails before anything is mapped.
    theHookCalls = 0;
    std::string out = captureStdout([] { EXPECT_EQ(OS_BigAlloc(UINT64_MAX - 10), nullptr); });
    // rfind with position 0 tests for a prefix, so the size and reason printed after it are not
    // compared.
    EXPECT_EQ(out.rfind("OS_BigAlloc: mmap failed to map size ", 0), 0u) << out;
    EXPECT_EQ(theHookCalls, 0);

    // A block larger than the machine's memory and swap is refused before
    // it is mapped, instead of being promised and killing the program when
    // its pages are touched.
    struct sysinfo info = {};
    // The totals are counted in units of mem_unit bytes, so they become bytes only after the
    // multiplication; a unit of 0 is taken as 1.
    ASSERT_EQ(sysinfo(&info), 0);
    const uint64_t machine =
        (uint64_t(info.totalram) + uint64_t(info.totalswap)) * (info.mem_unit ? info.mem_unit : 1);
    out = captureStdout([&] { EXPECT_EQ(OS_BigAlloc(machine + 4096), nullptr); });
    EXPECT_EQ(out.rfind("OS_BigAlloc: mmap failed to map size ", 0), 0u) << out;
    EXPECT_EQ(theHookCalls, 0);

    // Without the hook an allocation must still work and leave the count at 0. Taking it out also
    // keeps it from running in later tests.
    OSsetBigAllocHook(nullptr);
    p = static_cast<unsigned char *>(OS_BigAlloc(1));
    EXPECT_EQ(theHookCalls, 0);
    OS_BigFree(p);
}

// Blocks the size of whole images (several huge pages and a ragged end)
// read as zero throughout, and freeing one gives its pages back to the
// system at once: nothing of the mapping is left to reuse.
TEST(BigAlloc, ImageSizedBlockZeroedAndUnmappedOnFree)
{
    const uint64_t sizes[] = {(uint64_t(8) << 20) + 100, uint64_t(2048) * 1556 * 6};
    const long page = sysconf(_SC_PAGESIZE);
    for (uint64_t size : sizes)
    {
        unsigned char *p = static_cast<unsigned char *>(OS_BigAlloc(size));
        ASSERT_NE(p, nullptr);
        // A step just under 4096 lands in each 4 KiB page at a shifting offset. The last byte is
        // checked on its own because the steps may miss it.
        for (uint64_t i = 0; i < size; i += 4093)
            ASSERT_EQ(p[i], 0) << "byte " << i << " of " << size;
        ASSERT_EQ(p[size - 1], 0);
        memset(p, 0x5A, size_t(size));

        // mincore accepts only an address on a page boundary, so the test relies on the header
        // lying at the start of the mapping.
        unsigned char *start = p - OS_BIG_ALLOC_HEADER;
        const size_t mapped = size_t(size + OS_BIG_ALLOC_HEADER);
        // mincore writes one byte per page, so the count is rounded up: with 4096-byte pages, 4097
        // bytes need 2 entries.
        std::vector<unsigned char> resident(size_t((mapped + page - 1) / page));
        ASSERT_EQ(mincore(start, mapped, resident.data()), 0);
        OS_BigFree(p);
        // Clearing errno keeps an old value from passing for the new one. ENOMEM is how mincore
        // reports unmapped pages; start is only handed over as an address and never read through.
        // Anything mapped between the free and this call could take the same range and upset the
        // check.
        errno = 0;
        EXPECT_EQ(mincore(start, mapped, resident.data()), -1) << size;
        EXPECT_EQ(errno, ENOMEM) << size;
    }
}

} // namespace
