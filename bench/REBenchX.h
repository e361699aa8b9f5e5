#ifndef REBenchX_h
#define REBenchX_h

// The X layer for the benchmarks that put pixels on a server: the server
// in $DISPLAY, or an Xvfb started here (on a display it picks itself) when
// $DISPLAY is unset; a window whose drawing surface is a pixmap of the
// film frame; the render context. Everything is stopped, and the Xvfb
// started here killed, when the program ends.

#include <benchmark/benchmark.h>
// Before the X headers, whose macros clash with its names.
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "RE_XLib.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace REBenchX {

const int theWidth = 2048, theHeight = 1556;

// An unmapped root child whose drawing surface is a pixmap of the frame.
class Window : public RE_Window
{
public:
    Window() : RE_Window(MSG_Address(), nullptr) {}
    ~Window() override
    {
        if (myPixmap)
            XFreePixmap(display(), myPixmap);
    }
    int getXScreen() const override { return 0; }
    int getScreen() const override { return 0; }
    void createXWindow() override
    {
        Display *d = display();
        setXWindow(XCreateSimpleWindow(d, RootWindow(d, 0), 0, 0, 64, 64, 0, 0, 0));
        myPixmap = XCreatePixmap(d, getXWindow(), theWidth, theHeight,
                                 unsigned(RE_Server::get()->getDepth(0)));
    }
    void getGeometry(int &x, int &y, int &width, int &height) const override
    {
        x = y = 0;
        width = theWidth;
        height = theHeight;
    }
    Drawable getDrawable() override { return myPixmap; }

private:
    Pixmap myPixmap = 0;
};

// An Xvfb of one screen of the frame's size, 24 bits, no TCP. The server
// writes its display number to a pipe (-displayfd); the program is found
// on $PATH before the fork, so that the child only redirects and execs.
class Xvfb
{
public:
    ~Xvfb() { stop(); }

    // ":N", or empty when the server could not be run or gave no number
    // within 30 seconds.
    std::string start()
    {
        const std::string program = findProgram("Xvfb");
        int fds[2];
        if (program.empty() || pipe2(fds, O_CLOEXEC) != 0)
            return std::string();
        const std::string screen = std::to_string(theWidth) + "x" + std::to_string(theHeight) + "x24";
        std::vector<std::string> args = {program, "-displayfd", "3", "-nolisten", "tcp",
                                         "-screen", "0",        screen};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        pid_t pid = fork();
        if (pid < 0)
        {
            close(fds[0]);
            close(fds[1]);
            return std::string();
        }
        if (pid == 0)
        {
            // The write end as descriptor 3, kept across the exec; the
            // server's chatter to /dev/null.
            if (fds[1] == 3)
                fcntl(3, F_SETFD, 0);
            else
                dup2(fds[1], 3);
            int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
            {
                dup2(quiet, 1);
                dup2(quiet, 2);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        myPid = pid;
        close(fds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p = {fds[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0)
                break;
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            if (c >= '0' && c <= '9' && number.size() < 8)
                number += c;
        }
        close(fds[0]);
        if (number.empty())
        {
            stop();
            return std::string();
        }
        return ":" + number;
    }

    void stop()
    {
        if (myPid <= 0)
            return;
        kill(myPid, SIGTERM);
        int status = 0;
        waitpid(myPid, &status, 0);
        myPid = -1;
    }

private:
    static std::string findProgram(const char *name)
    {
        const char *path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        size_t at = 0;
        while (at <= dirs.size())
        {
            size_t end = dirs.find(':', at);
            if (end == std::string::npos)
                end = dirs.size();
            std::string dir = dirs.substr(at, end - at);
            if (!dir.empty() && dir[0] == '/')
            {
                std::string file = dir + "/" + name;
                if (access(file.c_str(), X_OK) == 0)
                    return file;
            }
            at = end + 1;
        }
        return std::string();
    }

    pid_t myPid = -1;
};

// The X layer up for the whole program.
class Session
{
public:
    static Session &get()
    {
        static Session s;
        return s;
    }

    bool isUp() const { return myUp; }
    // What went wrong when it is not up.
    const std::string &getProblem() const { return myProblem; }
    // The display used, and whether it was started here.
    const std::string &getDisplayName() const { return myDisplayName; }
    bool startedServer() const { return myStarted; }
    Window *getWindow() const { return myWindow.get(); }

private:
    Session()
    {
        const char *env = std::getenv("DISPLAY");
        if (env && *env)
            myDisplayName = env;
        else
        {
            myDisplayName = myXvfb.start();
            myStarted = true;
            if (myDisplayName.empty())
            {
                myProblem = "DISPLAY is unset and Xvfb did not start";
                return;
            }
        }
        OS_Env::start();
        MSG_Name::start();
        MSG_Queue::start();
        myServer = RE_Server::start(myDisplayName.c_str());
        myUp = myServer && RE_Render::start();
        if (!myUp)
        {
            myProblem = "no X server at " + myDisplayName;
            return;
        }
        myWindow = std::make_unique<Window>();
        myWindow->open(nullptr);
    }
    ~Session()
    {
        myWindow.reset();
        if (myUp)
            RE_Render::stop();
        if (myServer)
            RE_Server::stop();
        myXvfb.stop();
    }

    Xvfb myXvfb;
    std::string myDisplayName, myProblem;
    bool myStarted = false, myServer = false, myUp = false;
    std::unique_ptr<Window> myWindow;
};

} // namespace REBenchX

#endif
