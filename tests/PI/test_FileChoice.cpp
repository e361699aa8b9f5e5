// Choosing the plug-in for a file: image readers, curve formats and file
// importers from the test plug-in "fakeformats", and the import of a
// foreign project file through the text-file reader.

#include "FRD_Reader.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_Device.h"
#include "PI_FileStream.h"
#include "PI_FileTestSupport.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Importer.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "UT_StrStream.h"

namespace
{
// Starts each test with the plug-in manager initialized from "fakeformats" alone. The plug-in's
// formats read ACCEPT from the file's record to decide whether to take the file, and add their
// names to TRIED as they are asked, so a test can steer the choice and then read back its order.
class PIFileChoice : public PI_FileFixture
{
protected:
    void SetUp() override
    {
        PI_FileFixture::SetUp();
        PI_PluginMgr::FileList files;
        files.emplace_back(pluginPath("fakeformats").c_str());
        ASSERT_TRUE(PI_PluginMgr::get()->initialize(files));
        // The orders expected below hold only for exactly these four readers, rdA to rdD, so a
        // different count ends the test here.
        ASSERT_EQ(PI_PluginMgr::get()->countImageReaders(), 4);
    }

    // The file's record as the caller makes it: the name, and which reader
    // (or format) is to accept it.
    static PI_Metadata *fileRecord(const std::string &name, const char *accept,
                                   const char *format = nullptr)
    {
        // The caller owns the record and deletes it after the open; the tests delete the reader or
        // handle before it.
        PI_Metadata *md = new PI_Metadata;
        md->setString("FILENAME", name.c_str());
        md->setString("DEVICE", "filesystem");
        // With a null accept the key is left out altogether.
        if (accept)
            md->setString("ACCEPT", accept);
        if (format)
            md->setImageFormat(format);
        return md;
    }

    static std::string tried(PI_Metadata *md)
    {
        // Starts empty, so a record that no plug-in was asked about gives "".
        char text[256] = "";
        md->getString("TRIED", text, sizeof(text));
        return text;
    }
};

// Set by importWithContext, whose return value is already taken up by the import's success.
bool theContextWasCurrent = false;
// Accepts without reading a byte, so even an empty file can be imported.
int
canImportAnything(void *, PI_OpenFile *)
{
    return 1;
}
int
importWithContext(void *, PI_OpenFile *)
{
    theContextWasCurrent = PI_PluginMgr::get()->getImporterContext() != nullptr;
    return 1;
}
int
initImporter()
{
    return 1;
}
} // namespace

TEST_F(PIFileChoice, ImageReadersAreTriedInTheirOrder)
{
    // "missing.tif" in the table is deliberately not written. The content comes back below as
    // HEAD, which shows that the reader read from this file.
    for (const char *name : {"shot.TIF", "noext", "plate.exr"})
        writeFile(path(name), "HEADER");
    // In the first case "TIF" matches rdA and rdB, which both refuse; then all four are asked by
    // priority, rdA rdD rdB rdC. The two rounds are independent, so rdA and rdB appear twice and
    // TRIED holds six names. A reader that accepts ends the search at once, as rdB does in the
    // second case.
    struct Case
    {
        const char *what;
        std::string file;
        const char *accept;
        const char *format;
        // Passed as the last argument of the open. A named reader is only asked first: when rdB
        // refuses, the search goes on to rdD. A format in the record behaves differently and, if a
        // reader has it, rules out the others.
        const char *reader;
        const char *tried;  // in order
        const char *opened; // the reader that opened, or null
    } cases[] = {
        {"extension ignoring case, then every reader by priority", path("shot.TIF"), "none",
         nullptr, nullptr, "rdA rdB rdA rdD rdB rdC", nullptr},
        {"the second reader for the extension", path("shot.TIF"), "rdB", nullptr, nullptr,
         "rdA rdB", "rdB"},
        {"no extension: priority order", path("noext"), "rdC", nullptr, nullptr,
         "rdA rdD rdB rdC", "rdC"},
        {"the format in the metadata is the only candidate", path("shot.TIF"), "rdA", "rdC",
         nullptr, "rdC", nullptr},
        {"a format no reader has is no candidate", path("plate.exr"), "rdD", "nosuchformat",
         nullptr, "rdD", "rdD"},
        {"a named reader first", path("plate.exr"), "rdD", nullptr, "rdB", "rdB rdD", "rdD"},
        {"a missing file tries nothing", path("missing.tif"), "rdA", nullptr, nullptr, "",
         nullptr},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        PI_Metadata *file = fileRecord(c.file, c.accept, c.format);
        PI_Metadata info;
        info.setString("STALE", "x");
        PI_ImageReader *reader =
            PI_PluginMgr::get()->openImageReader(file, &info, "filemanager", c.reader);
        EXPECT_EQ(tried(file), c.tried);
        EXPECT_EQ(reader != nullptr, c.opened != nullptr);
        // Tests both, so that a wrong result in either direction is reported above without using a
        // null pointer here.
        if (reader && c.opened)
        {
            EXPECT_TRUE(reader->isOpen());
            char text[32];
            ASSERT_TRUE(info.getString("READER", text, sizeof(text)));
            EXPECT_STREQ(text, c.opened);
            ASSERT_TRUE(info.getString("HEAD", text, sizeof(text)));
            EXPECT_STREQ(text, "HEADER");
            // fileRecord sets no access flags, so a 1 here was put into the record by the open.
            int read = 0;
            EXPECT_TRUE(fpiGetRead(file, &read));
            EXPECT_EQ(read, 1);
            EXPECT_TRUE(reader->close());
            // The first close ended the session, so a second one has nothing to close and answers
            // false.
            EXPECT_FALSE(reader->close());
        }
        // Deleting null does nothing, so the cases that open no reader need no branch.
        delete reader;
        delete file;
    }
    // The rejections of the candidates never reach the caller, except for
    // the format named in the metadata, which is the caller's own choice.
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"rejected"});

    // A reader name nobody has: the handle's message, then the readers
    // are tried as if none had been named, and the one that accepts the
    // file is open.
    PI_Metadata *file = fileRecord(path("shot.TIF"), "rdA");
    PI_Metadata info;
    testing::internal::CaptureStdout();
    PI_ImageReader *reader = PI_PluginMgr::get()->openImageReader(file, &info, "filemanager", "nope");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Image Reader Plugin 'nope' doesn't exist or is invalid\n");
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->isValid());
    EXPECT_TRUE(reader->isOpen());
    EXPECT_EQ(tried(file), "rdA");
    EXPECT_TRUE(reader->close());
    delete reader;
    // Without a record there is nothing to open, and the answer is null.
    EXPECT_EQ(PI_PluginMgr::get()->openImageReader(nullptr, &info, "filemanager", nullptr), nullptr);
    delete file;
}

