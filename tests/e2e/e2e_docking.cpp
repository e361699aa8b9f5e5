// Views moved with the mouse, as a user rearranges vonk_gui's main window
// on a project of a colour source and an image output
// (tests/e2e/data/docking.vonk: the
// viewer across the top, the node panel and the worksheet side by side
// below it, on a 1280 x 1024 screen):
//   - the viewer's split button dragged out of the viewer onto the
//     worksheet opens no second viewer and leaves the viewer where it is;
//   - the viewer's title dragged onto the right edge of the worksheet
//     moves the viewer there (the drop outline's right half of the
//     worksheet);
//   - the viewer's title dragged onto the middle of the node panel swaps
//     the two.
// After each drop the viewer's canvas (its black, or the red image it
// keeps in view) is read back where the view now is and not where it was,
// and the layout saved with the project (Ctrl+S) names one viewer, placed
// as dropped. Last, "Render > Open New
// Render Panel" opens a window wide enough for the output's rows: the
// folder button at the end of its "Output Path" row shows inside it.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

class Docking
{
public:
    explicit Docking(E2E_Scene &scene)
        : myScene(scene), myX(scene.x()), myRoot(DefaultRootWindow(myX.display()))
    {
    }

    int splitOutside();
    int moveByTitle();
    int swapByTitle();
    int renderPanel();

private:
    // The viewer's canvas: its black, or the red of the image it keeps in
    // view.
    bool isCanvas(int x, int y)
    {
        std::vector<unsigned long> p = myX.readArea(myRoot, x, y, 1, 1);
        return !p.empty() && (p[0] == 0 || p[0] == 0xff0000);
    }
    // Waits until the viewer's canvas shows at the first point and not at
    // the second.
    bool waitViewerAt(int x, int y, int notX, int notY)
    {
        return waitFor(10, [&] { return isCanvas(x, y) && !isCanvas(notX, notY); });
    }
    // Saves the project with Ctrl+S; the entries of its window layout, one
    // line each ("name = type( ... )"), empty when the save failed.
    std::vector<std::string> savedViews();
    static int count(const std::vector<std::string> &lines, const std::string &text)
    {
        int n = 0;
        for (const std::string &line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    static std::string line(const std::vector<std::string> &lines, const std::string &text)
    {
        for (const std::string &l : lines)
            if (l.find(text) != std::string::npos)
                return l;
        return "";
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    Window myRoot;
};

std::vector<std::string>
Docking::savedViews()
{
    const std::string project = myScene.dir() + "/docking.vonk";
    const std::string before = readFile(project);
    myX.focus(myScene.findWindowPrefix("VONK : "));
    myX.pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    std::vector<std::string> views;
    if (!waitFor(10, [&] { return (saved = readFile(project)) != before; }))
        return views;
    size_t at = saved.find("%% Windows");
    while (at != std::string::npos && at < saved.size())
    {
        const size_t end = saved.find('\n', at);
        const std::string l = saved.substr(at, end == std::string::npos ? end : end - at);
        if (l.find(" = ") != std::string::npos)
            views.push_back(l);
        at = end == std::string::npos ? end : end + 1;
    }
    return views;
}

// Screen positions of the fixture's layout: the viewer's split button,
// left on its title bar; a point of the viewer's canvas; a point of the
// worksheet's right part, where the viewer's canvas lands once moved.
constexpr int theSplitX = 18, theSplitY = 38;
constexpr int theCanvasX = 300, theCanvasY = 300;
constexpr int theRightX = 980, theRightY = 850;

int
Docking::splitOutside()
{
    myScene.say("split button dragged onto the worksheet");
    if (!waitViewerAt(theCanvasX, theCanvasY, theRightX, theRightY))
        return myScene.fail("the viewer's canvas is not across the top of the window");
    myX.drag(myRoot, theSplitX, theSplitY, 1245, 805);
    waitFor(1.5, [] { return false; });
    if (!waitViewerAt(theCanvasX, theCanvasY, theRightX, theRightY))
        return myScene.fail("the split button dropped outside the viewer moved or split it");
    const std::vector<std::string> views = savedViews();
    if (views.empty())
        return myScene.fail("Ctrl+S did not save the project");
    if (count(views, "= imageviewer") != 1)
        return myScene.fail("the split button dropped outside the viewer opened " +
                            std::to_string(count(views, "= imageviewer")) + " viewers");
    return 0;
}

int
Docking::moveByTitle()
{
    myScene.say("title dragged onto the worksheet");
    // The title's middle, to within 30 pixels of the worksheet's right
    // edge: its right half.
    myX.drag(myRoot, 640, 38, 1245, 805);
    if (!waitViewerAt(theRightX, theRightY, theCanvasX, theCanvasY))
        return myScene.fail("the viewer is not where its title was dropped (the right half of "
                            "the worksheet), or it is still where it was");
    const std::vector<std::string> views = savedViews();
    if (views.empty())
        return myScene.fail("Ctrl+S did not save the project");
    const std::string viewer = line(views, "= imageviewer");
    if (count(views, "= imageviewer") != 1 || viewer.find("right of worksheet1") == std::string::npos)
        return myScene.fail("the saved layout does not hold one viewer right of the worksheet: " +
                            (viewer.empty() ? std::string("no viewer") : viewer) + ", " +
                            std::to_string(count(views, "= imageviewer")) + " viewers");
    return 0;
}

int
Docking::swapByTitle()
{
    myScene.say("title dragged onto the node panel");
    // The title of the viewer, now on the right, onto the middle of the
    // node panel, on the left.
    myX.drag(myRoot, 1000, 38, 195, 505);
    if (!waitViewerAt(100, 500, theRightX, theRightY))
        return myScene.fail("dropping the viewer's title on the node panel did not swap them");
    const std::vector<std::string> views = savedViews();
    if (views.empty())
        return myScene.fail("Ctrl+S did not save the project after the swap");
    const std::string panel = line(views, "= nodepanel");
    if (count(views, "= imageviewer") != 1 || count(views, "= nodepanel") != 1 ||
        panel.find("right of worksheet1") == std::string::npos)
        return myScene.fail("the saved layout is not the viewer and the node panel swapped: " +
                            panel);
    return 0;
}

int
Docking::renderPanel()
{
    myScene.say("render panel");
    Display *d = myX.display();
    const Window main = myScene.findWindowPrefix("VONK : ");
    myX.click(myRoot, 216, 16);
    // "Open New Render Panel" is the second item of the "Render" menu.
    waitFor(1, [] { return false; });
    myX.click(myRoot, 250, 51);
    // The panel is a second window of the program's title.
    Window panel = 0;
    waitFor(10, [&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, myRoot, &root, &parent, &children, &n))
            return false;
        for (unsigned i = 0; i < n && !panel; ++i)
        {
            char *title = nullptr;
            if (children[i] != main && myX.isMapped(children[i]) &&
                XFetchName(d, children[i], &title) && title)
            {
                if (std::string(title).rfind("VONK : ", 0) == 0)
                    panel = children[i];
                XFree(title);
            }
        }
        if (children)
            XFree(children);
        return panel != 0;
    });
    if (!panel)
        return myScene.fail("\"Open New Render Panel\" opened no window");
    // The folder button ends the "Output Path" row, about 140 pixels down:
    // its yellow shows within 40 pixels of the window's right edge.
    auto folderShown = [&] {
        int width = 0, height = 0;
        if (!myX.getSize(panel, width, height) || width < 40 || height < 160)
            return false;
        for (unsigned long c : myX.readArea(panel, width - 40, 120, 40, 40))
            if (((c >> 16) & 0xff) > 180 && ((c >> 8) & 0xff) > 140 && (c & 0xff) < 100)
                return true;
        return false;
    };
    if (!waitFor(10, folderShown))
    {
        int width = 0, height = 0;
        myX.getSize(panel, width, height);
        return myScene.fail("the render panel (" + std::to_string(width) + " x " +
                            std::to_string(height) +
                            ") cuts off the end of its rows: no folder button at the end of "
                            "\"Output Path\"");
    }
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_docking", argc, argv);
    if (int status = scene.setUp({"docking.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"docking.vonk"}))
        return scene.fail("vonk_gui showed no main window");
    Docking run(scene);
    if (int status = run.splitOutside())
        return status;
    if (int status = run.moveByTitle())
        return status;
    if (int status = run.swapByTitle())
        return status;
    if (int status = run.renderPanel())
        return status;
    return scene.pass();
}
