// Small projects rendered by the built program, their pixels read back with
// libtiff and compared with values computed here: flips in the input and
// output nodes, a filtered reduction's edges, parameters that a transform
// or resize must refuse before anything is written, and layered and depth
// composites of float images.

#include "VRCommand.h"
#include "VRTiff.h"

#include <tiffio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";

// One channel of an 8-bit image, rows top first.
struct Gray
{
    int width = 0, height = 0;
    std::vector<int> v;
    int at(int x, int y) const { return v[size_t(y) * size_t(width) + size_t(x)]; }
};

// Interleaved samples of an image, rows top first.
struct Image
{
    int width = 0, height = 0, channels = 4, bits = 8;
    std::vector<int> v;
    int at(int x, int y, int c) const
    {
        return v[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)];
    }
};

class RenderPixels : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_pixels_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        ASSERT_EQ(mkdir((myDir + "/tmp").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((myDir + "/prefs").c_str(), 0755), 0);
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Renders the project text in myDir with the options; the exit status
    // and the output.
    int render(const std::string &project, std::string &output,
               const std::vector<std::string> &options = {})
    {
        std::ofstream(myDir + "/p.vonk") << "version 2.2 \"01-May-2002\";\n" << project;
        std::vector<std::string> args = options;
        args.push_back("p.vonk");
        const VRCommand command(theRender, args, myDir);

        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            if (chdir(myDir.c_str()) != 0)
                _exit(126);
            execve(command.argv()[0], command.argv(), command.envp());
            _exit(127);
        }
        close(fds[1]);
        output.clear();
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                output.append(buffer, size_t(n));
        close(fds[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // An RGB file whose three channels hold the image.
    bool writeGray(const std::string &file, const Gray &g)
    {
        TIFF *tif = TIFFOpen((myDir + "/" + file).c_str(), "w");
        if (!tif)
            return false;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(g.width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(g.height));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(g.height));
        std::vector<uint8_t> row(size_t(g.width) * 3);
        bool ok = true;
        for (int y = 0; ok && y < g.height; ++y)
        {
            for (int x = 0; x < g.width; ++x)
                row[size_t(x) * 3] = row[size_t(x) * 3 + 1] = row[size_t(x) * 3 + 2] =
                    uint8_t(g.at(x, y));
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
        }
        TIFFClose(tif);
        return ok;
    }

    // The first channel of an 8-bit file.
    bool readGray(const std::string &file, Gray &g, int channel = 0)
    {
        TIFF *tif = TIFFOpen((myDir + "/" + file).c_str(), "r");
        if (!tif)
            return false;
        uint32_t w = 0, h = 0;
        uint16_t channels = 0, bits = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &channels);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        bool ok = bits == 8 && channels > channel;
        g.width = int(w);
        g.height = int(h);
        g.v.assign(size_t(w) * size_t(h), 0);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
        for (uint32_t y = 0; ok && y < h; ++y)
        {
            ok = TIFFReadScanline(tif, row.data(), y, 0) == 1;
            for (uint32_t x = 0; ok && x < w; ++x)
                g.v[size_t(y) * w + x] = row[size_t(x) * channels + size_t(channel)];
        }
        TIFFClose(tif);
        return ok;
    }

    // A file of interleaved samples, rows top first, of 8 or 16 bits; four
    // channels carry an unassociated alpha.
    bool writeImage(const std::string &file, const Image &image)
    {
        VRTiff t;
        t.width = image.width;
        t.height = image.height;
        t.channels = image.channels;
        t.bits = image.bits;
        t.v.assign(image.v.begin(), image.v.end());
        return VRwriteTiff(myDir + "/" + file, t, true);
    }
    bool readImage(const std::string &file, Image &image)
    {
        VRTiff t;
        const bool ok = VRreadTiff(myDir + "/" + file, t) && t.bits != 32;
        image.width = t.width;
        image.height = t.height;
        image.channels = t.channels;
        image.bits = t.bits;
        image.v.assign(t.v.begin(), t.v.end());
        return ok;
    }

    // A float RGBA file (straight alpha) of the values, rows top first.
    bool writeFloatRGBA(const std::string &file, int width, int height,
                        const std::vector<float> &values)
    {
        TIFF *tif = TIFFOpen((myDir + "/" + file).c_str(), "w");
        if (!tif)
            return false;
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(32));
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
        std::vector<float> row(size_t(width) * 4);
        bool ok = true;
        for (int y = 0; ok && y < height; ++y)
        {
            std::copy_n(values.begin() + std::ptrdiff_t(y) * width * 4, width * 4, row.begin());
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
        }
        TIFFClose(tif);
        return ok;
    }

    // The bytes of the scanlines of a float file of four channels.
    bool readFloatRGBA(const std::string &file, int &width, int &height,
                       std::vector<float> &values)
    {
        int channels = 0;
        return readFloat(file, width, height, channels, values) && channels == 4;
    }

    // A float file of 1 or 4 channels (RGBA premultiplied), rows top first.
    bool writeFloat(const std::string &file, int width, int height, int channels,
                    const std::vector<float> &v)
    {
        TIFF *tif = TIFFOpen((myDir + "/" + file).c_str(), "w");
        if (!tif)
            return false;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(32));
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     channels == 4 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        if (channels == 4)
        {
            uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
        }
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
        bool ok = true;
        for (int y = 0; ok && y < height; ++y)
        {
            std::vector<float> row(v.begin() + ptrdiff_t(y) * width * channels,
                                   v.begin() + ptrdiff_t(y + 1) * width * channels);
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
        }
        TIFFClose(tif);
        return ok;
    }

    // Every sample of a float file, rows top first.
    bool readFloat(const std::string &file, int &width, int &height, int &channels,
                   std::vector<float> &v)
    {
        VRTiff t;
        const bool ok = VRreadTiff(myDir + "/" + file, t) && t.bits == 32;
        width = t.width;
        height = t.height;
        channels = t.channels;
        v.assign(t.v.begin(), t.v.end());
        return ok;
    }

    std::string readText(const std::string &file)
    {
        std::ifstream in(myDir + "/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string myDir;
};

// The output node on the file out.0001.tif, fed by the node named.
std::string
output(const char *input, const std::string &extra = "")
{
    return std::string("out1 = imageout( ") + input +
           " )\n{\n  path.format: tiff;\n  path.file_id: \"out.$F4.tif\";\n"
           "  range.begin: 1;\n  range.end: 1;\n" + extra + "}\n";
}

const std::string theInput = "in = imagein(  )\n{\n  full.file_info.file_id: \"in.tif\";\n";

} // namespace

