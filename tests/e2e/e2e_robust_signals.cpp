// Interrupt (Ctrl-C in the terminal) and terminate (logout, shutdown) end
// the real program in order, as a hang-up does: status 0, its temporary
// directory removed, unsaved changes kept in an autosave under the home
// that HOME names, no partial output left by a render. Four runs: idle with
// an unsaved change, with the preference-error dialog open, and during a
// render (F9) for each of the two signals.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace E2E_Util;

// The names in the directory that begin with the prefix.
std::vector<std::string>
namesIn(const std::string &dir, const std::string &prefix)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str()))
    {
        while (dirent *entry = readdir(d))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name.compare(0, prefix.size(), prefix) == 0)
                names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

const char *
nameOf(int sig)
{
    return sig == SIGINT ? "SIGINT" : "SIGTERM";
}

// Ends the program with the signal; empty when it ended in order, else
// what went wrong.
std::string
endWith(E2E_Scene &scene, E2E_Child &gui, int sig)
{
    gui.signal(sig);
    const int status = gui.wait(60);
    if (status != 0)
        return std::string("after ") + nameOf(sig) + " vonk_gui " + endOf(status) +
               " (want status 0)";
    const std::vector<std::string> left = namesIn(scene.root() + "/tmp", "VONK.");
    if (!left.empty())
        return "the temporary directory " + left[0] + " was left after " + nameOf(sig);
    return "";
}

// Idle with an unsaved change (the output node, whose tile lies on top in
// the worksheet, selected and deleted): the change is in an autosave below
// $HOME.
int
idle(E2E_Scene &scene, int sig)
{
    E2E_Child gui;
    Window main = scene.startGui(gui, {"robust_render.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The node tile of the worksheet, then Delete over the worksheet.
    scene.x().click(main, 452, 735);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    scene.x().pressKey(XK_Delete);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string autosaves = scene.home() + "/.vonk/autosave";
    const std::vector<std::string> before = namesIn(autosaves, "robust_render.auto");
    const std::string problem = endWith(scene, gui, sig);
    if (!problem.empty())
        return scene.fail(problem);
    const std::vector<std::string> after = namesIn(autosaves, "robust_render.auto");
    if (after.size() <= before.size())
        return scene.fail(std::string("no autosave in ") + autosaves + " after " + nameOf(sig));
    const std::string text = readFile(autosaves + "/" + after.back());
    if (text.find("color1 = color") == std::string::npos ||
        text.find("imageout1 = imageout") != std::string::npos)
        return scene.fail("the autosave " + after.back() + " lacks the deletion");
    scene.say(std::string("idle, ") + nameOf(sig) + ": status 0, autosave " + after.back());
    return 0;
}

// A preference file that does not read opens its error dialog at start.
int
withDialog(E2E_Scene &scene, int sig)
{
    if (!writeFile(scene.home() + "/.vonk/2.2/Preferences/robust_bad.pref",
                   readFile(scene.data() + "/robust_bad.pref")))
        return scene.fail("cannot write the broken preference file");
    E2E_Child gui;
    if (!scene.startGui(gui, {}))
        return scene.fail("no main window within 60 s");
    if (!scene.waitWindow("Error", 20))
        return scene.fail("the preference error dialog did not open");
    const std::string problem = endWith(scene, gui, sig);
    std::remove((scene.home() + "/.vonk/2.2/Preferences/robust_bad.pref").c_str());
    if (!problem.empty())
        return scene.fail(problem + " (with the error dialog open)");
    scene.say(std::string("dialog open, ") + nameOf(sig) + ": status 0");
    return 0;
}

// F9 renders 400 large frames; the signal comes once the first is there.
int
rendering(E2E_Scene &scene, int sig)
{
    const std::string out = scene.dir() + "/out";
    std::system(("rm -rf '" + out + "'").c_str());
    if (!makeDirs(out))
        return scene.fail("cannot make " + out);
    E2E_Child gui;
    Window main = scene.startGui(gui, {"robust_render.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    scene.x().movePointer(main, 600, 300);
    scene.x().pressKey(XK_F9);
    if (!waitFor(60, [&] { return exists(out + "/r.0001.tif"); }))
        return scene.fail("F9 wrote no out/r.0001.tif within 60 s");
    const std::string problem = endWith(scene, gui, sig);
    if (!problem.empty())
        return scene.fail(problem + " (during a render)");
    if (exists(out + "/r.0400.tif"))
        return scene.fail("the render was not stopped by " + std::string(nameOf(sig)));
    const std::vector<std::string> partial = namesIn(out, ".");
    const std::vector<std::string> temporary = namesIn(out, "tmp.");
    if (!partial.empty() || !temporary.empty())
        return scene.fail("a partial output was left in out/: " +
                          (partial.empty() ? temporary[0] : partial[0]));
    scene.say(std::string("rendering, ") + nameOf(sig) + ": status 0, " +
              std::to_string(namesIn(out, "r.").size()) + " whole frames and no partial one");
    return 0;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_robust_signals", argc, argv);
    if (int status = scene.setUp({"robust_render.vonk"}, {"robust.pref"}))
        return status;
    for (int sig : {SIGINT, SIGTERM})
    {
        if (int status = idle(scene, sig))
            return status;
        if (int status = withDialog(scene, sig))
            return status;
        if (int status = rendering(scene, sig))
            return status;
    }
    return scene.pass();
}
