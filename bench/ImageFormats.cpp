// Writing and reading a 2048x1556 RGBA 16-bit image through the
// image-format plug-ins (the host's image-reader handle, the plug-in's
// callbacks and the built-in device) against libtiff and libpng called
// directly on the same file layout: uncompressed TIFF strips of 16 rows,
// PNG at compression level 6 (slow on 16-bit samples: a few seconds a
// write, in libpng either way). The image writing operation's tiff write
// is timed against the plug-in's own write in the same run: the counter
// "to_plugin" is their ratio.

#include "FormatPluginsStart.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Write.h"
#include "PI_DefaultContext.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const int WIDTH = 2048;
const int HEIGHT = 1556;
const int CHANNELS = 4;
// A row is 2048 * 4 = 8192 samples, which makes 16384 bytes at two bytes a sample. Row y of a
// packed image starts at sample ROW_SAMPLES * y, and the direct and the line-by-line paths below
// all rely on that.
const size_t ROW_SAMPLES = size_t(WIDTH) * CHANNELS;
const int64_t IMAGE_BYTES = int64_t(ROW_SAMPLES) * HEIGHT * 2;
const uint32_t ROWS_PER_STRIP = 16; // what the plug-in writes for this width

// Shared by the benchmarks of this file: pixels is the source of the writes and the reference that
// reads are compared with, buffer is where reads land. Both hold the whole image, ROW_SAMPLES *
// HEIGHT samples.
struct Setup
{
    std::string dir;
    std::vector<uint16_t> pixels;
    std::vector<uint16_t> buffer;
};

// Starts the plug-in layer with the build tree's plug-ins once, and makes
// an image of smooth ramps with noise in the low bits, as scans have.
Setup &
setup()
{
    // Kept on the heap and never deleted, so that dir still exists when the exit handler below
    // removes the directory. Later calls return the same object, which matters because the library
    // may call a benchmark function several times.
    static Setup *s = nullptr;
    if (s)
        return *s;
    s = new Setup;
    if (!startFormatPlugins(VONK_PLUGIN_DIR, {"tiff", "png"}))
        std::abort();
    // A writable array, since mkdtemp replaces the X characters in place with the name it made.
    char pattern[] = "/tmp/vonk_bench_imgfmt.XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    s->dir = pattern;
    std::atexit([] { std::filesystem::remove_all(s->dir); });
    s->pixels.resize(ROW_SAMPLES * HEIGHT);
    s->buffer.resize(s->pixels.size());
    uint32_t state = 1;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            for (int c = 0; c < CHANNELS; ++c)
            {
                // A fixed starting state gives the same noise in every run, so file contents and
                // compression work stay comparable between runs.
                state = state * 1664525u + 1013904223u;
                // The ramp is multiplied by 8, which leaves the low three bits clear for the
                // noise, state >> 29 being 0 to 7. The cast keeps the low 16 bits, so the ramps
                // wrap: at x = 0, y = 0, c = 1 the ramp gives 72000, stored as 6464 plus the
                // noise.
                s->pixels[(size_t(y) * WIDTH + x) * CHANNELS + c] =
                    uint16_t((x * 29 + y * 37 + c * 9000) * 8 + (state >> 29));
            }
    return *s;
}

// Describes a whole packed image at data without copying it, so the pixels must outlive the
// record. Fields not set here are zero, among them y, the first row.
CPI_Image
record(void *data)
{
    CPI_Image image;
    memset(&image, 0, sizeof(image));
    image.width = WIDTH;
    image.height = HEIGHT;
    image.channels = CHANNELS;
    image.bitsPerChannel = 16;
    image.pixelRatio = 1.0f;
    image.data = data;
    return image;
}

// Writes the image in one writeRegion call and returns true only if opening, writing and closing
// all succeed. setup() must have started the plug-ins first, because the format is looked up by
// name.
bool
pluginWrite(const char *format, const std::string &path, CPI_Image &image)
{
    PI_PluginImageReader *record = PI_PluginMgr::get()->findImageReader(format);
    PI_Metadata *file = fpiGetMetadataForOpen(path.c_str(), "filemanager", 0.0f);
    PI_Metadata *info = fpiCreateMetadata();
    fpiSetImageSize(info, WIDTH, HEIGHT, WIDTH, HEIGHT, 0, 0);
    fpiSetImageChannels(info, CHANNELS);
    fpiSetImageBitDepth(info, 16);
    PI_DefaultContext context(record->getOutputDeclarations());
    PI_ImageReader writer(record);
    bool ok = writer.openWrite(&context, file, info) && writer.writeRegion(image);
    // close() stands on the left so that it runs even after a failed open or write; the other
    // order would skip it. The metadata is deleted only afterwards.
    ok = writer.close() && ok;
    fpiDeleteMetadata(info);
    fpiDeleteMetadata(file);
    return ok;
}

