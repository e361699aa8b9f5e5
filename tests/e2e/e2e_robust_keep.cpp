// A project that loaded with errors keeps what it could not read. The
// viewer project with the node "blue" of a type that is not installed is
// opened in the real program; the load-error dialog is dismissed and
// Ctrl-S saves: the file still holds "blue" and every line of its block as
// it was, and the save tells once, on the terminal, that it carries parts
// it could not read. Then the bundled example with text the reader could
// not take in each section (nodes after a misplaced display marker, an
// input naming a node that is not there, a display entry and a window
// entry it could not take, statements it could not read): Ctrl-S saves at
// once and the saved file holds every node head of the text and what it
// could not take as it was. Then a project with a statement the reader had
// to skip: Ctrl-S asks first naming it; Return keeps the file as it was, No
// saves.

#include "E2E_Scene.h"
#include "E2E_Text.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <iterator>
#include <string>
#include <vector>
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
    const Window error = scene.waitWindow("Error", WAIT_SECONDS);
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

// The node heads of a project text ("name = type( inputs )" lines).
std::vector<std::string>
nodeHeads(const std::string &text)
{
    std::vector<std::string> heads;
    for (size_t at = 0; at < text.size();)
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.find(" = ") != std::string::npos && line.find("( ") != std::string::npos &&
            line.back() == ')' && line.find(':') == std::string::npos)
            heads.push_back(line);
        at = end + 1;
    }
    return heads;
}

// The text with the edit made at the first "at" (inserted before it, or
// replacing it).
std::string
edited(std::string text, const std::string &at, const std::string &with, bool replace)
{
    const size_t where = text.find(at);
    if (where == std::string::npos)
        return "";
    if (replace)
        text.replace(where, at.size(), with);
    else
        text.insert(where, with);
    return text;
}

// The bundled example with text the reader cannot take in each of its
// sections, loaded, saved with Ctrl-S at once and compared with the text.
// What went wrong, case by case; "" when every case kept its text. A
// failure of the scenario itself is reported at once (status).
std::string
everySectionKeepsItsText(E2E_Scene &scene, int &status)
{
    const auto broke = [&](const std::string &what) {
        status = scene.fail(what);
        return std::string();
    };
    const std::string example = readFile(std::string(VONK_EXAMPLES_DIR) + "/example.vonk");
    const std::string icon = readFile(std::string(VONK_EXAMPLES_DIR) + "/icon.tif");
    if (example.empty() || icon.empty() || !makeDirs(scene.dir() + "/examples") ||
        !writeFile(scene.dir() + "/examples/icon.tif", icon))
        return broke("cannot copy the bundled example");
    // The viewer project's window section, without its buffers.
    std::string windows = readFile(scene.dir() + "/viewer.vonk");
    windows = windows.substr(windows.find("%% Windows"));
    for (const char *buffer : {"    buffer_a: bars;\n", "    buffer_b: blue;\n"})
        windows = edited(windows, buffer, "", true);
    const std::string menu = "  mainmenu1 = mainmenu( top, 0 );\n";
    const std::string backing = "backing = color(  )";
    const std::string group = "grp = group(  )\n{\n  g1 = color(  )\n  {\n  }\n\n"
                              "  g2 = blur( g1 )\n  {\n  }\n\n  g3 = gamma( g2 )\n  {\n  }\n}\n\n";
    const std::string entries = "\n%% Node GUI\nicon( 0,0 );\n";
    const struct
    {
        const char *what;
        std::string text;
        std::vector<std::string> kept; // each in the saved file as it is here
    } cases[] = {
        {"the nodes after a misplaced display marker",
         edited(example, backing, "%% Node GUI\nicon( 0,0 );\n", false), {}},
        {"a group and its inner nodes after a misplaced display marker",
         edited(example, backing, "%% Node GUI\nicon( 0,0 );\n" + group, false),
         {"  g1 = color(  )\n", "  g2 = blur( g1 )\n", "  g3 = gamma( g2 )\n"}},
        {"an input naming a node that is not there",
         edited(example, "soft = blur( bright )", "soft = blur( ghost_node )", true), {}},
        {"a node statement the reader refused",
         edited(example, "  kernel_size: 0.1;\n", "  kernel_size: 0.1;\n  wibble wobble;\n", true),
         {"\n  wibble wobble;\n"}},
        {"a display entry for a node that is not there",
         example + entries + "ghost( 3,3 );\n", {"\nghost( 3,3 );\n"}},
        {"a display statement that could not be read", example + entries + "weird = 3 4;\n",
         {"\nweird = 3 4;\n"}},
        {"a window entry of a type that is not there",
         example + "\n" + edited(windows, menu, menu + "  widget9 = frobnicator( top, 0 );\n", false),
         {"\n  widget9 = frobnicator( top, 0 );\n"}},
        {"a window statement that could not be read",
         example + "\n" + edited(windows, menu, menu + "  widget8 = ( top );\n", false),
         {"\n  widget8 = ( top );\n"}},
        {"a preference statement that could not be read",
         example + "\n%% Preferences\n\nweird = thing;\n", {"\nweird = thing;\n"}},
    };
    // Every case runs, each in a program of its own; the failures are
    // reported together.
    std::string failed;
    int n = 0;
    for (const auto &c : cases)
    {
        const std::string name = "section" + std::to_string(++n) + ".vonk";
        const std::string file = scene.dir() + "/" + name;
        if (c.text.empty() || !writeFile(file, c.text))
            return broke(std::string("cannot write the project of ") + c.what);
        E2E_Child gui;
        const Window main = scene.startGui(gui, {name});
        if (!main)
            return broke(std::string("no main window for ") + c.what);
        const std::string fault = [&]() -> std::string {
            // A load that reported errors has its dialog dismissed first.
            if (const Window error = scene.waitWindow("Error", 10))
            {
                scene.x().focus(error);
                scene.x().pressKey(XK_Return);
                if (!waitFor(WAIT_SECONDS, [&] { return !scene.x().isMapped(error); }))
                    return "Return did not dismiss the load-error dialog";
            }
            const long long loaded = stampOf(file);
            pressSave(scene, main);
            if (!waitFor(WAIT_SECONDS, [&] {
                    return stampOf(file) != loaded &&
                           readFile(file).find("%% Windows") != std::string::npos;
                }))
                return "Ctrl-S did not save at once";
            if (scene.x().findWindow("Confirm"))
                return "a save that keeps everything asked first";
            const std::string saved = readFile(file);
            std::vector<std::string> kept = nodeHeads(c.text);
            kept.insert(kept.end(), c.kept.begin(), c.kept.end());
            for (const std::string &part : kept)
                if (saved.find(part) == std::string::npos)
                    return "the save lost \"" + part + "\":\n" + saved;
            return "";
        }();
        if ((status = ends(scene, gui)))
            return "";
        if (!fault.empty())
            failed += std::string("\n") + c.what + ": " + fault;
        else
            scene.say(std::string("kept through Ctrl-S: ") + c.what);
    }
    if (!failed.empty())
        return failed;
    // A window entry goes back inside the window it stood in.
    size_t windowCase = 0;
    while (windowCase < std::size(cases) &&
           cases[windowCase].text.find("widget9 = frobnicator") == std::string::npos)
        ++windowCase;
    const std::string saved =
        readFile(scene.dir() + "/section" + std::to_string(windowCase + 1) + ".vonk");
    const size_t window = saved.find("mainwindow1 = mainwindow("),
                 entry = saved.find("  widget9 = frobnicator("), end = saved.find("\n}\n", window);
    if (window == std::string::npos || entry < window || entry > end)
        return broke("the window entry left its window:\n" + saved);
    return "";
}

