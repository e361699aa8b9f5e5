// A playing viewer stepping through 100 cached 2048x1556 frames: the time
// per frame (the time change, the generator finding the frame in the cache
// and handing it to the state, the notices delivered) beside one look-up of
// a frame in the image cache alone. Playing makes no executioner request
// ("requests" stays 0); the goal is a ratio within 3.

#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "IS_ImgConverter.h"
#include "IS_ImgSource.h"
#include "IS_Notify.h"
#include "IV_CacheList.h"
#include "IV_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "MSG_LockedQueue.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

typedef std::chrono::steady_clock Clock;

double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The source's frame range, the caching loop and the wrap-around of the timed loop all use this
// count; frames run from 1 to 100.
constexpr int theFrames = 100;

// A frame of one float channel at a constant value.
class ConstantOp : public IM_Op
{
public:
    explicit ConstantOp(const IM_ImgDesc &desc) : myDesc(desc) {}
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
        // getTopY() is itself a row of the image, hence <=. Rows go by image coordinates and x
        // counts from the row's first pixel, so a region that doesn't start at 0 is filled
        // correctly too.
        for (int y = result->getY(); y <= result->getTopY(); ++y)
        {
            auto *line = static_cast<float *>(result->getLineAddr(y));
            for (int x = 0; x < result->getWidth(); ++x)
                line[x] = 0.5f;
        }
        return true;
    }

private:
    IM_ImgDesc myDesc;
};

// Float to 8 bits.
class ByteOp : public IM_Op
{
public:
    bool threadedExecute(int) override { return true; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override
    {
        if (inputs.empty())
            return false;
        result = inputs[0];
        result.setBitDepth(IM_BitDepth::UINT8);
        return true;
    }
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override
    {
        // Each output pixel needs only the input pixel at the same place, so the wanted region is
        // passed on unchanged. execute() relies on this when it reads both images at the same y
        // and x.
        needed.push_back(wanted);
        return true;
    }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        if (inputs.empty() || !inputs[0])
            return false;
        for (int y = result->getY(); y <= result->getTopY(); ++y)
        {
            auto *out = static_cast<uint8_t *>(result->getLineAddr(y));
            auto *in = static_cast<const float *>(inputs[0]->getLineAddr(y));
            // Adding 0.5 before the cast rounds to nearest: the source's 0.5 gives 127.5 + 0.5 =
            // 128. The cast needs values from 0 to 1, which ConstantOp's output keeps to.
            for (int x = 0; x < result->getWidth(); ++x)
                out[x] = uint8_t(in[x] * 255.0f + 0.5f);
        }
        return true;
    }
};

class FilmSource : public IS_ImgSource
{
public:
    const char *getName() const override { return "film"; }
    bool getImageDesc(IM_ImgDesc &desc, const IM_Context &) override
    {
        // The size must agree with getImageSize(), and the single channel with the one value per
        // pixel that ConstantOp and ByteOp handle.
        desc = IM_ImgDesc(IM_Region(2048, 1556), IM_BitDepth::FLOAT32, 1);
        return true;
    }
    bool getImageSize(int &width, int &height, const IM_Context &) override
    {
        width = 2048;
        height = 1556;
        return true;
    }
    bool getFrameRange(UT_FrameRange &range, int, int) override
    {
        range.setStartEnd(UT_Frame(1.0f), UT_Frame(float(theFrames)));
        return true;
    }
    EXEC_ProcessNode *buildSteps(const IM_Context &context, EXEC_ProcessList *list) override
    {
        // Counts how often steps are asked for; the benchmark takes the difference over the timed
        // loop to show whether playing caused any new computation.
        ++myRequests;
        IM_ImgDesc desc;
        getImageDesc(desc, context);
        auto *op = new ConstantOp(desc);
        EXEC_ProcessNode *step = list->addOp(op);
        // Gives up the reference held since new, now that the step has the operation.
        IM_Op::decRef(op);
        return step;
    }
    int myRequests = 0;
};

class ByteConverter : public IS_ImgConverter
{
public:
    bool convertDesc(const IM_ImgDesc &source, IM_ImgDesc &converted) override
    {
        // Has to describe the same image as ByteOp::computeResultDesc(): size and channels kept,
        // only the depth changed.
        converted = source;
        converted.setBitDepth(IM_BitDepth::UINT8);
        return true;
    }
    EXEC_ProcessNode *buildSteps(const IM_Context &, const IM_ImgDesc &, EXEC_ProcessNode *input,
                                 EXEC_ProcessList *list) override
    {
        auto *op = new ByteOp;
        EXEC_ProcessNode *step = list->addOp(op, input);
        IM_Op::decRef(op);
        return step;
    }
};

// Runs both queues once without waiting. With the locked queue first, messages its events post to
// the main queue can go out in the same call.
void
deliver()
{
    MSG_LockedQueue::get()->processEvents();
    MSG_Queue::get()->dispatch(0);
}

