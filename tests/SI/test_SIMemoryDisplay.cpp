#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The memory display over fixed figures: what its text form and its help
// text show, what a failed read shows, and the refresh timer on the test
// clock as the display opens and closes.

#include "LO_MemoryDisplay.h"
#include "LO_Text.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Time.h"
#include "SI_Looks.h"
#include "SI_MemoryDisplay.h"
#include "SI_TestSupport.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const uint64_t theMiB = 1048576;

class SIMemoryDisplay : public SI_Fixture
{
protected:
    void SetUp() override
    {
        SI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_Looks::start());
        ASSERT_TRUE(MSG_Timer::start());
        myClock.setToNow();
        MSG_Timer::get()->setTestTime(myClock);
        char dir[] = "/tmp/si_memoryXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        myDir = dir;
        myMeminfo = myDir + "/meminfo";
        myStatm = myDir + "/statm";
        SI_MemoryDisplay::setMemoryFiles(myMeminfo.c_str(), myStatm.c_str());
    }
    void TearDown() override
    {
        SI_MemoryDisplay::setMemoryFiles(nullptr, nullptr);
        std::remove(myMeminfo.c_str());
        std::remove(myStatm.c_str());
        if (!myDir.empty())
            rmdir(myDir.c_str());
        if (MSG_Timer::get())
            MSG_Timer::get()->clearTestTime();
        MSG_Timer::stop();
        SI_Looks::stop();
        SI_Fixture::TearDown();
    }

    // The kernel's files as they would read with these byte counts (RAM
    // total, free, buffers and cached in whole KiB; the process in whole
    // pages).
    void setFigures(uint64_t ramTotal, uint64_t ramFree, uint64_t buffers, uint64_t cached,
                    uint64_t swapTotal, uint64_t swapFree, uint64_t process)
    {
        std::ofstream meminfo(myMeminfo);
        meminfo << "MemTotal:       " << ramTotal / 1024 << " kB\n"
                << "MemFree:        " << ramFree / 1024 << " kB\n"
                << "MemAvailable:   999999 kB\n"
                << "Buffers:        " << buffers / 1024 << " kB\n"
                << "Cached:         " << cached / 1024 << " kB\n"
                << "SwapCached:     0 kB\n"
                << "SwapTotal:      " << swapTotal / 1024 << " kB\n"
                << "SwapFree:       " << swapFree / 1024 << " kB\n";
        setProcess(process);
    }
    void setProcess(uint64_t bytes)
    {
        uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
        std::ofstream statm(myStatm);
        statm << 100000 << " " << bytes / page << " 10 10 0 10 0\n";
    }
    void breakFiles() { std::remove(myMeminfo.c_str()); }

    // Moves the test clock on and delivers the timer notices that fell due.
    void advance(float seconds)
    {
        myClock.addSeconds(seconds);
        MSG_Timer::get()->setTestTime(myClock);
        MSG_Timer::get()->processEvents();
        pump();
    }
    static int pending() { return MSG_Timer::get()->getNumPending(); }

    static std::vector<std::string> helpLines(const SI_MemoryDisplay &display)
    {
        std::vector<std::string> lines;
        std::string text = display.getHelpTag();
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(text.substr(start, nl - start));
        lines.push_back(text.substr(start));
        return lines;
    }

    OS_Time myClock;
    std::string myDir, myMeminfo, myStatm;
};

TEST_F(SIMemoryDisplay, TextFormShowsTheProcessSize)
{
    struct Case
    {
        uint64_t bytes;
        const char *shown;
    } cases[] = {{3 * theMiB, "3M"}, {700 * 1024, "700K"}, {theMiB * 1536, "1.5G"}};
    for (const Case &c : cases)
    {
        setFigures(1024 * theMiB, 512 * theMiB, 0, 0, 0, 0, c.bytes);
        SI_MemoryDisplay display(false);
        ASSERT_NE(display.getText(), nullptr);
        EXPECT_STREQ(display.getText(), c.shown);
    }
}

TEST_F(SIMemoryDisplay, HelpTextAndFigures)
{
    // 4000 MiB RAM, 1000 free with 200 buffers and 300 cached, 2048 swap
    // with 1024 free, the process 100 MiB.
    setFigures(4000 * theMiB, 1000 * theMiB, 200 * theMiB, 300 * theMiB, 2048 * theMiB,
               1024 * theMiB, 100 * theMiB);
    SI_MemoryDisplay display(false);
    std::string text = display.getHelpTag();
    EXPECT_EQ(text, "Total Memory: 6048.0 MB\n"
                    "RAM Memory: 4000.0 MB\n"
                    "Vonk Memory: 100.0 MB\n"
                    "Free Memory: 2524.0 MB\n"
                    "Other Programs: 3424.0 MB");
    EXPECT_NE(text.back(), '\n');

    // The meter form hands the same figures to its look.
    SI_MemoryDisplay meter(true);
    auto *look = dynamic_cast<LO_MemoryDisplay *>(meter.getLook());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(meter.getText(), nullptr);
    EXPECT_DOUBLE_EQ(look->getTotal(), 6048);
    EXPECT_DOUBLE_EQ(look->getFree(), 2524);
    EXPECT_DOUBLE_EQ(look->getOwn(), 100);
    EXPECT_DOUBLE_EQ(look->getOther(), 3424);
    EXPECT_DOUBLE_EQ(look->getPhysical(), 4000);
    EXPECT_EQ(std::string(meter.getHelpTag()), text);
}

