// The rank filter's 3x3 box median, minimum and maximum with the edge
// pixel held beyond the image, against oiiotool's median, erode and dilate
// of the same 8- and 16-bit TIFF files: equal bytes (the median inside the
// border only). Skipped where oiiotool is not installed.

#include "IMOpsTestUtil.h"

#include "IM_Rank.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace imtest;
using namespace imtest::shared;

namespace {

std::string
findProgram(const char *name)
{
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size())
    {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string file = dirs.substr(start, end - start) + "/" + name;
        if (access(file.c_str(), X_OK) == 0)
            return file;
        start = end + 1;
    }
    return "";
}

// Runs the program with the arguments; true when it exits with 0.
bool
runProgram(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The window's rows, the top row first, as a contiguous TIFF strip.
bool
writeTiff(const std::string &file, const IM_Img *image)
{
    TIFF *tif = TIFFOpen(file.c_str(), "w");
    if (!tif)
        return false;
    const int w = image->getWidth(), h = image->getHeight(), nch = image->getChannels();
    const int bytes = image->getBitDepth() == U8 ? 1 : 2;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, nch);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8 * bytes);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, nch >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    bool ok = true;
    for (int row = 0; row < h && ok; ++row)
        ok = TIFFWriteScanline(tif, const_cast<void *>(image->getLineAddr(image->getTopY() - row)),
                               uint32_t(row)) == 1;
    TIFFClose(tif);
    return ok;
}

// The samples of a TIFF of the given size, top row first; empty when it
// cannot be read or differs in size.
std::vector<unsigned char>
readTiff(const std::string &file, int w, int h, int rowBytes)
{
    std::vector<unsigned char> data;
    TIFF *tif = TIFFOpen(file.c_str(), "r");
    if (!tif)
        return data;
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &th);
    if (int(tw) == w && int(th) == h && TIFFScanlineSize(tif) == rowBytes)
    {
        data.resize(size_t(rowBytes) * size_t(h));
        for (int row = 0; row < h; ++row)
            if (TIFFReadScanline(tif, data.data() + size_t(row) * size_t(rowBytes), uint32_t(row)) != 1)
            {
                data.clear();
                break;
            }
    }
    TIFFClose(tif);
    return data;
}

} // namespace

class IMRankCrossCheck : public OpsTest
{
};

TEST_F(IMRankCrossCheck, MatchesOiiotoolWithTheEdgeHeld)
{
    const std::string oiiotool = findProgram("oiiotool");
    if (oiiotool.empty())
        GTEST_SKIP() << "oiiotool is not installed";
    char dirTemplate[] = "/tmp/rank_oiio_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    struct Filter
    {
        const char *option;
        int kind;
    };
    const Filter filters[] = {{"--median", IM_Rank::MEDIAN}, {"--erode", IM_Rank::MIN},
                              {"--dilate", IM_Rank::MAX}};
    uint32_t seed = 3;
    for (int depth : {U8, U16})
    {
        ImgPtr src = makeImage(37, 29, 0, 0, depth, 3);
        fillPattern(src.get(), seed++);
        const std::string in = dir + "/in.tif";
        ASSERT_TRUE(writeTiff(in, src.get()));
        // One run of oiiotool for the three filters, each from the input.
        std::vector<std::string> args{oiiotool};
        for (const Filter &f : filters)
        {
            for (const char *a : {in.c_str(), f.option, "3x3", "-o"})
                args.push_back(a);
            args.push_back(dir + "/" + (f.option + 2) + ".tif");
        }
        ASSERT_TRUE(runProgram(args));
        for (const Filter &f : filters)
        {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " " << f.option);
            const std::string out = dir + "/" + (f.option + 2) + ".tif";
            IM_Rank *op = new IM_Rank;
            op->setOperation(f.kind);
            op->setKernelSize(3, 3);
            op->setBorderMode(2);
            ImgPtr result = makeImage(37, 29, 0, 0, depth, 3);
            bool ok = op->execute(result.get(), {src.get(), nullptr});
            IM_Op::decRef(op);
            ASSERT_TRUE(ok);
            const int rowBytes = 37 * 3 * (depth == U8 ? 1 : 2);
            std::vector<unsigned char> theirs = readTiff(out, 37, 29, rowBytes);
            ASSERT_FALSE(theirs.empty());
            std::vector<unsigned char> ours;
            for (int row = 0; row < 29; ++row)
            {
                const unsigned char *p =
                    static_cast<const unsigned char *>(result->getLineAddr(28 - row));
                ours.insert(ours.end(), p, p + rowBytes);
            }
            if (f.kind != IM_Rank::MEDIAN)
                EXPECT_EQ(ours, theirs);
            else
            {
                // Its median takes another view of the pixels beyond the
                // edge: compare the pixels whose window lies inside.
                const int bpp = rowBytes / 37;
                int differ = 0;
                for (int row = 1; row < 28; ++row)
                    differ += memcmp(ours.data() + size_t(row * rowBytes + bpp),
                                     theirs.data() + size_t(row * rowBytes + bpp),
                                     size_t(35 * bpp)) != 0;
                EXPECT_EQ(differ, 0);
                EXPECT_NE(ours, theirs);
            }
            unlink(out.c_str());
        }
        unlink(in.c_str());
    }
    rmdir(dir.c_str());
}