// Reads the file into image.data, which must have room for the full image, either in one call or,
// with lines set, in one readLines call per row.
bool
pluginRead(const char *format, const std::string &path, CPI_Image &image, bool lines)
{
    PI_PluginImageReader *record = PI_PluginMgr::get()->findImageReader(format);
    PI_Metadata *file = fpiGetMetadataForOpen(path.c_str(), "filemanager", 0.0f);
    PI_Metadata *info = fpiCreateMetadata();
    PI_DefaultContext context(record->getInputDeclarations());
    PI_ImageReader reader(record);
    bool ok = reader.openRead(&context, file, info);
    if (ok && lines)
    {
        // A copy of the record serves as a one-row window: y names the row and data moves along
        // with it, so row 2 lands at sample 16384 of the destination. The caller's record is left
        // unchanged.
        CPI_Image line = image;
        line.height = 1;
        for (int y = 0; y < HEIGHT && ok; ++y)
        {
            line.y = y;
            line.data = static_cast<uint16_t *>(image.data) + ROW_SAMPLES * size_t(y);
            ok = reader.readLines(line);
        }
    }
    else if (ok)
        ok = reader.readRegion(image);
    ok = reader.close() && ok;
    fpiDeleteMetadata(info);
    fpiDeleteMetadata(file);
    return ok;
}

bool
tiffWrite(const std::string &path, const uint16_t *pixels)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    // The RGB photometric accounts for three of the four samples, so the fourth has to be declared
    // as an extra one. The tag takes a count and a pointer, hence the variable.
    uint16_t alpha = EXTRASAMPLE_ASSOCALPHA;
    // TIFFSetField is variadic and reads each value by the type its tag expects, so the casts
    // state the width and the compiler cannot check them.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(WIDTH));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(HEIGHT));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(CHANNELS));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, ROWS_PER_STRIP);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &alpha);
    bool ok = true;
    for (uint32_t y = 0; y < uint32_t(HEIGHT) && ok; y += ROWS_PER_STRIP)
    {
        // The height is not a multiple of 16: 1556 = 97 * 16 + 4, so strips 0 to 96 hold 262144
        // bytes each and strip 97 has 4 rows, 65536 bytes. Without the minimum the last write
        // would run past the end of the pixels.
        uint32_t rows = std::min(ROWS_PER_STRIP, uint32_t(HEIGHT) - y);
        tmsize_t size = tmsize_t(ROW_SAMPLES * 2 * rows);
        // libtiff returns the number of bytes written, or -1 on failure, so comparing with size
        // catches both errors and short writes.
        ok = TIFFWriteEncodedStrip(tif, y / ROWS_PER_STRIP,
                                   const_cast<uint16_t *>(pixels + ROW_SAMPLES * y), size) == size;
    }
    TIFFClose(tif);
    return ok;
}

// Expects a file laid out as tiffWrite does it: the strip count comes from the file, but the rows
// per strip and the image size come from the constants here.
bool
tiffRead(const std::string &path, uint16_t *pixels)
{
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    bool ok = true;
    uint32_t strips = TIFFNumberOfStrips(tif);
    for (uint32_t s = 0; s < strips && ok; ++s)
    {
        uint32_t rows = std::min(ROWS_PER_STRIP, uint32_t(HEIGHT) - s * ROWS_PER_STRIP);
        tmsize_t size = tmsize_t(ROW_SAMPLES * 2 * rows);
        ok = TIFFReadEncodedStrip(tif, s, pixels + ROW_SAMPLES * s * ROWS_PER_STRIP, size) == size;
    }
    TIFFClose(tif);
    return ok;
}