// A statement the reader skipped cannot be written back: Save asks first
// naming it, Return keeps the file, No saves.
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
    Window confirm = scene.waitWindow("Confirm", WAIT_SECONDS);
    if (!confirm)
        return scene.fail("Ctrl-S saved a project that loses a skipped statement without asking");
    const std::string named = "the text from line 22, which could not be read";
    if (!waitFor(WAIT_SECONDS, [&] { return E2E_Text::shows(scene.x(), confirm, named); }))
        return scene.fail("the question does not name what would be lost: " + named);
    scene.x().focus(confirm);
    scene.x().pressKey(XK_Return);
    if (!waitFor(WAIT_SECONDS, [&] { return !scene.x().isMapped(confirm); }))
        return scene.fail("the question did not close on Return");
    // Asked again: what the first answer did is on disk by then.
    pressSave(scene, main);
    confirm = scene.waitWindow("Confirm", WAIT_SECONDS);
    if (!confirm)
        return scene.fail("the save after Return did not ask again");
    if (stampOf(file) != loaded || readFile(file) != text)
        return scene.fail("Return still wrote " + file);
    scene.say("Return keeps the file");
    int w = 0, h = 0;
    scene.x().getSize(confirm, w, h);
    // The buttons, "Yes" then "No", at the right end of the bottom row.
    scene.x().click(confirm, w - 30, h - 15);
    if (!waitFor(WAIT_SECONDS, [&] { return stampOf(file) != loaded; }))
        return scene.fail("No did not save " + file);
    const std::string saved = readFile(file);
    if (saved.find(theKeptBlock) == std::string::npos)
        return scene.fail("the save after No lost node blue:\n" + saved);
    scene.say("No saves, node blue kept");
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
    // The question is asked about whatever the table found.
    int status = 0;
    const std::string lost = everySectionKeepsItsText(scene, status);
    if (status)
        return status;
    if (!lost.empty())
        scene.say("FAILED: text the load could not take was lost:" + lost);
    if (int asked = askedBeforeLosing(scene))
        return asked;
    if (!lost.empty())
        return scene.fail("text the load could not take was lost (above)");
    return scene.pass();
}