// The capability bits are part of the plug-in interface: plug-ins built
// against any version set the same bits.
static_assert(unsigned(CPI_CAP_SEQUENCE_FILE) == 1u << 7 &&
                  unsigned(CPI_CAP_READS_REGIONS) == 1u << 8 &&
                  unsigned(CPI_CAP_WRITES_REGIONS) == 1u << 9 &&
                  unsigned(CPI_CAP_LOG) == 1u << 11 && unsigned(CPI_CAP_VIDEO) == 1u << 13 &&
                  unsigned(CPI_CAP_TRY_LATER) == 1u << 15 &&
                  unsigned(CPI_CAP_TRY_LAST) == 1u << 16 &&
                  unsigned(CPI_CAP_STRAIGHT_ALPHA) == 1u << 17,
              "capability bits of the plug-in interface");

TEST_F(PIFileChoice, ReaderHandlesAndCapabilities)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    // The second argument is the reader to continue after, and null starts from the front. For
    // "tif" the walk is rdA, rdB, then null at the end.
    EXPECT_EQ(mgr->findImageReaderByExtension("tif", nullptr), mgr->findImageReader("rdA"));
    EXPECT_EQ(mgr->findImageReaderByExtension("tif", mgr->findImageReader("rdA")),
              mgr->findImageReader("rdB"));
    EXPECT_EQ(mgr->findImageReaderByExtension("tif", mgr->findImageReader("rdB")), nullptr);
    // Readers with higher numbers are asked earlier. Bit 15 lowers the default 2 to 1 and bit 16
    // lowers it to 0; with both set, bit 16 decides and the result is 0.
    struct Priority
    {
        unsigned capabilities;
        int priority;
    } priorities[] = {{0, 2}, {1u << 15, 1}, {1u << 16, 0}, {(1u << 15) | (1u << 16), 0}};
    for (const Priority &p : priorities)
        EXPECT_EQ(PI_ImageReader::getPriority(p.capabilities), p.priority);
    PI_ImageReader handle(mgr->findImageReader("rdC"));
    // This is why rdC comes last wherever readers are asked by priority.
    EXPECT_EQ(handle.getPriority(), 0);
    EXPECT_FALSE(handle.hasFrames());
    // No line reading and no second writing callback: whole regions.
    EXPECT_TRUE(handle.readsRegions());
    EXPECT_TRUE(handle.writesRegions());
    // The handle was never opened, so there is nothing to close.
    EXPECT_FALSE(handle.close());
    // The cast gives the null a type, which selects the constructor taking a plug-in record. Such
    // a handle must answer without a record behind it, and says no where rdC says yes.
    PI_ImageReader none(static_cast<PI_PluginImageReader *>(nullptr));
    EXPECT_FALSE(none.readsRegions());
}