TEST_F(SIMemoryDisplay, FailedReadAndTooLargeProcess)
{
    setFigures(4000 * theMiB, 1000 * theMiB, 0, 0, 0, 0, 100 * theMiB);
    SI_MemoryDisplay display(true);
    auto *look = dynamic_cast<LO_MemoryDisplay *>(display.getLook());
    ASSERT_NE(look, nullptr);

    // A failed read: a total of 1 MB, nothing free, own or other; the RAM
    // line keeps the last figure read.
    breakFiles();
    display.refresh();
    std::vector<std::string> lines = helpLines(display);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Total Memory: 1.0 MB");
    EXPECT_EQ(lines[1], "RAM Memory: 4000.0 MB");
    EXPECT_EQ(lines[2], "Vonk Memory: 0.0 MB");
    EXPECT_EQ(lines[3], "Free Memory: 0.0 MB");
    EXPECT_EQ(lines[4], "Other Programs: 0.0 MB");
    EXPECT_DOUBLE_EQ(look->getTotal(), 1);
    EXPECT_DOUBLE_EQ(look->getFree(), 0);

    // A process larger than the total less the free memory: no other
    // programs, not a wrapped count. A later good read restores the rest.
    setFigures(1000 * theMiB, 900 * theMiB, 0, 0, 0, 0, 300 * theMiB);
    display.refresh();
    lines = helpLines(display);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Total Memory: 1000.0 MB");
    EXPECT_EQ(lines[2], "Vonk Memory: 300.0 MB");
    EXPECT_EQ(lines[4], "Other Programs: 0.0 MB");
    EXPECT_DOUBLE_EQ(display.getOtherMB(), 0);
    EXPECT_DOUBLE_EQ(look->getOther(), 0);
}

TEST_F(SIMemoryDisplay, RefreshesEverySecondOnlyWhileOpen)
{
    setFigures(1024 * theMiB, 512 * theMiB, 0, 0, 0, 0, 3 * theMiB);
    SI_MemoryDisplay display(false);
    // Built and never opened: read once, no timer.
    EXPECT_STREQ(display.getText(), "3M");
    EXPECT_FALSE(display.isTimerPending());
    EXPECT_EQ(pending(), 0);
    setProcess(5 * theMiB);
    advance(5);
    EXPECT_STREQ(display.getText(), "3M");

    // Opening reads at once and starts the one-second timer.
    display.open();
    EXPECT_STREQ(display.getText(), "5M");
    EXPECT_EQ(pending(), 1);
    setProcess(6 * theMiB);
    advance(0.5f);
    EXPECT_STREQ(display.getText(), "5M");
    advance(0.6f);
    EXPECT_STREQ(display.getText(), "6M");
    EXPECT_EQ(pending(), 1);

    // Another timer's notice is not taken and changes nothing.
    setProcess(7 * theMiB);
    MSG_TimerNotify stale;
    stale.setId(MSG_Timer::nextIdAfter(123456));
    EXPECT_EQ(display.handleMessage(&stale), nullptr);
    EXPECT_STREQ(display.getText(), "6M");
    EXPECT_TRUE(display.isTimerPending());

    // Closing stops the refreshing.
    display.close();
    EXPECT_FALSE(display.isTimerPending());
    EXPECT_EQ(pending(), 0);
    advance(3);
    EXPECT_STREQ(display.getText(), "6M");

    // Reopening refreshes at once and again a second later.
    display.open();
    EXPECT_STREQ(display.getText(), "7M");
    EXPECT_EQ(pending(), 1);
    setProcess(8 * theMiB);
    advance(1.1f);
    EXPECT_STREQ(display.getText(), "8M");
    EXPECT_EQ(pending(), 1);
}

TEST_F(SIMemoryDisplay, TextFormIsAsWideAsTheWidestSize)
{
    int expectedW = 0, expectedH = 0;
    for (uint64_t bytes : {uint64_t(700 * 1024), uint64_t(3 * theMiB)})
    {
        setFigures(1024 * theMiB, 512 * theMiB, 0, 0, 0, 0, bytes);
        SI_MemoryDisplay display(false);
        auto *look = dynamic_cast<LO_Text *>(display.getLook());
        ASSERT_NE(look, nullptr);
        look->computeSize(expectedW, expectedH, "0000GM");
        int shownW = 0, shownH = 0;
        look->computeSize(shownW, shownH, display.getText());
        int width = 0, height = 0;
        display.getNaturalSize(width, height);
        EXPECT_EQ(width, expectedW);
        EXPECT_EQ(height, expectedH);
        EXPECT_GT(width, shownW);
    }
}

} // namespace
