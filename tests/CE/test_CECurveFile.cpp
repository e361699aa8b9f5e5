// The built-in curve file plug-in "vonkcurve", driven as a host drives it
// (PI_CurveIO over the plug-in manager's record): the file table of
// inputs, the exact bytes of an export, a device that fails to write, and
// a round trip through a real file chosen by its extension.

#include "CE_BuiltIns.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_FileTestSupport.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginDevice.h"
#include "PI_PluginMgr.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A device that holds one file in memory: what reads see (with a length
// that may be claimed apart from the bytes), and what writes make, up to a
// limit after which every write fails as on a full disk.
struct MemoryFile
{
    std::string content;
    // Any negative value means no claim, so memLength reports the real size of content. Zero or
    // more is reported as it stands, even when it disagrees with the bytes.
    int64_t claimedLength = -1;
    // The total number of bytes accepted over all writes, not per call; negative means no limit.
    int64_t writeLimit = -1;
    std::string written;
    // The offset of the next read. memOpen sets it back to 0, and it never passes the end of
    // content because memRead adds only what it copied.
    size_t position = 0;
    int opens = 0;
    int closes = 0;
};
// One global file, since the callbacks below ignore the handle they are given. SetUp replaces it
// with a fresh one, and tests that loop over cases do the same for each case.
MemoryFile theFile;

// Rewinds for reading but leaves written and the counters alone, so a test can look at them after
// the file is closed. The handle is the address of a global, and there is nothing to free.
void *
memOpen(PI_Metadata *)
{
    ++theFile.opens;
    theFile.position = 0;
    return &theFile;
}
void
memClose(void *)
{
    ++theFile.closes;
}
int
memIsOpen(void *)
{
    return 1;
}
int
memLength(void *, int64_t *size)
{
    *size = theFile.claimedLength >= 0 ? theFile.claimedLength : int64_t(theFile.content.size());
    return 1;
}
// Copies the least of the request, the bytes left and 7, so 24 bytes take at least four calls (7,
// 7, 7, 3). At the end of content it returns 0, even if the claimed length promises more.
int64_t
memRead(void *, void *buffer, int64_t count)
{
    // Short reads, to show that the reader goes on until it has all.
    const size_t n = std::min<size_t>({size_t(count), theFile.content.size() - theFile.position,
                                       size_t(7)});
    std::memcpy(buffer, theFile.content.data() + theFile.position, n);
    theFile.position += n;
    return int64_t(n);
}
// Takes what still fits under the limit and returns that count, so a full device shows as a short
// or zero count and not as a negative one. With a limit of 30 and 24 bytes written, the next write
// stores at most 6.
int64_t
memWrite(void *, const void *data, int64_t count)
{
    int64_t n = count;
    if (theFile.writeLimit >= 0)
        n = std::max<int64_t>(0, std::min<int64_t>(count, theFile.writeLimit -
                                                              int64_t(theFile.written.size())));
    theFile.written.append(static_cast<const char *>(data), size_t(n));
    return n;
}

class CECurveFile : public PI_FileFixture
{
protected:
    void SetUp() override
    {
        PI_FileFixture::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CE_BuiltIns::start());
        CPI_DeviceInfo info{};
        info.name = "memory";
        info.label = "Memory";
        info.open = &memOpen;
        info.close = &memClose;
        info.isOpen = &memIsOpen;
        info.length = &memLength;
        info.read = &memRead;
        info.write = &memWrite;
        ASSERT_TRUE(PI_PluginMgr::get()->addDevice(new PI_PluginDevice(info)));
        // Clears whatever an earlier test left in the global file.
        theFile = MemoryFile();
        // The tests that pass md reach the memory device through the DEVICE entry, which matches
        // info.name above. The round trip builds its own metadata without that entry.
        md.setString("FILENAME", "curves.vkc");
        md.setString("DEVICE", "memory");
    }
    void TearDown() override
    {
        CE_BuiltIns::stop();
        PI_FileFixture::TearDown();
    }

    // Keeps the order and the duplicates of the list, so the tests can compare both.
    std::vector<std::string> names(const PI_CurveIDList &ids)
    {
        std::vector<std::string> out;
        for (int i = 0; i < ids.size(); ++i)
            out.push_back(ids.get(i));
        return out;
    }

    PI_Metadata md;
    const std::string header = "// Vonk Curve Exporter\n\n";
};