TEST_F(PIFileChoice, CurveFormats)
{
    writeFile(path("curves.crv"), "");
    struct Case
    {
        const char *accept;
        const char *format;
        const char *plugin;
        const char *tried;
        // What the accepting format lists. An empty list also marks a case in which nothing opens,
        // so it decides whether a handle is expected.
        std::vector<std::string> ids;
    } cases[] = {
        {"crvB", nullptr, nullptr, "crvA crvB", {"crvB", "c2"}},
        {"crvA", "crvB", nullptr, "crvB", {}},
        {"crvA", nullptr, "crvB", "crvB crvA", {"crvA", "c2"}},
        {"none", nullptr, nullptr, "crvA crvB crvA crvB", {}},
    };
    // Curve formats are chosen as image readers are: by extension, then all of them, which is why
    // the last case lists crvA crvB twice. A format in the record is the only candidate, so crvB's
    // refusal ends the second case although crvA would accept. A named plug-in is asked first and
    // the others follow.
    for (const Case &c : cases)
    {
        PI_Metadata *file = fileRecord(path("curves.crv"), c.accept, c.format);
        PI_CurveIDList ids;
        PI_CurveIO *handle = PI_PluginMgr::get()->openCurveIO(file, &ids, "filemanager", c.plugin);
        EXPECT_EQ(tried(file), c.tried);
        std::vector<std::string> got;
        for (int i = 0; i < ids.size(); ++i)
            got.push_back(ids.get(i));
        EXPECT_EQ(got, c.ids) << c.tried;
        EXPECT_EQ(handle != nullptr, !c.ids.empty());
        if (handle)
        {
            UT_CharString curve;
            // The plug-in has no import callback.
            EXPECT_FALSE(handle->importCurve("c2", curve));
            // The list must hold this message and no other, so the refusals that came before have
            // left nothing in it.
            EXPECT_EQ(takeErrors(), std::vector<std::string>{"No import function provided!"});
            EXPECT_TRUE(handle->close());
        }
        delete handle;
        delete file;
    }
    // An unknown name gives a handle that is not null but is invalid, so a caller has to ask
    // isValid() as well as test the pointer. The image reader open above gave a working reader for
    // the same name.
    PI_Metadata *file = fileRecord(path("x"), nullptr);
    testing::internal::CaptureStdout();
    PI_CurveIO *named = PI_PluginMgr::get()->openCurveIO(file, nullptr, "filemanager", "nope");
    delete file;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Curve IO Plugin 'nope' doesn't exist or is invalid\n");
    ASSERT_NE(named, nullptr);
    EXPECT_FALSE(named->isValid());
    delete named;
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(PIFileChoice, ImportersTestTheFileFromItsStart)
{
    // impA reads four bytes and refuses; impB must still see the start.
    writeFile(path("scene.imp"), "BBBBrest");
    // Neither importer accepts this content, so the import below fails although the extension
    // matches.
    writeFile(path("other.imp"), "CCCC");
    PI_FileStream stream;
    ASSERT_TRUE(stream.openRead(path("scene.imp").c_str(), "filemanager"));
    EXPECT_TRUE(FRD_Reader::importFile(path("scene.imp").c_str(), "filemanager", stream, nullptr,
                                       nullptr, nullptr));
    // The context lasts only as long as the import; the last import in this test checks the other
    // half, that it is set while the callback runs.
    EXPECT_EQ(PI_PluginMgr::get()->getImporterContext(), nullptr);
    EXPECT_TRUE(stream.close());

    ASSERT_TRUE(stream.openRead(path("other.imp").c_str(), "filemanager"));
    EXPECT_FALSE(FRD_Reader::importFile(path("other.imp").c_str(), "filemanager", stream, nullptr,
                                        nullptr, nullptr));
    // The stream is still open after the failed import, so its file can be offered again directly.
    // When no importer accepts, the result is null, unlike the invalid handle an unknown name
    // gives at the end of this test.
    PI_Importer *none = PI_PluginMgr::get()->openFileImporter(
        nullptr, stream.getDevice()->getOpenFile(), "imp", nullptr);
    EXPECT_EQ(none, nullptr);
    stream.close();

    // Only a plug-in file stream can be imported.
    UT_StrStream text;
    EXPECT_FALSE(FRD_Reader::importFile("x.imp", "filemanager", text, nullptr, nullptr, nullptr));

    // The importer context is current while the import runs.
    CPI_FileImporterInfo info = {};
    // Registered from the test itself, next to the importers of "fakeformats", so that the
    // callback can write to a variable of this file. The extension "ctx" keeps it apart from the
    // "imp" files above.
    info.name = "impCtx";
    info.label = "impCtx";
    info.initialize = initImporter;
    info.canImport = canImportAnything;
    info.import = importWithContext;
    info.extensions = "ctx";
    ASSERT_EQ(fpiRegisterFileImporter(&info), 1);
    writeFile(path("a.ctx"), "");
    ASSERT_TRUE(stream.openRead(path("a.ctx").c_str(), "filemanager"));
    // Cleared just before the import, so a true afterwards comes from this run of the callback.
    theContextWasCurrent = false;
    EXPECT_TRUE(FRD_Reader::importFile(path("a.ctx").c_str(), "filemanager", stream, nullptr,
                                       nullptr, nullptr));
    EXPECT_TRUE(theContextWasCurrent);
    stream.close();

    testing::internal::CaptureStdout();
    // The name alone decides here: no file and no extension are given, and the handle still comes
    // back, invalid, for the caller to delete.
    PI_Importer *named = PI_PluginMgr::get()->openFileImporter(nullptr, nullptr, nullptr, "nope");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File Importer Plugin 'nope' doesn't exist or is invalid\n");
    ASSERT_NE(named, nullptr);
    EXPECT_FALSE(named->isValid());
    delete named;
}
