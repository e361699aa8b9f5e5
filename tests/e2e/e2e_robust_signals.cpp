// Interrupt (Ctrl-C in the terminal) and terminate (logout, shutdown) end
// the real program in order, as a hang-up does: status 0, its temporary
// directory removed, unsaved changes kept in an autosave under the home
// that HOME names, no partial output left by a render. Four runs: idle with
// an unsaved change, with the preference-error dialog open, and during a
// render (F9) for each of the two signals. Before them, an autosave
// directory that cannot be made (the project's folder takes the autosave)
// and no room anywhere (the folders are named, the status is not 0), a FIFO
// given as the project (refused) and a signal during a long load
// (answered at once, no window opened).

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <string>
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

// Deletes the output node of robust_render.vonk (its tile lies on top in
// the worksheet): an unsaved change. Each step waits until the window shows
// the last one done: drawn and still, the tile selected, the tile gone.
// Whether every step showed.
bool
deleteOutput(E2E_Scene &scene, Window main)
{
    E2E_X11 &x = scene.x();
    auto pixels = [&] {
        int w = 0, h = 0;
        return x.readPixels(main, w, h);
    };
    auto changes = [&](const std::vector<unsigned long> &from) {
        return waitFor(WAIT_SECONDS, [&] { return pixels() != from; });
    };
    std::vector<unsigned long> still;
    if (!scene.waitDrawn(main) || !waitSteady(WAIT_SECONDS, 0.5, pixels, still))
        return false;
    x.click(main, 452, 735);
    if (!changes(still) || !waitSteady(WAIT_SECONDS, 0.5, pixels, still))
        return false;
    x.pressKey(XK_Delete);
    return changes(still);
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
    if (!deleteOutput(scene, main))
        return scene.fail("a click on the output node's tile and Delete did not delete it");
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

// The autosave directory cannot be made (its parent is a file): on
// SIGTERM the unsaved change goes into the project's own folder, standard
// error names the file, and the status is 0.
int
autosaveElsewhere(E2E_Scene &scene)
{
    const std::string pref = scene.home() + "/.vonk/2.2/Preferences/robust_autosave.pref";
    if (!writeFile(pref, "\"User Interface/Settings/Autosave Directory\": "
                         "\"filemanager|/dev/null/autosave\";\n"))
        return scene.fail("cannot write the autosave preference");
    E2E_Child gui;
    Window main = scene.startGui(gui, {"robust_render.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    if (!deleteOutput(scene, main))
        return scene.fail("a click on the output node's tile and Delete did not delete it");
    gui.signal(SIGTERM);
    const int status = gui.wait(60);
    std::remove(pref.c_str());
    const std::vector<std::string> saved = namesIn(scene.dir(), "robust_render.auto");
    if (status != 0)
        return scene.fail("with no autosave directory, SIGTERM: vonk_gui " + endOf(status) +
                          " (want status 0)");
    if (saved.size() != 1)
        return scene.fail("no autosave in the project's folder " + scene.dir());
    const std::string text = readFile(scene.dir() + "/" + saved[0]);
    std::remove((scene.dir() + "/" + saved[0]).c_str());
    if (text.find("color1 = color") == std::string::npos ||
        text.find("imageout1 = imageout") != std::string::npos)
        return scene.fail("the autosave " + saved[0] + " lacks the deletion");
    const std::string log = readFile(scene.log());
    if (log.find(saved[0]) == std::string::npos ||
        log.find("/dev/null/autosave") == std::string::npos)
        return scene.fail("the output does not name the autosave " + saved[0] +
                          " and the directory that failed");
    scene.say("no autosave directory, SIGTERM: status 0, autosave " + saved[0] +
              " beside the project");
    return 0;
}

// Every file is limited to 32 KB (as a full disk would refuse it) and the
// project's autosave is larger: on SIGTERM no autosave can be written,
// standard error names the folders tried, and the status is not 0.
int
autosaveNowhere(E2E_Scene &scene)
{
    // A long node name makes the project text larger than the limit.
    std::string project = readFile(scene.data() + "/robust_render.vonk");
    const std::string longName = "color" + std::string(40000, 'x');
    for (size_t at = project.find("color1"); at != std::string::npos;
         at = project.find("color1", at + longName.size()))
        project.replace(at, 6, longName);
    if (!writeFile(scene.dir() + "/robust_big.vonk", project))
        return scene.fail("cannot write robust_big.vonk");
    E2E_Child gui;
    if (!gui.start({"/bin/sh", "-c", "ulimit -f 64 && trap '' XFSZ && exec \"$@\"", "sh",
                    scene.gui(), "robust_big.vonk"},
                   scene.dir(), scene.settings(scene.home()), scene.log()))
        return scene.fail("cannot start vonk_gui");
    Window main = 0;
    waitFor(60, [&] { return (main = scene.findWindowPrefix("VONK : ")) != 0; });
    if (!main)
        return scene.fail("no main window within 60 s (files limited to 32 KB)");
    scene.x().focus(main);
    if (!deleteOutput(scene, main))
        return scene.fail("a click on the output node's tile and Delete did not delete it "
                          "(files limited to 32 KB)");
    gui.signal(SIGTERM);
    const int status = gui.wait(60);
    const std::string log = readFile(scene.log());
    if (status <= 0)
        return scene.fail("with no room for an autosave, SIGTERM: vonk_gui " + endOf(status) +
                          " (want a status above 0)");
    for (const std::string &folder : {scene.home() + "/.vonk/autosave", scene.dir(),
                                      scene.root() + "/tmp"})
        if (log.find(folder) == std::string::npos ||
            log.find("no autosave could be written") == std::string::npos)
            return scene.fail("the output does not say that no autosave was written in " +
                              folder);
    scene.say("no room for an autosave, SIGTERM: status " + std::to_string(status) +
              " and the folders named");
    return 0;
}

// Whether the process of the id catches SIGTERM: the "SigCgt" mask of its
// status in /proc.
bool
catchesTerminate(const std::string &pid)
{
    const std::string status = readFile("/proc/" + pid + "/status");
    const size_t at = status.find("SigCgt:");
    if (at == std::string::npos)
        return false;
    const unsigned long long mask = std::strtoull(status.c_str() + at + 7, nullptr, 16);
    return (mask >> (SIGTERM - 1)) & 1u;
}

// A FIFO given as the project is refused with an error dialog before it
// is opened; the program stays up and a SIGTERM ends it in order.
int
fifoProject(E2E_Scene &scene)
{
    const std::string fifo = scene.dir() + "/robust_fifo.vonk";
    std::remove(fifo.c_str());
    if (mkfifo(fifo.c_str(), 0600) != 0)
        return scene.fail("cannot make the FIFO " + fifo);
    E2E_Child gui;
    const bool started = scene.startGui(gui, {"robust_fifo.vonk"}) != 0;
    const bool refused = started && scene.waitWindow("Error", 20) != 0;
    const std::string problem = started ? endWith(scene, gui, SIGTERM) : "";
    std::remove(fifo.c_str());
    if (!started)
        return scene.fail("no main window within 60 s with a FIFO as the project");
    if (!refused)
        return scene.fail("the FIFO given as the project was not refused");
    if (!problem.empty())
        return scene.fail(problem + " (with a FIFO as the project)");
    scene.say("a FIFO as the project is refused; SIGTERM: status 0");
    return 0;
}

// A project that takes many seconds to load: the signal comes once the
// program's temporary directory is there, during the load. It ends the
// program in order (status 0, its temporary directory removed), and no main
// window opens, as the load is cut short.
int
signalsDuringLoad(E2E_Scene &scene)
{
    std::string text = "version 2.2 \"01-May-2002\";\n\n";
    for (int i = 0; i < 300000; ++i)
        text += "c" + std::to_string(i) + " = color(  )\n{\n  size.width: 4;\n  size.height: 3;\n}\n";
    if (!writeFile(scene.dir() + "/robust_slow.vonk", text))
        return scene.fail("cannot write robust_slow.vonk");
    {
        E2E_Child gui;
        if (!gui.start({scene.gui(), "robust_slow.vonk"}, scene.dir(),
                       scene.settings(scene.home()), scene.log()))
            return scene.fail("cannot start vonk_gui");
        // The temporary directory is named after the process; once the
        // process catches SIGTERM (its handlers are in place before the
        // project is read) the signal comes.
        if (!waitFor(60, [&] {
                const std::vector<std::string> dirs = namesIn(scene.root() + "/tmp", "VONK.");
                return !dirs.empty() && catchesTerminate(dirs[0].substr(5));
            }))
            return scene.fail("vonk_gui did not get ready for SIGTERM within 60 s");
        gui.signal(SIGTERM);
        bool window = false;
        int status = -2;
        waitFor(120, [&] {
            window = window || scene.findWindowPrefix("VONK : ") != 0;
            return (status = gui.wait(0)) != -2;
        });
        const std::string what = "SIGTERM during the load";
        if (status == -2)
            return scene.fail("vonk_gui still runs 120 s after " + what);
        if (window)
            return scene.fail("the main window opened after " + what + ": the load went on");
        if (status != 0)
            return scene.fail("after " + what + " vonk_gui " + endOf(status) + " (want 0)");
        if (!namesIn(scene.root() + "/tmp", "VONK.").empty())
            return scene.fail("the temporary directory was left after " + what);
        scene.say(what + ": the load stops, no window, " + endOf(status));
    }
    std::remove((scene.dir() + "/robust_slow.vonk").c_str());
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
    if (int status = fifoProject(scene))
        return status;
    if (int status = signalsDuringLoad(scene))
        return status;
    if (int status = autosaveElsewhere(scene))
        return status;
    if (int status = autosaveNowhere(scene))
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