// A flip in either node turns the frame upside down, about its middle:
// for 3 and 4 rows every row lands on the frame.
TEST_F(RenderPixels, FlipsMirrorTheWholeFrame)
{
    for (int height : {3, 4})
    {
        Gray in;
        in.width = 4;
        in.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 4; ++x)
                in.v.push_back(20 * x + 60 * y + 10);
        ASSERT_TRUE(writeGray("in.tif", in));
        const struct
        {
            const char *where;
            std::string project;
        } cases[] = {
            {"output", theInput + "}\n" + output("in", "  flip: 1;\n")},
            {"input", theInput + "  full.flip: 1;\n}\n" + output("in")},
        };
        for (const auto &c : cases)
        {
            SCOPED_TRACE(std::string(c.where) + " node, height " + std::to_string(height));
            std::string printed;
            ASSERT_EQ(render(c.project, printed), 0) << printed;
            Gray out;
            ASSERT_TRUE(readGray("out.0001.tif", out));
            ASSERT_EQ(out.width, 4);
            ASSERT_EQ(out.height, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(out.at(x, y), in.at(x, height - 1 - y)) << x << "," << y;
        }
    }
}

// The skew node shears the frame by whole-coordinate linear interpolation,
// black where the input does not reach: each direction, an amount of 3
// clamped to 1; direction 2 makes no step, so no frame is written.
TEST_F(RenderPixels, SkewsShearTheFrame)
{
    Gray in;
    in.width = 13;
    in.height = 7;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            in.v.push_back(20 + (x * 29 + y * 53) % 200);
    ASSERT_TRUE(writeGray("in.tif", in));
    // Line y of the image is file row height - 1 - y; outside black.
    auto at = [&](int x, int y) {
        return x < 0 || x >= in.width || y < 0 || y >= in.height ? 0
                                                                 : in.at(x, in.height - 1 - y);
    };
    const struct
    {
        const char *statements;
        bool vertical;
        double k;
    } cases[] = {
        {"  skew: 0.5;\n", false, 0.5},
        {"  direction: 1;\n  skew: 0.5;\n", true, 0.5},
        {"  skew: 3;\n", false, 1.0},
        {"  direction: 1;\n  skew: -0.25;\n", true, -0.25},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.statements);
        std::string printed;
        ASSERT_EQ(render(theInput + "}\ns = skew( in )\n{\n" + c.statements + "}\n" + output("s"),
                         printed),
                  0)
            << printed;
        Gray out;
        ASSERT_TRUE(readGray("out.0001.tif", out));
        ASSERT_EQ(out.width, in.width);
        ASSERT_EQ(out.height, in.height);
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x)
            {
                // Result (x, y) reads the input at x - k y along its row,
                // or at y - k x along its column.
                const double u = c.vertical ? y - c.k * x : x - c.k * y;
                const int i = int(std::floor(u));
                const double f = u - i;
                const int a = c.vertical ? at(x, i) : at(i, y);
                const int b = c.vertical ? at(x, i + 1) : at(i + 1, y);
                const int want = int(std::floor((1.0 - f) * a + f * b + 0.5));
                EXPECT_EQ(out.at(x, in.height - 1 - y), want) << x << "," << y;
            }
    }
    ASSERT_EQ(unlink((myDir + "/out.0001.tif").c_str()), 0);
    std::string printed;
    render(theInput + "}\ns = skew( in )\n{\n  direction: 2;\n}\n" + output("s"), printed);
    struct stat info;
    EXPECT_NE(stat((myDir + "/out.0001.tif").c_str(), &info), 0) << printed;
}

// A filtered rotation by 30 degrees runs through the skew passes and puts
// a blob where the bilinear rotation puts it.
TEST_F(RenderPixels, FilteredRotationFollowsTheBilinearOne)
{
    Gray in;
    in.width = 31;
    in.height = 21;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
        {
            const double dx = x - 19.0, dy = y - 8.0;
            in.v.push_back(int(std::lround(240.0 * std::exp(-(dx * dx + dy * dy) / 8.0))));
        }
    ASSERT_TRUE(writeGray("in.tif", in));
    double centre[2][2] = {}, sums[2] = {};
    for (int kind : {1, 2})
    {
        std::string printed;
        ASSERT_EQ(render(theInput + "}\nt = transform( in )\n{\n  rotate: 30;\n"
                                    "  filtops.filter: " + std::to_string(kind) + ";\n}\n" +
                             output("t"),
                         printed),
                  0)
            << printed;
        Gray out;
        ASSERT_TRUE(readGray("out.0001.tif", out));
        ASSERT_EQ(out.width, in.width);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
            {
                sums[kind - 1] += out.at(x, y);
                centre[kind - 1][0] += out.at(x, y) * (x + 0.5);
                centre[kind - 1][1] += out.at(x, y) * (y + 0.5);
            }
        centre[kind - 1][0] /= sums[kind - 1];
        centre[kind - 1][1] /= sums[kind - 1];
    }
    EXPECT_NEAR(sums[1], sums[0], 0.02 * sums[0]);
    EXPECT_NEAR(centre[1][0], centre[0][0], 0.05);
    EXPECT_NEAR(centre[1][1], centre[0][1], 0.05);
}