bool
pngWrite(const std::string &path, const uint16_t *pixels)
{
    FILE *out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so a failure in any later png call
    // ends in this block, which frees the structures and closes the file.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, WIDTH, HEIGHT, 16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // PNG stores 16-bit samples with the high byte first, while a little-endian host holds them
    // low byte first: 0x1234 lies in memory as 34 12 and must go out as 12 34. The swap applies to
    // the rows, so it is set before the first one.
    png_set_swap(png);
    for (int y = 0; y < HEIGHT; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels + ROW_SAMPLES * size_t(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only here, so a failed fclose counts as a failed write.
    return fclose(out) == 0;
}

bool
pngRead(const std::string &path, uint16_t *pixels)
{
    FILE *in = fopen(path.c_str(), "rb");
    if (!in)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(in);
        return false;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    png_set_swap(png);
    // Makes the byte swap requested above part of the row transformations; it has to come before
    // the first row is read.
    png_read_update_info(png, info);
    for (int y = 0; y < HEIGHT; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(pixels + ROW_SAMPLES * size_t(y)), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(in);
    return true;
}

// How a benchmark reaches the file. Only BM_Read tells PLUGIN_LINES from PLUGIN_REGION; BM_Write
// takes anything but DIRECT through the plug-in as one region.
enum Way
{
    PLUGIN_REGION,
    PLUGIN_LINES,
    DIRECT
};

void
BM_Write(benchmark::State &state, const char *format, Way way)
{
    Setup &s = setup();
    std::string path = s.dir + "/write." + format;
    for (auto _ : state)
    {
        bool ok;
        // The first letter picks the library: "tiff" goes to libtiff, any name not starting with t
        // to libpng.
        if (way == DIRECT)
            ok = format[0] == 't' ? tiffWrite(path, s.pixels.data())
                                  : pngWrite(path, s.pixels.data());
        else
        {
            CPI_Image image = record(s.pixels.data());
            ok = pluginWrite(format, path, image);
        }
        if (!ok)
            state.SkipWithError("write failed");
    }
    // Counts the 25493504 bytes of pixels per iteration, not the size of the file, so PNG and TIFF
    // rates compare directly.
    state.SetBytesProcessed(state.iterations() * IMAGE_BYTES);
}

void
BM_Read(benchmark::State &state, const char *format, Way way)
{
    Setup &s = setup();
    std::string path = s.dir + "/read." + format;
    // The file is written by the direct library whichever way is measured, so the plug-in and the
    // direct reads get the same input. This happens before the loop and is not timed.
    bool written = format[0] == 't' ? tiffWrite(path, s.pixels.data())
                                    : pngWrite(path, s.pixels.data());
    if (!written)
        state.SkipWithError("no file to read");
    for (auto _ : state)
    {
        bool ok;
        if (way == DIRECT)
            ok = format[0] == 't' ? tiffRead(path, s.buffer.data())
                                  : pngRead(path, s.buffer.data());
        else
        {
            CPI_Image image = record(s.buffer.data());
            ok = pluginRead(format, path, image, way == PLUGIN_LINES);
        }
        if (!ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(s.buffer.data());
    }
    // Compares every sample after the loop, outside the timing, so a read that succeeds but swaps
    // bytes or misplaces rows is still reported.
    if (s.buffer != s.pixels)
        state.SkipWithError("the pixels read differ");
    state.SetBytesProcessed(state.iterations() * IMAGE_BYTES);
}
// The same tiff write through the image writing operation (a reserved
// temporary name, the write, the rename over the target), the record
// pointing at the image's rows; each iteration also times the plug-in's
// own write, so that the ratio comes from one run.
void
BM_WriteOperation(benchmark::State &state)
{
    typedef std::chrono::steady_clock Clock;
    Setup &s = setup();
    std::string plain = s.dir + "/plain.tif";
    std::string target = s.dir + "/operation.tif";
    CPI_Image image = record(s.pixels.data());
    IM_Img *img = IM_Img::create(&image, "bench");
    if (!img)
    {
        state.SkipWithError("no image");
        return;
    }
    PI_PluginImageReader *tiff = PI_PluginMgr::get()->findImageReader("tiff");
    double operationTime = 0.0, pluginTime = 0.0;
    for (auto _ : state)
    {
        // The clock covers the whole life of the operation, from its construction to the release
        // of the reference, not just the write.
        Clock::time_point t0 = Clock::now();
        IM_Write *op = new IM_Write;
        bool ok = op->setFileName(target.c_str(), "tiff", "filemanager");
        op->setImgDesc(*img);
        op->setPluginContext(new PI_DefaultContext(tiff->getOutputDeclarations()));
        ok = ok && op->prepare() && op->execute(nullptr, {img});
        // finish() is given the outcome so far and runs even when an earlier step failed, which is
        // why it stands on the left.
        ok = op->finish(ok) && ok;
        IM_Op::decRef(op);
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        // Only this time is reported for the iteration; the plug-in's write below goes into the
        // ratio alone.
        state.SetIterationTime(t);
        operationTime += t;

        Clock::time_point t1 = Clock::now();
        CPI_Image direct = record(s.pixels.data());
        ok = pluginWrite("tiff", plain, direct) && ok;
        pluginTime += std::chrono::duration<double>(Clock::now() - t1).count();
        if (!ok)
            state.SkipWithError("write failed");
    }
    delete img;
    // Above 1 the operation is slower than the bare plug-in: totals of 300 ms and 200 ms give 1.5.
    state.counters["to_plugin"] = pluginTime > 0.0 ? operationTime / pluginTime : 0.0;
    state.SetBytesProcessed(state.iterations() * IMAGE_BYTES);
}
} // namespace

// UseManualTime makes the library use the value from SetIterationTime; otherwise the comparison
// write would be counted too.
BENCHMARK(BM_WriteOperation)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, TiffPlugin, "tiff", PLUGIN_REGION)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, TiffDirect, "tiff", DIRECT)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, TiffPlugin, "tiff", PLUGIN_REGION)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, TiffPluginLines, "tiff", PLUGIN_LINES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, TiffDirect, "tiff", DIRECT)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, PngPlugin, "png", PLUGIN_REGION)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, PngDirect, "png", DIRECT)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, PngPlugin, "png", PLUGIN_REGION)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, PngPluginLines, "png", PLUGIN_LINES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, PngDirect, "png", DIRECT)->Unit(benchmark::kMillisecond);
