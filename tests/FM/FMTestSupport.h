#ifndef FMTestSupport_h
#define FMTestSupport_h

// The fixture of the motion-analysis tests: the worker pool, the plug-in
// manager with the built-in file manager, the tiff plug-in and the raw test
// format, a scratch directory, and writers of small frame files.

#include "FM_Analysis.h"
#include "FM_Driver.h"
#include "FM_State.h"
#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_Op.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fmtest
{

// The big-endian word of a vector file's bytes at that offset, the word
// set there, and the bits of a float as such a word.
inline uint32_t
wordAt(const std::string &bytes, size_t at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data() + at);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

inline void
setWord(std::string &bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((v >> (24 - 8 * i)) & 0xFF);
}

inline uint32_t
bitsOf(float v)
{
    uint32_t u;
    memcpy(&u, &v, 4);
    return u;
}
const char *const theFM = "filemanager";

struct OpRelease
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
typedef std::unique_ptr<FM_Analysis, OpRelease> AnalysisPtr;

inline std::string
readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

inline void
writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// An 8-bit TIFF of that many channels; sample(x, row from the top, c).
template <typename F>
void
writeTiff8(const std::string &path, int width, int height, int channels, F sample)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    if (channels == 4 || channels == 2)
    {
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    std::vector<uint8_t> row(size_t(width) * size_t(channels));
    for (int r = 0; r < height; ++r)
    {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                row[size_t(x) * size_t(channels) + size_t(c)] = uint8_t(sample(x, r, c));
        TIFFWriteScanline(tif, row.data(), uint32_t(r), 0);
    }
    TIFFClose(tif);
}

// A frame of the raw test format holding 16-bit film-log samples.
template <typename F>
void
writeRawLog(const std::string &path, int width, int height, int channels, F sample)
{
    std::ostringstream head;
    head << "VRAW " << width << ' ' << height << ' ' << channels << " 16 1 1 1 0\n";
    std::string bytes = head.str();
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                uint16_t v = uint16_t(sample(x, r, c));
                bytes.append(reinterpret_cast<const char *>(&v), 2);
            }
    writeFile(path, bytes);
}

// An analysis laid out for a pair of frames of that size, as the driver
// and the first pair would leave it, without reading a frame.
inline int
layOut(FM_Analysis &a, int width, int height, int nlv = 7)
{
    setEngineDefaults(a);
    FM_Engine &e = a.engine();
    e.nch = 1;
    e.nlv = nlv;
    if (!allocFrameRecords(a, 1, e.nspa, e.nop, e.nfl, 2, e.nlv))
        return 100;
    for (FM_ImgData &f : a.state().imgd)
    {
        f.width = width;
        f.height = height;
    }
    fitGrid(a, width, height, 8);
    e.dgn = 4 * e.nfl;
    e.nsp = 2;
    a.allocChannelRecords();
    a.linkPair(0, 1);
    return initptr(a, false);
}

class Fixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        UT_ErrorMgr::start();
        testing::internal::CaptureStdout();
        bool ok = PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                          PI_PluginMgr::IMAGEREADER,
                                      PI_PluginMgr::FileList()) &&
                  PI_BuiltIns::start();
        PI_PluginMgr::FileList files;
        files.emplace_back(VONK_BINARY_DIR "/tests/plugins/rawfmt.so");
        files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
        files.emplace_back(VONK_PLUGIN_DIR "/cdi.so");
        ok = ok && PI_PluginMgr::get()->initialize(files);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok);
    }
    static void TearDownTestSuite()
    {
        testing::internal::CaptureStdout();
        PI_BuiltIns::stop();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
    }
    void SetUp() override
    {
        IM_Op::start(workers());
        char pattern[] = "/tmp/fmtestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        IM_Op::stop();
        std::filesystem::remove_all(myDir);
    }
    virtual int workers() const { return 2; }

    std::string path(const std::string &name) const { return myDir + "/" + name; }
    std::string errors()
    {
        UT_CharString text;
        myErrors.getMessages(text);
        myErrors.clear();
        return text.buffer() ? text.buffer() : "";
    }

    // An analysis of frames first..last of the pattern, vectors beside them.
    AnalysisPtr makeAnalysis(const std::string &source, int first, int last,
                             const std::string &vectors = "vec.$F4.cimf")
    {
        AnalysisPtr a(new FM_Analysis);
        a->setFrameRange(first, last, path(source).c_str(), theFM, "", "");
        a->setVectorPath(path(vectors).c_str(), theFM);
        return a;
    }

    std::string myDir;
    UT_ErrorList myErrors;
};

// The film log code whose linear light is the mean of the lights of codes
// a and b weighted wa and wb, by the log and linear conversions at their
// defaults.
inline double
lightMix(double a, double b, double wa = 1.0, double wb = 1.0)
{
    const float codes[2] = {float(a / 65535.0), float(b / 65535.0)};
    float light[2];
    IM_LogToLinFilter().apply(light, codes, 2, 1);
    const float mean = float((wa * double(light[0]) + wb * double(light[1])) / (wa + wb));
    float code = 0.0f;
    IM_LinToLogFilter().applyExact(&code, &mean, 1, 1);
    return double(code) * 65535.0;
}

} // namespace fmtest

#endif