// A chain of 40 diamonds: each node feeds two brightness nodes whose
// results an over lays one on the other, so that the first node is read
// along 2^40 paths. It renders at once, with the pixels of a plain model of
// 8-bit values (brightness scales the premultiplied colour, over adds the
// background times one minus the foreground's alpha, each node rounding).
TEST_F(RenderPixels, DiamondChainsRender)
{
    const int count = 40;
    // Premultiplied (40, 80, 24) at alpha 128, values that stay clear of
    // halves all along the chain.
    std::string project = "d0 = color(  )\n{\n  color.red: 0.3137255;\n  color.green: 0.627451;\n"
                          "  color.blue: 0.1882353;\n  color.alpha: 0.5;\n"
                          "  size.width: 5;\n  size.height: 3;\n}\n\n";
    for (int i = 1; i <= count; ++i)
    {
        const std::string n = std::to_string(i), in = "d" + std::to_string(i - 1);
        project += "l" + n + " = brightness( " + in + " )\n{\n  brightness: " +
                   (i % 2 ? "0.5" : "2") + ";\n}\n\n";
        project += "r" + n + " = brightness( " + in + " )\n{\n  brightness: 1;\n}\n\n";
        project += "d" + n + " = over( l" + n + ", r" + n + " )\n{\n}\n\n";
    }
    project += output(("d" + std::to_string(count)).c_str());
    double c[3] = {40, 80, 24}, a = 128;
    for (int i = 1; i <= count; ++i)
    {
        const double k = i % 2 ? 0.5 : 2.0, t = 1.0 - a / 255.0;
        for (double &v : c)
            v = std::min(255.0, std::floor(std::floor(v * k + 0.5) + v * t + 0.5));
        a = std::min(255.0, std::floor(a + a * t + 0.5));
    }
    const int expected[4] = {int(c[0]), int(c[1]), int(c[2]), int(a)};
    std::string printed;
    ASSERT_EQ(render(project, printed), 0) << printed;
    for (int channel = 0; channel < 4; ++channel)
    {
        Gray out;
        ASSERT_TRUE(readGray("out.0001.tif", out, channel));
        ASSERT_EQ(out.width, 5);
        ASSERT_EQ(out.height, 3);
        for (int v : out.v)
            EXPECT_EQ(v, expected[channel]) << "channel " << channel;
    }
}

// A box reduction of 1001 x 17 pixels by 0.37 x 0.61: every pixel, the
// last column and the top and bottom rows included, is the sum of the
// input under the box centred on it (input black outside its frame).
TEST_F(RenderPixels, BoxReductionKeepsTheEdges)
{
    const int width = 1001, height = 17;
    const double sx = 0.37, sy = 0.61;
    Gray in;
    in.width = width;
    in.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            in.v.push_back(60 + (x * 37 + y * 101) % 190);
    ASSERT_TRUE(writeGray("in.tif", in));
    std::string printed;
    ASSERT_EQ(render(theInput + "}\nr = resize( in )\n{\n  size.width: 0.37;\n"
                                "  size.height: 0.61;\n  filtops.filter: 4;\n"
                                "  filtops.filttype: 0;\n}\n" + output("r"),
                     printed),
              0)
        << printed;
    Gray out;
    ASSERT_TRUE(readGray("out.0001.tif", out));
    ASSERT_EQ(out.width, 371);
    ASSERT_EQ(out.height, 11);

    // Box weights of the input pixels 0 to n - 1 for the output pixel
    // centred on input position c: the box is one output pixel wide, its
    // taps the pixels within its radius rounded out to whole pixels.
    auto weights = [](double scale, int n, double c) {
        const double radius = 0.5 / scale;
        const int first = int(std::floor(c - radius));
        const int taps = 2 * int(std::ceil(radius)) + 1;
        std::vector<double> w(size_t(n), 0.0);
        double sum = 0.0;
        for (int k = first; k < first + taps; ++k)
        {
            const double inside = std::fabs((k + 0.5 - c) * scale) <= 0.5 ? 1.0 : 0.0;
            sum += inside;
            if (k >= 0 && k < n)
                w[size_t(k)] = inside;
        }
        for (double &v : w)
            v /= sum;
        return w;
    };
    int worst = 0, wx = 0, wy = 0;
    for (int row = 0; row < out.height; ++row)
    {
        // Rows of the files run top down, the image's lines bottom up.
        const int line = out.height - 1 - row;
        const std::vector<double> wY = weights(sy, height, (line + 0.5) / sy);
        for (int x = 0; x < out.width; ++x)
        {
            const std::vector<double> wX = weights(sx, width, (x + 0.5) / sx);
            double sum = 0.0;
            for (int j = 0; j < height; ++j)
                for (int i = 0; i < width; ++i)
                    if (wY[size_t(j)] != 0.0 && wX[size_t(i)] != 0.0)
                        sum += wY[size_t(j)] * wX[size_t(i)] * in.at(i, height - 1 - j);
            const int error = std::abs(out.at(x, row) - int(std::lround(sum)));
            if (error > worst)
            {
                worst = error;
                wx = x;
                wy = row;
            }
        }
    }
    EXPECT_LE(worst, 1) << "at column " << wx << ", row " << wy << " (top 0)";
}

