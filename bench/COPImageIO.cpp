// Ten frames of a 2048x1556 16-bit RGB TIFF sequence read by an image
// input node and written by an image output node (each frame cooked into
// one processing list with the pad and writing steps the render manager
// adds, then run), against reading and writing the same frames with the
// tiff plug-in directly. Both are timed in the same run; the counter
// "to_plugin" is their ratio.

#include "CMD_Manager.h"
#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IMBenchUtil.h"
#include "IM_Context.h"
#include "IM_Pad.h"
#include "IM_Write.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "OP_Start.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_DefaultContext.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "PRM_Creator.h"
#include "PRM_Parm.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int WIDTH = 2048;
const int HEIGHT = 1556;
const int CHANNELS = 3;
const int FRAMES = 10;
// The cast on the first factor makes the whole product 64-bit: 2048 * 1556 * 3 * 2 = 19,120,128
// bytes per frame.
const int64_t FRAME_BYTES = int64_t(WIDTH) * HEIGHT * CHANNELS * 2;

typedef std::chrono::steady_clock Clock;

// State shared by all frames, created once by setup() and never deleted, so the nodes and the
// error list stay valid for the whole process. The buffer first holds the generated source frames
// and later takes the pixels of the direct reads.
struct Setup
{
    std::string dir;
    std::vector<uint16_t> buffer;
    COP_Network *project = nullptr;
    COP_ImageIn *in = nullptr;
    COP_ImageOut *out = nullptr;
    UT_ErrorList errors;
};

std::string
frameName(const std::string &dir, const char *base, int frame)
{
    char name[64];
    std::snprintf(name, sizeof(name), "/%s.%04d.tif", base, frame);
    return dir + name;
}

// Wraps the caller's memory without copying it, so data must outlive the image and hold WIDTH *
// HEIGHT * CHANNELS 16-bit samples. The memset leaves each field not assigned below at zero.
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

// Writes one full frame through the plug-in. The region is written only if the open succeeded, and
// both metadata objects are deleted after close, on success and failure alike.
bool
pluginWrite(const std::string &path, CPI_Image &image)
{
    PI_PluginImageReader *tiff = PI_PluginMgr::get()->findImageReader("tiff");
    PI_Metadata *file = fpiGetMetadataForOpen(path.c_str(), "filemanager", 0.0f);
    PI_Metadata *info = fpiCreateMetadata();
    fpiSetImageSize(info, WIDTH, HEIGHT, WIDTH, HEIGHT, 0, 0);
    fpiSetImageChannels(info, CHANNELS);
    fpiSetImageBitDepth(info, 16);
    PI_DefaultContext context(tiff->getOutputDeclarations());
    PI_ImageReader writer(tiff);
    bool ok = writer.openWrite(&context, file, info) && writer.writeRegion(image);
    // close() comes first in the expression so that it is called even when opening or writing
    // failed, and its own failure also makes the result false.
    ok = writer.close() && ok;
    fpiDeleteMetadata(info);
    fpiDeleteMetadata(file);
    return ok;
}

bool
pluginRead(const std::string &path, CPI_Image &image)
{
    PI_PluginImageReader *tiff = PI_PluginMgr::get()->findImageReader("tiff");
    PI_Metadata *file = fpiGetMetadataForOpen(path.c_str(), "filemanager", 0.0f);
    PI_Metadata *info = fpiCreateMetadata();
    PI_DefaultContext context(tiff->getInputDeclarations());
    PI_ImageReader reader(tiff);
    bool ok = reader.openRead(&context, file, info) && reader.readRegion(image);
    ok = reader.close() && ok;
    fpiDeleteMetadata(info);
    fpiDeleteMetadata(file);
    return ok;
}

// Sets a parameter by its path name and ends the process on an unknown name or refused value, so a
// mistyped path cannot pass as a benchmark of default settings.
void
set(OP_Node *node, const char *name, const UT_Value &value)
{
    PRM_Parm *parm = node->getParm(name);
    if (!parm || !node->setParmValue(parm->getId(), value, UT_Frame(1.0f), true))
        std::abort();
}

