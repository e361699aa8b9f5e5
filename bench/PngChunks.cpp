// Opening a small PNG (3x2 RGBA) whose header is followed by many
// ancillary chunks before its pixels, through the png plug-in (the host's
// image-reader handle, the plug-in's open and one region read), against
// the floor: the same file's bytes read through the device in the
// plug-in's buffer size, with a walk over the chunk headers. Text chunks
// ("tEXt") and private ones ("prIv"), 10,000 and 100,000 of each; the
// counter "per_chunk_ns" is the open's time per chunk, "to_skip" the
// open's time over the floor's. Before the plug-in read through a buffer
// of its own and left libpng to skip the chunks, each open cost some 4
// microseconds a chunk (and a render opens a file several times).

#include "FormatPluginsStart.h"
#include "PI_DefaultContext.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
typedef std::chrono::steady_clock Clock;

const int WIDTH = 3;
const int HEIGHT = 2;
const size_t READ_PIECE = 64 * 1024;

std::string &
directory()
{
    static std::string *dir = nullptr;
    if (dir)
        return *dir;
    if (!startFormatPlugins(VONK_PLUGIN_DIR, {"png"}))
        std::abort();
    char pattern[] = "/tmp/vonk_bench_pngchunks.XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    dir = new std::string(pattern);
    std::atexit([] { std::filesystem::remove_all(*dir); });
    return *dir;
}

void
put32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((v >> shift) & 0xFF));
}

void
chunk(std::string &out, const char *type, const std::string &data)
{
    put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(out.data() + start),
                      uInt(out.size() - start));
    put32(out, uint32_t(crc));
}

// The file of `count` chunks of the type, each a keyword and a short text.
std::string
makeFile(const char *type, int count)
{
    const std::string path = directory() + "/" + type + std::to_string(count) + ".png";
    if (std::filesystem::exists(path))
        return path;
    std::string out("\x89PNG\r\n\x1a\n", 8), header;
    put32(header, WIDTH);
    put32(header, HEIGHT);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(out, "IHDR", header);
    const std::string text = std::string("Comment") + '\0' + "one of many";
    for (int i = 0; i < count; ++i)
        chunk(out, type, text);
    std::string raw;
    for (int y = 0; y < HEIGHT; ++y)
    {
        raw.push_back('\0');
        for (int x = 0; x < WIDTH; ++x)
            raw += std::string("\x0A\x14\x1E\x28", 4);
    }
    std::vector<Bytef> packed(compressBound(uLong(raw.size())));
    uLongf size = uLongf(packed.size());
    compress(packed.data(), &size, reinterpret_cast<const Bytef *>(raw.data()), uLong(raw.size()));
    chunk(out, "IDAT", std::string(reinterpret_cast<const char *>(packed.data()), size));
    chunk(out, "IEND", "");
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

// Opens the file through the plug-in and reads its pixels.
bool
pluginOpen(const std::string &path)
{
    PI_PluginImageReader *record = PI_PluginMgr::get()->findImageReader("png");
    PI_Metadata *file = fpiGetMetadataForOpen(path.c_str(), "filemanager", 0.0f);
    PI_Metadata *info = fpiCreateMetadata();
    PI_DefaultContext context(record->getInputDeclarations());
    PI_ImageReader reader(record);
    unsigned char pixels[WIDTH * HEIGHT * 4];
    CPI_Image image;
    memset(&image, 0, sizeof(image));
    image.width = WIDTH;
    image.height = HEIGHT;
    image.channels = 4;
    image.bitsPerChannel = 8;
    image.pixelRatio = 1.0f;
    image.data = pixels;
    bool ok = reader.openRead(&context, file, info) && reader.readRegion(image);
    ok = reader.close() && ok && pixels[0] == 0x0A && pixels[WIDTH * HEIGHT * 4 - 1] == 0x28;
    fpiDeleteMetadata(info);
    fpiDeleteMetadata(file);
    return ok;
}

// The floor: every byte of the file through the device in the plug-in's
// buffer size, and a walk over the chunk headers in what was read.
bool
skipBytes(const std::string &path, std::vector<unsigned char> &bytes)
{
    PI_Metadata *file = fpiGetMetadataForOpen(path.c_str(), "filemanager", 0.0f);
    fpiSetRead(file, 1);
    PI_OpenFile *open = fpiOpen(file);
    if (!open)
    {
        fpiDeleteMetadata(file);
        return false;
    }
    int64_t size = 0;
    fpiFileLength(open, &size);
    bytes.resize(size_t(size));
    int64_t done = 0;
    while (done < size)
    {
        const int64_t got = fpiRead(open, bytes.data() + done,
                                    std::min<int64_t>(int64_t(READ_PIECE), size - done));
        if (got <= 0)
            break;
        done += got;
    }
    fpiClose(open);
    fpiDeleteMetadata(file);
    size_t at = 8, chunks = 0;
    while (at + 8 <= bytes.size() && std::memcmp(&bytes[at + 4], "IEND", 4) != 0)
    {
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        at += 12 + size_t(length);
        ++chunks;
    }
    benchmark::DoNotOptimize(chunks);
    return done == size;
}

void
BM_OpenPastChunks(benchmark::State &state, const char *type)
{
    const int count = int(state.range(0));
    const std::string path = makeFile(type, count);
    std::vector<unsigned char> bytes;
    double openTime = 0.0, skipTime = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        if (!pluginOpen(path))
            state.SkipWithError("the plug-in did not read the file");
        const Clock::time_point middle = Clock::now();
        if (!skipBytes(path, bytes))
            state.SkipWithError("the device did not read the file");
        const Clock::time_point end = Clock::now();
        openTime += std::chrono::duration<double>(middle - start).count();
        skipTime += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["per_chunk_ns"] = openTime * 1e9 / double(state.iterations()) / count;
    state.counters["to_skip"] = skipTime > 0.0 ? openTime / skipTime : 0.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_OpenPastChunks, text, "tEXt")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenPastChunks, private, "prIv")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