// Motion blur of a transform moving its input 8 pixels a frame: the frame
// is the mean of the samples across the shutter (frame 0.5 to 1), found by
// the sample search written out here, each sampled at the pixel centres,
// bilinearly except passes 3 to n - 5, which point-sample; in 8 bits
// within one level.
TEST_F(RenderPixels, MotionBlurAveragesTheShutterSamples)
{
    const int width = 13, height = 7;
    Gray in;
    in.width = width;
    in.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            in.v.push_back(20 + (x * 53 + y * 29) % 230);
    ASSERT_TRUE(writeGray("in.tif", in));
    for (float speed : {1.0f, 2.0f})
    {
        SCOPED_TRACE(speed);
        std::string printed;
        ASSERT_EQ(render(theInput + "}\nt = transform( in )\n{\n"
                                    "  offset.x: constant 0@-10000 expression( \"$F * 8 / 13\" ) "
                                    "0@10000 constant;\n  mbopts.motionblur: 1;\n"
                                    "  mbopts.shutter_speed: " + std::to_string(speed) + ";\n}\n" +
                             output("t"),
                         printed),
                  0)
            << printed;
        Gray out;
        ASSERT_TRUE(readGray("out.0001.tif", out));
        ASSERT_EQ(out.width, width);
        ASSERT_EQ(out.height, height);

        // The search: the count until no edge of the frame moves more than
        // a pixel between samples, the step of its last pass kept.
        auto bounds = [&](double t, double &low, double &high) {
            const double tx = double(float(8.0 * t));
            low = std::floor(std::floor(tx * 1e4 + 0.5) / 1e4);
            high = std::ceil(std::floor((tx + width) * 1e4 + 0.5) / 1e4);
        };
        const double half = speed * 0.5, start = 1.0 - half;
        int n = 10, k = 5;
        bool shrinking = false;
        double step = 0.0;
        for (;;)
        {
            step = half / n;
            double largest = 0.0;
            for (int i = 1; i <= n; ++i)
            {
                double a0, a1, b0, b1;
                bounds(start + (i - 1) * step, a0, a1);
                bounds(start + i * step, b0, b1);
                largest = std::max({largest, std::fabs(a0 - b0), std::fabs(a1 - b1)});
            }
            if (largest <= 1)
            {
                n -= k;
                if (n <= 1)
                {
                    n = 2;
                    break;
                }
                if (k > 1)
                    k /= 2;
                shrinking = true;
            }
            else if (shrinking)
            {
                if (k == 1)
                {
                    n += 1;
                    break;
                }
                n += k;
                k /= 2;
                shrinking = false;
            }
            else
            {
                k *= 2;
                n += k;
            }
        }
        if (speed > 1.5f)
        {
            ASSERT_GE(n, 8) << "no point-sampled passes";
        }
        const double weight = double(1.0f / float(n));
        int worst = 0;
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
            {
                double sum = 0.0;
                for (int i = 0; i < n; ++i)
                {
                    const double p = x + 0.5 - 8.0 * (start + i * step);
                    auto at = [&](int c) { return c < 0 || c >= width ? 0.0 : double(in.at(c, row)); };
                    if (n > 4 && i >= 3 && i < n - 4)
                        sum += weight * at(int(std::floor(p)));
                    else
                    {
                        const int c = int(std::floor(p - 0.5));
                        const double f = p - 0.5 - c;
                        sum += weight * ((1 - f) * at(c) + f * at(c + 1));
                    }
                }
                worst = std::max(worst, std::abs(out.at(x, row) - int(std::floor(sum + 0.5))));
            }
        EXPECT_LE(worst, 1);
    }
}

// Parameters that give no image are refused with the node's name, the
// render fails, and an existing output file is left as it was.
TEST_F(RenderPixels, TransformsAndResizesRefuseWhatGivesNoImage)
{
    const std::string colour = "c = color(  )\n{\n  color.red: 0.5;\n  size.width: 4;\n"
                               "  size.height: 3;\n}\n";
    const struct
    {
        std::string node;
        std::string message;
    } cases[] = {
        {"t = transform( c )\n{\n  rotate: constant 0@-10000 "
         "expression( \"-(0/0)\" ) 0@10000 constant;\n}\n",
         "Parameter 'rotate' of node 't' is not a finite number"},
        {"t = transform( c )\n{\n  scale.width: 1e30;\n}\n", "Invalid transform in 't'"},
        {"r = resize( c )\n{\n  size.width: constant 0@-10000 "
         "expression( \"-(0/0)\" ) 0@10000 constant;\n}\n",
         "Parameter 'size.width' of node 'r' is not a finite number"},
        {"r = resize( c )\n{\n  size.width: 0;\n}\n",
         "Invalid size in 'r': 0 x 3 pixels is not between 1 and 16777216 on each side"},
        {"r = resize( c )\n{\n  size.height: 1e9;\n}\n",
         "Invalid size in 'r': 4 x 3e+09 pixels is not between 1 and 16777216 on each side"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.node);
        std::ofstream(myDir + "/out.0001.tif") << "kept";
        const char *last = c.node[0] == 't' ? "t" : "r";
        std::string printed;
        EXPECT_EQ(render(colour + c.node + output(last), printed), 1);
        EXPECT_NE(printed.find("Rendering failed: " + c.message), std::string::npos) << printed;
        EXPECT_EQ(readText("out.0001.tif"), "kept");
    }
}

// What reaches the file is always the whole frame: an output that covers
// it exactly is written as it is, one moved off it (offsets are fractions
// of the width) is cut to the frame and black where nothing of it lies.
TEST_F(RenderPixels, OutputsAreWrittenOverTheWholeFrame)
{
    Gray in;
    in.width = 5;
    in.height = 3;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            in.v.push_back(15 * x + 70 * y + 5);
    ASSERT_TRUE(writeGray("in.tif", in));
    const struct
    {
        const char *name;
        std::string nodes;
        int dx;
    } cases[] = {
        {"read and write", theInput + "}\n" + output("in"), 0},
        {"moved right", theInput + "}\nt = transform( in )\n{\n  offset.x: 0.4;\n}\n" +
                            output("t"), 2},
        {"moved left", theInput + "}\nt = transform( in )\n{\n  offset.x: -0.2;\n}\n" +
                           output("t"), -1},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string printed;
        ASSERT_EQ(render(c.nodes, printed), 0) << printed;
        Gray out;
        ASSERT_TRUE(readGray("out.0001.tif", out));
        ASSERT_EQ(out.width, in.width);
        ASSERT_EQ(out.height, in.height);
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x)
            {
                const int from = x - c.dx;
                const int want = from >= 0 && from < in.width ? in.at(from, y) : 0;
                EXPECT_EQ(out.at(x, y), want) << x << "," << y;
            }
    }
}