// The program's start chain once, ten source frames of ramps with noise in
// the low bits, and the two nodes.
Setup &
setup()
{
    static Setup *s = nullptr;
    if (s)
        return *s;
    s = new Setup;
    // The || chain starts the managers strictly from left to right and stops at the first one that
    // fails.
    if (!UT_ErrorMgr::start() || !IM_Op::start(IMBench::allCores()) || !OS_Env::start() ||
        !MSG_Name::start() || !MSG_Queue::start() || !CMD_Manager::start() ||
        !UT_PopupHelpMgr::start() || !UT_DependencyMgr::start() || !PRM_Creator::start() ||
        !PREF_Manager::start() ||
        !PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                 PI_PluginMgr::IMAGEREADER,
                             PI_PluginMgr::FileList()) ||
        !PI_BuiltIns::start())
        std::abort();
    // The plug-in is loaded after the plug-in manager has started and before the first frame is
    // written, because pluginWrite looks up "tiff" and uses the result directly.
    PI_PluginMgr::FileList files;
    files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
    if (!PI_PluginMgr::get()->initialize(files) || !OP_Start::start() ||
        !COP_ParmStd::start() || !COP_Node::start())
        std::abort();
    // The manager is handed the address of a list inside the never-deleted Setup, which is where
    // the benchmark later looks for the text of a failed render.
    UT_ErrorMgr::get()->pushErrorList(&s->errors);
    // Must be a writable array, since mkdtemp replaces the X characters in place with the name it
    // created.
    char pattern[] = "/tmp/vonk_bench_imageio.XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    s->dir = pattern;
    // The lambda needs no capture because s is a static local; the directory with sources and
    // results goes away on normal exit.
    std::atexit([] { std::filesystem::remove_all(s->dir); });

    s->buffer.resize(size_t(WIDTH) * HEIGHT * CHANNELS);
    // A fixed start value gives the same pixels on every run. The generator wraps modulo 2^32 and
    // carries on from frame to frame, so the noise differs between frames.
    uint32_t state = 1;
    for (int f = 1; f <= FRAMES; ++f)
    {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                for (int c = 0; c < CHANNELS; ++c)
                {
                    state = state * 1664525u + 1013904223u;
                    // Multiplying by 8 frees the low three bits, and state >> 29 fills them with 0
                    // to 7. For x = 1, y = 0, c = 0, f = 1 the ramp is 529 * 8 = 4232, so the
                    // sample lies between 4232 and 4239. Larger sums wrap at 65,536 through the
                    // cast.
                    s->buffer[(size_t(y) * WIDTH + x) * CHANNELS + c] =
                        uint16_t((x * 29 + y * 37 + c * 9000 + f * 500) * 8 + (state >> 29));
                }
        CPI_Image image = record(s->buffer.data());
        if (!pluginWrite(frameName(s->dir, "src", f), image))
            std::abort();
    }

    PI_PluginMgr::get()->setProjectName("bench");
    // The range has to go on covering frames 1 to FRAMES if that constant is raised.
    COP_ParmStd::get()->setProjectRange("bench", UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)));
    s->project = new COP_Network("bench", nullptr, COP_Table::get()->find("group")->getOperator());
    s->in = dynamic_cast<COP_ImageIn *>(s->project->createChild("imagein", "source"));
    s->out = dynamic_cast<COP_ImageOut *>(s->project->createChild("imageout", "result"));
    if (!s->in || !s->out)
        std::abort();
    s->out->setInput(0, s->in);
    set(s->in, "full.file_info.file_id", UT_Value((s->dir + "/src.$F4.tif").c_str()));
    set(s->out, "path.file_id", UT_Value((s->dir + "/out.$F4.tif").c_str()));
    set(s->out, "path.format", UT_Value("tiff"));
    set(s->out, "conversion.conversion_type", UT_Value(0));
    set(s->out, "conversion.bit_depth", UT_Value(3));
    return *s;
}

