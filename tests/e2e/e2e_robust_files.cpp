// Careless files through the real program. A preference file that binds
// F9 to two commands and sets "Autosave Interval" to 0 is answered with one
// line each, naming the file; an empty file and a file of 100,000 zero
// bytes given as the project are refused with an error dialog, the program
// staying up. Before them, hostile preference values, a preference file of
// NUL bytes and a missing Temporary Directory are each told, the program
// starting all the same.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

int
ends(E2E_Scene &scene, E2E_Child &gui)
{
    gui.signal(SIGHUP);
    const int status = gui.wait(60);
    if (status != 0)
        return scene.fail("after SIGHUP vonk_gui " + endOf(status));
    return 0;
}
// A table of wrongly typed and out-of-range preference values, a file of
// NUL bytes and a Temporary Directory that is not there: the program
// starts all the same, and each is told with the file, the item and the
// value (the folder for the temporary directory, which the system's
// temporary folder replaces).
int
hostilePreferences(E2E_Scene &scene)
{
    const std::string folder = scene.home() + "/.vonk/2.2/Preferences/";
    const std::string file = folder + "robust_hostile.pref";
    const std::string zeros = folder + "robust_zeros.pref";
    const std::string missing = scene.root() + "/no-such-folder";
    const struct
    {
        const char *item;
        const char *value;
        std::string told;
    } cases[] = {
        {"Settings/Autosave Interval", "abc", "is \"abc\", not a number: 60 is kept"},
        {"Settings/Autosave Enable", "maybe", "is \"maybe\", not on or off: on is kept"},
        {"Settings/Autosaves To Keep", "nan", "is \"nan\", not a number: 20 is kept"},
        // A whole number too large for an int once read as 0 (the minimum).
        {"Settings/Autosave Days To Keep", "100000000000000000000000",
         "is 1e+23, outside its range 1 to 30: 30 is used"},
        {"Settings/Button Repeat Speed", "1e23", "is 1e+23, outside its range 0.01 to 1: 1 is used"},
        {"Settings/Button Repeat Delay", "-1e23",
         "is -1e+23, outside its range 0.01 to 1: 0.01 is used"},
    };
    std::string text;
    for (const auto &c : cases)
        text += std::string("\"User Interface/") + c.item + "\": " + c.value + ";\n";
    text += "\"User Interface/File Paths/Temporary Directory\": \"filemanager|" + missing +
            "\";\n";
    if (!writeFile(file, text) || !writeFile(zeros, std::string(4096, '\0')))
        return scene.fail("cannot write the hostile preference files");
    E2E_Child gui;
    const bool started = scene.startGui(gui, {}) != 0;
    std::remove(file.c_str());
    std::remove(zeros.c_str());
    if (!started)
        return scene.fail("no main window with the hostile preferences");
    std::vector<std::string> lines;
    for (const auto &c : cases)
        lines.push_back(std::string("Preference 'User Interface/") + c.item + "' in '" + file +
                        "' " + c.told + "\n");
    lines.push_back("names the folder '" + missing + "', which does not exist: '" + scene.root() +
                    "/tmp' is used instead\n");
    lines.push_back("Error loading file '" + zeros + "':\nThe file holds NUL bytes");
    for (const std::string &line : lines)
        if (!waitFor(10, [&] { return readFile(scene.log()).find(line) != std::string::npos; }))
            return scene.fail("not told: " + line);
    if (int status = ends(scene, gui))
        return status;
    scene.say("hostile preference values, a file of NUL bytes and a missing temporary folder "
              "are each told, and the program starts");
    return 0;
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_robust_files", argc, argv);
    if (int status = scene.setUp({}, {"robust_keys.pref"}))
        return status;
    if (int status = hostilePreferences(scene))
        return status;
    const std::string prefs = scene.home() + "/.vonk/2.2/Preferences/robust_keys.pref";

    E2E_Child gui;
    if (!scene.startGui(gui, {}))
        return scene.fail("no main window within 60 s");
    const std::string twice = "Hot key 'F9' is bound to 'Quit' and to 'Start Render' in '" +
                              prefs + "': 'Start Render' is used\n";
    const std::string clamped = "Preference 'User Interface/Settings/Autosave Interval' in '" +
                                prefs + "' is 0, outside its range 10 to 300: 10 is used\n";
    if (!waitFor(10, [&] { return readFile(scene.log()).find(twice) != std::string::npos; }))
        return scene.fail("no warning about F9 bound twice naming " + prefs);
    const std::string log = readFile(scene.log());
    if (log.find(twice) != log.rfind(twice))
        return scene.fail("the warning about F9 was given more than once");
    if (log.find(clamped) == std::string::npos)
        return scene.fail("no line about the autosave interval of 0 naming " + prefs);
    if (int status = ends(scene, gui))
        return status;
    scene.say("the key bound twice and the interval of 0 are told with the file's name");

    std::remove(prefs.c_str());
    if (!writeFile(scene.dir() + "/robust_empty.vonk", "") ||
        !writeFile(scene.dir() + "/robust_zeros.vonk", std::string(100000, '\0')))
        return scene.fail("cannot write the files that are no project");
    for (const char *file : {"robust_empty.vonk", "robust_zeros.vonk"})
    {
        E2E_Child refused;
        if (!scene.startGui(refused, {file}))
            return scene.fail(std::string("no main window with ") + file);
        if (!scene.waitWindow("Error", 20))
            return scene.fail(std::string(file) + " opened without a word");
        if (refused.wait(0.5) != -2)
            return scene.fail(std::string("vonk_gui ended after refusing ") + file);
        if (int status = ends(scene, refused))
            return status;
        scene.say(std::string(file) + " is refused");
    }
    return scene.pass();
}
