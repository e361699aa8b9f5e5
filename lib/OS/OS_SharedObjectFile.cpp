/*
 * Decides whether a file can be handed to the dynamic loader by opening it, recording its identity
 * and measuring how far its ELF headers say it extends. check() resets the object, opens the path,
 * takes size, device, inode and time from the descriptor, then leaves the verdict to
 * checkHeaders(). Refusals on the way go through fail(), which stores the sentence for the user
 * and returns false. isUnchanged() relies on the descriptor and values that check() left behind,
 * so it is meaningful only after check() and before close().
 */
#include "OS_SharedObjectFile.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The ELF layout of this program: a plug-in must match it to be loaded.
#if UINTPTR_MAX > 0xffffffffu
typedef Elf64_Ehdr FileHeader;
typedef Elf64_Phdr ProgramHeader;
typedef Elf64_Shdr SectionHeader;
const unsigned char theClass = ELFCLASS64;
const int theBits = 64;
#else
typedef Elf32_Ehdr FileHeader;
typedef Elf32_Phdr ProgramHeader;
typedef Elf32_Shdr SectionHeader;
const unsigned char theClass = ELFCLASS32;
const int theBits = 32;
#endif

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
const unsigned char theByteOrder = ELFDATA2MSB;
#else
const unsigned char theByteOrder = ELFDATA2LSB;
#endif

// The processor this program was built for; 0 where the build names none
// here, and then any processor passes (the loader still refuses a wrong
// one, with its own words).
#if defined(__x86_64__)
const int theMachine = EM_X86_64;
#elif defined(__i386__)
const int theMachine = EM_386;
#elif defined(__aarch64__)
const int theMachine = EM_AARCH64;
#elif defined(__arm__)
const int theMachine = EM_ARM;
#elif defined(__riscv)
const int theMachine = EM_RISCV;
#elif defined(__powerpc64__)
const int theMachine = EM_PPC64;
#elif defined(__s390x__)
const int theMachine = EM_S390;
#else
const int theMachine = 0;
#endif

