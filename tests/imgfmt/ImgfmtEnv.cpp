/*
 * Hosts the image plug-ins for each test and moves whole images or regions through them. Env
 * starts the plug-in manager and its supporting services, makes a scratch directory and collects
 * raised errors; its TearDown undoes this and expects the manager to stop without printing.
 * FormatFile wraps one reader handle with the metadata for the file and the image, and its calls
 * must run open, then read or write, then close. writeImage and readImage do that whole sequence
 * on a local FormatFile. pattern and record supply the samples and the image descriptions they
 * pass along.
 */
#include "ImgfmtEnv.h"

#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_DefaultContext.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_MemoryTracker.h"
#include "PI_PluginImageReader.h"
#include "PREF_Manager.h"
#include "UT_Error.h"
#include "UT_ErrorMgr.h"

#include <dirent.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace imgfmt
{

namespace
{
std::string
pluginPath(const char *name)
{
    return std::string(VONK_PLUGIN_DIR) + "/" + name + ".so";
}
} // namespace

// ----------------------------------------------------------------------
int
sampleBytes(int bits)
{
    // Any depth other than 32 or 16 counts as one byte, so 12 also gives 1.
    return bits == 32 ? 4 : bits == 16 ? 2 : 1;
}

// The same arguments give the same bytes, so a test can write an image, read it back and compare
// with the vector it kept.
std::vector<unsigned char>
pattern(int width, int height, int channels, int bits, unsigned seed)
{
    size_t samples = size_t(width) * size_t(height) * size_t(channels);
    std::vector<unsigned char> bytes(samples * size_t(sampleBytes(bits)));
    uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits skips the weakest ones: the lowest bit of such a generator
        // merely alternates.
        return state >> 8;
    };
    if (bits == 32)
    {
        for (size_t i = 0; i < samples; ++i)
        {
            // The remainder is 0 to 20000 and becomes an int before the subtraction, since
            // unsigned arithmetic would wrap below zero. A remainder of 12345 gives 2.345, one of
            // 0 gives -10.
            float value = float(int(next() % 20001) - 10000) / 1000.0f;
            memcpy(&bytes[i * 4], &value, 4);
        }
    }
    else
    {
        for (unsigned char &b : bytes)
            b = static_cast<unsigned char>(next());
    }
    return bytes;
}

CPI_Image
record(int width, int height, int x, int y, int channels, int bits, void *data, int padding)
{
    CPI_Image image;
    // Fields not assigned below stay zero, padding bytes included.
    memset(&image, 0, sizeof(image));
    image.width = width;
    image.height = height;
    image.x = x;
    image.y = y;
    image.channels = channels;
    image.rowPadding = padding;
    image.bitsPerChannel = bits;
    image.pixelRatio = 1.0f;
    // The record only points at the samples; the caller's buffer has to outlive its use.
    image.data = data;
    return image;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string
readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void
writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The string's own length decides how much is written, so zero bytes inside it survive. The
    // stream closes on return, which flushes the file before a plug-in opens it.
    out << bytes;
}

// ----------------------------------------------------------------------
FormatFile::FormatFile()
{
    myInfo = fpiCreateMetadata();
}

FormatFile::~FormatFile()
{
    // The reader was opened on both metadata objects, so it is closed and deleted before they are.
    close();
    fpiDeleteMetadata(myFile);
    fpiDeleteMetadata(myInfo);
}

bool
FormatFile::open(const char *format, const std::string &path, bool reading,
                 PI_EvalContext *context, const char *device)
{
    PI_PluginImageReader *record = PI_PluginMgr::get()->findImageReader(format);
    // One file at a time: an open handle has to be closed before the object is used again, as its
    // pointer would otherwise be overwritten.
    if (!record || myReader)
        return false;
    // The file's record as the built-in file manager makes it for a name.
    fpiDeleteMetadata(myFile);
    myFile = fpiGetMetadataForOpen(path.c_str(), "filemanager", 0.0f);
    if (!myFile)
        return false;
    if (device)
        fpiSetDeviceName(myFile, device);
    // Parameters answer their defaults, as when a file is read or written
    // without a node.
    PI_DefaultContext defaults(reading ? record->getInputDeclarations()
                                       : record->getOutputDeclarations());
    if (!context)
        context = &defaults;
    myReader = new PI_ImageReader(record);
    bool open = reading ? myReader->openRead(context, myFile, myInfo)
                        : myReader->openWrite(context, myFile, myInfo);
    // After a refused open the reader is dropped, so the read, write and close calls answer false
    // and a later open can be tried.
    if (!open)
    {
        delete myReader;
        myReader = nullptr;
    }
    return open;
}

bool
FormatFile::openRead(const char *format, const std::string &path, const char *device)
{
    // myInfo lives as long as the object, so values from an earlier open are cleared first.
    fpiClearMetadata(myInfo);
    return open(format, path, true, nullptr, device);
}

bool
FormatFile::openWrite(const char *format, const std::string &path, int width, int height,
                      int channels, int bits, int premultiplied, PI_EvalContext *context)
{
    fpiClearMetadata(myInfo);
    // The full size and the stored size are the same and the offset is zero: the image fills its
    // whole frame.
    fpiSetImageSize(myInfo, width, height, width, height, 0, 0);
    fpiSetImageChannels(myInfo, channels);
    fpiSetImageBitDepth(myInfo, bits);
    if (premultiplied >= 0)
        fpiSetImageIsPremultiplied(myInfo, premultiplied);
    return open(format, path, false, context);
}

bool
FormatFile::readRegion(CPI_Image &image)
{
    // Without an open file this answers false and never reaches the reader, as do the other
    // transfer calls.
    return myReader && myReader->readRegion(image);
}

