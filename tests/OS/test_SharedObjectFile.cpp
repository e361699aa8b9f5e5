/*
 * Checks that OS_SharedObjectFile accepts a complete shared object and refuses damaged, foreign or
 * truncated ones with an exact reason. SetUp reads the maths library into myBytes; tests change a
 * copy of those bytes, write it to a temporary directory and check that file. Each refused file is
 * also given to OS_DynamicLibrary, which must stay closed and report the same reason. The expected
 * texts assume a 64-bit little-endian x86 build.
 */
#include "OS_DynamicLibrary.h"
#include "OS_SharedObjectFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <link.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Copies of a shared object of this machine (the maths library the test
// links), each changed in one way, checked before any loader sees them.
class SharedObjectFile : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_elf_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        // The library is loaded only to learn where it lies on this machine: dladdr on one of its
        // functions gives the file name, whatever directory the system uses.
        void *maths = dlopen("libm.so.6", RTLD_NOW);
        ASSERT_NE(maths, nullptr);
        Dl_info info{};
        ASSERT_NE(dladdr(dlsym(maths, "cos"), &info), 0);
        ASSERT_NE(info.dli_fname, nullptr);
        // The file is opened before dlclose, because the name in info belongs to the loaded
        // library and may vanish with it.
        std::ifstream in(info.dli_fname, std::ios::binary);
        myBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        dlclose(maths);
        // Guards the header accesses below, which need at least a whole ELF header in the string.
        ASSERT_GT(myBytes.size(), sizeof(ElfW(Ehdr)));
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // The temporary stream is closed when its statement ends, so the file is complete by the time
    // the path is returned. An existing file of that name is replaced.
    std::string write(const std::string &name, const std::string &bytes) const
    {
        const std::string path = myDir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The reference points into the string's own buffer: changes through it alter the bytes, and
    // resizing the string may leave it dangling.
    ElfW(Ehdr) &header(std::string &bytes) const
    {
        return *reinterpret_cast<ElfW(Ehdr) *>(&bytes[0]);
    }

    std::string myDir;
    std::string myBytes;
};

