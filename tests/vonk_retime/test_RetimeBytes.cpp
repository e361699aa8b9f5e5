// The bytes the motion retime writes for footage with a camera move: its
// frames and vector files are pinned by their digests, on one processor
// and on several, so that a faster computation that changes any of them
// shows.

#include "RetimeProgramTest.h"

#include <tiffio.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const int theMoveWidth = 124;
const int theMoveHeight = 70;

// A smooth, coloured ground at ground point (u, v), each channel from 0
// to 1.
double
ground(double u, double v, int c)
{
    const double k = 0.37 + 0.11 * c;
    const double g = 0.5 + 0.22 * std::sin(k * u + 0.6 * c) * std::cos(0.29 * v - 0.4 * c) +
                     0.12 * std::sin(0.071 * (u + 2.0 * v) + c);
    return std::min(std::max(g, 0.0), 1.0);
}

// A hard-edged, striped disc in front of the ground, at its own point
// (u, v); false outside it.
bool
disc(double u, double v, int c, double &value)
{
    if (u * u + v * v >= 17.0 * 17.0)
        return false;
    value = 0.15 + 0.3 * c + 0.2 * (std::sin(0.9 * u + 0.4 * v) > 0.0 ? 1.0 : 0.0);
    return true;
}

// FNV-1a over a file's bytes; 0 for a file that cannot be read.
uint64_t
fileDigest(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    uint64_t h = 1469598103934665603ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
    {
        h ^= uint64_t(uint8_t(*it));
        h *= 1099511628211ull;
    }
    return h;
}

class RetimeBytes : public RetimeProgram
{
protected:
    // Source frame f of a camera that pans (2.6, 1.3) pixels and zooms in
    // 1 % a frame over the ground, with the disc crossing it the other
    // way: ground brought in at the sides and covered and uncovered by the
    // disc, fractional motion everywhere.
    void writeMove(int last)
    {
        for (int f = 1; f <= last; ++f)
        {
            TIFF *tif = TIFFOpen((myDir + "/" + frameName("in", f)).c_str(), "w");
            ASSERT_NE(tif, nullptr);
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(theMoveWidth));
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(theMoveHeight));
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(theMoveHeight));
            const double t = f - 1, zoom = std::pow(1.01, t);
            std::vector<uint16_t> row(size_t(theMoveWidth) * 3);
            for (int y = 0; y < theMoveHeight; ++y)
            {
                for (int x = 0; x < theMoveWidth; ++x)
                    for (int c = 0; c < 3; ++c)
                    {
                        const double u = (x - theMoveWidth / 2.0) / zoom + theMoveWidth / 2.0 +
                                         2.6 * t;
                        const double v = (y - theMoveHeight / 2.0) / zoom +
                                         theMoveHeight / 2.0 + 1.3 * t;
                        double value = ground(u, v, c);
                        disc(x - 40.0 + 4.7 * t, y - 30.0 - 2.1 * t, c, value);
                        row[size_t(x) * 3 + size_t(c)] =
                            uint16_t(std::lround(value * 65535.0));
                    }
                ASSERT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 1);
            }
            TIFFClose(tif);
        }
    }
};

} // namespace

// The rate of four source frames doubled, with and without high quality:
// every written frame and vector file has the bytes it had before the
// computation was made faster, on one processor and on three.
TEST_F(RetimeBytes, CameraMoveKeepsItsBytes)
{
    writeMove(4);
    struct Case
    {
        bool highQuality;
        std::vector<uint64_t> frames;  // out.0001 .. out.0007
        std::vector<uint64_t> vectors; // v.0001 .. v.0003
    };
    const Case cases[] = {
        {false,
         {14115959159159562113ull, 13761136477568518990ull, 11453270919698280155ull,
          12024798386412646998ull, 6258182391102215368ull, 15423970812745103050ull,
          6256480258584821098ull},
         {2911547037603793574ull, 7612059527172883174ull, 663599309147821871ull}},
        {true,
         {14115959159159562113ull, 17780057899937501462ull, 11453270919698280155ull,
          3458014852195487365ull, 6258182391102215368ull, 15912372853177444457ull,
          6256480258584821098ull},
         {14991735069577745943ull, 5045621987663725026ull, 15475484968264853851ull}},
    };
    for (const Case &c : cases)
        for (const char *processors : {"1", "3"})
        {
            SCOPED_TRACE(std::string(c.highQuality ? "high quality, " : "") + processors +
                         " processors");
            const std::string out = std::string(c.highQuality ? "q" : "s") + processors;
            std::vector<std::string> args = {"--processors", processors, "--start", "1",
                                             "--end", "7", "--inputframes", "in.$F4.tif",
                                             "--outputframes", out + ".$F4.tif", "--curve",
                                             "constant 1@1 linear 4@7 constant", "--flowmotic",
                                             "2", "0", out + ".$F4.dat"};
            if (c.highQuality)
                args.insert(args.begin(), "--highquality");
            const VRResult r = run(theRetime, args);
            ASSERT_EQ(r.status, 0) << r.output;
            for (int f = 1; f <= 7; ++f)
                EXPECT_EQ(fileDigest(myDir + "/" + frameName(out, f)), c.frames[size_t(f - 1)])
                    << "frame " << f;
            for (int f = 1; f <= 3; ++f)
            {
                char name[32];
                std::snprintf(name, sizeof(name), ".%04d.dat", f);
                EXPECT_EQ(fileDigest(myDir + "/" + out + name), c.vectors[size_t(f - 1)])
                    << "vectors " << f;
            }
        }
}
