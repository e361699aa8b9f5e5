#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The execution spinner: turning only while an execution runs and the
// spinner is open, driven by the executioner's notices through the queue
// and the frame timer on the test clock; its size and where its frame is
// drawn.

#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "LO_Icon.h"
#include "LO_IconDescription.h"
#include "MSG_LockedQueue.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Time.h"
#include "RE_Icon.h"
#include "SI_ExecuteSpinner.h"
#include "SI_Looks.h"
#include "SI_TestSupport.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string
frameFile(int n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "spinner.%04d.tiff", n);
    return name;
}

// The pictures of the sixteen frames: frame 1 wide and flat, frame 2
// narrow and tall, the others square.
void
registerFrames()
{
    for (int n = 1; n <= 16; ++n)
    {
        int w = n == 1 ? 20 : n == 2 ? 6 : 10;
        int h = n == 1 ? 6 : n == 2 ? 18 : 10;
        SIregisterPicture(frameFile(n).c_str(), w, h, 255, 0, 0);
    }
}

class SIExecuteSpinner : public SI_Fixture
{
protected:
    void SetUp() override
    {
        SI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        registerFrames();
        ASSERT_TRUE(SI_Looks::start());
        ASSERT_TRUE(MSG_Timer::start());
        ASSERT_TRUE(MSG_LockedQueue::start());
        ASSERT_TRUE(EXEC_Executioner::start());
        myClock.setToNow();
    }
    void TearDown() override
    {
        if (MSG_Timer::get())
            MSG_Timer::get()->clearTestTime();
        EXEC_Executioner::stop();
        if (MSG_LockedQueue::get())
            MSG_LockedQueue::get()->processEvents();
        pump();
        MSG_LockedQueue::stop();
        MSG_Timer::stop();
        SI_Looks::stop();
        SI_Fixture::TearDown();
    }

    // The number (1 to 16) of the frame the spinner shows; 0 for none.
    static int shownFrame(SI_ExecuteSpinner &spinner)
    {
        auto *icon = dynamic_cast<LO_Icon *>(spinner.getLook());
        if (!icon)
            return 0;
        for (int n = 1; n <= 16; ++n)
            if (icon->getIcon(LO_IconDescription::NORMAL) == SIpicture(frameFile(n).c_str()))
                return n;
        return -1;
    }
    // A notice of the executioner to its listeners, through the queue.
    void notify(int type)
    {
        EXEC_Executioner::get()->notify(new EXEC_Notify(type));
        MSG_LockedQueue::get()->processEvents();
        pump();
    }
    // Moves the test clock past every pending deadline and delivers what
    // fell due.
    void tick()
    {
        myClock.add(1, 0);
        MSG_Timer::get()->setTestTime(myClock);
        MSG_Timer::get()->processEvents();
        pump();
    }
    static int pending() { return MSG_Timer::get()->getNumPending(); }

    OS_Time myClock;
};

