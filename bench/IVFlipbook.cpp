// The flipbook clock playing 48 cached frames with the real timer, each
// frame's image arriving from the message loop as a cached frame does. At
// a requested 24 fps the rate reached (wall clock, rate_fps) and the rate
// the clock measured (real_fps) should both lie within 5 % of 24
// (rate_ratio near 1); at a requested rate far beyond what the loop can do
// ("as fast as possible") the rate reached is printed.

#include "IV_Notify.h"
#include "IV_PlayClock.h"
#include "IV_State.h"
#include "MSG_Handlers.h"
#include "MSG_Message.h"
#include "MSG_Name.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Env.h"
#include "UT_FrameRange.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// A canvas without a window: every new time has its image ready at once,
// delivered from the loop after the notice.
class BenchHost : public IV_PlayClock::Host
{
public:
    BenchHost() : myInterface(this), clock(*this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
    }
    void onCurrentTime(const IV_Notify &) { arrived = true; }
    void onPlayChanged(const IV_Notify &) { clock.start(); }
    void onConvertedImage(const IV_Notify &notice) { clock.imageArrived(notice.getValue()); }
    void onErrorChanged(const IV_Notify &notice) { clock.failureArrived(notice.getValue()); }
    void onTimer(const MSG_TimerNotify &timer) { clock.tick(timer.getId()); }
    static const MSG_Handlers<BenchHost> theHandlers;
    int countPendingImages() override { return 1; }
    void setDoubleBuffer(bool) override {}
    void fullUpdate() override {}
    void showFrame() override { ++shown; }
    double getLastDrawSeconds() override { return 0.0; }
    const MSG_Address &getTickTarget() const override { return myInterface.getAddress(); }

    MSG_OwnedInterface<BenchHost> myInterface;
    IV_PlayClock clock;
    bool arrived = false;
    int shown = 0;
};

const MSG_Handlers<BenchHost> BenchHost::theHandlers = {
    MSG_Handlers<BenchHost>::on<&BenchHost::onCurrentTime>(IV_Notify::getTable(),
                                                          IV_Notify::CURRENT_TIME),
    MSG_Handlers<BenchHost>::on<&BenchHost::onPlayChanged>(IV_Notify::getTable(),
                                                          IV_Notify::PLAY_MODE),
    MSG_Handlers<BenchHost>::on<&BenchHost::onPlayChanged>(IV_Notify::getTable(),
                                                          IV_Notify::PLAY_RANGE),
    MSG_Handlers<BenchHost>::on<&BenchHost::onConvertedImage>(IV_Notify::getTable(),
                                                             IV_Notify::CONVERTED_IMAGE),
    MSG_Handlers<BenchHost>::on<&BenchHost::onErrorChanged>(IV_Notify::getTable(),
                                                           IV_Notify::ERROR_CHANGED),
    MSG_Handlers<BenchHost>::on<&BenchHost::onTimer>(MSG_TimerNotify::getTable(), 0),
};

struct Messaging
{
    Messaging()
    {
        OS_Env::start();
        MSG_Name::start();
        MSG_Queue::start();
        MSG_Timer::start();
        IV_Notify::registerType();
    }
    ~Messaging()
    {
        IV_Notify::unregisterType();
        MSG_Timer::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        OS_Env::stop();
    }
};

void
play(benchmark::State &bench, float fps)
{
    Messaging messaging;
    const int frames = 48;
    double rate = 0.0, real = 0.0;
    for (auto _ : bench)
    {
        IV_State state;
        BenchHost host;
        host.clock.setState(&state);
        state.addListener(host.myInterface.getAddress());
        state.setPlayFps(fps);
        state.setPlayBehavior(IV_State::PLAY_LOOP);
        state.setPlayRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(float(frames))));
        MSG_Queue *queue = MSG_Queue::get();

        auto start = std::chrono::steady_clock::now();
        state.setPlayMode(IV_State::PLAY_FORWARD);
        while (host.shown < frames)
        {
            if (host.arrived)
            {
                host.arrived = false;
                host.clock.imageArrived(0);
                continue;
            }
            queue->waitForEvents();
            queue->processGenerators();
            queue->dispatch(0);
        }
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        state.setPlayMode(IV_State::PLAY_STOPPED);
        state.removeListener(host.myInterface.getAddress());
        // The first frame is asked for at the start: frames - 1 periods.
        rate = double(frames - 1) / seconds.count();
        real = state.getRealFps();
    }
    bench.counters["rate_fps"] = rate;
    bench.counters["real_fps"] = real;
    bench.counters["rate_ratio"] = rate / double(fps);
}

void
BM_Play24(benchmark::State &bench)
{
    play(bench, 24.0f);
}

void
BM_PlayAsFastAsPossible(benchmark::State &bench)
{
    play(bench, 1.0e6f);
}

} // namespace

BENCHMARK(BM_Play24)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayAsFastAsPossible)->Iterations(2)->Unit(benchmark::kMillisecond);
