// Texts far longer than one X request, through the real program: a project
// whose node is named with 262,000 characters opens and is shown (the node,
// the viewer's and the node panel's titles, the name field), then a 4 MB
// PRIMARY selection is pasted into the node panel's name field (Ctrl-V,
// with no clipboard owner). The program must keep running through both and end in
// order on SIGTERM: status 0 and its temporary directory removed.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// A client of its own that owns PRIMARY and hands out one text, as a
// terminal with a huge selection does.
class SelectionOwner
{
public:
    SelectionOwner(const char *display, std::string text) : myText(std::move(text))
    {
        myDisplay = XOpenDisplay(display);
        if (!myDisplay)
            return;
        myWindow = XCreateSimpleWindow(myDisplay, DefaultRootWindow(myDisplay), 0, 0, 1, 1, 0,
                                       0, 0);
        myTargets = XInternAtom(myDisplay, "TARGETS", False);
        myUtf8 = XInternAtom(myDisplay, "UTF8_STRING", False);
        XSetSelectionOwner(myDisplay, XA_PRIMARY, myWindow, CurrentTime);
        XSync(myDisplay, False);
    }
    ~SelectionOwner()
    {
        if (myDisplay)
            XCloseDisplay(myDisplay);
    }
    bool owns() const
    {
        return myDisplay && XGetSelectionOwner(myDisplay, XA_PRIMARY) == myWindow;
    }
    // Answers the requests that came; how many texts were sent so far.
    int serve()
    {
        while (myDisplay && XPending(myDisplay))
        {
            XEvent event;
            XNextEvent(myDisplay, &event);
            if (event.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent &request = event.xselectionrequest;
            XSelectionEvent reply = {};
            reply.type = SelectionNotify;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = request.property ? request.property : request.target;
            if (request.target == myTargets)
            {
                Atom offered[] = {myTargets, XA_STRING, myUtf8};
                XChangeProperty(myDisplay, request.requestor, reply.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<unsigned char *>(offered), 3);
            }
            else if (request.target == XA_STRING || request.target == myUtf8)
            {
                XChangeProperty(myDisplay, request.requestor, reply.property, request.target, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char *>(myText.data()),
                                int(myText.size()));
                ++mySent;
            }
            else
                reply.property = None;
            XSendEvent(myDisplay, request.requestor, False, 0,
                       reinterpret_cast<XEvent *>(&reply));
            XFlush(myDisplay);
        }
        return mySent;
    }

private:
    Display *myDisplay = nullptr;
    Window myWindow = 0;
    Atom myTargets = None, myUtf8 = None;
    std::string myText;
    int mySent = 0;
};

// The entries of the program's temporary directory left in the folder.
std::vector<std::string>
leftovers(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str()))
    {
        while (dirent *entry = readdir(d))
        {
            const std::string name = entry->d_name;
            if (name.compare(0, 5, "VONK.") == 0)
                names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// Whether the program still runs: it has not ended within a moment.
bool
alive(E2E_Child &gui)
{
    return gui.wait(0.2) == -2;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_robust_text", argc, argv);
    if (int status = scene.setUp())
        return status;
    const std::string name(262000, 'n');
    if (!writeFile(scene.dir() + "/robust_longname.vonk",
                   "version 2.2 \"01-May-2002\";\n\n" + name +
                       " = color(  )\n{\n  size.width: 320;\n  size.height: 240;\n}\n"))
        return scene.fail("cannot write the project");

    E2E_Child gui;
    Window main = scene.startGui(gui, {"robust_longname.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    if (!alive(gui))
        return scene.fail("vonk_gui ended after opening the long name: " + endOf(gui.wait(0)));

    // The node tile of the worksheet: selecting it shows the name in the
    // viewer's and the node panel's titles and in the name field.
    int w = 0, h = 0;
    if (!scene.x().getSize(main, w, h))
        return scene.fail("the main window has no size");
    auto pixels = [&] {
        int w2 = 0, h2 = 0;
        return scene.x().readPixels(main, w2, h2);
    };
    std::vector<unsigned long> before = scene.x().readPixels(main, w, h);
    scene.x().click(main, 452, 735);
    if (!waitFor(10, [&] { return pixels() != before; }))
        return scene.fail("clicking the node changed nothing in the window");
    // The selected name is drawn once the window is still again.
    std::vector<unsigned long> still;
    if (!waitSteady(WAIT_SECONDS, 0.5, pixels, still) && alive(gui))
        return scene.fail("the window kept changing after the long name was selected");
    if (!alive(gui))
        return scene.fail("vonk_gui ended drawing the selected long name: " + endOf(gui.wait(0)));
    scene.say("the 262,000-character name is shown and the program runs");

    // A 4 MB selection pasted into the name field.
    const char *display = std::getenv("VONK_TEST_DISPLAY_INPUT");
    if (!display || !*display)
        display = std::getenv("DISPLAY");
    SelectionOwner owner(display, std::string(4 * 1024 * 1024, 'p'));
    if (!owner.owns())
        return scene.fail("cannot own the PRIMARY selection");
    scene.x().focus(main);
    // The field has taken the click once it shows its caret and the window
    // is still again.
    before = pixels();
    scene.x().click(main, 240, 628);
    if (!waitFor(WAIT_SECONDS, [&] { return pixels() != before; }) ||
        !waitSteady(WAIT_SECONDS, 0.5, pixels, still))
        return scene.fail("a click in the name field showed no caret there");
    scene.x().pressKeyWith(XK_Control_L, XK_v);
    if (!waitFor(20, [&] { return owner.serve() > 0; }))
        return scene.fail("Ctrl-V in the name field asked for no selection text within 20 s");
    // The paste is taken once the window is still again, the owner
    // answering what else the program asks for meanwhile.
    const bool taken = waitSteady(WAIT_SECONDS, 0.5,
                                  [&] {
                                      owner.serve();
                                      return pixels();
                                  },
                                  still);
    if (!alive(gui))
        return scene.fail("vonk_gui ended after the 4 MB paste: " + endOf(gui.wait(0)));
    if (!taken)
        return scene.fail("the window kept changing after the 4 MB paste");
    scene.say("the 4 MB paste is taken and the program runs");

    // Terminate ends it in order.
    gui.signal(SIGTERM);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGTERM vonk_gui " + endOf(status) + " (want status 0)");
    const std::vector<std::string> left = leftovers(scene.root() + "/tmp");
    if (!left.empty())
        return scene.fail("the temporary directory " + left[0] + " was left behind");
    return scene.pass();
}
