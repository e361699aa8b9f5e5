// The built-in device through the device host functions, PI_Device and
// PI_FileStream: open modes, positions, lengths, whole-file saves.

#include "OS_File.h"
#include "PI_Device.h"
#include "PI_FileMgr.h"
#include "PI_FileStream.h"
#include "PI_FileTestSupport.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Metadata.h"
#include "PI_OpenFile.h"
#include "PI_PluginImageReader.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
class PIFileDevices : public PI_FileFixture
{
protected:
    // A record naming the file, with the access flags (-1: not set).
    PI_Metadata *metadata(const std::string &file, int read, int write, int truncate)
    {
        PI_Metadata *md = fpiCreateMetadata();
        fpiSetFilename(md, file.c_str());
        if (read >= 0)
            fpiSetRead(md, read);
        if (write >= 0)
            fpiSetWrite(md, write);
        if (truncate >= 0)
            fpiSetTrunc(md, truncate);
        return md;
    }
};

// A device that can only open, close and read: positions are the host's.
int64_t theReadOnlyPosition = 0;
void *readOnlyOpen(PI_Metadata *) { theReadOnlyPosition = 0; return &theReadOnlyPosition; }
void readOnlyClose(void *) {}
int readOnlyIsOpen(void *) { return 1; }
int readOnlyLength(void *, int64_t *size) { *size = 1000; return 1; }
int64_t
readOnlyRead(void *, void *buffer, int64_t count)
{
    // 1000 bytes, each its position modulo 256.
    int64_t n = 0;
    for (; n < count && theReadOnlyPosition < 1000; ++n, ++theReadOnlyPosition)
        static_cast<unsigned char *>(buffer)[n] = static_cast<unsigned char>(theReadOnlyPosition);
    return n;
}
// A format plug-in that writes "new" when it opens a file for writing,
// "+" for each region and fails at the step asked for: it always closes
// the file it opened, as format plug-ins do on every path.
enum FailAt
{
    FAIL_NONE,
    FAIL_OPEN,
    FAIL_REGION,
    FAIL_CLOSE
};
FailAt theFailAt = FAIL_NONE;
int formatInit(int) { return 1; }
int formatCleanup() { return 1; }
void *
formatOpenWrite(PI_Metadata *file, PI_Metadata *)
{
    PI_OpenFile *open = fpiOpen(file);
    if (!open)
        return nullptr;
    fpiWrite(open, "new", 3);
    if (theFailAt == FAIL_OPEN)
    {
        fpiError("cannot write the header");
        fpiClose(open);
        return nullptr;
    }
    return open;
}
int
formatWriteRegion(void *handle, CPI_Image *)
{
    if (theFailAt == FAIL_REGION)
    {
        fpiError("cannot write the pixels");
        return 0;
    }
    return fpiWrite(static_cast<PI_OpenFile *>(handle), "+", 1) == 1;
}
int
formatClose(void *handle)
{
    fpiClose(static_cast<PI_OpenFile *>(handle));
    return theFailAt == FAIL_CLOSE ? 0 : 1;
}
} // namespace

TEST_F(PIFileDevices, OpenModesCreateTruncateAndRefuse)
{
    struct Case
    {
        const char *what;
        int read, write, truncate;
        bool existing;      // the file holds "old" before the open
        bool opens;
        const char *after;  // the file's content after open and close; null: absent
        const char *error;  // the report, or ""
    } cases[] = {
        {"read write keeps and creates", 1, 1, 0, true, true, "old", ""},
        {"read write creates a missing file", 1, 1, 0, false, true, "", ""},
        {"write only with truncate empties", 0, 1, 1, true, true, "", ""},
        {"write only without truncate keeps", 0, 1, 0, true, true, "old", ""},
        {"read only of a missing file", 1, 0, 0, false, false, nullptr,
         "Unable to open file '@' because : 'No such file or directory'"},
        {"flags not set", -1, -1, -1, true, false, "old", "No File Access Modes Were Set!"},
        {"both flags false", 0, 0, 1, true, false, "old", "No File Access Modes Were Set!"},
    };
    int n = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string file = path("f" + std::to_string(n++));
        if (c.existing)
            writeFile(file, "old");
        PI_Metadata *md = metadata(file, c.read, c.write, c.truncate);
        PI_OpenFile *opened = fpiOpen(md);
        EXPECT_EQ(opened != nullptr, c.opens);
        if (opened)
        {
            EXPECT_EQ(fpiIsOpen(opened), 1);
            fpiClose(opened);
        }
        fpiDeleteMetadata(md);
        if (c.after)
            EXPECT_EQ(readFile(file), c.after);
        else
            EXPECT_FALSE(exists(file));
        std::string expected = c.error;
        size_t at = expected.find('@');
        if (at != std::string::npos)
            expected.replace(at, 1, file);
        std::vector<std::string> errors = takeErrors();
        if (expected.empty())
            EXPECT_TRUE(errors.empty());
        else
            EXPECT_EQ(errors, std::vector<std::string>{expected});
    }

    // No name, and a name said to be a directory.
    PI_Metadata *md = fpiCreateMetadata();
    EXPECT_EQ(fpiOpen(md), nullptr);
    fpiSetFilename(md, dir().c_str());
    fpiSetRead(md, 1);
    fpiSetIsDir(md, 1);
    EXPECT_EQ(fpiOpen(md), nullptr);
    fpiDeleteMetadata(md);
    EXPECT_EQ(takeErrors(), (std::vector<std::string>{"No file specified", "Can't open a directory"}));
}

