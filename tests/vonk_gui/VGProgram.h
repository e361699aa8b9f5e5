#ifndef VGProgram_h
#define VGProgram_h

// The interactive application run from outside, as a user starts it: each
// test gets a temporary directory that is the program's home, working
// directory, temporary directory and (empty) preference path; the program
// runs in the background with the build tree's plug-ins while the test
// looks at its windows on the X server of $DISPLAY, asks them to close as a
// window manager does, sends it signals and waits for it to end.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

// A top-level window of the program as the X server has it.
struct VGWindow
{
    Window id = 0;
    std::string title;
    int screen = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

class VGProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vonk_gui_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        ASSERT_EQ(mkdir((myDir + "/tmp").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((myDir + "/prefs").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((myDir + "/home").c_str(), 0755), 0);
    }
    void TearDown() override
    {
        finish(SIGKILL);
        if (myDisplay)
            XCloseDisplay(myDisplay);
        chmod((myDir + "/home").c_str(), 0755);
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    static std::string program() { return VONK_BINARY_DIR "/gbin/bin/vonk_gui"; }

    // Starts the program with the arguments and extra settings (the
    // settings' first of a name is the one read). Output goes to a file.
    void launch(const std::vector<std::string> &args, const std::vector<std::string> &settings = {})
    {
        std::vector<std::string> words = {program()};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<std::string> env = settings;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "VONK", 4) != 0 && strncmp(*e, "TMPDIR=", 7) != 0 &&
                strncmp(*e, "HOME=", 5) != 0)
                env.emplace_back(*e);
        env.push_back("HOME=" + myDir + "/home");
        env.push_back("VONK_TMPDIR=" + myDir + "/tmp");
        env.push_back("VONK_PREFERENCES_PATH=" + myDir + "/prefs");
        if (!myPluginPath.empty())
            env.push_back("VONK_PLUGIN_PATH=" + myPluginPath);
        std::vector<char *> argv, envp;
        for (std::string &w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        for (std::string &e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);
        const std::string out = outputFile(), errors = errorsFile();
        myPid = fork();
        if (myPid == 0)
        {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || chdir(myDir.c_str()) != 0)
                _exit(126);
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
            if (mySeparateErrors)
            {
                const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (err < 0)
                    _exit(126);
                dup2(err, 2);
                close(err);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ASSERT_GT(myPid, 0);
    }

    // Waits at most the time for the program to end; its exit status, -1
    // when it did not end (it is then killed) or died of a signal.
    int waitExit(int seconds = 30)
    {
        if (myPid <= 0)
            return myStatus;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        for (;;)
        {
            pid_t r = waitpid(myPid, &status, WNOHANG);
            if (r == myPid)
                break;
            if (std::chrono::steady_clock::now() > end)
            {
                kill(myPid, SIGKILL);
                waitpid(myPid, &status, 0);
                myPid = 0;
                return myStatus = -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        myPid = 0;
        return myStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the program to its end; its status.
    int run(const std::vector<std::string> &args, const std::vector<std::string> &settings = {})
    {
        launch(args, settings);
        return waitExit();
    }

    void finish(int signal)
    {
        if (myPid > 0)
        {
            kill(myPid, signal);
            waitExit(10);
        }
    }

    void sendSignal(int signal)
    {
        ASSERT_GT(myPid, 0);
        ASSERT_EQ(kill(myPid, signal), 0);
    }

    std::string output() const { return readFile(outputFile()); }
    std::string outputFile() const { return myDir + "/output.txt"; }
    // Standard error, when the test keeps it apart (mySeparateErrors).
    std::string errors() const { return readFile(errorsFile()); }
    std::string errorsFile() const { return myDir + "/errors.txt"; }
    std::string preferenceFile() const
    {
        return myDir + "/home/.vonk/2.2/Preferences/Defaults.pref";
    }

    static std::string readFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeFile(const std::string &path, const std::string &text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // The program's windows come and go while the test looks at them: a
    // request about one that is gone just fails.
    static int ignoreErrors(Display *, XErrorEvent *) { return 0; }

    Display *display()
    {
        if (!myDisplay)
        {
            myDisplay = XOpenDisplay(nullptr);
            XSetErrorHandler(&VGProgramTest::ignoreErrors);
        }
        return myDisplay;
    }

    // The mapped top-level windows of every screen whose title begins with
    // the prefix, in the order of the screens and the stacking.
    std::vector<VGWindow> windows(const std::string &prefix)
    {
        std::vector<VGWindow> found;
        Display *d = display();
        if (!d)
            return found;
        XSync(d, False);
        for (int s = 0; s < ScreenCount(d); ++s)
        {
            Window root = RootWindow(d, s), parent, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(d, root, &root, &parent, &children, &count))
                continue;
            for (unsigned i = 0; i < count; ++i)
            {
                XWindowAttributes a = {};
                if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
                    continue;
                char *name = nullptr;
                if (!XFetchName(d, children[i], &name) || !name)
                    continue;
                std::string title = name;
                XFree(name);
                if (title.compare(0, prefix.size(), prefix) != 0)
                    continue;
                VGWindow w;
                w.id = children[i];
                w.title = title;
                w.screen = s;
                Window child;
                XTranslateCoordinates(d, children[i], root, 0, 0, &w.x, &w.y, &child);
                w.width = a.width;
                w.height = a.height;
                found.push_back(w);
            }
            if (children)
                XFree(children);
        }
        return found;
    }

    // Waits at most the time for count windows with the prefix.
    std::vector<VGWindow> waitForWindows(const std::string &prefix, size_t count,
                                         int seconds = 60)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::vector<VGWindow> found;
        while (std::chrono::steady_clock::now() < end)
        {
            found = windows(prefix);
            if (found.size() >= count)
                break;
            if (myPid > 0 && waitpid(myPid, nullptr, WNOHANG) == myPid)
            {
                myPid = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return found;
    }

    // What a window manager sends when the user closes the window.
    void requestClose(Window window)
    {
        Display *d = display();
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, window, False, NoEventMask, &e);
        XFlush(d);
    }

    std::string myDir;
    std::string myPluginPath;
    // Whether launch keeps standard error apart from standard output.
    bool mySeparateErrors = false;
    pid_t myPid = 0;
    int myStatus = -1;
    Display *myDisplay = nullptr;
};

#endif
