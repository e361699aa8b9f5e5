// Shared body of the image-format reader targets. The including target
// defines VONK_FUZZ_FORMAT (the reader's name) and VONK_FUZZ_SUFFIX (the
// scratch file's extension) first. The input is written to a scratch file,
// which the plug-in manager opens with that reader through the built-in
// file manager, as the image-reading operation does. The image is read one
// line at a time from the top row, then, opened again, as one region.
// Images over 16 MB of samples are only opened. Blocks the plug-in
// allocates through the host must all be freed by the time the file is
// closed.
#ifndef FuzzImageReader_h
#define FuzzImageReader_h

#include "FuzzSupport.h"
#ifdef VONK_FUZZ_IM_READ
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Read.h"
#endif
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_MemoryTracker.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const char *const theFormat = VONK_FUZZ_FORMAT;
const char *const theSuffix = VONK_FUZZ_SUFFIX;
const size_t theMaxBytes = size_t(16) << 20;

std::string theFile;

void
removeFile()
{
    unlink(theFile.c_str());
}

// The plug-ins of this build: gbin/plugIns beside the fuzz/ directory that
// holds the program.
std::string
pluginDir()
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        abort();
    exe[n] = '\0';
    std::string dir(exe);
    dir.erase(dir.rfind('/'));
    dir.erase(dir.rfind('/'));
    return dir + "/gbin/plugIns";
}

bool
startUp()
{
    if (!OS_Env::start() || !MSG_Name::start() || !MSG_Queue::start() ||
        !PREF_Manager::start() ||
        !PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                 PI_PluginMgr::IMAGEREADER,
                             PI_PluginMgr::FileList()) ||
        !PI_BuiltIns::start())
        abort();
    PI_PluginMgr::FileList files;
    const std::string dir = pluginDir();
    files.emplace_back((dir + "/tiff.so").c_str());
    files.emplace_back((dir + "/png.so").c_str());
    files.emplace_back((dir + "/cdi.so").c_str());
    if (!PI_PluginMgr::get()->initialize(files) || !PI_PluginMgr::get()->findImageReader(theFormat))
        abort();
    char name[] = "/tmp/vonk_fuzz_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        abort();
    close(fd);
    unlink(name);
    theFile = std::string(name) + theSuffix;
    atexit(removeFile);
    return true;
}

// Opens the scratch file; null when no reader takes it.
PI_ImageReader *
openFile(PI_Metadata *info)
{
    PI_Metadata *file = fpiGetMetadataForOpen(theFile.c_str(), "filemanager", 0.0f);
    if (!file)
        return nullptr;
    PI_ImageReader *reader =
        PI_PluginMgr::get()->openImageReader(file, info, "filemanager", theFormat);
    fpiDeleteMetadata(file);
    if (reader && !reader->isOpen())
    {
        delete reader;
        reader = nullptr;
    }
    return reader;
}

CPI_Image
window(int width, int height, int y, int channels, int bits, void *data)
{
    CPI_Image image{};
    image.width = width;
    image.height = height;
    image.y = y;
    image.channels = channels;
    image.bitsPerChannel = bits;
    image.pixelRatio = 1.0f;
    image.data = data;
    return image;
}

void
readFile(bool lines)
{
    PI_Metadata *info = fpiCreateMetadata();
    if (PI_ImageReader *reader = openFile(info))
    {
        int full[2], size[2] = {0, 0}, offset[2], channels = 0, bits = 0;
        if (fpiGetImageSize(info, &full[0], &full[1], &size[0], &size[1], &offset[0],
                            &offset[1]) &&
            fpiGetImageChannels(info, &channels) && fpiGetImageBitDepth(info, &bits) &&
            size[0] > 0 && size[1] > 0 && channels > 0 && channels <= 64 &&
            (bits == 8 || bits == 16 || bits == 32))
        {
            const size_t row = size_t(size[0]) * size_t(channels) * size_t(bits / 8);
            if (row * size_t(size[1]) <= theMaxBytes)
            {
                std::vector<unsigned char> pixels(row * size_t(size[1]));
                if (lines)
                {
                    for (int y = 0; y < size[1]; ++y)
                    {
                        CPI_Image line =
                            window(size[0], 1, y, channels, bits, &pixels[row * size_t(y)]);
                        if (!reader->readLines(line))
                            break;
                    }
                }
                else
                {
                    CPI_Image image = window(size[0], size[1], 0, channels, bits, pixels.data());
                    (void)reader->readRegion(image);
                }
            }
        }
        (void)reader->close();
        delete reader;
    }
    fpiDeleteMetadata(info);
}

#ifdef VONK_FUZZ_IM_READ
// The same file through the engine's image read operation: described,
// read whole, read into a window reaching past the data window on every
// side, and read at half size through a bilinear scaler.
void
readThroughEngine()
{
    static const bool pool = IM_Op::start(2);
    (void)pool;
    IM_Read *read = new IM_Read;
    read->setFileName(theFile.c_str(), "filemanager", theFormat);
    IM_ImgDesc desc;
    if (read->computeResultDesc({}, desc) && desc.getDataSize() <= theMaxBytes && read->prepare())
    {
        const IM_Region data = desc.getWindow();
        IM_Region windows[2] = {data, data};
        windows[1].expand(3, 2);
        windows[1].setX(windows[1].getX() + data.getWidth() / 2);
        for (const IM_Region &w : windows)
        {
            IM_ImgDesc wanted = desc;
            wanted.setWindow(w);
            if (wanted.getDataSize() > theMaxBytes)
                continue;
            if (IM_Img *image = IM_Img::create(wanted, "fuzz"))
            {
                (void)read->execute(image, {});
                delete image;
            }
        }
        read->setScaleKind(1);
        read->setOutputRegion(IM_Region((data.getWidth() + 1) / 2, (data.getHeight() + 1) / 2,
                                        data.getX(), data.getY()));
        IM_ImgDesc half;
        if (read->computeResultDesc({}, half) && half.getDataSize() <= theMaxBytes)
            if (IM_Img *image = IM_Img::create(half, "fuzz half"))
            {
                (void)read->execute(image, {});
                delete image;
            }
    }
    read->finish(true);
    IM_Op::decRef(read);
}
#endif

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = startUp();
    (void)started;
    fuzz::ErrorScope errors;
    FILE *out = fopen(theFile.c_str(), "wb");
    if (!out || fwrite(data, 1, size, out) != size || fclose(out) != 0)
        abort();
    const int blocks = PI_MemoryTracker::get().countRecords();
    readFile(true);
    readFile(false);
#ifdef VONK_FUZZ_IM_READ
    readThroughEngine();
#endif
    if (PI_MemoryTracker::get().countRecords() != blocks)
        abort();
    return 0;
}

#endif
