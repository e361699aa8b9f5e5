#ifndef UI_TestBedSupport_h
#define UI_TestBedSupport_h

// What the tests that drive the toolkit's test bed through the X server
// share: the test bed as a child process and looks at the window tree.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// The test bed as a child process, its standard input and output on pipes.
class TEST_Bed
{
public:
    bool start();
    ~TEST_Bed();
    void send(const std::string &line);
    // The next line of output; empty after the timeout.
    std::string line(int milliseconds = 10000);
    // Ends the input and waits (at most ten seconds) for the exit status;
    // -1 when the program did not end.
    int finish();

private:
    pid_t myPid = -1;
    int myIn = -1;
    int myOut = -1;
    std::string myBuffer;
};

// Waits up to ten seconds for the condition, syncing with the server.
bool TESTwaitFor(Display *d, const std::function<bool()> &condition);
bool TESTviewable(Display *d, Window w);
// The root children of screen 0 named so.
std::vector<Window> TESTnamed(Display *d, const char *name);

// A connection of the test's own that can fake input through XTEST.
class TEST_BedFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    // Gives the keyboard focus back to the pointer's window and closes.
    void TearDown() override;
    // The one viewable window of that name; 0 when none shows within ten
    // seconds.
    Window waitForWindow(const char *name);

    Display *d = nullptr;
};

#endif