TEST_F(PIFileDevices, ReadsWritesAndPositionsThroughTheHandle)
{
    std::string file = path("data");
    writeFile(file, "0123456789");
    PI_Metadata *md = metadata(file, 1, 1, 0);
    PI_Device device("filesystem");
    ASSERT_TRUE(device.open(md));
    char device_name[64];
    ASSERT_TRUE(fpiGetDeviceName(md, device_name, sizeof(device_name)));
    EXPECT_STREQ(device_name, "filesystem");

    int64_t size = 0;
    EXPECT_TRUE(device.getLength(&size));
    EXPECT_EQ(size, 10);
    char buffer[8] = {};
    EXPECT_EQ(device.read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(device.getPosition(), 4);
    EXPECT_EQ(device.setPosition(-2, 2), 8);
    EXPECT_EQ(device.read(buffer, 8), 2); // end of file stops the read
    EXPECT_EQ(device.setPosition(3, 0), 3);
    EXPECT_EQ(device.write("abc", 3), 3);
    EXPECT_EQ(device.setPosition(1, 1), 7);
    EXPECT_EQ(device.setPosition(5, 3), -1); // no such whence
    EXPECT_EQ(device.getPosition(), 7);
    device.sync();
    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(readFile(file), "012abc6789");
    fpiDeleteMetadata(md);
    EXPECT_TRUE(takeErrors().empty());

    // Null files answer the neutral values.
    EXPECT_EQ(fpiIsOpen(nullptr), 0);
    EXPECT_EQ(fpiSetPosition(nullptr, 0, 0), -1);
    EXPECT_EQ(fpiGetPosition(nullptr), 0);
    EXPECT_EQ(fpiRead(nullptr, buffer, 1), 0);
    EXPECT_EQ(fpiFileLength(nullptr, &size), 0);
    EXPECT_EQ(fpiGetMetadataForOpen(file.c_str(), nullptr, 0.0f), nullptr);
}

TEST_F(PIFileDevices, PlainFilesOpenForReadingAreMappedReadOnly)
{
    std::string file = path("mapped");
    writeFile(file, "0123456789");
    std::string empty = path("empty");
    writeFile(empty, "");

    // Read only: the whole file, the same bytes on every request, and the
    // position of reads is not moved by mapping.
    PI_Metadata *md = metadata(file, 1, 0, 0);
    PI_OpenFile *opened = fpiOpen(md);
    ASSERT_NE(opened, nullptr);
    char first[2] = {};
    EXPECT_EQ(fpiRead(opened, first, 2), 2);
    int64_t size = -1;
    const void *bytes = PImapFile(opened, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(std::string(static_cast<const char *>(bytes), size_t(size)), "0123456789");
    int64_t again = 0;
    EXPECT_EQ(PImapFile(opened, &again), bytes);
    EXPECT_EQ(again, 10);
    EXPECT_EQ(fpiGetPosition(opened), 2);
    EXPECT_EQ(PImapFile(opened, nullptr), nullptr);
    fpiClose(opened);
    fpiDeleteMetadata(md);

    // Not mapped: files open for writing, empty files, devices without a
    // map, no file.
    struct Case
    {
        std::string name;
        int read, write;
    } cases[] = {{file, 1, 1}, {file, 0, 1}, {empty, 1, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name + " " + std::to_string(c.read) + std::to_string(c.write));
        md = metadata(c.name, c.read, c.write, 0);
        opened = fpiOpen(md);
        ASSERT_NE(opened, nullptr);
        size = -1;
        EXPECT_EQ(PImapFile(opened, &size), nullptr);
        EXPECT_EQ(size, 0);
        fpiClose(opened);
        fpiDeleteMetadata(md);
    }
    EXPECT_EQ(readFile(file), "0123456789");

    CPI_DeviceInfo info = {};
    info.name = "nomap";
    info.label = "No map";
    info.open = readOnlyOpen;
    info.close = readOnlyClose;
    info.isOpen = readOnlyIsOpen;
    info.read = readOnlyRead;
    ASSERT_EQ(fpiRegisterDevice(&info), 1);
    md = fpiCreateMetadata();
    fpiSetDeviceName(md, "nomap");
    opened = fpiOpen(md);
    ASSERT_NE(opened, nullptr);
    size = -1;
    EXPECT_EQ(PImapFile(opened, &size), nullptr);
    EXPECT_EQ(size, 0);
    fpiClose(opened);
    fpiDeleteMetadata(md);
    fpiUnregisterDevice("nomap");
    EXPECT_EQ(PImapFile(nullptr, &size), nullptr);
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(PIFileDevices, WithoutSeekingThePositionMovesForwardByReading)
{
    CPI_DeviceInfo info = {};
    info.name = "readonly";
    info.label = "Read only";
    info.open = readOnlyOpen;
    info.close = readOnlyClose;
    info.isOpen = readOnlyIsOpen;
    info.length = readOnlyLength;
    info.read = readOnlyRead;
    ASSERT_EQ(fpiRegisterDevice(&info), 1);

    PI_Metadata *md = fpiCreateMetadata();
    fpiSetDeviceName(md, "readonly");
    PI_OpenFile *file = fpiOpen(md);
    ASSERT_NE(file, nullptr);
    struct Step
    {
        int64_t offset;
        int whence;
        int64_t result;
        int64_t position;
    } steps[] = {
        {100, 0, 100, 100}, // skips by reading
        {50, 0, -1, 100},   // never backwards
        {20, 1, 120, 120},  // from the current position
        {-10, 2, 990, 990}, // from the end the device's length gives
        {0, 1, 990, 990},
        {5, 7, -1, 990},    // no such whence
        {0, 2, 1000, 1000},
        {50, 1, 1000, 1000}, // the end of the data stops the skip
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(std::to_string(s.offset) + " whence " + std::to_string(s.whence));
        EXPECT_EQ(fpiSetPosition(file, s.offset, s.whence), s.result);
        EXPECT_EQ(fpiGetPosition(file), s.position);
    }
    // A device without write writes nothing and keeps the position.
    EXPECT_EQ(fpiWrite(file, "x", 1), 0);
    EXPECT_EQ(fpiGetPosition(file), 1000);
    fpiClose(file);
    fpiDeleteMetadata(md);
    fpiUnregisterDevice("readonly");
}

TEST_F(PIFileDevices, UnknownDevicesFallBackToTheBuiltIn)
{
    std::string file = path("plain");
    writeFile(file, "abc");
    testing::internal::CaptureStdout();
    PI_Device named("nosuchdevice");
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Device Plugin 'nosuchdevice' doesn't exist or is invalid!\n");
    PI_Metadata *md = metadata(file, 1, 0, 0);
    ASSERT_TRUE(named.open(md));
    char buffer[4] = {};
    EXPECT_EQ(named.read(buffer, 3), 3);
    EXPECT_STREQ(buffer, "abc");
    fpiDeleteMetadata(md);

    // fpiOpen falls back silently.
    md = metadata(file, 1, 0, 0);
    fpiSetDeviceName(md, "nosuchdevice");
    testing::internal::CaptureStdout();
    PI_OpenFile *opened = fpiOpen(md);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(opened, nullptr);
    fpiClose(opened);
    fpiDeleteMetadata(md);
}

// A whole-file save goes to a new file that replaces the old one only at
// the close, and only when every write succeeded.
TEST_F(PIFileDevices, SavesReplaceTheWholeFileOnlyWhenEverythingWasWritten)
{
    std::string file = path("project.vonk");
    writeFile(file, "old content");
    chmod(file.c_str(), 0640);

    PI_FileStream stream;
    ASSERT_TRUE(stream.openWrite(file.c_str(), "filemanager"));
    *static_cast<OS_Stream *>(&stream) << "new content";
    // The old file is untouched until the stream closes; the new one is
    // the owner's alone while it is written.
    EXPECT_EQ(readFile(file), "old content");
    EXPECT_EQ(listNames(dir()).size(), 2u);
    struct stat st;
    for (const std::string &name : listNames(dir()))
        if (name != "project.vonk")
        {
            ASSERT_EQ(stat(path(name.c_str()).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
        }
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(readFile(file), "new content");
    EXPECT_EQ(listNames(dir()), std::vector<std::string>{"project.vonk"});
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A file saved where there was none gets the mode of a new file.
    {
        PI_FileStream fresh;
        ASSERT_TRUE(fresh.openWrite(path("fresh.vonk").c_str(), "filemanager"));
        *static_cast<OS_Stream *>(&fresh) << "x";
        EXPECT_TRUE(fresh.close());
        ASSERT_EQ(stat(path("fresh.vonk").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, OSnewFileMode());
        unlink(path("fresh.vonk").c_str());
    }

    // A write that fails (the file-size limit) leaves the old file alone,
    // removes the new one and fails the close.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 4;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ASSERT_TRUE(stream.openWrite(file.c_str(), "filemanager"));
    EXPECT_LT(stream.write("far too long", 12), 12);
    bool closed = stream.close();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(closed);
    EXPECT_EQ(readFile(file), "new content");
    EXPECT_EQ(listNames(dir()), std::vector<std::string>{"project.vonk"});
    EXPECT_FALSE(takeErrors().empty());

    // A link is kept; the file it points at gets the new content.
    std::string target = path("target.vonk");
    std::string link = path("link.vonk");
    writeFile(target, "target");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(stream.openWrite(link.c_str(), "filemanager"));
    *static_cast<OS_Stream *>(&stream) << "through the link";
    EXPECT_TRUE(stream.close());
    struct stat lst;
    ASSERT_EQ(lstat(link.c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
    EXPECT_EQ(readFile(target), "through the link");
}

TEST_F(PIFileDevices, StreamsOpenOnceAndReadText)
{
    std::string file = path("a.pref");
    writeFile(file, "line one\nline two\n");
    PI_FileStream stream;
    ASSERT_TRUE(stream.openRead(file.c_str(), "filemanager"));
    EXPECT_FALSE(stream.openRead(file.c_str(), "filemanager"));
    EXPECT_EQ(stream.getLength(), 18);
    char text[32] = {};
    EXPECT_EQ(stream.read(text, sizeof(text) - 1), 18);
    EXPECT_STREQ(text, "line one\nline two\n");
    EXPECT_EQ(stream.getError(), nullptr);
    float time = -1.0f;
    EXPECT_TRUE(fpiGetParmEvalTime(stream.getMetadata(), &time));
    EXPECT_EQ(time, 0.0f);
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(stream.getDevice(), nullptr);
    EXPECT_EQ(stream.read(text, 1), 0);

    // A failed open keeps the device until the stream is closed.
    ASSERT_FALSE(stream.openRead(path("missing").c_str(), "filemanager"));
    EXPECT_NE(stream.getDevice(), nullptr);
    EXPECT_FALSE(stream.openRead(file.c_str(), "filemanager"));
    EXPECT_FALSE(stream.close());
    EXPECT_TRUE(stream.openRead(file.c_str(), "filemanager"));

    // Writing creates a missing file; variables in the name are expanded.
    setenv("PITESTDIR", dir().c_str(), 1);
    PI_FileStream out;
    ASSERT_TRUE(out.openWrite("$PITESTDIR/new.txt", "filemanager"));
    *static_cast<OS_Stream *>(&out) << "fresh";
    EXPECT_TRUE(out.close());
    EXPECT_EQ(readFile(path("new.txt")), "fresh");
    unsetenv("PITESTDIR");
}

// A format plug-in's save through the built-in device replaces the target
// only when the plug-in succeeded at every step; otherwise the old file
// stays and the new one is removed, though the plug-in closed it.
TEST_F(PIFileDevices, FailedFormatSavesKeepTheOldFile)
{
    CPI_ImageReaderInfo info = {};
    info.name = "failing";
    info.initialize = formatInit;
    info.cleanup = formatCleanup;
    info.openWrite = formatOpenWrite;
    info.writeRegion = formatWriteRegion;
    info.close = formatClose;
    info.capabilities = 1;
    PI_PluginImageReader record(info);

    const struct
    {
        FailAt failAt;
        const char *content;
    } cases[] = {
        {FAIL_OPEN, "old"},
        {FAIL_REGION, "old"},
        {FAIL_CLOSE, "old"},
        {FAIL_NONE, "new+"},
    };
    const std::string file = path("frame.tif");
    for (const auto &c : cases)
    {
        writeFile(file, "old");
        theFailAt = c.failAt;
        PI_Metadata *md = metadata(file, -1, -1, -1);
        PI_ImageReader writer(&record);
        CPI_Image image = {};
        bool ok = writer.openWrite(nullptr, md, nullptr);
        ok = ok && writer.writeRegion(image);
        ok = writer.close() && ok;
        EXPECT_EQ(ok, c.failAt == FAIL_NONE) << c.failAt;
        EXPECT_EQ(readFile(file), c.content) << c.failAt;
        EXPECT_EQ(listNames(dir()), std::vector<std::string>{"frame.tif"}) << c.failAt;
        EXPECT_EQ(takeErrors().empty(), c.failAt == FAIL_NONE || c.failAt == FAIL_CLOSE)
            << c.failAt;
        fpiDeleteMetadata(md);
    }
    theFailAt = FAIL_NONE;
}