// The colour node types on a 3 x 7 RGBA file of each depth, against models
// of the values computed here (rounded half up at the end; a sum that lands
// on a half in float may round down, so one level is allowed there): curves,
// a chain of colour-correction layers, and a channel swap reading a second
// file of another size and depth, raised to its depth and padded with black.
TEST_F(RenderPixels, ColourNodesMatchTheirModels)
{
    Image second;
    second.width = 5;
    second.height = 4;
    second.channels = 3;
    second.bits = 16;
    for (int i = 0; i < 5 * 4 * 3; ++i)
        second.v.push_back((i * 7919 + 123) % 65536);
    ASSERT_TRUE(writeImage("second.tif", second));
    for (int bits : {8, 16})
    {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        const double full = bits == 8 ? 255.0 : 65535.0;
        Image in;
        in.width = 3;
        in.height = 7;
        in.bits = bits;
        for (int i = 0; i < 3 * 7 * 4; ++i)
            in.v.push_back(int((i * 2654435761u) % unsigned(full + 1)));
        ASSERT_TRUE(writeImage("in.tif", in));
        const std::string secondNode =
            "second = imagein(  )\n{\n  full.file_info.file_id: \"second.tif\";\n}\n";
        const struct
        {
            const char *name;
            std::string nodes;
            int bits;
            // The model of channel c at (x, y), rows top first, as a
            // fraction of full scale.
            std::function<double(int, int, int)> model;
        } cases[] = {
            {"curves",
             "n = colorcurves( in )\n{\n  curve.red: constant `constant 1@0 linear 0@1 "
             "constant`@1 constant;\n}\n",
             bits,
             [&](int x, int y, int c) {
                 const double v = in.at(x, y, c) / full;
                 return c == 0 ? 1.0 - v : v;
             }},
            {"correction",
             "n = colorcorrect( in )\n{\n  adjustments: fstops invert printer_lights\n  {\n"
             "    adjustments[0].stops: -1;\n    adjustments[1].channel_select: 1;\n"
             "    adjustments[2].lights_list.green: 8;\n  }\n}\n",
             bits,
             [&](int x, int y, int c) {
                 const double v = in.at(x, y, c) / full;
                 const double scaled[4] = {1.0 - 0.5 * v, v, 0.5 * v, v};
                 return scaled[c];
             }},
            {"swap",
             secondNode + "n = channelswap( in, second )\n{\n  channel_list: swap_channel_red "
                      "swap_channel_green swap_channel_blue swap_channel_alpha\n  {\n"
                      "    channel_list[0]: \"input2.green\";\n    channel_list[1]: \"input1.alpha\";\n"
                      "    channel_list[2]: \"black\";\n    channel_list[3]: \"input1.red\";\n  }\n}\n",
             16,
             [&](int x, int y, int c) {
                 // The second file covers the bottom four rows of the frame.
                 const double g = y >= 3 ? second.at(x, y - 3, 1) / 65535.0 : 0.0;
                 const double values[4] = {g, in.at(x, y, 3) / full, 0.0, in.at(x, y, 0) / full};
                 return values[c];
             }},
        };
        for (const auto &c : cases)
        {
            SCOPED_TRACE(c.name);
            std::string printed;
            ASSERT_EQ(render(theInput + "}\n" + c.nodes + output("n"), printed), 0) << printed;
            Image out;
            ASSERT_TRUE(readImage("out.0001.tif", out));
            ASSERT_EQ(out.width, 3);
            ASSERT_EQ(out.height, 7);
            ASSERT_EQ(out.channels, 4);
            ASSERT_EQ(out.bits, c.bits);
            const double scale = c.bits == 8 ? 255.0 : 65535.0;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 3; ++x)
                    for (int ch = 0; ch < 4; ++ch)
                    {
                        const double exact = std::min(1.0, std::max(0.0, c.model(x, y, ch))) * scale;
                        const int want = int(std::floor(exact + 0.5));
                        const bool half = std::fabs(exact - std::floor(exact) - 0.5) < 1e-6;
                        EXPECT_NEAR(out.at(x, y, ch), want, half ? 1 : 0)
                            << x << "," << y << " channel " << ch;
                    }
        }
    }
}


// An opaque square on a transparent float frame, cropped with the frame
// changed to the box and dilated by 3 pixels without softness: exactly the
// input's pixels moved by the crop's corner, the square's alpha grown by
// one pixel on every side, whatever the number of workers.
TEST_F(RenderPixels, CropThenDilateMovesAndGrowsTheSquare)
{
    const int w = 31, h = 23;
    std::vector<float> in(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float *p = &in[(size_t(y) * w + size_t(x)) * 4];
            const bool square = y >= 8 && y < 15 && x >= 10 && x < 18;
            p[0] = float((x * 7 + y * 3) % 11) / 16.0f;
            p[1] = float(x) / 32.0f;
            p[2] = float(y) / 32.0f;
            p[3] = square ? 1.0f : 0.0f;
        }
    ASSERT_TRUE(writeFloatRGBA("in.tif", w, h, in));
    // The box: x floor(31 0.2 + 0.5) = 6, y floor(23 0.3 + 0.5) = 7 from the
    // bottom, 22 x 14 pixels; the dilate is 3 / 22 of the output width.
    const std::string project =
        theInput + "}\n" +
        "c = crop( in )\n{\n  corner.x: 0.2;\n  corner.y: 0.3;\n  size.width: 0.7;\n"
        "  size.height: 0.6;\n}\n"
        "d = erodedilate( c )\n{\n  operation: \"dilate\";\n"
        "  magnitude: constant 0@-10000 expression( \"3/22\" ) 0@10000 constant;\n}\n" +
        output("d");
    const int ow = 22, oh = 14;
    // Output row r (top first) is input row r + 23 - 7 - 14, column x input
    // column x + 6.
    std::vector<float> expected(size_t(ow) * oh * 4);
    for (int r = 0; r < oh; ++r)
        for (int x = 0; x < ow; ++x)
            for (int c = 0; c < 4; ++c)
                expected[(size_t(r) * ow + size_t(x)) * 4 + size_t(c)] =
                    in[(size_t(r + 2) * w + size_t(x + 6)) * 4 + size_t(c)];
    // Alpha: the largest value of the 3 x 3 neighbourhood, the edge pixel
    // repeated beyond the frame.
    std::vector<float> alpha(size_t(ow) * oh);
    for (int r = 0; r < oh; ++r)
        for (int x = 0; x < ow; ++x)
        {
            float m = 0.0f;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int rr = std::clamp(r + dr, 0, oh - 1);
                    const int xx = std::clamp(x + dx, 0, ow - 1);
                    m = std::max(m, expected[(size_t(rr) * ow + size_t(xx)) * 4 + 3]);
                }
            alpha[size_t(r) * ow + size_t(x)] = m;
        }
    int grown = 0;
    for (size_t i = 0; i < alpha.size(); ++i)
    {
        expected[i * 4 + 3] = alpha[i];
        grown += alpha[i] == 1.0f ? 1 : 0;
    }
    ASSERT_EQ(grown, 10 * 9);

    std::vector<float> first;
    for (const char *workers : {"1", "3", "8"})
    {
        SCOPED_TRACE(std::string("workers ") + workers);
        std::string printed;
        ASSERT_EQ(render(project, printed, {"--processors", workers}), 0) << printed;
        int width = 0, height = 0;
        std::vector<float> out;
        ASSERT_TRUE(readFloatRGBA("out.0001.tif", width, height, out));
        ASSERT_EQ(width, ow);
        ASSERT_EQ(height, oh);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], expected[i]) << "pixel " << (i / 4) % size_t(ow) << ","
                                           << i / 4 / size_t(ow) << " channel " << i % 4;
        if (first.empty())
            first = out;
        EXPECT_EQ(std::memcmp(out.data(), first.data(), out.size() * sizeof(float)), 0);
    }
}

