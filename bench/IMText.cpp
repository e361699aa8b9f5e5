// The text operation on a 2048x1556 float RGBA frame on every core: the
// glyph compositing workers over a frame whose every row crosses synthetic
// 64-pixel coverage bitmaps, against a memcpy of the bytes read and written
// split over the same pool (ratio printed); beside it, the layout and
// rendering of 1,000 characters at 64 pixels with a real font (FreeType's
// own work).

#include "IMBenchUtil.h"
#include "IM_Text.h"
#include "IM_TextRender.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <string>
#include <vector>

using namespace IMBench;

namespace {

// The engine's masked line run with the text workers over given glyphs.
class GlyphOp : public IM_UnaryMaskOp
{
public:
    // Keeps the pointer and takes no copy of the list, so the glyphs have to outlive the
    // operation.
    GlyphOp(const std::vector<IM_TextGlyph> *glyphs) : myGlyphs(glyphs) {}
    // The depths and the mask mode come from the engine; the unnamed arguments are ignored, and
    // the colour and the 0.9 are fixed here. myResult has to be set before this is called, because
    // the left edge of the result is read from it.
    IM_MaskOpLine *createLine(int resultDepth, int, int maskDepth, int maskMode, int,
                              int) override
    {
        return IMcreateTextRender(resultDepth, maskDepth, maskMode, myGlyphs,
                                  {1.0f, 0.8f, 0.2f, 1.0f}, 0.9f, myResult->getX());
    }

private:
    const std::vector<IM_TextGlyph> *myGlyphs;
};

// 64x64 bitmaps tiling the frame, with antialiased edges and solid insides.
struct Glyphs
{
    // The three vectors are chained by address: each record points into coverage, and each list
    // entry points to a record. They are therefore filled in that order and must not grow
    // afterwards. A copy of this struct would still point into the one it was copied from.
    Glyphs(int width, int height)
    {
        coverage.assign(64 * 64, 0);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
            {
                // Distance to the nearest edge of the bitmap, from 0 on the border to 31 in the
                // middle.
                int d = std::min(std::min(r, 63 - r), std::min(c, 63 - c));
                // The outer nine pixels ramp up by 28 a step, so d = 5 gives 140 and d = 8 gives
                // 224, still within a byte. Further in, 6-pixel cells form diagonals of which one
                // in three is empty: r = 20, c = 10 gives 3 + 1 = 4 and so 255, while r = 20, c =
                // 18 gives 3 + 3 = 6 and so 0.
                coverage[size_t(r * 64 + c)] = uint8_t(d > 8 ? ((r / 6 + c / 6) % 3 ? 255 : 0) : d * 28);
            }
        // y is the top row of a tile, so the first tile covers rows 63 down to 0. For 2048x1556
        // this makes 25 rows of 32 tiles, 800 in all; the last row has its top at 1599 and reaches
        // past the frame, so that rows 1536 to 1555 are covered too.
        for (int y = 63; y < height + 64; y += 64)
            for (int x = 0; x < width; x += 64)
            {
                FT_BitmapGlyphRec rec = FT_BitmapGlyphRec();
                rec.left = x;
                rec.top = y;
                rec.bitmap.width = 64;
                rec.bitmap.rows = 64;
                rec.bitmap.pitch = 64;
                // All records share the one bitmap; only their positions differ.
                rec.bitmap.buffer = coverage.data();
                records.push_back(rec);
            }
        // The addresses are taken only once records is complete, since push_back may move its
        // elements.
        list.resize(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            list[i].myBitmap = &records[i];
    }
    std::vector<uint8_t> coverage;
    std::vector<FT_BitmapGlyphRec> records;
    std::vector<IM_TextGlyph> list;
};

} // namespace

static void BM_TextWorkersVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    IM_Img *result = IM_Img::create(filmDesc(), "result");
    fillRamp(source);
    Glyphs glyphs(2048, 1556);
    GlyphOp *op = new GlyphOp(&glyphs.list);
    MemcpyJob job(result, source);
    double copySeconds = 0, textSeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        job.copy();
        Clock::time_point t1 = Clock::now();
        ok = op->execute(result, {source}) && ok;
        Clock::time_point t2 = Clock::now();
        benchmark::ClobberMemory();
        copySeconds += std::chrono::duration<double>(t1 - t0).count();
        textSeconds += std::chrono::duration<double>(t2 - t1).count();
        // The iteration time spans the copy and the text together, so the time the library prints
        // is their sum; text_ms holds the text's share.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    if (!ok)
        state.SkipWithError("the text workers failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["text_ms"] = textSeconds * 1000.0 / n;
    state.counters["text_ratio"] = textSeconds / copySeconds;
    IM_Op::decRef(op);
    delete source;
    delete result;
    IM_Op::stop();
}
BENCHMARK(BM_TextWorkersVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();

// Times the whole life of a text operation, from construction to release, by the library's own
// clock, with no memcpy beside it. The services are started in a fixed order, and those stopped at
// the end are stopped in the reverse order.
static void BM_TextLayoutAndRender1000(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    OS_Env::start();
    MSG_Name::start();
    MSG_Queue::start();
    PREF_Manager::start();
    PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList());
    PI_BuiltIns::start();
    UT_ErrorList errors;
    // The list is a local of this function, so it has to be popped again before the function
    // returns.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    IM_Img *result = IM_Img::create(filmDesc(), "result");
    fillRamp(source);
    std::string text;
    const char *words = "The quick brown fox jumps over the lazy dog. ";
    // The sentence is 45 characters long with its final space, and i counts the characters taken
    // from it, not the line breaks. Each line is 60 characters and a break: 16 lines make 976, and
    // 24 more characters reach 1000.
    for (int i = 0; text.size() < 1000; ++i)
    {
        text += words[i % 45];
        if (i % 60 == 59)
            text += '\n';
    }
    text.resize(1000);
    bool ok = true;
    for (auto _ : state)
    {
        IM_Text *op = new IM_Text;
        op->setText(text.c_str());
        op->setFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "filemanager");
        op->setPixelSize(64, 64);
        op->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        op->setPosition(10.0f, 1500.0f);
        op->setScale(0.5f, 0.5f);
        // execute runs only if prepare succeeded. ok comes last, so a failed iteration does not
        // keep later ones from running.
        ok = op->prepare() && op->execute(result, {source}) && ok;
        benchmark::ClobberMemory();
        IM_Op::decRef(op);
    }
    if (!ok)
        state.SkipWithError("the text failed");
    UT_ErrorMgr::get()->popErrorList();
    delete source;
    delete result;
    PI_BuiltIns::stop();
    PI_PluginMgr::stop();
    PREF_Manager::stop();
    MSG_Queue::stop();
    IM_Op::stop();
}
BENCHMARK(BM_TextLayoutAndRender1000)->Unit(benchmark::kMillisecond);