// Delivers until the generator is idle with the frame shown; false after
// thirty seconds.
bool
settle(IV_State &state, IV_ImgGenerator &generator)
{
    // 30000 rounds with a sleep of at least 1 ms each make the thirty seconds.
    for (int i = 0; i < 30000; ++i)
    {
        deliver();
        if (!generator.isBusy() && !generator.needsUpdate() && state.getConvertedImage(0))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

static void BM_PlayCachedFrames(benchmark::State &bench)
{
    // mkdtemp() replaces the six X's in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/vonk_bench_viewerXXXXXX";
    if (!mkdtemp(dir))
    {
        bench.SkipWithError("no temporary directory");
        return;
    }
    const std::string meminfo = std::string(dir) + "/meminfo";
    const std::string statm = std::string(dir) + "/statm";
    // A roomy machine, so that no frame is evicted while it is measured.
    std::ofstream(meminfo) << "MemTotal: 16777216 kB\nMemFree: 16000000 kB\nBuffers: 0 kB\n"
                              "Cached: 0 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n";
    // Laid out like Linux's /proc/self/statm, whose second field is the resident pages, here 100.
    // The temporary stream closes at the end of the statement, so the text is on file before
    // IM_Cache::start() gets the path.
    std::ofstream(statm) << "1000 100 0 0 0 0 0\n";

    UT_ErrorMgr::start();
    MSG_Name::start();
    MSG_Queue::start();
    MSG_LockedQueue::start();
    EXEC_Notify::start();
    IS_Notify::start();
    // hardware_concurrency() may return 0 when the count is unknown; one thread is used then.
    IM_Op::start(int(std::thread::hardware_concurrency() ? std::thread::hardware_concurrency() : 1));
    IM_Cache::start(meminfo.c_str(), statm.c_str());
    EXEC_Executioner::start();

    bool ok = true;
    double step = 0.0, lookup = 0.0;
    int requests = 0;
    {
        // The block makes the state go away while the cache, the executioner and the queues are
        // still running.
        IV_State state;
        auto *source = new FilmSource;
        auto *generator = new IV_ImgGenerator(&state, 0);
        generator->setSource(source);
        generator->setConverter(new ByteConverter);
        state.setImageGenerator(generator, 0);
        generator->update();
        // The loop below starts at frame 2, so this first wait has to be the one that puts frame 1
        // in the cache.
        ok = settle(state, *generator);
        // Every frame once while stopped: each is computed and kept.
        for (int f = 2; ok && f <= theFrames; ++f)
        {
            state.setCurrentTime(UT_Frame(float(f)));
            ok = settle(state, *generator);
        }
        state.setPlayMode(IV_State::PLAY_FORWARD);
        // Taken after the caching passes, so that their requests aren't counted as playing.
        const int before = source->myRequests;
        IM_Context context = generator->getContext();
        const IM_Region region = generator->getRegion();
        IM_Cache *cache = IM_Cache::get();
        int frame = 0;
        for (auto _ : bench)
        {
            // Runs 1, 2, ... 100, 1: from 0 it gives 1, from 99 it gives 100, and 100 % 100 + 1 is
            // 1 again. The caching loop ended on 100, so the first timed step is a real time
            // change as well.
            frame = frame % theFrames + 1;
            Clock::time_point t0 = Clock::now();
            state.setCurrentTime(UT_Frame(float(frame)));
            deliver();
            Clock::time_point t1 = Clock::now();
            // A single deliver() must be enough to show the frame. The source image must be null:
            // only the converted image is expected in the state.
            ok = ok && state.getConvertedImage(0) && state.getSourceImage(0) == nullptr;

            std::vector<IM_Img *> found;
            context.setFrame(UT_Frame(float(frame)));
            // Setting up the context stays outside the timed part. Deleting the fetched images,
            // which belong to the caller, is counted in the look-up.
            Clock::time_point t2 = Clock::now();
            cache->lock();
            cache->fetchOverlapping(generator->getCacheList(), context, region, found,
                                    "bench look-up");
            cache->unlock();
            for (IM_Img *image : found)
                delete image;
            Clock::time_point t3 = Clock::now();
            // Exactly one cached image should cover the region. The pointers are already deleted
            // here, so only the count may be used.
            ok = ok && found.size() == 1;
            step += seconds(t0, t1);
            lookup += seconds(t2, t3);
            bench.SetIterationTime(seconds(t0, t1));
        }
        requests = source->myRequests - before;
        state.setPlayMode(IV_State::PLAY_STOPPED);
        // Delivers the notice of the stop while the state and the generator still exist.
        deliver();
    }
    deliver();
    EXEC_Executioner::stop();
    // Empties the queues again after the executioner has stopped, before the services that the
    // messages may refer to are shut down.
    deliver();
    IM_Cache::stop();
    IM_Op::stop();
    IS_Notify::stop();
    EXEC_Notify::stop();
    MSG_LockedQueue::stop();
    MSG_Queue::stop();
    std::remove(meminfo.c_str());
    std::remove(statm.c_str());
    // rmdir() removes only an empty directory, so both files have to go first.
    rmdir(dir);

    // Reported after the shutdown, so that a failed run cleans up too.
    if (!ok)
        bench.SkipWithError("a frame was not shown from the cache");
    const double n = double(bench.iterations());
    // The sums are in seconds: 0.002 s over 100 iterations gives 20 microseconds a frame.
    bench.counters["frame_us"] = step * 1e6 / n;
    bench.counters["lookup_us"] = lookup * 1e6 / n;
    bench.counters["ratio"] = lookup > 0.0 ? step / lookup : 0.0;
    bench.counters["requests"] = requests;
}
// Manual time makes the library count only what SetIterationTime() is given, the playing step, and
// leave out the look-up.
BENCHMARK(BM_PlayCachedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
