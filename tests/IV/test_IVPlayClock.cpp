// The flipbook clock on the test clock: the step and wrap rules of once,
// loop and bounce, a range too short to play, skipping with its carry, the
// measured rate, the period between ticks and the back-buffer rule, with
// the arrivals of the images told by hand (a failed frame among them).

#include "IV_Notify.h"
#include "IV_PlayClock.h"
#include "IV_State.h"
#include "MSG_Handlers.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "UT_FrameRange.h"

#include "IV_TestSupport.h"

#include <cmath>
#include <vector>

namespace {

// A canvas in miniature: hands the state's notices and the ticks to the
// clock, and records the frames asked for and the back-buffer changes.
class ClockHost : public IV_PlayClock::Host
{
public:
    ClockHost() : myInterface(this), clock(*this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
    }
    // The canvas's rows: each notice the clock acts on goes to its call.
    void onCurrentTime(const IV_Notify &)
    {
        if (state)
            frames.push_back(state->getCurrentTime());
    }
    void onPlayChanged(const IV_Notify &) { clock.start(); }
    void onConvertedImage(const IV_Notify &notice) { clock.imageArrived(notice.getValue()); }
    void onErrorChanged(const IV_Notify &notice) { clock.failureArrived(notice.getValue()); }
    void onTimer(const MSG_TimerNotify &timer) { clock.tick(timer.getId()); }
    static const MSG_Handlers<ClockHost> theHandlers;
    int countPendingImages() override { return pending; }
    void setDoubleBuffer(bool on) override { backBuffer.push_back(on); }
    void fullUpdate() override { ++updates; }
    void showFrame() override { ++shown; }
    double getLastDrawSeconds() override { return 0.0; }
    const MSG_Address &getTickTarget() const override { return myInterface.getAddress(); }

    MSG_OwnedInterface<ClockHost> myInterface;
    IV_PlayClock clock;
    IV_State *state = nullptr;
    int pending = 1;
    int updates = 0;
    int shown = 0;
    std::vector<float> frames;
    std::vector<bool> backBuffer;
};

const MSG_Handlers<ClockHost> ClockHost::theHandlers = {
    MSG_Handlers<ClockHost>::on<&ClockHost::onCurrentTime>(IV_Notify::getTable(),
                                                          IV_Notify::CURRENT_TIME),
    MSG_Handlers<ClockHost>::on<&ClockHost::onPlayChanged>(IV_Notify::getTable(),
                                                          IV_Notify::PLAY_MODE),
    MSG_Handlers<ClockHost>::on<&ClockHost::onPlayChanged>(IV_Notify::getTable(),
                                                          IV_Notify::PLAY_RANGE),
    MSG_Handlers<ClockHost>::on<&ClockHost::onConvertedImage>(IV_Notify::getTable(),
                                                             IV_Notify::CONVERTED_IMAGE),
    MSG_Handlers<ClockHost>::on<&ClockHost::onErrorChanged>(IV_Notify::getTable(),
                                                           IV_Notify::ERROR_CHANGED),
    MSG_Handlers<ClockHost>::on<&ClockHost::onTimer>(MSG_TimerNotify::getTable(), 0),
};

class IVPlayClock : public IV_StateFixture
{
protected:
    void SetUp() override
    {
        IV_StateFixture::SetUp();
        ASSERT_TRUE(MSG_Timer::start());
        now = OS_Time(1000, 0);
        MSG_Timer::get()->setTestTime(now);
        host = std::make_unique<ClockHost>();
        host->state = state.get();
        host->clock.setState(state.get());
        state->addListener(host->myInterface.getAddress());
    }
    void TearDown() override
    {
        state->removeListener(host->myInterface.getAddress());
        host.reset();
        MSG_Timer::stop();
        IV_StateFixture::TearDown();
    }
    void advance(double seconds)
    {
        now.addSeconds(float(seconds));
        MSG_Timer::get()->setTestTime(now);
    }
    // Every awaited image arrives after the delay; then, when a tick is
    // due, the clock moves on to its deadline and the tick is delivered.
    void frame(double delay = 0.0)
    {
        advance(delay);
        for (int i = 0, n = host->clock.getPending(); i < n; ++i)
            host->clock.imageArrived(i);
        if (host->clock.getTimerId() == 0)
            return;
        advance(1.0);
        MSG_Timer::get()->processEvents();
        pump();
    }
    void setup(float first, float last, int by, int behavior, float current)
    {
        state->setPlayBy(by);
        state->setPlayBehavior(behavior);
        state->setCurrentTime(UT_Frame(current));
        state->setPlayRange(UT_FrameRange(UT_Frame(first), UT_Frame(last)));
        host->frames.clear();
    }