TEST_F(SIExecuteSpinner, TurnsOnlyWhileRunningAndOpen)
{
    SI_ExecuteSpinner spinner;
    ASSERT_EQ(spinner.getNumFrames(), 16);
    EXPECT_EQ(shownFrame(spinner), 1);

    // Begun while closed: running, but still.
    notify(EXEC_Notify::EXECBEGIN);
    EXPECT_TRUE(spinner.isRunning());
    EXPECT_EQ(pending(), 0);
    tick();
    EXPECT_EQ(shownFrame(spinner), 1);

    // Opening shows the next frame at once and starts the chain.
    spinner.open();
    EXPECT_EQ(shownFrame(spinner), 2);
    EXPECT_EQ(pending(), 1);
    // A second begin changes nothing.
    notify(EXEC_Notify::EXECBEGIN);
    EXPECT_EQ(shownFrame(spinner), 2);
    EXPECT_EQ(pending(), 1);

    // Each timer notice shows the next frame; 16 is followed by 1.
    for (int expected : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2})
    {
        tick();
        EXPECT_EQ(shownFrame(spinner), expected);
        EXPECT_EQ(pending(), 1);
    }

    // An old timer's notice goes on and does not advance.
    MSG_TimerNotify stale;
    stale.setId(MSG_Timer::nextIdAfter(123456));
    spinner.handleMessage(&stale);
    EXPECT_EQ(shownFrame(spinner), 2);

    // Closing while running stops the timer; reopening resumes at the next
    // frame.
    spinner.close();
    EXPECT_EQ(pending(), 0);
    tick();
    EXPECT_EQ(shownFrame(spinner), 2);
    spinner.open();
    EXPECT_EQ(shownFrame(spinner), 3);
    EXPECT_EQ(pending(), 1);

    // The end stops the turning; the frame shown stays.
    notify(EXEC_Notify::EXECEND);
    EXPECT_FALSE(spinner.isRunning());
    EXPECT_EQ(pending(), 0);
    tick();
    EXPECT_EQ(shownFrame(spinner), 3);
    // An end while still, and other notices, change nothing.
    notify(EXEC_Notify::EXECEND);
    notify(EXEC_Notify::ALLDONE);
    EXPECT_FALSE(spinner.isRunning());
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(shownFrame(spinner), 3);

    // Every spinner hears the executioner; deleting a turning one leaves
    // no timer behind and takes it off the listeners.
    {
        SI_ExecuteSpinner other;
        other.open();
        notify(EXEC_Notify::EXECBEGIN);
        EXPECT_EQ(shownFrame(spinner), 4);
        EXPECT_EQ(shownFrame(other), 2);
        EXPECT_EQ(pending(), 2);
    }
    EXPECT_EQ(pending(), 1);
    notify(EXEC_Notify::EXECEND);
    EXPECT_EQ(pending(), 0);
}

TEST_F(SIExecuteSpinner, SizeIsTheLargestFrameOrOnePixel)
{
    SI_ExecuteSpinner spinner;
    int width = 0, height = 0;
    spinner.getNaturalSize(width, height);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::unique_ptr<LO_Look> first(SI_Looks::get()->createIconLook(SI_Looks::LIST_AREA,
                                                                   "Spinner01"));
    std::unique_ptr<LO_Look> second(SI_Looks::get()->createIconLook(SI_Looks::LIST_AREA,
                                                                    "Spinner02"));
    first->getNaturalSize(w1, h1);
    second->getNaturalSize(w2, h2);
    EXPECT_GE(w1, 20);
    EXPECT_GE(h2, 18);
    EXPECT_EQ(width, w1);
    EXPECT_EQ(height, h2);

    // Without the looks there are no frames: 1 x 1, nothing drawn, no
    // timer however it is driven.
    SI_Looks::stop();
    SI_ExecuteSpinner bare;
    EXPECT_EQ(bare.getNumFrames(), 0);
    EXPECT_EQ(bare.getLook(), nullptr);
    bare.getNaturalSize(width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    bare.open();
    notify(EXEC_Notify::EXECBEGIN);
    EXPECT_TRUE(bare.isRunning());
    EXPECT_EQ(pending(), 0);
    ASSERT_TRUE(SI_Looks::start());
}

class SIExecuteSpinnerDrawn : public SI_DrawFixture
{
};

TEST_F(SIExecuteSpinnerDrawn, TheFrameStandsAgainstTheRightEdge)
{
    registerFrames();
    ASSERT_TRUE(SI_Looks::start());
    {
        SI_ExecuteSpinner spinner;
        ASSERT_EQ(spinner.getNumFrames(), 16);
        int frameWidth = 0, frameHeight = 0;
        spinner.getLook()->getNaturalSize(frameWidth, frameHeight);
        ASSERT_LT(frameWidth, W / 2);
        spinner.setGeometry(0, 0, W, H);
        spinner.setPlacedRect(0, 0, W, H);
        spinner.open();
        beginWhite();
        spinner.draw(*r);
        std::vector<unsigned long> pixels = endAndRead();
        ASSERT_EQ(pixels.size(), size_t(W * H));
        const unsigned long red = pixelOf(UT_Color(UT_Color::RGB, 1, 0, 0));
        int left = W, right = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(pixels, x, y) == red)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Frame 1's 20 columns, inside the frame's rectangle at the right.
        EXPECT_EQ(right - left + 1, 20);
        EXPECT_GE(left, W - frameWidth);
        EXPECT_LE(right, W - 1);
        spinner.close();
    }
    SI_Looks::stop();
}

} // namespace
