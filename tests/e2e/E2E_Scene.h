#ifndef E2E_Scene_h
#define E2E_Scene_h

// The frame of one end-to-end scenario: the options every scenario takes,
// a temporary root with a home (preferences), a temporary directory, the
// plug-ins and a working directory for the program, the X server with
// XTEST, and the failure report that keeps a screenshot and the program's
// output. Scenarios are programs of their own:
//
//     <scenario> --gui <vonk_gui> --render <vonk_render> --plugin <file>...
//                --data <fixture directory> --keep <directory for failures>
//
// The X server is $VONK_TEST_DISPLAY_INPUT when set, else $DISPLAY.

#include "E2E_Child.h"
#include "E2E_X11.h"

#include <memory>
#include <string>
#include <vector>

class E2E_Scene
{
public:
    E2E_Scene(const std::string &name, int argc, char **argv);
    ~E2E_Scene();
    E2E_Scene(const E2E_Scene &) = delete;
    E2E_Scene &operator=(const E2E_Scene &) = delete;

    // Opens the display and makes the directories, copying the named
    // fixture files of the data directory into the working directory and
    // the preference files into the home's preference folder. 0 on
    // success, else the failing status (after the report).
    int setUp(const std::vector<std::string> &files = {},
              const std::vector<std::string> &prefs = {});

    // Starts vonk_gui with the arguments in the working directory (output
    // in log(), reported on failure) and waits for its main window, whose
    // title begins with "VONK : "; 0 when it did not appear.
    Window startGui(E2E_Child &gui, const std::vector<std::string> &args, double seconds = 60);
    // The first mapped top-level window whose name is the text, waited for.
    Window waitWindow(const std::string &title, double seconds);
    // The first mapped top-level window whose name begins with the text.
    Window findWindowPrefix(const std::string &prefix) const;
    // Waits until the window has been drawn into; whether it was.
    bool waitDrawn(Window window);
    // Waits until that many menu strips are open; whether they were.
    bool waitMenus(size_t count);

    // Sets up with the project, makes the working directory's folder "out"
    // for its output and starts vonk_gui on it; 0 with the main window
    // then, else the failing status (after the report).
    int startToRender(E2E_Child &gui, const std::string &project, Window &main);
    // "Render All", the first item of the main menu's "Render", chosen
    // until the "Rendering" window is mapped (again, when a click came
    // before the menu took clicks), for up to the seconds; the window, 0
    // when none was mapped.
    Window renderAll(double seconds = 30);
    // Whether the Rendering window shows its render ended: its one button,
    // then "Close", framed in the default button's colour.
    bool renderEnded(Window rendering);
    // Clicks the Rendering window's one button (Cancel, or Close once the
    // render ended), centred at its foot; false when the window has no size.
    bool clickRenderButton(Window rendering);
    // Ctrl+I with the pointer over the main window's viewer, where the key
    // is the main window's, until "Import Footage..." opens; the window once
    // drawn, else 0.
    Window openImport(Window main);
    // Clicks the text field of the window at the place, replaces its text
    // by the text (End and BackSpace) and presses Return.
    void enterText(Window window, int x, int y, const std::string &text);

    // Prints the failure, keeps a screenshot and the program's output in
    // the keep directory, removes the root; the failing status.
    int fail(const std::string &what);
    // Prints that the scenario passed and removes the root; 0.
    int pass();
    // A line of progress on standard output.
    void say(const std::string &what) const;

    E2E_X11 &x() { return *myX; }
    const std::string &gui() const { return myGui; }
    const std::string &render() const { return myRender; }
    const std::string &data() const { return myData; }
    const std::string &root() const { return myRoot; }
    const std::string &home() const { return myHome; }
    const std::string &dir() const { return myDir; }
    const std::string &log() const { return myLog; }
    // The environment settings for a program run with the home.
    std::vector<std::string> settings(const std::string &home) const;

private:
    void removeRoot();

    std::string myName, myGui, myRender, myData, myKeep;
    std::vector<std::string> myPlugins;
    std::string myRoot, myHome, myDir, myLog, myDisplay;
    std::unique_ptr<E2E_X11> myX;
    bool myOptionsOk = false;
};

#endif