// A whole copy passes (the programs' tests load whole plug-ins through the
// same check); each fault is refused with its reason, and the loader is
// never reached for it.
TEST_F(SharedObjectFile, RefusesWhatWouldNotLoadWhole)
{
    const std::string whole = write("whole.so", myBytes);
    OS_SharedObjectFile file;
    ASSERT_TRUE(file.check(whole.c_str())) << file.getReason();
    EXPECT_TRUE(file.isUnchanged());
    // The reach is where the furthest part named by the headers ends. In this library that is the
    // very end of the file, which is why even one missing byte is noticed below.
    EXPECT_EQ(file.getReach(), int64_t(myBytes.size()));

    const std::string size = std::to_string(myBytes.size());
    // Each change breaks one thing, and the reason shows which check caught it. Cut to 40 bytes,
    // the file still starts with the ELF mark but cannot hold the 64-byte header, so it counts as
    // cut short; an empty file has no mark and is no plug-in at all. Program headers moved to the
    // end of the file reach past it by their count times the size of one, and that sum appears in
    // the text.
    struct Case
    {
        const char *what;
        std::function<void(std::string &)> change;
        std::string reason;
    } cases[] = {
        {"cut inside the header", [](std::string &b) { b.resize(40); },
         "it is not a complete plug-in: it is cut short at 40 bytes (its header alone takes " +
             std::to_string(sizeof(ElfW(Ehdr))) + ")"},
        {"cut at 4096 bytes", [](std::string &b) { b.resize(4096); },
         "it is not a complete plug-in: it is cut short at 4096 bytes (its parts reach " + size +
             " bytes)"},
        {"one byte short", [](std::string &b) { b.pop_back(); },
         "it is not a complete plug-in: it is cut short at " +
             std::to_string(myBytes.size() - 1) + " bytes (its parts reach " + size + " bytes)"},
        {"empty", [](std::string &b) { b.clear(); },
         "it is not a plug-in: it is not a shared object (ELF) file"},
        {"text", [](std::string &b) { b = "not a shared object\n"; },
         "it is not a plug-in: it is not a shared object (ELF) file"},
        {"other word size", [](std::string &b) { b[EI_CLASS] = ELFCLASS32; },
         "it is built for 32-bit programs, and this program is 64-bit"},
        {"other byte order", [](std::string &b) { b[EI_DATA] = ELFDATA2MSB; },
         "it is built for processors of the other byte order"},
        {"a program", [this](std::string &b) { header(b).e_type = ET_EXEC; },
         "it is not a shared object: it is a program"},
        {"other processor", [this](std::string &b) { header(b).e_machine = EM_SPARC; },
         "it is built for another kind of processor (ELF machine 2; this program's is " +
             std::to_string(int(EM_X86_64)) + ")"},
        {"malformed program headers", [this](std::string &b) { header(b).e_phentsize = 3; },
         "it is damaged: its program headers are missing or malformed"},
        {"program headers past the end",
         [this](std::string &b) { header(b).e_phoff = ElfW(Off)(b.size()); },
         "it is not a complete plug-in: it is cut short at " + size +
             " bytes (its parts reach " +
             std::to_string(myBytes.size() + header(myBytes).e_phnum * sizeof(ElfW(Phdr))) +
             " bytes)"},
        {"a segment that wraps around",
         [this](std::string &b) {
             // Adding the largest 64-bit value to a segment's offset overflows: 4096 plus 2^64-1
             // comes out as 4095, which would look well inside the file. The check has to notice
             // the overflow and not trust the sum.
             auto *p = reinterpret_cast<ElfW(Phdr) *>(&b[header(b).e_phoff]);
             for (int i = 0; i < header(b).e_phnum; ++i)
                 if (p[i].p_type == PT_LOAD)
                     p[i].p_filesz = ~ElfW(Xword)(0);
         },
         "it is damaged: its headers name parts beyond any file"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case starts from the unchanged bytes, so faults do not add up.
        std::string bytes = myBytes;
        c.change(bytes);
        const std::string path = write("changed.so", bytes);
        OS_SharedObjectFile checked;
        EXPECT_FALSE(checked.check(path.c_str()));
        EXPECT_EQ(checked.getReason(), c.reason);
        // The equal text shows that the refusal comes from the check; the system loader would word
        // its errors differently.
        OS_DynamicLibrary refused;
        EXPECT_FALSE(refused.open(path.c_str()));
        EXPECT_STREQ(refused.getError(), c.reason.c_str());
        EXPECT_FALSE(refused.isOpen());
    }
}

// What cannot be opened, or is no plain file, is said so; a file replaced
// or grown after its check is no longer the one that was checked.
TEST_F(SharedObjectFile, OpeningAndChanges)
{
    OS_SharedObjectFile file;
    EXPECT_FALSE(file.check((myDir + "/missing.so").c_str()));
    EXPECT_STREQ(file.getReason(), "it cannot be opened: No such file or directory");
    EXPECT_FALSE(file.check(myDir.c_str()));
    EXPECT_STREQ(file.getReason(), "it is not a plain file");
    // A blocking open of a FIFO for reading waits until a writer comes, and there is none here.
    // The test therefore also shows that check() does not hang on one.
    const std::string fifo = myDir + "/fifo.so";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(file.check(fifo.c_str()));
    EXPECT_STREQ(file.getReason(), "it is not a plain file");

    const std::string path = write("grows.so", myBytes);
    ASSERT_TRUE(file.check(path.c_str())) << file.getReason();
    // Same file, four bytes longer: the name still leads to it, but its size has changed since the
    // check.
    std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    EXPECT_FALSE(file.isUnchanged());

    // A new check takes the grown file as the reference, so the next change is measured from here.
    // Bytes after the last part do no harm: only a file shorter than its reach is cut short.
    ASSERT_TRUE(file.check(path.c_str())) << file.getReason();
    const std::string other = write("other.so", myBytes + "more");
    // The rename puts another file under the checked name.
    ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
    EXPECT_FALSE(file.isUnchanged());
    // After close() there is no checked file to compare with, so the answer is false.
    file.close();
    EXPECT_FALSE(file.isUnchanged());
}

} // namespace
