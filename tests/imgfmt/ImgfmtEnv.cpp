#include "ImgfmtEnv.h"

#include "PI_HostFunctions.h"
#include "PI_MemoryTracker.h"
#include "PI_PluginImageReader.h"
#include "UT_Error.h"
#include "UT_ErrorMgr.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace imgfmt
{

// ----------------------------------------------------------------------
// Until the host's device layer serves fpiOpen and its twins, the plug-ins
// get a table whose device functions work on local files.
namespace
{
struct LocalFile
{
    int fd = -1;
};

LocalFile *
local(PI_OpenFile *file)
{
    return reinterpret_cast<LocalFile *>(file);
}

PI_OpenFile *
localOpen(PI_Metadata *metadata)
{
    char name[2048];
    int read = 0, write = 0, truncate = 0;
    if (!fpiGetFilename(metadata, name, sizeof(name)))
        return nullptr;
    fpiGetRead(metadata, &read);
    fpiGetWrite(metadata, &write);
    fpiGetTrunc(metadata, &truncate);
    int flags = O_CLOEXEC;
    if (write)
        flags |= (read ? O_RDWR : O_WRONLY) | O_CREAT | (truncate ? O_TRUNC : 0);
    else
        flags |= O_RDONLY;
    int fd = ::open(name, flags, 0644);
    if (fd < 0)
    {
        fpiError("Unable to open file");
        return nullptr;
    }
    LocalFile *file = new LocalFile;
    file->fd = fd;
    return reinterpret_cast<PI_OpenFile *>(file);
}

void
localClose(PI_OpenFile *file)
{
    if (!file)
        return;
    ::close(local(file)->fd);
    delete local(file);
}

int64_t
localRead(PI_OpenFile *file, void *buffer, int64_t count)
{
    ssize_t got = file ? ::read(local(file)->fd, buffer, size_t(count)) : 0;
    return got < 0 ? 0 : got;
}

int64_t
localWrite(PI_OpenFile *file, const void *data, int64_t count)
{
    ssize_t wrote = file ? ::write(local(file)->fd, data, size_t(count)) : 0;
    return wrote < 0 ? 0 : wrote;
}

int64_t
localSetPosition(PI_OpenFile *file, int64_t offset, int whence)
{
    return file ? ::lseek(local(file)->fd, offset, whence) : -1;
}

int64_t
localGetPosition(PI_OpenFile *file)
{
    return file ? ::lseek(local(file)->fd, 0, SEEK_CUR) : 0;
}

int
localFileLength(PI_OpenFile *file, int64_t *size)
{
    struct stat st;
    if (!file || fstat(local(file)->fd, &st) != 0)
        return 0;
    *size = st.st_size;
    return 1;
}

CPI_HostFunctions theLocalTable;

void
useLocalDevice(const std::string &path)
{
    theLocalTable = PI_PluginMgr::get()->getHostFunctions();
    theLocalTable.fpiOpen = localOpen;
    theLocalTable.fpiClose = localClose;
    theLocalTable.fpiRead = localRead;
    theLocalTable.fpiWrite = localWrite;
    theLocalTable.fpiSetPosition = localSetPosition;
    theLocalTable.fpiGetPosition = localGetPosition;
    theLocalTable.fpiFileLength = localFileLength;
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << path;
    auto init = reinterpret_cast<CPI_InitFuncPtrsFunc>(dlsym(library, "cpiInitFuncPtrs"));
    ASSERT_NE(init, nullptr);
    int version = 0;
    init(&theLocalTable, &version);
    dlclose(library);
}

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
    return bits == 32 ? 4 : bits == 16 ? 2 : 1;
}

std::vector<unsigned char>
pattern(int width, int height, int channels, int bits, unsigned seed)
{
    size_t samples = size_t(width) * size_t(height) * size_t(channels);
    std::vector<unsigned char> bytes(samples * size_t(sampleBytes(bits)));
    uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    if (bits == 32)
    {
        for (size_t i = 0; i < samples; ++i)
        {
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
    memset(&image, 0, sizeof(image));
    image.width = width;
    image.height = height;
    image.x = x;
    image.y = y;
    image.channels = channels;
    image.rowPadding = padding;
    image.bitsPerChannel = bits;
    image.pixelRatio = 1.0f;
    image.data = data;
    return image;
}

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
    out << bytes;
}

// ----------------------------------------------------------------------
FormatFile::FormatFile()
{
    myFile = fpiCreateMetadata();
    myInfo = fpiCreateMetadata();
}

FormatFile::~FormatFile()
{
    close();
    fpiDeleteMetadata(myFile);
    fpiDeleteMetadata(myInfo);
}

bool
FormatFile::open(const char *format, const std::string &path, bool reading)
{
    PI_PluginImageReader *record = PI_PluginMgr::get()->findImageReader(format);
    if (!record || myHandle)
        return false;
    myFormat = &record->getInfo();
    fpiSetFilename(myFile, path.c_str());
    fpiSetRead(myFile, reading ? 1 : 0);
    fpiSetWrite(myFile, reading ? 0 : 1);
    fpiSetTrunc(myFile, reading ? 0 : 1);
    myHandle = reading ? myFormat->openRead(myFile, myInfo) : myFormat->openWrite(myFile, myInfo);
    return myHandle != nullptr;
}

bool
FormatFile::openRead(const char *format, const std::string &path)
{
    fpiClearMetadata(myInfo);
    return open(format, path, true);
}

bool
FormatFile::openWrite(const char *format, const std::string &path, int width, int height,
                      int channels, int bits, int premultiplied)
{
    fpiClearMetadata(myInfo);
    fpiSetImageSize(myInfo, width, height, width, height, 0, 0);
    fpiSetImageChannels(myInfo, channels);
    fpiSetImageBitDepth(myInfo, bits);
    if (premultiplied >= 0)
        fpiSetImageIsPremultiplied(myInfo, premultiplied);
    return open(format, path, false);
}

bool
FormatFile::readRegion(CPI_Image &image)
{
    return myHandle && myFormat->readRegion(myHandle, &image) != 0;
}

bool
FormatFile::readLines(CPI_Image &image)
{
    return myHandle && myFormat->readLines(myHandle, &image) != 0;
}

bool
FormatFile::writeRegion(CPI_Image &image)
{
    return myHandle && myFormat->writeRegion(myHandle, &image) != 0;
}

bool
FormatFile::close()
{
    if (!myHandle)
        return false;
    bool ok = myFormat->close(myHandle) != 0;
    myHandle = nullptr;
    return ok;
}

bool
writeImage(const char *format, const std::string &path, int width, int height, int channels,
           int bits, const std::vector<unsigned char> &pixels, int premultiplied)
{
    FormatFile file;
    if (!file.openWrite(format, path, width, height, channels, bits, premultiplied))
        return false;
    std::vector<unsigned char> copy = pixels;
    CPI_Image image = record(width, height, 0, 0, channels, bits, copy.data());
    bool ok = file.writeRegion(image);
    return file.close() && ok && copy == pixels;
}

std::vector<unsigned char>
readImage(const char *format, const std::string &path, bool lines)
{
    FormatFile file;
    int full[2] = {0, 0}, size[2] = {0, 0}, offset[2] = {0, 0}, channels = 0, bits = 0;
    if (!file.openRead(format, path) ||
        !fpiGetImageSize(file.info(), &full[0], &full[1], &size[0], &size[1], &offset[0],
                         &offset[1]) ||
        !fpiGetImageChannels(file.info(), &channels) || !fpiGetImageBitDepth(file.info(), &bits))
        return {};
    size_t row = size_t(size[0]) * size_t(channels) * size_t(sampleBytes(bits));
    std::vector<unsigned char> pixels(row * size_t(size[1]));
    if (lines)
    {
        for (int y = 0; y < size[1]; ++y)
        {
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
    if (!file.close())
        return {};
    return pixels;
}

// ----------------------------------------------------------------------
void
Env::SetUp()
{
    char pattern[] = "/tmp/vonk_imgfmt_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    myDir = pattern;
    PI_PluginMgr::FileList files;
    files.emplace_back(pluginPath("tiff").c_str());
    files.emplace_back(pluginPath("png").c_str());
    testing::internal::CaptureStdout();
    bool started = PI_PluginMgr::start(PI_PluginMgr::IMAGEREADER, files);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(PI_PluginMgr::get()->countLibraries(), 2);
    ASSERT_NE(PI_PluginMgr::get()->findImageReader("tiff"), nullptr);
    ASSERT_NE(PI_PluginMgr::get()->findImageReader("png"), nullptr);
    useLocalDevice(pluginPath("tiff"));
    useLocalDevice(pluginPath("png"));
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
Env::TearDown()
{
    UT_ErrorMgr::get()->popErrorList();
    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    std::string printed = testing::internal::GetCapturedStdout();
    // The manager reports blocks that plug-ins never freed.
    EXPECT_EQ(printed, "");
    std::error_code ignored;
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
