// Help > "VONK Manual..." in vonk_gui says on the status line what it
// opened and with which program, or why it opened nothing (keyboard.vonk, a
// main window of 1254 x 983 at (6, 5) on a 1280 x 1024 screen). Three runs,
// each with its own help browser preference:
//
// - the manual found in the help search path (VONK_DOCUMENT_PATH) is shown
//   by the chosen browser, a script that notes what it was asked to show;
// - a chosen browser that cannot be started (a file without execute
//   permission) is named with the reason;
// - with no help search path the manual's web address on this machine, where
//   nothing serves it, is handed to the browser and said to be unreachable.
//
// The status line is read back as pixels; the message's text is the
// program's output, which says the same, read once the program has ended.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace E2E_Util;

namespace
{
// The Help menu's title and the main window's status line.
const int theHelpX = 254, theHelpY = 16;
const int theStatusX = 750, theStatusY = 968, theStatusWidth = 500, theStatusHeight = 16;

// Whether something on this machine accepts connections on port 80.
bool
webServerHere()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(80);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool reached = connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
    close(fd);
    return reached;
}

// One run: vonk_gui with the help browser preference and the extra
// settings, Help > "VONK Manual..." chosen with the keyboard; the output
// line that names what happened, empty with a failure in why.
std::string
askForManual(E2E_Scene &scene, const std::string &browser,
             const std::vector<std::string> &extra, std::string &why)
{
    if (!writeFile(scene.home() + "/.vonk/2.2/Preferences/help.pref",
                   "\"User Interface/Settings/Help Browser\": \"" + browser + "\";\n"))
    {
        why = "cannot write the help browser's preference";
        return "";
    }
    ::unlink(scene.log().c_str());
    std::vector<std::string> settings = scene.settings(scene.home());
    settings.insert(settings.end(), extra.begin(), extra.end());
    E2E_Child gui;
    Window main = 0;
    if (gui.start({scene.gui(), "keyboard.vonk"}, scene.dir(), settings, scene.log()))
        waitFor(60, [&] { return (main = scene.findWindowPrefix("VONK : ")) != 0; });
    if (!main || !scene.waitDrawn(main))
    {
        why = "no main window within 60 s";
        return "";
    }
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());
    x.focus(main);
    std::vector<unsigned long> quiet;
    waitSteady(30, 1, [&] {
        return x.readArea(root, theStatusX, theStatusY, theStatusWidth, theStatusHeight);
    }, quiet);
    // Help Tags, About VONK..., VONK Manual... The menu is opened and its
    // first item highlighted with Down, again when a key came before the
    // window took keys or the menu closed as the window settled; the
    // pointer stays on the menu's title, which has no help text of its own
    // to show over the note.
    if (!waitFor(60, [&] {
            if (x.openMenus().empty())
                x.click(root, theHelpX, theHelpY);
            if (!waitFor(5, [&] { return x.openMenus().size() == 1; }))
                return false;
            const E2E_X11::Area menu = x.openMenus()[0];
            auto menuPixels = [&] {
                return x.readArea(root, menu.x, menu.y, menu.width, menu.height);
            };
            const std::vector<unsigned long> plain = menuPixels();
            x.focus(main);
            x.pressKey(XK_Down);
            return waitFor(3, [&] {
                return x.openMenus().size() == 1 && menuPixels() != plain;
            });
        }))
    {
        why = "Down in the Help menu highlighted no item";
        return "";
    }
    for (int i = 0; i < 2; ++i)
        x.pressKey(XK_Down);
    x.pressKey(XK_Return);
    // The program's output is read once it has ended: it is written in
    // blocks to a file.
    if (!waitFor(30, [&] {
            return x.readArea(root, theStatusX, theStatusY, theStatusWidth, theStatusHeight) !=
                   quiet;
        }))
        why = "the status line did not change after \"VONK Manual...\"";
    gui.signal(SIGHUP);
    gui.wait(20);
    const std::string output = readFile(scene.log());
    const size_t at = output.find("Help: ");
    const std::string line =
        at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
    if (line.empty() && why.empty())
        why = "\"VONK Manual...\" said nothing on the program's output";
    if (!why.empty())
        why += "; the program's output:\n" + output;
    return why.empty() ? line : "";
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_help", argc, argv);
    if (int status = scene.setUp({"keyboard.vonk"}))
        return status;
    const std::string browser = scene.root() + "/browser.sh";
    const std::string browsed = scene.root() + "/browsed.txt";
    const std::string docs = scene.root() + "/docs";
    const std::string manual = docs + "/index.html";
    if (!writeFile(browser, "#!/bin/sh\necho \"$@\" > '" + browsed + "'\n") ||
        ::chmod(browser.c_str(), 0700) != 0 || !makeDirs(docs) ||
        !writeFile(manual, "<html><body>The manual</body></html>\n"))
        return scene.fail("cannot write the help browser's script and the manual");
    std::string why;

    scene.say("the manual of the help search path, shown by the chosen browser");
    std::string line = askForManual(scene, browser, {"VONK_DOCUMENT_PATH=" + docs}, why);
    if (line.empty())
        return scene.fail(why);
    const std::string expected = "Help: opened file://" + manual + " with " + browser;
    if (line != expected)
        return scene.fail("the status line says \"" + line + "\", not \"" + expected + "\"");
    if (!waitFor(20, [&] { return readFile(browsed) == "file://" + manual + "\n"; }))
        return scene.fail("the browser was not asked to show file://" + manual + " (it noted \"" +
                          readFile(browsed) + "\")");

    scene.say("a browser that cannot be started is named with the reason");
    const std::string unusable = scene.root() + "/not-a-program";
    if (!writeFile(unusable, "not a program\n") || ::chmod(unusable.c_str(), 0600) != 0)
        return scene.fail("cannot write " + unusable);
    line = askForManual(scene, unusable, {"VONK_DOCUMENT_PATH=" + docs}, why);
    if (line.empty())
        return scene.fail(why);
    const std::string refused = "Help: " + unusable + " could not be started to show file://" +
                                manual + ": Permission denied; choose a help browser in Edit > "
                                "Preferences... (User Interface, Settings, Help Browser)";
    if (line != refused)
        return scene.fail("the status line says \"" + line + "\", not \"" + refused + "\"");

    if (webServerHere())
        scene.say("a web server answers on this machine's port 80: the unreachable manual "
                  "is not tried");
    else
    {
        scene.say("the manual's web address, served by nothing here, is unreachable");
        ::unlink(browsed.c_str());
        line = askForManual(scene, browser, {}, why);
        if (line.empty())
            return scene.fail(why);
        const std::string address = "http://localhost/vonk/2.2/manual/";
        const std::string said = "Help: opened " + address + " with " + browser + "; " +
                                 address + " cannot be reached: nothing answers at localhost "
                                 "port 80";
        if (line.compare(0, said.size(), said) != 0)
            return scene.fail("the status line says \"" + line + "\", not \"" + said +
                              " (...)\"");
        if (!waitFor(20, [&] { return readFile(browsed) == address + "\n"; }))
            return scene.fail("the browser was not asked to show " + address + " (it noted \"" +
                              readFile(browsed) + "\")");
    }
    return scene.pass();
}