namespace
{

// Premultiplied RGBA layers of random floats, alpha in 0.1 .. 1.
std::vector<float>
randomLayer(std::mt19937 &random, int pixels)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> v(size_t(pixels) * 4);
    for (int p = 0; p < pixels; ++p)
    {
        const float alpha = 0.1f + 0.9f * unit(random);
        for (int c = 0; c < 3; ++c)
            v[size_t(p) * 4 + size_t(c)] = unit(random) * alpha;
        v[size_t(p) * 4 + 3] = alpha;
    }
    return v;
}

std::string
imageIn(const std::string &name, const std::string &file)
{
    return name + " = imagein(  )\n{\n  full.file_info.file_id: \"" + file + "\";\n}\n";
}

} // namespace

// Float layers stacked by a layered composite, each sample against the
// operations' formulas worked here: the bottom layer, one over it at
// opacity 0.5 (faded, then composited), then multiply, darken, lighten and
// screen with the stack as their first input; the same bytes on 1, 3 and 8
// workers.
TEST_F(RenderPixels, LayeredCompositeFollowsTheFormulas)
{
    const int width = 3, height = 7, pixels = width * height;
    std::mt19937 random(87);
    std::vector<std::vector<float>> layers;
    std::string project;
    std::string inputs;
    for (int i = 0; i < 6; ++i)
    {
        layers.push_back(randomLayer(random, pixels));
        const std::string n = std::to_string(i);
        ASSERT_TRUE(writeFloat("l" + n + ".tif", width, height, 4, layers.back()));
        project += imageIn("i" + n, "l" + n + ".tif");
        inputs += (i ? ", i" : "i") + n;
    }
    project += "m = multicomp( " + inputs + " )\n{\n  inputlist: L0 L1 L2 L3 L4 L5\n  {\n"
               "    L1 { opacity: 0.5; }\n    L2 { composite_type: multiply; }\n"
               "    L3 { composite_type: darken; }\n    L4 { composite_type: lighten; }\n"
               "    L5 { composite_type: screen; }\n  }\n}\n" + output("m");

    std::vector<float> first;
    for (const char *workers : {"1", "3", "8"})
    {
        SCOPED_TRACE(workers);
        std::string printed;
        ASSERT_EQ(render(project, printed, {"--processors", workers}), 0) << printed;
        int w = 0, h = 0, c = 0;
        std::vector<float> out;
        ASSERT_TRUE(readFloat("out.0001.tif", w, h, c, out));
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        ASSERT_EQ(c, 4);
        if (first.empty())
            first = out;
        else
            EXPECT_EQ(std::memcmp(out.data(), first.data(), out.size() * sizeof(float)), 0);
    }
    for (int p = 0; p < pixels; ++p)
    {
        auto at = [&](int layer, int c) {
            return double(layers[size_t(layer)][size_t(p) * 4 + size_t(c)]);
        };
        double r[4];
        const double fadedAlpha = 0.5 * at(1, 3);
        for (int c = 0; c < 4; ++c)
        {
            double v = 0.5 * at(1, c) + (1.0 - fadedAlpha) * at(0, c);
            v *= at(2, c);
            v = std::min(v, at(3, c));
            v = std::max(v, at(4, c));
            r[c] = 1.0 - (1.0 - v) * (1.0 - at(5, c));
        }
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(first[size_t(p) * 4 + size_t(c)], r[c], 1e-5) << p << " " << c;
    }
}

// Two colour and depth pairs composited by depth: the far layer first and
// the near one over it, the first layer's colour and alpha faded to 0.25,
// with smaller and then larger depths nearer; the same bytes on 1, 3 and 8
// workers.
TEST_F(RenderPixels, DepthCompositeKeepsTheNearerLayerInFront)
{
    const int width = 3, height = 7, pixels = width * height;
    std::mt19937 random(1487);
    std::uniform_real_distribution<float> depth(0.0f, 10.0f);
    std::vector<float> colour[2], z[2];
    for (int k = 0; k < 2; ++k)
    {
        colour[k] = randomLayer(random, pixels);
        for (int p = 0; p < pixels; ++p)
            z[k].push_back(depth(random));
        ASSERT_TRUE(writeFloat("c" + std::to_string(k) + ".tif", width, height, 4, colour[k]));
        ASSERT_TRUE(writeFloat("z" + std::to_string(k) + ".tif", width, height, 1, z[k]));
    }
    for (int larger : {0, 1})
    {
        SCOPED_TRACE(larger);
        const std::string project =
            imageIn("c0", "c0.tif") + imageIn("z0", "z0.tif") + imageIn("c1", "c1.tif") +
            imageIn("z1", "z1.tif") +
            "z = zcomp( c0, z0, c1, z1 )\n{\n  input_list: c0 c1\n  {\n"
            "    c0 { opacity: 0.25; }\n  }\n  larger_is_closer: " + std::to_string(larger) +
            ";\n}\n" + output("z");
        std::vector<float> first;
        for (const char *workers : {"1", "3", "8"})
        {
            std::string printed;
            ASSERT_EQ(render(project, printed, {"--processors", workers}), 0) << printed;
            int w = 0, h = 0, c = 0;
            std::vector<float> out;
            ASSERT_TRUE(readFloat("out.0001.tif", w, h, c, out));
            ASSERT_EQ(c, 4);
            ASSERT_EQ(out.size(), size_t(pixels) * 4);
            if (first.empty())
                first = out;
            else
                EXPECT_EQ(std::memcmp(out.data(), first.data(), out.size() * sizeof(float)), 0)
                    << workers;
        }
        for (int p = 0; p < pixels; ++p)
        {
            const double gain[2] = {0.25, 1.0};
            // The nearer layer; equal depths keep the first pair farther.
            const bool firstNearer = larger ? z[0][size_t(p)] > z[1][size_t(p)]
                                            : z[0][size_t(p)] < z[1][size_t(p)];
            const int nearLayer = firstNearer ? 0 : 1, farLayer = 1 - nearLayer;
            auto at = [&](int k, int c) {
                return gain[k] * double(colour[k][size_t(p) * 4 + size_t(c)]);
            };
            for (int c = 0; c < 4; ++c)
            {
                const double want =
                    at(nearLayer, c) + (1.0 - at(nearLayer, 3)) * at(farLayer, c);
                EXPECT_NEAR(first[size_t(p) * 4 + size_t(c)], want, 1e-5) << p << " " << c;
            }
        }
    }
}

