// A project that loaded with errors keeps what it could not read. The
// viewer project with the node "blue" of a type that is not installed is
// opened in the real program; the load-error dialog is dismissed and
// Ctrl-S saves: the file still holds "blue" and every line of its block as
// it was, and the save tells once, on the terminal, that it carries parts
// it could not read. Then a project with a statement the reader had to
// skip: Ctrl-S asks first; Cancel keeps the file as it was, Yes saves.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <sys/stat.h>

namespace
{
using namespace E2E_Util;

const char *const theKeptBlock = "blue = checker(  )\n"
                                 "{\n"
                                 "  size.width: 720;\n"
                                 "  size.height: 486;\n"
                                 "  color\n"
                                 "  {\n"
                                 "    red: 0;\n"
                                 "    green: 0;\n"
                                 "    blue: 1;\n"
                                 "    alpha: 1;\n"
                                 "  }\n"
                                 "}";
const char *const theTold = "it could not read, kept as they were: node 'blue'";

size_t
count(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

long long
stampOf(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

// viewer.vonk with blue's type replaced by one that is not installed, and
// the edit given, written as the file.
bool
writeProject(E2E_Scene &scene, const std::string &file, const std::string &from,
             const std::string &to, std::string &text)
{
    text = readFile(scene.dir() + "/viewer.vonk");
    for (const auto &edit : {std::make_pair(std::string("blue = color(  )"),
                                            std::string("blue = checker(  )")),
                             std::make_pair(from, to)})
    {
        const size_t at = text.find(edit.first);
        if (at == std::string::npos)
            return false;
        text.replace(at, edit.first.size(), edit.second);
    }
    return writeFile(file, text);
}

// Starts the program on the file and dismisses its load-error dialog; the
// main window, 0 after a failure (reported).
Window
openWithErrors(E2E_Scene &scene, E2E_Child &gui, const std::string &file, int &status)
{
    const Window main = scene.startGui(gui, {file});
    if (!main)
    {
        status = scene.fail("no main window for " + file + " within 60 s");
        return 0;
    }
    const Window error = scene.waitWindow("Error", 20);
    if (!error)
    {
        status = scene.fail(file + " loaded without the load-error dialog");
        return 0;
    }
    scene.x().movePointer(error, 20, 20);
    scene.x().focus(error);
    scene.x().pressKey(XK_Return);
    if (!waitFor(10, [&] { return !scene.x().isMapped(error); }))
    {
        status = scene.fail("Return did not dismiss the load-error dialog");
        return 0;
    }
    return main;
}

void
pressSave(E2E_Scene &scene, Window main)
{
    scene.x().focus(main);
    scene.x().movePointer(main, 600, 300);
    scene.x().pressKeyWith(XK_Control_L, XK_s);
}

int
ends(E2E_Scene &scene, E2E_Child &gui)
{
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    return status == 0 ? 0 : scene.fail("after SIGHUP vonk_gui " + endOf(status));
}

// The steps: the node of a type not installed survives Ctrl-S.
int
keptThroughSave(E2E_Scene &scene)
{
    const std::string file = scene.dir() + "/keep.vonk";
    std::string text;
    if (!writeProject(scene, file, "rotate: 10;", "rotate: 10;", text))
        return scene.fail("cannot write " + file + " from viewer.vonk");
    E2E_Child gui;
    int status = 0;
    const Window main = openWithErrors(scene, gui, "keep.vonk", status);
    if (!main)
        return status;
    pressSave(scene, main);
    if (!waitFor(20, [&] {
            const std::string now = readFile(file);
            return now != text && now.find("%% Windows") != std::string::npos;
        }))
        return scene.fail("Ctrl-S did not write " + file);
    const std::string saved = readFile(file);
    if (saved.find(theKeptBlock) == std::string::npos)
        return scene.fail("the saved file lost node blue or lines of its block:\n" + saved);
    // In the order of the text: blue stays between bars and turned.
    size_t last = 0;
    for (const char *node : {"bars = colorbars(", "blue = checker(", "turned = transform( bars )"})
    {
        const size_t at = saved.find(node);
        if (at == std::string::npos || at < last)
            return scene.fail(std::string("the save lost or moved ") + node + ":\n" + saved);
        last = at;
    }
    if (!waitFor(10, [&] { return count(readFile(scene.log()), theTold) >= 1; }))
        return scene.fail("the save did not tell that it carries parts it could not read");
    if (count(readFile(scene.log()), theTold) != 1)
        return scene.fail("the save told more than once that it carries unread parts");
    if (scene.x().findWindow("Confirm"))
        return scene.fail("a save that keeps everything asked first");
    scene.say("Ctrl-S keeps node blue as it was and tells it once");
    return ends(scene, gui);
}

// A statement the reader skipped cannot be written back: Save asks first,
// Cancel keeps the file, Yes saves.
int
askedBeforeLosing(E2E_Scene &scene)
{
    const std::string file = scene.dir() + "/skipped.vonk";
    std::string text;
    if (!writeProject(scene, file, "rotate: 10;", "rotate: = 10;", text))
        return scene.fail("cannot write " + file + " from viewer.vonk");
    E2E_Child gui;
    int status = 0;
    const Window main = openWithErrors(scene, gui, "skipped.vonk", status);
    if (!main)
        return status;
    const long long loaded = stampOf(file);
    pressSave(scene, main);
    Window confirm = scene.waitWindow("Confirm", 20);
    if (!confirm)
        return scene.fail("Ctrl-S saved a project that loses a skipped statement without asking");
    int w = 0, h = 0;
    scene.x().getSize(confirm, w, h);
    // The buttons, "Yes" then "Cancel", at the right end of the bottom row.
    scene.x().click(confirm, w - 30, h - 15);
    if (!waitFor(10, [&] { return !scene.x().isMapped(confirm); }))
        return scene.fail("the question did not close on Cancel");
    // Asked again: what the first answer did is on disk by then.
    pressSave(scene, main);
    confirm = scene.waitWindow("Confirm", 20);
    if (!confirm)
        return scene.fail("the save after a Cancel did not ask again");
    if (stampOf(file) != loaded || readFile(file) != text)
        return scene.fail("Cancel still wrote " + file);
    scene.say("Cancel keeps the file");
    scene.x().getSize(confirm, w, h);
    scene.x().click(confirm, w - 89, h - 15);
    if (!waitFor(20, [&] { return stampOf(file) != loaded; }))
        return scene.fail("Yes did not save " + file);
    const std::string saved = readFile(file);
    if (saved.find(theKeptBlock) == std::string::npos)
        return scene.fail("the save after Yes lost node blue:\n" + saved);
    scene.say("Yes saves, node blue kept");
    return ends(scene, gui);
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_robust_keep", argc, argv);
    if (int status = scene.setUp({"viewer.vonk"}))
        return status;
    if (int status = keptThroughSave(scene))
        return status;
    if (int status = askedBeforeLosing(scene))
        return status;
    return scene.pass();
}
