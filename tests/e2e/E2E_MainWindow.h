#ifndef E2E_MainWindow_h
#define E2E_MainWindow_h

// The main window of a layout scenario: opened on a project, made a size
// and waited for (with no window manager the scenario sizes it itself),
// clicked at screen places, a view added from the main bar's "Views" menu,
// and the worksheet's navigator, dock and canvas found in its window tree.

#include "E2E_Tree.h"
#include "E2E_Util.h"

#include <X11/Xlib.h>

#include <string>

class E2E_Child;
class E2E_Scene;

class E2E_MainWindow
{
public:
    E2E_MainWindow(E2E_Scene &scene, Window main);

    // Sets the scene up with the project and starts vonk_gui on it; 0 with
    // its main window then, else the failing status (after the report).
    static int start(E2E_Scene &scene, E2E_Child &gui, const std::string &project, Window &main);

    Window id() const { return myMain; }
    const E2E_Tree &tree() const { return myTree; }

    // Whether the window is that size now.
    bool is(int width, int height) const;
    // Asks for the size and waits until the window has it; whether it did.
    bool resize(int width, int height, double seconds = E2E_Util::WAIT_SECONDS);
    // Clicks at the point of the screen once the server has taken the
    // input before.
    void click(int x, int y);
    // Opens the main bar's "Views" menu and clicks the item, the given
    // number of items above its last; 0 once the menu has closed, else the
    // failing status (after the report naming the item).
    int addView(const std::string &item, int aboveLast);

    // Finds the worksheet's navigator, the first mapped window of the tree
    // that is 100 by 100, and its dock, the navigator's parent; whether
    // both are there.
    bool findWorksheet();
    Window navigator() const { return myNavigator; }
    Window dock() const { return myDock; }
    // The worksheet's canvas, the largest child of its dock but the
    // navigator; whether there is one.
    bool canvas(E2E_Tree::Box &out) const;

private:
    E2E_Scene &myScene;
    Window myMain;
    Window myRoot;
    E2E_Tree myTree;
    Window myNavigator = 0;
    Window myDock = 0;
};

#endif