// Folds seconds and nanoseconds into one number so that times compare with a single ==; 2 s and 5
// ns become 2000000005.
int64_t
modifiedTime(const struct stat &st)
{
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Reads exactly size bytes at offset; false on a short read or an error.
bool
readAt(int fd, void *out, size_t size, int64_t offset)
{
    char *to = static_cast<char *>(out);
    // pread may deliver fewer bytes than asked, so the loop advances the pointer and offset until
    // nothing is left. A return of 0 means the file ended early and counts as failure.
    while (size > 0)
    {
        const ssize_t n = pread(fd, to, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        to += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

std::string
number(int64_t value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    return text;
}

// Called only for types other than ET_DYN, so the default covers ET_NONE and unknown values.
const char *
typeName(unsigned type)
{
    switch (type)
    {
    case ET_EXEC:
        return "a program";
    case ET_REL:
        return "an object file that is not linked yet";
    case ET_CORE:
        return "a core dump";
    default:
        return "no shared object";
    }
}
} // namespace

OS_SharedObjectFile::~OS_SharedObjectFile()
{
    close();
}

void
OS_SharedObjectFile::close()
{
    if (myFd >= 0)
        ::close(myFd);
    // The reset to -1 makes repeated calls harmless: check() and the destructor both call this
    // whether or not a file is open.
    myFd = -1;
}

bool
OS_SharedObjectFile::fail(const char *reason)
{
    myReason = reason;
    return false;
}

bool
OS_SharedObjectFile::check(const char *path)
{
    // Earlier results go first, so one object can check several files in turn and a refusal never
    // shows the sizes of the previous one.
    close();
    myReason.clear();
    mySize = myReach = 0;
    myPath = path ? path : "";
    if (myPath.isEmpty())
        return fail("it has no name");

    // O_NONBLOCK: a FIFO named like a plug-in must not stop the program.
    myFd = ::open(myPath.buffer(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (myFd < 0)
    {
        const std::string why = std::string("it cannot be opened: ") + std::strerror(errno);
        return fail(why.c_str());
    }
    struct stat st;
    // Asking the descriptor rather than the path ties these values to the very file whose headers
    // are read next, even if the path is replaced meanwhile.
    if (fstat(myFd, &st) != 0)
    {
        const std::string why = std::string("it cannot be read: ") + std::strerror(errno);
        return fail(why.c_str());
    }
    if (!S_ISREG(st.st_mode))
        return fail("it is not a plain file");
    mySize = int64_t(st.st_size);
    myDevice = st.st_dev;
    myInode = st.st_ino;
    myModified = modifiedTime(st);
    return checkHeaders();
}

bool
OS_SharedObjectFile::checkHeaders()
{
    const std::string shortAt = "it is not a complete plug-in: it is cut short at " +
                                number(mySize) + " bytes";
    unsigned char ident[EI_NIDENT] = {0};
    // Files shorter than the identification bytes are read only as far as they go. An empty file
    // skips the read and is refused below, because 0 is less than SELFMAG.
    const size_t identSize = size_t(std::min<int64_t>(mySize, EI_NIDENT));
    if (identSize > 0 && !readAt(myFd, ident, identSize, 0))
        return fail((std::string("it cannot be read: ") + std::strerror(errno)).c_str());
    if (identSize < SELFMAG || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return fail("it is not a plug-in: it is not a shared object (ELF) file");
    if (mySize < int64_t(sizeof(FileHeader)))
    {
        myReach = int64_t(sizeof(FileHeader));
        return fail((shortAt + " (its header alone takes " + number(myReach) + ")").c_str());
    }
    // The class must be settled from the identification bytes before the whole header is read,
    // since the layout of FileHeader differs between 32 and 64 bits.
    if (ident[EI_CLASS] != theClass)
    {
        const int bits = ident[EI_CLASS] == ELFCLASS32 ? 32 : ident[EI_CLASS] == ELFCLASS64 ? 64 : 0;
        if (!bits)
            return fail("it is damaged: its header names no word size");
        return fail(("it is built for " + number(bits) + "-bit programs, and this program is " +
                     number(theBits) + "-bit")
                        .c_str());
    }
    if (ident[EI_DATA] != theByteOrder)
        return fail(ident[EI_DATA] == ELFDATA2MSB || ident[EI_DATA] == ELFDATA2LSB
                        ? "it is built for processors of the other byte order"
                        : "it is damaged: its header names no byte order");
    if (ident[EI_VERSION] != EV_CURRENT)
        return fail("it is damaged: its header is of an unknown ELF version");

    FileHeader header;
    if (!readAt(myFd, &header, sizeof(header), 0))
        return fail((std::string("it cannot be read: ") + std::strerror(errno)).c_str());
    if (header.e_type != ET_DYN)
        return fail((std::string("it is not a shared object: it is ") + typeName(header.e_type))
                        .c_str());
    if (theMachine && header.e_machine != theMachine)
        return fail(("it is built for another kind of processor (ELF machine " +
                     number(header.e_machine) + "; this program's is " + number(theMachine) + ")")
                        .c_str());
    // The table is read straight into an array of ProgramHeader, so the entry size in the file
    // must equal the size of the struct.
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader))
        return fail("it is damaged: its program headers are missing or malformed");

    // Every length below comes from the file: each is checked against the
    // file's size before anything is read or allocated for it.
    const uint64_t size = uint64_t(mySize);
    uint64_t reach = sizeof(FileHeader);
    bool malformed = false;
    // Tracks the furthest byte any declared part needs. The test is written as a subtraction
    // because the sum could wrap: offset UINT64_MAX - 10 with length 11 would give 0 and look
    // harmless.
    auto extend = [&](uint64_t offset, uint64_t length) {
        if (offset > UINT64_MAX - length)
            malformed = true;
        else
            reach = std::max(reach, offset + length);
    };
    // e_phnum has 16 bits, so this product cannot overflow and the allocation below stays within a
    // few megabytes.
    const uint64_t tableSize = uint64_t(header.e_phnum) * sizeof(ProgramHeader);
    extend(header.e_phoff, tableSize);
    // A table that ends past the file is not read; reach already exceeds size then, and the
    // comparison at the end refuses the file. Testing malformed first keeps this sum from
    // wrapping.
    if (!malformed && header.e_phoff + tableSize <= size)
    {
        std::vector<ProgramHeader> programs(header.e_phnum);
        if (!readAt(myFd, programs.data(), size_t(tableSize), int64_t(header.e_phoff)))
            return fail((std::string("it cannot be read: ") + std::strerror(errno)).c_str());
        // A segment with no bytes in the file (all zero-filled memory) maps
        // nothing of it.
        for (const ProgramHeader &p : programs)
            if (p.p_type == PT_LOAD && p.p_filesz > 0)
                extend(p.p_offset, p.p_filesz);
    }
    // The loader does not read the section headers, but a file whose table
    // lies past its end is a copy that was never finished.
    if (header.e_shoff != 0 && header.e_shnum != 0)
    {
        if (header.e_shentsize != sizeof(SectionHeader))
            return fail("it is damaged: its section headers are malformed");
        extend(header.e_shoff, uint64_t(header.e_shnum) * sizeof(SectionHeader));
    }
    if (malformed)
        return fail("it is damaged: its headers name parts beyond any file");
    // Clamped so that a huge unsigned reach does not turn negative in the signed member.
    myReach = int64_t(std::min<uint64_t>(reach, uint64_t(INT64_MAX)));
    // With a size of 5000, a load segment at offset 4096 of 2000 bytes gives a reach of 6096 and
    // is refused; a reach equal to the size passes.
    if (reach > size)
        return fail((shortAt + " (its parts reach " + number(myReach) + " bytes)").c_str());
    return true;
}

bool
OS_SharedObjectFile::isUnchanged() const
{
    // A refusal after the file was opened leaves the descriptor open, so a true result speaks of
    // the file's identity, not of the verdict of check().
    if (myFd < 0 || myPath.isEmpty())
        return false;
    struct stat now, named;
    // Both lookups are needed: fstat notices the open file being rewritten in place, stat notices
    // another file put under the same name. While the descriptor is open the inode number cannot
    // be reused, so a match really is the same file.
    if (fstat(myFd, &now) != 0 || stat(myPath.buffer(), &named) != 0)
        return false;
    return now.st_dev == myDevice && now.st_ino == myInode && named.st_dev == myDevice &&
           named.st_ino == myInode && int64_t(now.st_size) == mySize &&
           modifiedTime(now) == myModified;
}