    OS_Time now;
    std::unique_ptr<ClockHost> host;
};

} // namespace

TEST_F(IVPlayClock, StepAndWrapRules)
{
    struct
    {
        const char *what;
        float first, last;
        int by, behavior, mode;
        float current;
        // The frames asked for, the first by the start itself.
        std::vector<float> expected;
        bool ends;
    } cases[] = {
        {"forward loop", 1, 10, 1, IV_State::PLAY_LOOP, IV_State::PLAY_FORWARD, 8,
         {9, 10, 1, 2}, false},
        {"backward loop", 1, 10, 1, IV_State::PLAY_LOOP, IV_State::PLAY_BACKWARD, 3,
         {2, 1, 10, 9}, false},
        {"step 2 from an even frame keeps its phase", 1, 10, 2, IV_State::PLAY_LOOP,
         IV_State::PLAY_FORWARD, 10, {2, 4, 6, 8, 10, 2}, false},
        {"step 2 from an odd frame", 1, 10, 2, IV_State::PLAY_LOOP, IV_State::PLAY_FORWARD, 9,
         {1, 3, 5, 7, 9, 1}, false},
        {"bounce turns without a frame of its own", 1, 10, 1, IV_State::PLAY_BOUNCE,
         IV_State::PLAY_FORWARD, 8, {9, 10, 9, 8}, false},
        {"bounce at the start", 1, 10, 1, IV_State::PLAY_BOUNCE, IV_State::PLAY_BACKWARD, 3,
         {2, 1, 2, 3}, false},
        {"once stops at the end", 1, 10, 1, IV_State::PLAY_ONCE, IV_State::PLAY_FORWARD, 8,
         {9, 10}, true},
        {"a single forward step wraps", 1, 10, 1, IV_State::PLAY_LOOP,
         IV_State::PLAY_FORWARD_ONE, 10, {1}, true},
        {"a single backward step", 1, 10, 3, IV_State::PLAY_LOOP, IV_State::PLAY_BACKWARD_ONE,
         5, {2}, true},
        {"a fraction of the current frame stays", 1, 10, 1, IV_State::PLAY_LOOP,
         IV_State::PLAY_FORWARD, 2.25f, {3.25f, 4.25f}, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        state->setPlayMode(IV_State::PLAY_STOPPED);
        setup(c.first, c.last, c.by, c.behavior, c.current);
        state->setPlayMode(c.mode);
        for (size_t i = 1; i < c.expected.size(); ++i)
            frame();
        // "once" and the single steps end stopped and idle and ask for
        // nothing more.
        if (c.ends)
        {
            frame();
            frame();
            EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_STOPPED);
            EXPECT_TRUE(host->clock.isIdle());
        }
        EXPECT_EQ(host->frames, c.expected);
    }
}

TEST_F(IVPlayClock, RangeOfOneFrameNeverPlays)
{
    setup(5, 5, 1, IV_State::PLAY_LOOP, 5);
    int updates = host->updates;
    state->setPlayMode(IV_State::PLAY_FORWARD);
    EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_STOPPED);
    EXPECT_TRUE(host->clock.isIdle());
    EXPECT_TRUE(host->frames.empty());
    EXPECT_GT(host->updates, updates);
}

TEST_F(IVPlayClock, SkipCarriesTheFraction)
{
    // 24 asked, 10 measured: 2.4 frames a tick, 12 frames every 5 ticks.
    state->setPlayFps(24.0f);
    state->setPlaySkip(true);
    setup(1, 100, 1, IV_State::PLAY_LOOP, 1);
    state->setRealFps(10.0f);
    state->setPlayMode(IV_State::PLAY_FORWARD);
    for (int i = 0; i < 5; ++i)
        frame(0.1);
    ASSERT_EQ(host->frames.size(), 6u);
    std::vector<float> steps;
    for (size_t i = 1; i < host->frames.size(); ++i)
        steps.push_back(host->frames[i] - host->frames[i - 1]);
    EXPECT_EQ(steps, (std::vector<float>{2, 2, 3, 2, 3}));
    EXPECT_FLOAT_EQ(host->frames.back() - host->frames.front(), 12.0f);
    EXPECT_NEAR(host->clock.getSkipCarry(), 0.0f, 1e-5f);
}

