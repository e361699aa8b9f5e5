#ifndef RetimeProgramTest_h
#define RetimeProgramTest_h

// The built retimer run from outside: the fixture that writes its source
// frames and reads what it wrote, and the checks of its progress lines.

#include "VRProgramTest.h"

#include <tiffio.h>

#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const std::string theBin = std::string(VONK_BINARY_DIR) + "/gbin/bin/";
const std::string theRetime = theBin + "vonk_retime";

const int theWidth = 5;
const int theHeight = 3;

inline std::string
frameName(const std::string &prefix, int frame)
{
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%04d", frame);
    return prefix + "." + digits + ".tif";
}

// The sample of source frame f at (x, y, c): distinct per frame, pixel and
// channel, spanning most of the 16-bit range.
inline uint16_t
sourceSample(int f, int x, int y, int c)
{
    return uint16_t((f * 4099 + x * 977 + y * 331 + c * 7919) % 65536);
}

class RetimeProgram : public VRProgramTest
{
protected:
    // The size of the frames written and read; the motion analysis needs
    // frames larger than the default.
    int myWidth = theWidth;
    int myHeight = theHeight;
    // Source frames of one grey: every channel holds the first one's samples.
    bool myGreySources = false;

    // Source frames in.0001.tif .. in.<last>.tif, 16-bit RGB.
    void writeSources(int last)
    {
        const int theWidth = myWidth, theHeight = myHeight;
        for (int f = 1; f <= last; ++f)
        {
            TIFF *tif = TIFFOpen((myDir + "/" + frameName("in", f)).c_str(), "w");
            ASSERT_NE(tif, nullptr);
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(theWidth));
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(theHeight));
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(theHeight));
            std::vector<uint16_t> row(size_t(theWidth) * 3);
            for (int y = 0; y < theHeight; ++y)
            {
                for (int x = 0; x < theWidth; ++x)
                    for (int c = 0; c < 3; ++c)
                        row[size_t(x) * 3 + size_t(c)] =
                            sourceSample(f, x, y, myGreySources ? 0 : c);
                ASSERT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 1);
            }
            TIFFClose(tif);
        }
    }
    // The samples of a 16-bit RGB file, top row first; empty when it cannot
    // be read.
    std::vector<uint16_t> readFile(const std::string &file)
    {
        const int theWidth = myWidth, theHeight = myHeight;
        std::vector<uint16_t> out;
        if (access((myDir + "/" + file).c_str(), F_OK) != 0)
            return out;
        TIFF *tif = TIFFOpen((myDir + "/" + file).c_str(), "r");
        if (!tif)
            return out;
        uint32_t w = 0, h = 0;
        uint16_t channels = 0, bits = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &channels);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        if (int(w) == theWidth && int(h) == theHeight && channels == 3 && bits == 16)
        {
            std::vector<uint16_t> row(size_t(w) * 3);
            for (uint32_t y = 0; y < h; ++y)
            {
                if (TIFFReadScanline(tif, row.data(), y, 0) != 1)
                {
                    out.clear();
                    break;
                }
                out.insert(out.end(), row.begin(), row.end());
            }
        }
        TIFFClose(tif);
        return out;
    }
    // Source frame f as the file holds it.
    std::vector<uint16_t> source(int f) const
    {
        const int theWidth = myWidth, theHeight = myHeight;
        std::vector<uint16_t> out;
        for (int y = 0; y < theHeight; ++y)
            for (int x = 0; x < theWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    out.push_back(sourceSample(f, x, y, c));
        return out;
    }
    VRResult retime(std::vector<std::string> args)
    {
        const std::vector<std::string> paths = {"--inputframes", "in.$F4.tif", "--outputframes",
                                                "out.$F4.tif"};
        args.insert(args.begin(), paths.begin(), paths.end());
        return run(theRetime, args);
    }
    void writeFile(const std::string &name, const std::string &text)
    {
        std::ofstream(myDir + "/" + name) << text;
    }
};

// True when the output is the lines of a retime of the output frames first
// to last, each closed with its time in seconds.
inline bool
isProgressOf(const std::string &output, int first, int last)
{
    size_t at = 0;
    for (int f = first; f <= last; ++f)
    {
        const std::string head = "Interpolating output frame " + std::to_string(f) + " of " +
                                 std::to_string(first) + " to " + std::to_string(last) +
                                 "\ncompleted in ";
        if (output.compare(at, head.size(), head) != 0)
            return false;
        at += head.size();
        const size_t end = output.find(" seconds\n", at);
        if (end == std::string::npos || end == at ||
            output.find_first_not_of("0123456789.e+-", at) != end)
            return false;
        at = end + std::string(" seconds\n").size();
    }
    return at == output.size();
}

inline std::string
withExtension(std::string name, const char *extension)
{
    return name.replace(name.size() - 3, 3, extension);
}

// True when the output is the lines of a motion-vector retime of the
// source frames first to last: one analysis line per pair, then one
// interpolation line per pair, each closed with its time in seconds.
inline bool
isFlowmoticProgressOf(const std::string &output, int first, int last)
{
    size_t at = 0;
    for (const char *kind : {"Analyzing input frame ", "Interpolating from source frame "})
        for (int f = first; f < last; ++f)
        {
            const std::string head = kind + std::to_string(f) + " of " + std::to_string(first) +
                                     " to " + std::to_string(last - 1) + "\ncompleted in ";
            if (output.compare(at, head.size(), head) != 0)
                return false;
            at += head.size();
            const size_t end = output.find(" seconds\n", at);
            if (end == std::string::npos || end == at ||
                output.find_first_not_of("0123456789.e+-", at) != end)
                return false;
            at = end + std::string(" seconds\n").size();
        }
    return at == output.size();
}

// The samples of a "cdi" file (16-bit), read plainly; empty when it is no
// such file.
inline std::vector<uint16_t>
readCdi(const std::string &path, int &width, int &height, int &channels)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint16_t> out;
    if (bytes.size() < 24 || bytes.compare(0, 4, "VCDI") != 0 || bytes[7] != 16)
        return out;
    auto word = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    channels = uint8_t(bytes[6]);
    width = int(word(8));
    height = int(word(12));
    const size_t n = size_t(width) * size_t(height) * size_t(channels);
    if (bytes.size() != 24 + 2 * n)
        return out;
    out.resize(n);
    memcpy(out.data(), bytes.data() + 24, 2 * n);
    return out;
}

// The names in the folder that hold the part (but the test's own "tmp"
// folder).
inline std::vector<std::string>
namesWith(const std::string &dir, const std::string &part)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str()))
    {
        while (dirent *e = readdir(d))
            if (std::string(e->d_name).find(part) != std::string::npos &&
                std::string(e->d_name) != "tmp")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

#endif
