/*
 * Supplies the IS tests with fake image sources and converters, a fixture that starts and stops
 * the services they need, and helpers that write TIFF files and read pixels. The fakes answer
 * questions about an image directly, but their buildSteps just adds an op to a process list;
 * pixels are made when that op executes. SolidOp reads its switches from the IS_FakeSource that
 * built it and counts its runs there, so this state is shared between test and running op. Tests
 * wait with waitUntil, which delivers messages and polls a condition.
 */
#include "IS_TestSupport.h"

#include "EXEC_Executioner.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_BitDepth.h"
#include "IM_Context.h"
#include "IS_Notify.h"
#include "MSG_Message.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_Matrix3.h"

#include <chrono>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

const char *const theLutPlugin = VONK_BINARY_DIR "/tests/IS/plugins/islinear.so";

// A solid image of the description at the context's scale.
class SolidOp : public IM_Op
{
public:
    // Keeps a reference to the source, so the source has to outlive the op. The description is
    // copied and stays as it was when the step was built.
    SolidOp(IS_FakeSource &source, const IM_ImgDesc &desc) : mySource(source), myDesc(desc) {}
    int getNumInputs() const override { return 0; }
    bool threadedExecute(int) override { return true; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result) override
    {
        result = myDesc;
        return true;
    }
    bool computeInputDescs(const IM_Region &, std::vector<IM_Region> &) override { return true; }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &) override
    {
        // Counted ahead of the gate, so a test can tell from myRuns that a run has begun while it
        // is still held.
        ++mySource.myRuns;
        while (mySource.myGated && !mySource.myOpen)
        {
            // An abort has to end the wait too, or the run would stay in this loop for as long as
            // the gate is shut.
            if (EXEC_Executioner::isAborted() || IM_Op::isAborted())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (mySource.myFails)
        {
            UT_ErrorMgr::get()->addAbort("IM", 15, "fake failure");
            return false;
        }
        int channels = result->getChannels();
        // getTopY is the last row and still belongs to the image, hence the <=.
        for (int y = result->getY(); y <= result->getTopY(); ++y)
        {
            char *line = static_cast<char *>(result->getLineAddr(y));
            for (int x = 0; x < result->getWidth(); ++x)
                for (int c = 0; c < channels; ++c)
                {
                    // Channels past the end of myValues become 0: with two values, channels 2 and
                    // 3 of an RGBA image are 0.
                    float v = size_t(c) < mySource.myValues.size() ? mySource.myValues[size_t(c)]
                                                                   : 0.0f;
                    size_t i = size_t(x) * size_t(channels) + size_t(c);
                    switch (result->getBitDepth())
                    {
                    case IM_BitDepth::UINT8:
                        // 0.5 * 255 = 127.5 rounds up to 128. For integer depths the values have
                        // to lie in 0 to 1, as the cast wraps larger numbers.
                        reinterpret_cast<uint8_t *>(line)[i] = uint8_t(std::lround(v * 255));
                        break;
                    case IM_BitDepth::UINT16:
                        reinterpret_cast<uint16_t *>(line)[i] = uint16_t(std::lround(v * 65535));
                        break;
                    default:
                        reinterpret_cast<float *>(line)[i] = v;
                    }
                }
        }
        return true;
    }

private:
    IS_FakeSource &mySource;
    IM_ImgDesc myDesc;
};

// Any image to 8 bits.
class ToByteOp : public IS_UnaryTestOp
{
public:
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override
    {
        if (!IS_UnaryTestOp::computeResultDesc(inputs, result))
            return false;
        // The base has copied the input's description, so window and channels stay and just the
        // depth changes.
        result.setBitDepth(IM_BitDepth::UINT8);
        return true;
    }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        if (inputs.empty() || !inputs[0])
            return false;
        const IM_Img &in = *inputs[0];
        for (int y = result->getY(); y <= result->getTopY(); ++y)
        {
            auto *line = static_cast<uint8_t *>(result->getLineAddr(y));
            for (int x = 0; x < result->getWidth(); ++x)
                for (int c = 0; c < result->getChannels(); ++c)
                {
                    // x counts from the start of the line, while contains and ISpixel take image
                    // coordinates, so the left edge is added. Pixels outside the input window
                    // become 0 and are not read.
                    int px = x + result->getX();
                    float v = in.getWindow().contains(px, y) ? ISpixel(in, px, y, c) : 0.0f;
                    // The clamp keeps the cast in range: 1.5 is stored as 255 and -0.2 as 0. fmax
                    // returns its other operand for a NaN, so that becomes 0 as well.
                    line[size_t(x) * size_t(result->getChannels()) + size_t(c)] =
                        uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
                }
        }
        return true;
    }
};

} // namespace