// One frame as the render manager builds it: the output's steps, a pad to
// the full frame and the writing step, run on this thread and the pool.
bool
renderFrame(Setup &s, int frame)
{
    IM_Context context{UT_Frame(float(frame))};
    IM_ImgDesc desc;
    int width = 0, height = 0;
    // Size and description are asked for at this frame's context, before any operation is created,
    // so this early return has nothing to release.
    if (!s.out->getInfo(desc, context) || !s.out->getFullSize(width, height, context))
        return false;
    EXEC_ProcessList list;
    IM_Write *writer = s.out->getWriteOp(context, desc);
    // The output steps are added only when a writing operation exists, so a single check below
    // covers both failures.
    EXEC_ProcessNode *step = writer ? s.out->getOutputOp(context, list) : nullptr;
    if (!step)
    {
        IM_Op::decRef(writer);
        return false;
    }
    const IM_Region full(width, height, 0, 0);
    IM_Pad *pad = new IM_Pad;
    pad->setRegion(full);
    // The chain is output steps, pad, writer, and then a node without an operation that takes the
    // writer as its input.
    EXEC_ProcessNode *padded = list.addOp(pad, step);
    EXEC_ProcessNode *written = list.addOp(writer, padded);
    list.addOp(nullptr, std::vector<EXEC_ProcessNode *>{written});
    list.setResultRegion(full);
    // Gives up this function's references before the list runs; pad and writer must not be used
    // from here on.
    IM_Op::decRef(pad);
    IM_Op::decRef(writer);
    list.prepare();
    uint64_t bytes = 0;
    // A failed plan skips the run. execute() reports failure with a nonzero result, hence the
    // negation, while plan() reports success with true.
    return list.plan(bytes) && !list.execute();
}

void
BM_ImageInToImageOut(benchmark::State &state)
{
    // Runs before the timing loop, so starting the managers and writing the source frames is not
    // part of any measured time.
    Setup &s = setup();
    double nodeTime = 0.0, pluginTime = 0.0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        for (int f = 1; f <= FRAMES; ++f)
            if (!renderFrame(s, f))
            {
                UT_CharString text;
                // Collects the messages gathered in the shared error list; a null buffer falls
                // back to a fixed text.
                s.errors.getMessages(text);
                state.SkipWithError(text.buffer() ? text.buffer() : "render failed");
                return;
            }
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        // Only the node path is reported as the iteration's time; the direct path enters through
        // the counter alone.
        state.SetIterationTime(t);
        nodeTime += t;

        Clock::time_point t1 = Clock::now();
        for (int f = 1; f <= FRAMES; ++f)
        {
            // Each direct read overwrites the shared buffer and the write that follows sends the
            // same pixels out under another base name, so the sources stay unchanged for the next
            // iteration.
            CPI_Image image = record(s.buffer.data());
            if (!pluginRead(frameName(s.dir, "src", f), image) ||
                !pluginWrite(frameName(s.dir, "direct", f), image))
            {
                state.SkipWithError("direct plug-in run failed");
                return;
            }
        }
        pluginTime += std::chrono::duration<double>(Clock::now() - t1).count();
    }
    // Above 1 the nodes are slower than the plug-in alone: 3 s against 2 s gives 1.5.
    state.counters["to_plugin"] = pluginTime > 0.0 ? nodeTime / pluginTime : 0.0;
    // The factor 2 counts each frame once as read and once as written, 382,402,560 bytes per
    // iteration.
    state.SetBytesProcessed(state.iterations() * FRAMES * FRAME_BYTES * 2);
}

} // namespace

// The count is fixed at three iterations, so a complete run renders 30 frames through the nodes
// and copies 30 directly.
BENCHMARK(BM_ImageInToImageOut)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
