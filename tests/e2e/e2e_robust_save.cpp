// Two instances of the real program open the same project. A saves (Ctrl-S);
// then B saves: B must not overwrite A's file silently but ask "... has
// changed on disk since it was opened. Overwrite it?". Return (the question
// opens on No) and a click on No leave A's file as it is; asked again, Yes
// writes B's project. A save over a file that did
// not change since asks nothing.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using namespace E2E_Util;

// The modification time (in nanoseconds) and size of a file; 0 and -1 when
// it is not there.
struct Stamp
{
    long long time = 0, size = -1;
    bool operator==(const Stamp &other) const
    {
        return time == other.time && size == other.size;
    }
    bool operator!=(const Stamp &other) const { return !(*this == other); }
};

Stamp
stampOf(const std::string &path)
{
    Stamp s;
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
    {
        s.time = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        s.size = (long long)st.st_size;
    }
    return s;
}

// Waits until the file system's clock has passed the stamp, so that a file
// written from now on has a later time (a write in the same tick of its
// clock would keep the stamp): a file of the directory is touched until its
// time is later. Whether it was.
bool
clockPassed(const std::string &dir, const Stamp &stamp)
{
    const std::string probe = dir + "/clock.probe";
    const bool passed = waitFor(WAIT_SECONDS, [&] {
        return writeFile(probe, "x") && stampOf(probe).time > stamp.time;
    });
    std::remove(probe.c_str());
    return passed;
}

// Every mapped top-level window with the name.
std::vector<Window>
windowsNamed(E2E_X11 &x, const std::string &name)
{
    std::vector<Window> found;
    Display *d = x.display();
    for (int s = 0; s < ScreenCount(d); ++s)
    {
        Window root = RootWindow(d, s), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, root, &root, &parent, &children, &count))
            continue;
        for (unsigned i = 0; i < count; ++i)
        {
            char *title = nullptr;
            if (XFetchName(d, children[i], &title) && title)
            {
                if (name == title && x.isMapped(children[i]))
                    found.push_back(children[i]);
                XFree(title);
            }
        }
        if (children)
            XFree(children);
    }
    return found;
}

// The confirmation's buttons, "Yes" then "No" at the right end of its
// bottom row.
void
answer(E2E_X11 &x, Window confirm, bool yes)
{
    int w = 0, h = 0;
    x.getSize(confirm, w, h);
    x.click(confirm, yes ? w - 89 : w - 30, h - 15);
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_robust_save", argc, argv);
    if (int status = scene.setUp({"robust_render.vonk"}))
        return status;
    const std::string file = scene.dir() + "/robust_render.vonk";
    const std::string title = "VONK : " + file;

    E2E_Child a;
    Window mainA = scene.startGui(a, {"robust_render.vonk"});
    if (!mainA)
        return scene.fail("no window for the first instance within 60 s");
    E2E_Child b;
    if (!b.start({scene.gui(), "robust_render.vonk"}, scene.dir(), scene.settings(scene.home()),
                 scene.root() + "/second.log"))
        return scene.fail("cannot start the second instance");
    Window mainB = 0;
    if (!waitFor(60, [&] {
            for (Window w : windowsNamed(scene.x(), title))
                if (w != mainA)
                    mainB = w;
            return mainB != 0;
        }))
        return scene.fail("no window for the second instance within 60 s");
    // The second instance takes keys once its window is drawn and still.
    std::vector<unsigned long> still;
    if (!scene.waitDrawn(mainB) || !waitSteady(WAIT_SECONDS, 0.5,
                                               [&] {
                                                   int w = 0, h = 0;
                                                   return scene.x().readPixels(mainB, w, h);
                                               },
                                               still))
        return scene.fail("the second instance's window was never drawn and still");

    auto save = [&](Window main) {
        scene.x().focus(main);
        scene.x().movePointer(main, 600, 300);
        scene.x().pressKeyWith(XK_Control_L, XK_s);
    };
    // A saves: its file is written without a question.
    const Stamp loaded = stampOf(file);
    if (!clockPassed(scene.dir(), loaded))
        return scene.fail("the file system's clock did not pass the project's time");
    save(mainA);
    if (!waitFor(20, [&] { return stampOf(file) != loaded; }))
        return scene.fail("Ctrl-S in the first instance did not write " + file);
    if (scene.x().findWindow("Confirm"))
        return scene.fail("the first instance asked before saving its own unchanged file");
    const Stamp savedByA = stampOf(file);
    const std::string textOfA = readFile(file);

    // B saves: the question opens on No, so Return keeps A's file.
    save(mainB);
    Window confirm = scene.waitWindow("Confirm", 20);
    if (!confirm || !scene.waitDrawn(confirm))
        return scene.fail("the second instance overwrote the changed file without asking");
    scene.x().pressKey(XK_Return);
    if (!waitFor(10, [&] { return !scene.x().isMapped(confirm); }))
        return scene.fail("the question did not close on Return");
    // Nothing to wait for: the file must stay as it is.
    pause(1);
    if (stampOf(file) != savedByA || readFile(file) != textOfA)
        return scene.fail("Return on the question overwrote the first instance's save");
    scene.say("Return keeps the first instance's save");

    // Asked again, No keeps A's file.
    save(mainB);
    confirm = scene.waitWindow("Confirm", 20);
    if (!confirm)
        return scene.fail("the second instance overwrote the changed file without asking");
    if (stampOf(file) != savedByA)
        return scene.fail("the file was written before the question was answered");
    answer(scene.x(), confirm, false);
    if (!waitFor(10, [&] { return !scene.x().isMapped(confirm); }))
        return scene.fail("the question did not close on No");
    // Nothing to wait for: the file must stay as it is.
    pause(1);
    if (stampOf(file) != savedByA || readFile(file) != textOfA)
        return scene.fail("No still overwrote the first instance's save");
    scene.say("No keeps the first instance's save");

    // Asked again, Yes writes B's project.
    save(mainB);
    confirm = scene.waitWindow("Confirm", 20);
    if (!confirm)
        return scene.fail("the second save of the second instance did not ask");
    answer(scene.x(), confirm, true);
    if (!waitFor(20, [&] { return stampOf(file) != savedByA; }))
        return scene.fail("Yes did not write the file");
    scene.say("Yes overwrites");

    // Now B's own file: its next save asks nothing.
    const Stamp savedByB = stampOf(file);
    if (!clockPassed(scene.dir(), savedByB))
        return scene.fail("the file system's clock did not pass the second instance's save");
    save(mainB);
    if (!waitFor(20, [&] { return stampOf(file) != savedByB; }))
        return scene.fail("the second instance's save over its own save did not write");
    if (scene.x().findWindow("Confirm"))
        return scene.fail("a save over the instance's own last save asked");

    for (E2E_Child *gui : {&a, &b})
    {
        gui->signal(SIGHUP);
        const int status = gui->wait(60);
        if (status != 0)
            return scene.fail("after SIGHUP an instance " + endOf(status));
    }
    return scene.pass();
}
