// The built retimer on several processors: lanes that analyse pairs at
// once and interpolate their intervals meanwhile give the frames, the
// failures and the files of one processor.

#include "RetimeProgramTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Half speed over source frames 1..5 (output frames 1..9) of 8-bit noise
// frames whose brightness changes make the order check analyse pairs
// again.
class RetimeLanes : public RetimeProgram
{
protected:
    void writeNoise()
    {
        std::mt19937 generator(7);
        std::vector<uint8_t> noise(size_t(96) * 72 * 3);
        for (uint8_t &v : noise)
            v = uint8_t(generator() >> 24);
        const int gains[] = {1, 2, 0, 1, 2};
        writeFrames(96, 72, [&](int f, int x, int y, int c) {
            return uint8_t((noise[(size_t(y) * 96 + size_t(x)) * 3 + size_t(c)] * gains[f - 1]) &
                           255);
        });
    }
    // 8-bit RGB frames n.0001.tif .. n.0005.tif of that size, sample
    // (frame, x, y from the top, channel).
    void writeFrames(int width, int height,
                     const std::function<uint8_t(int, int, int, int)> &sample)
    {
        myWidth = width;
        myHeight = height;
        for (int f = 1; f <= 5; ++f)
        {
            TIFF *tif = TIFFOpen((myDir + "/" + frameName("n", f)).c_str(), "w");
            ASSERT_NE(tif, nullptr);
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(myWidth));
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(myHeight));
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(myHeight));
            std::vector<uint8_t> row(size_t(myWidth) * 3);
            for (int y = 0; y < myHeight; ++y)
            {
                for (int x = 0; x < myWidth; ++x)
                    for (int c = 0; c < 3; ++c)
                        row[size_t(x) * 3 + size_t(c)] = sample(f, x, y, c);
                ASSERT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 1);
            }
            TIFFClose(tif);
        }
    }
    VRResult halfSpeed(const std::string &out, int start, int end, bool overwrite,
                       int processors = 4, const std::string &vectors = "v.$F4.dat")
    {
        std::vector<std::string> args = {"--processors", std::to_string(processors), "--start",
                                         std::to_string(start),
                                         "--end", std::to_string(end), "--inputframes",
                                         "n.$F4.tif", "--outputframes", out, "--curve",
                                         "constant 1@1 linear 5@9 constant", "--flowmotic",
                                         "2", "0", vectors};
        if (overwrite)
            args.push_back("--vector-overwrite");
        return run(theRetime, args);
    }
    std::string bytesOf(const std::string &name)
    {
        std::ifstream in(myDir + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// Without the seconds of its lines.
std::string
withoutTimes(const std::string &output)
{
    std::string out;
    size_t at = 0;
    for (size_t in = output.find(" in ", at); in != std::string::npos;
         in = output.find(" in ", at))
    {
        const size_t end = output.find(" seconds", in);
        if (end == std::string::npos)
            break;
        out += output.substr(at, in - at) + " in T";
        at = end;
    }
    return out + output.substr(at);
}

} // namespace

// Four processors analyse the four pairs at once, and each lane done with
// its pair interpolates its interval while the others still analyse: the
// frames are those the interpolation pass alone makes from the same vector
// files at four processors (two runs of two pairs each, reading the vectors
// back), and the progress lines are as ever.
TEST_F(RetimeLanes, FramesInterpolatedDuringTheAnalysisEqualThePass)
{
    writeNoise();
    VRResult r = halfSpeed("out.$F4.tif", 1, 9, true);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isFlowmoticProgressOf(r.output, 1, 5)) << r.output;
    r = halfSpeed("pass.$F4.tif", 1, 5, false);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isFlowmoticProgressOf(r.output, 1, 3)) << r.output;
    r = halfSpeed("pass.$F4.tif", 6, 9, false);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isFlowmoticProgressOf(r.output, 3, 5)) << r.output;
    for (int n = 1; n <= 9; ++n)
    {
        const std::string pass = bytesOf(frameName("pass", n));
        ASSERT_FALSE(pass.empty()) << n;
        EXPECT_TRUE(bytesOf(frameName("out", n)) == pass) << "frame " << n;
    }
    EXPECT_EQ(namesWith(myDir, "tmp"), std::vector<std::string>{});
}