bool
FormatFile::readLines(CPI_Image &image)
{
    return myReader && myReader->readLines(image);
}

bool
FormatFile::writeRegion(CPI_Image &image)
{
    return myReader && myReader->writeRegion(image);
}

bool
FormatFile::close()
{
    if (!myReader)
        return false;
    bool ok = myReader->close();
    // The handle goes even when closing fails, as after writing 4 of 10 rows, so the object can
    // open another file.
    delete myReader;
    myReader = nullptr;
    return ok;
}

bool
writeImage(const char *format, const std::string &path, int width, int height, int channels,
           int bits, const std::vector<unsigned char> &pixels, int premultiplied,
           PI_EvalContext *context)
{
    FormatFile file;
    if (!file.openWrite(format, path, width, height, channels, bits, premultiplied, context))
        return false;
    // The plug-in gets a copy through a non-const pointer; comparing it with the original
    // afterwards shows whether writing changed the caller's samples.
    std::vector<unsigned char> copy = pixels;
    CPI_Image image = record(width, height, 0, 0, channels, bits, copy.data());
    bool ok = file.writeRegion(image);
    // close() stands first so that it runs even when the write failed.
    return file.close() && ok && copy == pixels;
}

std::vector<unsigned char>
readImage(const char *format, const std::string &path, bool lines, const char *device)
{
    FormatFile file;
    int full[2] = {0, 0}, size[2] = {0, 0}, offset[2] = {0, 0}, channels = 0, bits = 0;
    if (!file.openRead(format, path, device) ||
        !fpiGetImageSize(file.info(), &full[0], &full[1], &size[0], &size[1], &offset[0],
                         &offset[1]) ||
        !fpiGetImageChannels(file.info(), &channels) || !fpiGetImageBitDepth(file.info(), &bits))
        return {};
    // Rows are packed without padding. An image of 64x48 with 4 channels of 16 bits has rows of 64
    // * 4 * 2 = 512 bytes, 24576 in all.
    size_t row = size_t(size[0]) * size_t(channels) * size_t(sampleBytes(bits));
    std::vector<unsigned char> pixels(row * size_t(size[1]));
    if (lines)
    {
        for (int y = 0; y < size[1]; ++y)
        {
            // Each one-row record points at its own row in the buffer, so the lines join up into
            // the same layout as a single region read.
            CPI_Image line = record(size[0], 1, 0, y, channels, bits, &pixels[row * size_t(y)]);
            if (!file.readLines(line))
                return {};
        }
    }
    else
    {
        CPI_Image image = record(size[0], size[1], 0, 0, channels, bits, pixels.data());
        if (!file.readRegion(image))
            return {};
    }
    // Pixels already read are discarded if closing fails. The earlier returns leave closing to the
    // destructor.
    if (!file.close())
        return {};
    return pixels;
}

// ----------------------------------------------------------------------
void
Env::SetUp()
{
    char pattern[] = "/tmp/vonk_imgfmt_XXXXXX";
    // mkdtemp replaces the X characters in place, which is why the name is a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    myDir = pattern;
    // The start-up order of a program: the manager, the built-in file
    // manager and device, then the plug-in files.
    ASSERT_TRUE(OS_Env::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(PREF_Manager::start());
    ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                        PI_PluginMgr::IMAGEREADER,
                                    PI_PluginMgr::FileList()));
    ASSERT_TRUE(PI_BuiltIns::start());
    PI_PluginMgr::FileList files;
    files.emplace_back(pluginPath("tiff").c_str());
    files.emplace_back(pluginPath("png").c_str());
    files.emplace_back(pluginPath("cdi").c_str());
    testing::internal::CaptureStdout();
    bool loaded = PI_PluginMgr::get()->initialize(files);
    // The capture ends before the result is asserted, because a failed ASSERT leaves SetUp at once
    // and would keep stdout redirected.
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(PI_PluginMgr::get()->countLibraries(), 3);
    ASSERT_NE(PI_PluginMgr::get()->findImageReader("tiff"), nullptr);
    ASSERT_NE(PI_PluginMgr::get()->findImageReader("png"), nullptr);
    ASSERT_NE(PI_PluginMgr::get()->findImageReader("cdi"), nullptr);
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
Env::TearDown()
{
    // The manager was given the address of a fixture member, so the list is taken off before the
    // fixture is destroyed.
    UT_ErrorMgr::get()->popErrorList();
    PI_BuiltIns::stop();
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    std::string printed = testing::internal::GetCapturedStdout();
    // The manager reports blocks that plug-ins never freed.
    EXPECT_EQ(printed, "");
    PREF_Manager::stop();
    MSG_Queue::stop();
    std::error_code ignored;
    // With an error code passed in, a failed removal is ignored instead of throwing.
    std::filesystem::remove_all(myDir, ignored);
}

std::vector<std::string>
Env::takeErrors()
{
    std::vector<std::string> out;
    for (int i = 0; i < myErrors.getNumErrors(); ++i)
    {
        UT_CharString message;
        myErrors.getError(i)->getMessage(message);
        out.push_back(message.buffer() ? message.buffer() : "");
    }
    // Clearing makes the next call return only newer messages; tests also call this to discard
    // errors from their preparation.
    myErrors.clear();
    return out;
}

int
Env::trackedBlocks()
{
    return PI_MemoryTracker::get().countRecords();
}

int
Env::openFiles()
{
    // The count covers the whole process and includes the two dot entries and the descriptor
    // opendir itself uses. Only a comparison of two calls is meaningful, since these extras cancel
    // out.
    int count = 0;
    if (DIR *dir = opendir("/proc/self/fd"))
    {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

} // namespace imgfmt