// Two straight colours on a 3 x 7 frame, A atop B, seen through a comment
// node: the toggles follow the straight inputs, so A's colour is weighted
// by its alpha and B is premultiplied first; B's alpha is kept. Integer
// products round to the level.
TEST_F(RenderPixels, AtopThroughACommentKeepsTheBackgroundsAlpha)
{
    const std::string project =
        "a = color(  )\n{\n  color.red: 0.8;\n  color.green: 0.4;\n  color.blue: 0.2;\n"
        "  color.alpha: 0.5;\n  size.width: 3;\n  size.height: 7;\n}\n\n"
        "b = color(  )\n{\n  color.red: 0.2;\n  color.green: 0.6;\n  color.blue: 1;\n"
        "  color.alpha: 0.75;\n  size.width: 3;\n  size.height: 7;\n}\n\n"
        "n = atop( a, b )\n{\n}\n\n"
        "c = comment( n )\n{\n  comment: \"A atop B; the \\\"background\\\" keeps its alpha\";\n}\n\n" +
        output("c");
    const auto level = [](double v) { return std::floor(v * 255.0 + 0.5); };
    const auto mul = [](double x, double y) { return std::floor(x * y / 255.0 + 0.5); };
    const double a[4] = {level(0.8), level(0.4), level(0.2), level(0.5)};
    const double b[4] = {level(0.2), level(0.6), level(1.0), level(0.75)};
    int expected[4];
    for (int k = 0; k < 3; ++k)
        expected[k] = int(std::min(255.0, mul(mul(b[k], b[3]), 255 - a[3]) +
                                              mul(mul(a[k], a[3]), b[3])));
    expected[3] = int(std::min(255.0, mul(b[3], 255 - a[3]) + mul(a[3], b[3])));
    std::string printed;
    ASSERT_EQ(render(project, printed), 0) << printed;
    for (int channel = 0; channel < 4; ++channel)
    {
        Gray out;
        ASSERT_TRUE(readGray("out.0001.tif", out, channel));
        ASSERT_EQ(out.width, 3);
        ASSERT_EQ(out.height, 7);
        for (int v : out.v)
            EXPECT_EQ(v, expected[channel]) << "channel " << channel;
    }
}

// ---------------------------------------------------------------- time nodes

namespace
{

// A one-channel float file of a constant value.
bool
writeFlatFloat(const std::string &path, int width, int height, float value)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(32));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    std::vector<float> row(size_t(width), value);
    bool ok = true;
    for (int y = 0; ok && y < height; ++y)
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    TIFFClose(tif);
    return ok;
}

// Every first-channel sample of a float file; empty when it is none.
std::vector<float>
readFlatFloat(const std::string &path)
{
    std::vector<float> samples;
    VRTiff t;
    if (!VRreadTiff(path, t) || t.bits != 32 || t.channels <= 0)
        return samples;
    for (size_t i = 0; i < t.v.size(); i += size_t(t.channels))
        samples.push_back(float(t.v[i]));
    return samples;
}

// An input node on the numbered files and an output node on out.NNNN.tif
// for the frames.
std::string
sequenceIn(const char *name, const char *files)
{
    return std::string(name) + " = imagein(  )\n{\n  full.file_info.file_id: \"" + files +
           ".$F4.tif\";\n}\n\n";
}

std::string
outputFrames(const char *input, int first, int last)
{
    return std::string("out1 = imageout( ") + input +
           " )\n{\n  path.format: tiff;\n  path.file_id: \"out.$F4.tif\";\n  range.begin: " +
           std::to_string(first) + ";\n  range.end: " + std::to_string(last) + ";\n}\n";
}

} // namespace

// Frame 3 of a 3:2 pulldown of four flat frames weaves frames 2 and 3, the
// later one on field one (the top row) under the default field order.
TEST_F(RenderPixels, PulldownWeavesTwoFilmFrames)
{
    for (int f = 1; f <= 4; ++f)
    {
        Gray g;
        g.width = 8;
        g.height = 6;
        g.v.assign(48, 40 * f);
        char file[32];
        std::snprintf(file, sizeof file, "in.%04d.tif", f);
        ASSERT_TRUE(writeGray(file, g));
    }
    std::string printed;
    ASSERT_EQ(render(sequenceIn("in", "in") + "pd = pulldown( in )\n{\n}\n\n" +
                         outputFrames("pd", 3, 3),
                     printed),
              0)
        << printed;
    Gray out;
    ASSERT_TRUE(readGray("out.0003.tif", out));
    ASSERT_EQ(out.height, 6);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            EXPECT_EQ(out.at(x, y), y % 2 == 0 ? 120 : 80) << x << "," << y;
}