// Output frames that cannot be written (a frame of every interval has its
// name taken by a folder): the interpolations tried during the analysis
// fail without a word, and the run says and ends as one processor's does;
// nothing is left but the folders.
TEST_F(RetimeLanes, UnwritableFramesFailAsWithOneProcessor)
{
    writeNoise();
    mkdir((myDir + "/ro").c_str(), 0755);
    std::vector<std::string> folders;
    for (int n : {2, 4, 6, 8})
    {
        folders.push_back(frameName("o", n));
        mkdir((myDir + "/ro/" + folders.back()).c_str(), 0755);
    }
    std::string said[2];
    int status[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        VRResult r = run(theRetime, {"--processors", i == 0 ? "1" : "4", "--start", "1", "--end",
                                     "9", "--inputframes", "n.$F4.tif", "--outputframes",
                                     "ro/o.$F4.tif", "--curve",
                                     "constant 1@1 linear 5@9 constant", "--flowmotic", "2", "0",
                                     "v.$F4.dat", "--vector-overwrite"});
        said[i] = withoutTimes(r.output);
        status[i] = r.status;
    }
    EXPECT_EQ(status[0], 1) << said[0];
    EXPECT_EQ(status[1], status[0]);
    EXPECT_EQ(said[1], said[0]);
    EXPECT_NE(said[1].find("Can't open output file"), std::string::npos) << said[1];
    EXPECT_EQ(namesWith(myDir + "/ro", "o."), folders);
}

// A signal while the lanes analyse, and maybe interpolate their intervals:
// the program exits with 128 + the signal and leaves no temporary; the
// frames it wrote are whole. The signal is sent when the first progress
// line is read; on a busy machine the test may read it only after the run
// has ended, and a run that ended before the signal reached it is made
// again (a program that never heeds the signal fails every time).
TEST_F(RetimeLanes, SignalsDuringTheAnalysisLeaveNoPartialFiles)
{
    writeNoise();
    for (int sig : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE(sig);
        VRResult r;
        for (int tries = 0; tries < 10 && r.status != 128 + sig; ++tries)
        {
            for (const std::string &name : namesWith(myDir, "out."))
                std::remove((myDir + "/" + name).c_str());
            r = run(theRetime,
                    {"--processors", "4", "--start", "1", "--end", "9", "--inputframes",
                     "n.$F4.tif", "--outputframes", "out.$F4.tif", "--curve",
                     "constant 1@1 linear 5@9 constant", "--flowmotic", "2", "0", "v.$F4.dat",
                     "--vector-overwrite"},
                    {}, sig, "Analyzing input frame 1 of");
            if (r.status != 0)
                break;
        }
        EXPECT_EQ(r.status, 128 + sig) << r.output;
        EXPECT_EQ(namesWith(myDir, "tmp"), std::vector<std::string>{}) << r.output;
        for (const std::string &name : namesWith(myDir, "out."))
            EXPECT_GT(bytesOf(name).size(), size_t(myWidth) * size_t(myHeight) * 3) << name;
    }
}

// A render farm runs one shot on machines of different sizes: the vector
// files and the frames, taller than a band, are the same bytes on 1, 2, 3,
// 4 and 15 processors (one pair analysed at a time over the shares, or the
// four pairs in two, three or four lanes, each taking the next pair as it
// is done with one). A bright square moves over a ramp with sharp stripes.
TEST_F(RetimeLanes, FramesAndVectorsAreTheSameOnAnyNumberOfProcessors)
{
    writeFrames(120, 150, [](int f, int x, int y, int c) {
        const int sx = 20 + 7 * f, sy = 30 + 5 * f;
        if (x >= sx && x < sx + 24 && y >= sy && y < sy + 24)
            return uint8_t(230 - 40 * c);
        const int stripe = (x / 6 + y / 9) % 2 ? 60 : 0;
        return uint8_t((x + 2 * y) / 3 + stripe + 20 * c);
    });
    std::map<std::string, std::string> first;
    for (int processors : {1, 2, 3, 4, 15})
    {
        SCOPED_TRACE(processors);
        const std::string out = "p" + std::to_string(processors) + ".";
        VRResult r = halfSpeed(out + "$F4.tif", 1, 9, true, processors, out + "$F4.dat");
        ASSERT_EQ(r.status, 0) << r.output;
        for (int n = 1; n <= 9; ++n)
            for (const char *ext : {"tif", "dat"})
            {
                if (n > 4 && std::string(ext) == "dat")
                    continue;
                char name[32];
                snprintf(name, sizeof name, "%04d.%s", n, ext);
                const std::string bytes = bytesOf(out + name);
                ASSERT_FALSE(bytes.empty()) << out + name;
                if (processors == 1)
                    first[name] = bytes;
                else
                    EXPECT_TRUE(bytes == first[name]) << out + name;
            }
    }
}