TEST_F(IVPlayClock, MeasuredRateAndPeriod)
{
    state->setPlayFps(24.0f);
    setup(1, 100, 1, IV_State::PLAY_LOOP, 1);
    state->setPlayMode(IV_State::PLAY_FORWARD);
    ASSERT_FALSE(host->backBuffer.empty());
    EXPECT_FALSE(host->backBuffer.back());

    // Slower than asked: the rate is measured and the next tick is due at
    // once.
    advance(0.1);
    host->clock.imageArrived(0);
    EXPECT_NEAR(state->getRealFps(), 10.0f, 1e-3f);
    ASSERT_NE(host->clock.getTimerId(), 0);
    EXPECT_EQ(MSG_Timer::get()->getNumPending(), 1);
    advance(0.000001);
    MSG_Timer::get()->processEvents();
    pump();
    EXPECT_EQ(host->frames.back(), 3.0f);

    // Within 0.05 of the stored rate: unchanged.
    advance(0.1004);
    host->clock.imageArrived(0);
    EXPECT_NEAR(state->getRealFps(), 10.0f, 1e-3f);
    advance(0.000001);
    MSG_Timer::get()->processEvents();
    pump();

    // Faster than asked: the asked rate is stored, and the tick waits for
    // the rest of 1/24 s from the request.
    advance(0.01);
    host->clock.imageArrived(0);
    EXPECT_FLOAT_EQ(state->getRealFps(), 24.0f);
    float before = host->frames.back();
    advance(1.0 / 24 - 0.01 - 0.002);
    MSG_Timer::get()->processEvents();
    pump();
    EXPECT_EQ(host->frames.back(), before);
    advance(0.004);
    MSG_Timer::get()->processEvents();
    pump();
    EXPECT_EQ(host->frames.back(), before + 1);

    // Stopping gives the back buffer back and cancels the tick.
    host->clock.imageArrived(0);
    state->setPlayMode(IV_State::PLAY_STOPPED);
    EXPECT_EQ(host->backBuffer.back(), true);
    EXPECT_EQ(host->clock.getTimerId(), 0);
    EXPECT_EQ(MSG_Timer::get()->getNumPending(), 0);
    EXPECT_TRUE(host->clock.isIdle());
}

TEST_F(IVPlayClock, PendingImagesAndFailedFrames)
{
    host->pending = 2;
    setup(1, 10, 1, IV_State::PLAY_LOOP, 1);
    state->setPlayMode(IV_State::PLAY_FORWARD);
    EXPECT_EQ(host->clock.getPending(), 2);

    // One buffer told twice still awaits the other.
    host->clock.imageArrived(0);
    host->clock.imageArrived(0);
    EXPECT_EQ(host->shown, 0);
    // The reference buffer's request fails: the frame is complete.
    state->setError("no such file", 1);
    EXPECT_EQ(host->shown, 1);
    advance(1.0);
    MSG_Timer::get()->processEvents();
    pump();
    EXPECT_EQ(host->frames, (std::vector<float>{2, 3}));

    // Without a buffer that delivers, continuous play stops at once.
    host->clock.imageArrived(0);
    host->clock.imageArrived(1);
    host->pending = 0;
    advance(1.0);
    MSG_Timer::get()->processEvents();
    pump();
    EXPECT_EQ(state->getPlayMode(), IV_State::PLAY_STOPPED);
    EXPECT_TRUE(host->clock.isIdle());
}

TEST_F(IVPlayClock, WrapFormulas)
{
    EXPECT_EQ(IV_PlayClock::wrapForward(10, 1, 2), 2);
    EXPECT_EQ(IV_PlayClock::wrapForward(9, 1, 2), 1);
    EXPECT_EQ(IV_PlayClock::wrapForward(10, 1, 1), 1);
    EXPECT_EQ(IV_PlayClock::wrapBackward(1, 10, 1), 10);
    EXPECT_EQ(IV_PlayClock::wrapBackward(1, 10, 2), 9);
    EXPECT_EQ(IV_PlayClock::wrapBackward(2, 10, 2), 10);
    EXPECT_EQ(IV_PlayClock::round(2.5f), 3);
    EXPECT_EQ(IV_PlayClock::round(-2.5f), -2);
}
