// A project that loaded with errors keeps what it could not read. The
// viewer project with the node "blue" of a type that is not installed is
// opened in the real program; the load-error dialog is dismissed and
// Ctrl-S saves: the file still holds "blue" and every line of its block as
// it was, and the save tells once, on the terminal, that it carries parts
// it could not read.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>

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
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_robust_keep", argc, argv);
    if (int status = scene.setUp({"viewer.vonk"}))
        return status;
    const std::string file = scene.dir() + "/keep.vonk";
    std::string text = readFile(scene.dir() + "/viewer.vonk");
    const size_t head = text.find("blue = color(  )");
    if (head == std::string::npos)
        return scene.fail("viewer.vonk has no node blue = color(  )");
    text.replace(head, 16, "blue = checker(  )");
    if (!writeFile(file, text))
        return scene.fail("cannot write " + file);

    E2E_Child gui;
    const Window main = scene.startGui(gui, {"keep.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    const Window error = scene.waitWindow("Error", 20);
    if (!error)
        return scene.fail("the unknown node type loaded without the load-error dialog");
    scene.x().movePointer(error, 20, 20);
    scene.x().focus(error);
    scene.x().pressKey(XK_Return);
    if (!waitFor(10, [&] { return !scene.x().isMapped(error); }))
        return scene.fail("Return did not dismiss the load-error dialog");

    auto save = [&](const std::string &before) {
        scene.x().focus(main);
        scene.x().movePointer(main, 600, 300);
        scene.x().pressKeyWith(XK_Control_L, XK_s);
        return waitFor(20, [&] {
            const std::string now = readFile(file);
            return now != before && now.find("%% Windows") != std::string::npos;
        });
    };
    if (!save(text))
        return scene.fail("Ctrl-S did not write " + file);
    const std::string saved = readFile(file);
    if (saved.find(theKeptBlock) == std::string::npos)
        return scene.fail("the saved file lost node blue or lines of its block:\n" + saved);
    for (const char *node : {"bars = colorbars(", "turned = transform( bars )"})
        if (saved.find(node) == std::string::npos)
            return scene.fail(std::string("the save lost ") + node);
    if (!waitFor(10, [&] { return count(readFile(scene.log()), theTold) >= 1; }))
        return scene.fail("the save did not tell that it carries parts it could not read");
    if (count(readFile(scene.log()), theTold) != 1)
        return scene.fail("the save told more than once that it carries unread parts");
    scene.say("Ctrl-S keeps node blue as it was and tells it once");

    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return scene.pass();
}