bool
IS_UnaryTestOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result)
{
    if (inputs.empty())
        return false;
    result = inputs[0];
    return true;
}

bool
IS_UnaryTestOp::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    // The input is asked for the same region as the output, which suits ops that read the pixel at
    // the same position. An op that reads neighbours has to override this.
    needed.push_back(wanted);
    return true;
}

void
IS_Fixture::SetUp()
{
    EXEC_RunFixture::SetUp();
    myFiles = myDir + "/files";
    // create_directory returns false when the directory exists, so a leftover one fails the
    // set-up. A failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_TRUE(std::filesystem::create_directory(myFiles));
    ASSERT_TRUE(IS_Notify::start());
    ASSERT_TRUE(EXEC_Executioner::start());

    std::string out;
    ASSERT_TRUE(ISstartPlugins(withLut(), out)) << out;
}

bool
ISstartPlugins(bool withLut, std::string &output)
{
    // Keeps what the plugins print out of the test log and hands it to the caller. googletest
    // allows one stdout capture at a time, so none may be open here. There is no early return, so
    // the capture ends on failure too.
    testing::internal::CaptureStdout();
    bool ok = PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                      PI_PluginMgr::IMAGEREADER | PI_PluginMgr::LUT,
                                  PI_PluginMgr::FileList()) &&
              PI_BuiltIns::start();
    PI_PluginMgr::FileList files;
    if (withLut)
        files.emplace_back(theLutPlugin);
#ifdef VONK_PLUGIN_DIR
    files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
#endif
    // When start or the built-ins have failed, ok is false and the manager is not asked to load
    // files.
    ok = ok && PI_PluginMgr::get()->initialize(files);
    output = testing::internal::GetCapturedStdout();
    return ok;
}

void
ISstopPlugins()
{
    // Stops in the reverse of the start order. The captured text is dropped, but fetching it is
    // what ends the capture.
    testing::internal::CaptureStdout();
    PI_BuiltIns::stop();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
}

void
IS_Fixture::TearDown()
{
    // The executioner stops ahead of the plugins its steps may use, and messages still waiting are
    // delivered while the plugins and IS_Notify are up.
    EXEC_Executioner::stop();
    deliver();
    ISstopPlugins();
    IS_Notify::stop();
    std::filesystem::remove_all(myFiles);
    EXEC_RunFixture::TearDown();
}