TEST_F(CECurveFile, RegistersTheRecord)
{
    // The pointer belongs to the manager's record and is not used again after the stop below.
    PI_PluginCurveIO *record = PI_PluginMgr::get()->findCurveIO("vonkcurve");
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->getInfo().label, "Vonk Curve");
    EXPECT_STREQ(record->getInfo().vendor, "Tarnwick");
    EXPECT_STREQ(record->getInfo().version, "1.0");
    EXPECT_STREQ(record->getExtensionText(), "vkc;vonkcurve");
    EXPECT_TRUE(record->matchesExtension("VKC"));
    EXPECT_EQ(std::string(CE_BuiltIns::getHeader()), header);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(CE_BuiltIns::start()) << "a second copy is refused";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Pre-existing curve io plugin by that name 'vonkcurve'\n");
    // The refused start has not disturbed the first registration: a single stop is enough to
    // remove the record.
    CE_BuiltIns::stop();
    EXPECT_EQ(PI_PluginMgr::get()->findCurveIO("vonkcurve"), nullptr);
    // Registers the plug-in again, so that TearDown finds the state SetUp made.
    ASSERT_TRUE(CE_BuiltIns::start());
}

TEST_F(CECurveFile, ReadsWhatTheFileHolds)
{
    // A case with no errors must open, and one with errors must not. The wrong header is 24 bytes
    // long like the right one, so it fails on its text and not on its length. The claim of 30 ends
    // just after "a: 1;\n" (24 + 6), which hides the second curve. The claim above 16 MiB comes
    // with a tiny content, so the length alone must cause the refusal.
    struct Case
    {
        const char *what;
        std::string content;
        int64_t claimed;
        std::vector<std::string> ids;
        std::vector<std::string> errors;
    } cases[] = {
        {"just the header", header, -1, {}, {}},
        {"under 24 bytes", "// Vonk Curve", -1, {}, {"Couldn't read Vonk Curve header info!"}},
        {"a wrong header", "// Some Curve Exporter\n\na: 1;\n", -1, {},
         {"This is not a valid vonk curve file!"}},
        {"two curves of one name", header + "a: 1;\nb: 2;\na: 3;\n", -1, {"a", "b", "a"}, {}},
        {"no final line feed", header + "a: 1;\nb: 2;", -1, {"a"}, {}},
        {"a line without a colon and an empty line", header + "junk\n\nb: 2;\n", -1, {"b"}, {}},
        {"a colon later in the text", header + "c: {a:b};\n", -1, {"c"}, {}},
        {"a length above 16 MiB", header + "a: 1;\n", (int64_t(16) << 20) + 1, {},
         {"This vonk curve file is larger than 16 MiB!"}},
        {"fewer bytes than the length claims", header + "a: 1;\nb: 2", 4096, {"a"}, {}},
        {"more bytes than the length claims", header + "a: 1;\nb: 2;\n", 30, {"a"}, {}},
    };
    for (const Case &c : cases)
    {
        // A fresh file for each case also sets the open and close counts back to 0.
        theFile = MemoryFile();
        theFile.content = c.content;
        theFile.claimedLength = c.claimed;
        PI_CurveIO io("vonkcurve");
        PI_CurveIDList ids;
        const bool opened = io.openImport(&md, &ids);
        EXPECT_EQ(opened, c.errors.empty()) << c.what;
        EXPECT_EQ(names(ids), c.ids) << c.what;
        EXPECT_EQ(takeErrors(), c.errors) << c.what;
        if (opened)
        {
            EXPECT_TRUE(io.close());
        }
        // When the open failed nobody has called close(), and io is still alive here, so
        // openImport itself must have closed the device.
        EXPECT_EQ(theFile.closes, theFile.opens) << c.what << ": nothing is left open";
    }
}

TEST_F(CECurveFile, ReadsCurvesBackByName)
{
    theFile.content = header + "size: {10};\nsize: {20};\nblur: 3;\n";
    PI_CurveIO io("vonkcurve");
    PI_CurveIDList ids;
    ASSERT_TRUE(io.openImport(&md, &ids));
    UT_CharString text;
    ASSERT_TRUE(io.importCurve("size", text));
    // The text runs from just after the first colon up to and including the semicolon.
    EXPECT_STREQ(text.buffer(), " {10};") << "the first of the name, its leading space kept";
    ASSERT_TRUE(io.importCurve("blur", text));
    EXPECT_STREQ(text.buffer(), " 3;");
    EXPECT_FALSE(io.importCurve("Size", text)) << "names compare exactly";
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Couldn't find a valid vonk curve string!"});
    EXPECT_TRUE(io.close());
}