// A split of two frames gives four: each input frame twice, field two
// (rows 1, 3, 5) first under the default order, then field one (rows 0, 2,
// 4); the other field's lines copy their kept neighbour.
TEST_F(RenderPixels, SplitShowsEachFieldOfAFrame)
{
    auto value = [](int f, int x, int y) { return 20 * f + 30 * y + x; };
    for (int f = 1; f <= 2; ++f)
    {
        Gray g;
        g.width = 8;
        g.height = 6;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                g.v.push_back(value(f, x, y));
        char file[32];
        std::snprintf(file, sizeof file, "in.%04d.tif", f);
        ASSERT_TRUE(writeGray(file, g));
    }
    std::string printed;
    ASSERT_EQ(render(sequenceIn("in", "in") + "sp = split( in )\n{\n}\n\n" +
                         outputFrames("sp", 1, 4),
                     printed),
              0)
        << printed;
    for (int o = 1; o <= 4; ++o)
    {
        char file[32];
        std::snprintf(file, sizeof file, "out.%04d.tif", o);
        Gray out;
        ASSERT_TRUE(readGray(file, out)) << file;
        ASSERT_EQ(out.height, 6);
        const int source = (o + 1) / 2;
        const int kept = o % 2; // the parity of the kept rows
        for (int y = 0; y < out.height; ++y)
        {
            const int from = y % 2 == kept ? y : kept == 0 ? y - 1 : y + 1;
            for (int x = 0; x < out.width; ++x)
                EXPECT_EQ(out.at(x, y), value(source, x, from)) << file << " " << x << "," << y;
        }
    }
}

// A box time blur of three frames is their plain average in floats (the
// edge frames repeated), and the same bytes come out on any number of
// workers.
TEST_F(RenderPixels, TimeBlurAveragesNeighbouringFrames)
{
    const float values[3] = {0.3f, 0.6f, 0.9f};
    for (int f = 1; f <= 3; ++f)
    {
        char file[32];
        std::snprintf(file, sizeof file, "/f.%04d.tif", f);
        ASSERT_TRUE(writeFlatFloat(myDir + file, 16, 8, values[f - 1]));
    }
    const std::string project = sequenceIn("in", "f") +
                                "tb = timeblur( in )\n{\n  kernel_shape: box;\n}\n\n" +
                                outputFrames("tb", 1, 3);
    std::string first[3];
    for (const char *workers : {"1", "3", "8"})
    {
        SCOPED_TRACE(workers);
        std::string printed;
        ASSERT_EQ(render(project, printed, {"--processors", workers}), 0) << printed;
        for (int f = 1; f <= 3; ++f)
        {
            char file[32];
            std::snprintf(file, sizeof file, "out.%04d.tif", f);
            std::vector<float> out = readFlatFloat(myDir + "/" + file);
            ASSERT_EQ(out.size(), 128u) << file;
            float sum = 0.0f;
            for (int t : {f - 1, f, f + 1})
                sum += values[std::min(std::max(t, 1), 3) - 1] / 3.0f;
            for (float v : out)
                EXPECT_NEAR(v, sum, 1e-6) << file;
            if (workers[0] == '1')
                first[f - 1] = readText(file);
            else
                EXPECT_EQ(readText(file), first[f - 1]) << file;
        }
    }
}

// A sequence of a ten-frame clip and a five-frame one plays the second
// clip's first frame at frame 11, and refuses frame 16.
TEST_F(RenderPixels, SequencePlaysClipsEndToEnd)
{
    for (int f = 1; f <= 10; ++f)
    {
        Gray g;
        g.width = 6;
        g.height = 4;
        g.v.assign(24, f);
        char file[32];
        std::snprintf(file, sizeof file, "a.%04d.tif", f);
        ASSERT_TRUE(writeGray(file, g));
        if (f <= 5)
        {
            g.v.assign(24, 100 + f);
            std::snprintf(file, sizeof file, "b.%04d.tif", f);
            ASSERT_TRUE(writeGray(file, g));
        }
    }
    const std::string clips =
        sequenceIn("a", "a") + sequenceIn("b", "b") + "seq = sequence( a, b )\n{\n}\n\n";
    std::string printed;
    ASSERT_EQ(render(clips + outputFrames("seq", 10, 11), printed), 0) << printed;
    Gray out;
    ASSERT_TRUE(readGray("out.0010.tif", out));
    EXPECT_EQ(out.v, std::vector<int>(24, 10));
    ASSERT_TRUE(readGray("out.0011.tif", out));
    EXPECT_EQ(out.v, std::vector<int>(24, 101));

    EXPECT_NE(render(clips + outputFrames("seq", 16, 16), printed), 0);
    EXPECT_NE(printed.find("Frame 16 is out of range"), std::string::npos) << printed;
}

// The pixmath node the front end writes for "--pixmath" renders its
// expression, and a min/max of the input and that result takes the larger
// value of the two at every pixel.
TEST_F(RenderPixels, PixmathAndMinMaxRenderTheirValues)
{
    Gray in;
    in.width = 5;
    in.height = 3;
    for (int i = 0; i < 15; ++i)
        in.v.push_back(17 * i + 3);
    ASSERT_TRUE(writeGray("in.tif", in));
    const std::string pixmath = theInput + "}\n" +
                                "node2 = pixmath( in )\n{\n  expression: \"Z - [1]\";\n}\n";
    const struct
    {
        const char *name;
        std::string project;
        std::function<int(int)> expected;
    } cases[] = {
        {"pixmath", pixmath + output("node2"), [](int v) { return 255 - v; }},
        {"minmax", pixmath + "mm = minmax( in, node2 )\n{\n}\n" + output("mm"),
         [](int v) { return std::max(v, 255 - v); }},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string printed;
        ASSERT_EQ(render(c.project, printed), 0) << printed;
        Gray out;
        ASSERT_TRUE(readGray("out.0001.tif", out));
        ASSERT_EQ(out.width, 5);
        ASSERT_EQ(out.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(out.at(x, y), c.expected(in.at(x, y))) << x << "," << y;
    }
}