bool
IS_Fixture::waitUntil(const std::function<bool()> &pred)
{
    // Messages are delivered on this thread before each test of pred, so a condition that depends
    // on them can come true. steady_clock keeps the limit of 60 seconds free of changes to the
    // system time; when it is over the answer is false, without another look at pred.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < until;)
    {
        deliver();
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::string
ISmessageText(const MSG_Message *msg)
{
    UT_CharString text(msg->getTypeName());
    text.append(' ');
    msg->saveToString(text);
    return text.buffer();
}

MSG_Message *
IS_Recorder::handleMessage(MSG_Message *msg)
{
    // Stores text and not the pointer, so the record stays readable whatever becomes of the
    // message.
    myReceived.push_back(ISmessageText(msg));
    return nullptr;
}

int
IS_Recorder::count(const std::string &text) const
{
    int n = 0;
    // Counts messages, not occurrences: one that holds the text twice adds 1.
    for (const std::string &s : myReceived)
        n += s.find(text) != std::string::npos;
    return n;
}

IS_FakeSource::IS_FakeSource(const IM_ImgDesc &desc, std::vector<float> values)
    : myDesc(desc), myValues(std::move(values))
{
}

IS_FakeSource::~IS_FakeSource()
{
    // The flag is optional and lets a test see the moment of deletion, so it has to outlive the
    // source.
    if (myDeleted)
        *myDeleted = true;
}

bool
IS_FakeSource::getImageDesc(IM_ImgDesc &desc, const IM_Context &context)
{
    desc = myDesc;
    // The window is scaled by the context, so SolidOp, built from this description, renders at
    // that scale. getImageSize ignores the context and reports the full size.
    IM_Region window = myDesc.getWindow();
    UT_Matrix3 m;
    m.scale(context.getScaleX(), context.getScaleY());
    window.transform(m);
    desc.setWindow(window);
    return true;
}

bool
IS_FakeSource::getImageSize(int &width, int &height, const IM_Context &)
{
    width = myDesc.getWindow().getWidth();
    height = myDesc.getWindow().getHeight();
    return true;
}

bool
IS_FakeSource::getFrameRange(UT_FrameRange &range, int, int)
{
    range.setStartEnd(UT_Frame(1.0f), UT_Frame(100.0f));
    return true;
}

EXEC_ProcessNode *
IS_FakeSource::buildSteps(const IM_Context &context, EXEC_ProcessList *list)
{
    // Recorded before the check below, so builds that are refused show up in the counts too.
    ++myBuilds;
    myFrames.push_back(float(context.getFrame()));
    myScales.push_back(context.getScaleX());
    if (!myCanBuild || !list)
        return nullptr;
    IM_ImgDesc desc;
    getImageDesc(desc, context);
    auto *op = new SolidOp(*this, desc);
    EXEC_ProcessNode *step = list->addOp(op);
    // Gives up the reference held since new; from here the process list's step is what keeps the
    // op.
    IM_Op::decRef(op);
    return step;
}

bool
IS_FakeConverter::convertDesc(const IM_ImgDesc &source, IM_ImgDesc &converted)
{
    converted = source;
    // Has to agree with ToByteOp, which buildSteps adds: the same window and channels, with 8
    // bits.
    converted.setBitDepth(IM_BitDepth::UINT8);
    return true;
}

EXEC_ProcessNode *
IS_FakeConverter::buildSteps(const IM_Context &, const IM_ImgDesc &, EXEC_ProcessNode *input,
                             EXEC_ProcessList *list)
{
    ++myBuilds;
    auto *op = new ToByteOp;
    // Passing input links the new step to the source's step, whose image reaches ToByteOp as
    // inputs[0].
    EXEC_ProcessNode *step = list->addOp(op, input);
    IM_Op::decRef(op);
    return step;
}

void
ISwriteTiff(const std::string &path, int w, int h, int channels, int bits,
            const std::function<float(int, int, int)> &value)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    // A failed ASSERT leaves just this function; the calling test goes on unless it checks for the
    // failure.
    ASSERT_NE(tif, nullptr) << path;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    // 32 bit samples are written as floats and have to be marked so, since TIFF readers take
    // unmarked samples as unsigned integers.
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    if (channels == 4)
    {
        // RGB accounts for three samples, so the fourth has to be declared; here it is alpha with
        // premultiplied colours.
        uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // One interleaved row in bytes: 10 pixels of 4 channels at 16 bits take 10 * 4 * 2 = 80.
    std::vector<unsigned char> row(size_t(w) * size_t(channels) * size_t(bits / 8));
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
            {
                float v = value(x, y, c);
                size_t i = size_t(x) * size_t(channels) + size_t(c);
                // For 8 and 16 bits value has to return 0 to 1, as there is no clamp before the
                // cast; floats are stored as they come.
                if (bits == 8)
                    row[i] = uint8_t(std::lround(v * 255));
                else if (bits == 16)
                    reinterpret_cast<uint16_t *>(row.data())[i] = uint16_t(std::lround(v * 65535));
                else
                    reinterpret_cast<float *>(row.data())[i] = v;
            }
        ASSERT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 1);
    }
    TIFFClose(tif);
}

float
ISpixel(const IM_Img &img, int x, int y, int c)
{
    // Takes image coordinates, and the pixel has to lie inside the window; ToByteOp tests that
    // before it calls. Integer levels come back as 0 to 1, so 8 bit 128 reads as about 0.502,
    // while floats are returned unscaled.
    const char *p = static_cast<const char *>(img.getPixelAddr(x, y));
    size_t i = size_t(c);
    switch (img.getBitDepth())
    {
    case IM_BitDepth::UINT8:
        return reinterpret_cast<const uint8_t *>(p)[i] / 255.0f;
    case IM_BitDepth::UINT16:
        return reinterpret_cast<const uint16_t *>(p)[i] / 65535.0f;
    default:
        return reinterpret_cast<const float *>(p)[i];
    }
}