TEST_F(CECurveFile, ExportWritesTheExactBytes)
{
    PI_CurveIO io("vonkcurve");
    ASSERT_TRUE(io.openExport(&md, nullptr));
    EXPECT_TRUE(io.exportCurve("size", "{ 10 linear( ) 20 }"));
    EXPECT_TRUE(io.close());
    // The caller gives the bare text; the exporter adds ": " after the name and ";" with a line
    // feed after the text.
    EXPECT_EQ(theFile.written, header + "size: { 10 linear( ) 20 };\n");
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(CECurveFile, AFailedWriteIsReported)
{
    // The header takes 24 bytes and the first curve 27, so a limit of 30 leaves room for only 6 of
    // them, "size: ".
    struct Case
    {
        int64_t limit;
        bool opens;
        bool writes;
    } cases[] = {
        {0, false, false},  // not even the header
        {24, true, false},  // the header, then nothing
        {30, true, false},  // part of the curve's text
        {-1, true, true},
    };
    for (const Case &c : cases)
    {
        theFile = MemoryFile();
        theFile.writeLimit = c.limit;
        PI_CurveIO io("vonkcurve");
        const bool opened = io.openExport(&md, nullptr);
        EXPECT_EQ(opened, c.opens) << c.limit;
        if (opened)
        {
            EXPECT_EQ(io.exportCurve("size", "{ 10 linear( ) 20 }"), c.writes) << c.limit;
            // A later curve is not written after the failure, and not
            // reported again.
            EXPECT_EQ(io.exportCurve("blur", "3"), c.writes) << c.limit;
            // The result is not checked, since the cases that failed above come through here as
            // well.
            io.close();
        }
        // Taken after the close, so the single expected message covers the open, both curves and
        // the close together.
        const std::vector<std::string> errors = takeErrors();
        if (c.writes)
        {
            EXPECT_TRUE(errors.empty());
        }
        else
        {
            EXPECT_EQ(errors, std::vector<std::string>{"Couldn't write to the vonk curve file!"})
                << c.limit;
        }
        EXPECT_EQ(theFile.closes, theFile.opens);
    }
}

TEST_F(CECurveFile, RoundTripThroughAFileChosenByExtension)
{
    // The upper-case extension makes the import below depend on a match that ignores case.
    const std::string file = path("shot.VKC");
    writeFile(file, "old");
    {
        // Separate metadata, because md would send the export to the memory device.
        PI_Metadata out;
        out.setString("FILENAME", file.c_str());
        fpiSetWrite(&out, 1);
        fpiSetTrunc(&out, 1);
        PI_CurveIO io("vonkcurve");
        ASSERT_TRUE(io.openExport(&out, nullptr));
        EXPECT_EQ(readFile(file), "old") << "replaced only when all is written";
        EXPECT_TRUE(io.exportCurve("size", "{ 10 }"));
        EXPECT_TRUE(io.exportCurve("blur", "3"));
        EXPECT_TRUE(io.close());
    }
    EXPECT_EQ(readFile(file), header + "size: { 10 };\nblur: 3;\n");

    PI_Metadata in;
    in.setString("FILENAME", file.c_str());
    fpiSetRead(&in, 1);
    PI_CurveIDList ids;
    // No plug-in is named here: the manager picks it from the extension. The caller owns the
    // returned object.
    std::unique_ptr<PI_CurveIO> io(
        PI_PluginMgr::get()->openCurveIO(&in, &ids, "filemanager", nullptr));
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(names(ids), (std::vector<std::string>{"size", "blur"}));
    UT_CharString text;
    ASSERT_TRUE(io->importCurve("blur", text));
    EXPECT_STREQ(text.buffer(), " 3;");
    EXPECT_TRUE(io->close());

    PI_Metadata missing;
    missing.setString("FILENAME", path("none.vkc").c_str());
    fpiSetRead(&missing, 1);
    PI_CurveIO reader("vonkcurve");
    EXPECT_FALSE(reader.openImport(&missing, &ids));
    const std::vector<std::string> errors = takeErrors();
    ASSERT_FALSE(errors.empty());
    // Other messages may come before it, so only the last one is compared.
    EXPECT_EQ(errors.back(), "Couldn't open file for import!");
    EXPECT_TRUE(takeErrors().empty());
}

} // namespace
