// Editing a graph in the worksheet as in a node editor, through the real
// vonk_gui in its default layout, checked on the saved project text:
//  1. a drag from an output that already feeds an input makes a second
//     wire from it (dropped on a free input) and leaves the first one;
//  2. then, in the same program, a node copied without the node that
//     feeds it and pasted into a new project (Ctrl+N) comes unconnected,
//     without an error dialog;
//  3. a tile at the top of the canvas, pressed 10 pixels below the canvas's
//     top edge and dragged down, moves, and one Ctrl+Z puts it back;
//  4. a double click on a group tile opens the group (its three nodes);
//  5. Ctrl+G on the last node of a chain makes a group in its place, fed
//     by the chain, that gives the node's output;
//  6. the worksheet narrowed by its splitter keeps its view's zoom (saved
//     with the layout), so the tiles keep their thumbnails;
//  7. Ctrl+G on two tiles of a chain keeps them where they stood (in the
//     group), and Ctrl+Z puts them back there exactly; so does redo, and
//     then "Ungroup" from the group tile's menu and two Ctrl+Z.

#include "E2E_Scene.h"
#include "E2E_Tiles.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace E2E_Util;
using E2E_Tiles::Box;

namespace
{
class WorksheetEdit
{
public:
    explicit WorksheetEdit(E2E_Scene &scene) : myScene(scene), myX(scene.x()) {}
    int run();

private:
    int wireFromOutput();
    int pasteIntoNew(const Box &tile);
    int moveAtTop();
    int doubleClickGroup();
    int groupChainEnd();
    int groupUndo();
    int narrowPane();

    // Starts vonk_gui on the project and waits for its canvas and the
    // number of tiles; 0 or the failing status.
    int open(const std::string &project, size_t tiles);
    // Box-selects the tiles of the given ranks from the left and presses
    // Ctrl+G; the saved text with the group, or empty.
    std::string groupTiles(size_t first, size_t last);
    // Whether the saved text puts each node where the places give it,
    // bright2 and bright3 inside group1 when grouped (and no group when
    // not); otherwise the failure names the step.
    typedef std::vector<std::pair<std::string, std::pair<float, float>>> Places;
    int samePlaces(const std::string &saved, const std::string &step, const Places &places,
                   bool grouped = false);
    int quit();
    std::vector<Box> tiles() const
    {
        int w = 0, h = 0;
        const std::vector<unsigned long> px = myX.readPixels(myCanvas, w, h);
        return px.empty() ? std::vector<Box>() : E2E_Tiles::tilesIn(px, w, h);
    }
    bool waitTiles(size_t count, double seconds)
    {
        return waitFor(seconds, [&] { return (myBoxes = tiles()).size() == count; });
    }
    // Ctrl+S over the canvas; the saved text once it differs from the
    // one before (empty when it did not change within the time).
    std::string save()
    {
        const std::string path = myScene.dir() + "/" + myProject;
        const std::string before = readFile(path);
        myX.focus(myMain);
        myX.movePointer(myCanvas, myW - 40, myH - 40);
        myX.pressKeyWith(XK_Control_L, XK_s);
        std::string saved;
        waitFor(20, [&] { return (saved = readFile(path)) != before; });
        return saved == before ? std::string() : saved;
    }
    void undo()
    {
        myX.focus(myMain);
        myX.movePointer(myCanvas, myW - 40, myH - 40);
        myX.pressKeyWith(XK_Control_L, XK_z);
    }
    static std::string describe(const std::vector<Box> &boxes)
    {
        std::ostringstream text;
        text << boxes.size() << " tiles";
        for (const Box &b : boxes)
            text << " (" << b.x0 << ", " << b.y0 << ")";
        return text.str();
    }
    // The leftmost tile, or the one of the given rank from the left.
    Box byX(size_t rank) const
    {
        std::vector<Box> boxes = myBoxes;
        std::sort(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) { return a.x0 < b.x0; });
        return boxes[std::min(rank, boxes.size() - 1)];
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_Child myGui;
    std::string myProject;
    Window myMain = 0, myCanvas = 0;
    int myW = 0, myH = 0;
    std::vector<Box> myBoxes;
};

int
WorksheetEdit::open(const std::string &project, size_t count)
{
    myProject = project;
    myMain = myScene.startGui(myGui, {project});
    if (!myMain)
        return myScene.fail("no main window for " + project + " within 60 s");
    if (!waitFor(20, [&] { return (myCanvas = E2E_Tiles::findCanvas(myX, myMain, myW, myH)); }))
        return myScene.fail("no worksheet canvas for " + project);
    if (!waitTiles(count, 15))
        return myScene.fail(project + " shows " + std::to_string(myBoxes.size()) + " tiles (want " +
                            std::to_string(count) + ")");
    return 0;
}

int
WorksheetEdit::quit()
{
    myGui.signal(SIGHUP);
    const int status = myGui.wait(60);
    return status == 0 ? 0 : myScene.fail("after SIGHUP vonk_gui " + endOf(status));
}

int
WorksheetEdit::wireFromOutput()
{
    if (int failed = open("ws_wires.vonk", 3))
        return failed;
    // color1 (left) feeds gamma1 (upper right); blur1 (lower right) has a
    // free input, whose stub stands left of its tile.
    const Box color = byX(0);
    Box blur = byX(1), gamma = byX(2);
    if (blur.y0 < gamma.y0)
        std::swap(blur, gamma);
    // The output is the box at the tile's right end, where the existing
    // wire starts; blur1's first input stub stands left of its top corner.
    myX.drag(myCanvas, color.x1 - 4, color.midY(), blur.x0 - 18, blur.y0, 1, 16);
    const std::string saved = save();
    if (saved.empty())
        return myScene.fail("Ctrl+S did not save ws_wires.vonk");
    if (saved.find("blur1 = blur( color1 )") == std::string::npos ||
        saved.find("gamma1 = gamma( color1 )") == std::string::npos)
        return myScene.fail("a drag from color1's output onto blur1's input did not leave "
                            "color1 feeding both gamma1 and blur1:\n" + saved);
    myScene.say("a second wire starts from an output that already has one");
    return pasteIntoNew(gamma);
}

int
WorksheetEdit::pasteIntoNew(const Box &tile)
{
    // gamma1 copied without color1, which feeds it, and pasted into a new
    // project: it comes unconnected, with no dialog.
    myX.click(myCanvas, tile.midX() - 10, tile.midY());
    myX.focus(myMain);
    myX.movePointer(myCanvas, myW - 40, myH - 40);
    pause(0.3);
    myX.pressKeyWith(XK_Control_L, XK_c);
    pause(0.3);
    myX.pressKeyWith(XK_Control_L, XK_n);
    if (!waitTiles(0, 15))
        return myScene.fail("Ctrl+N left " + std::to_string(myBoxes.size()) + " tiles");
    myX.movePointer(myCanvas, myW / 2, myH / 2);
    pause(0.3);
    myX.pressKeyWith(XK_Control_L, XK_v);
    auto dialog = [&] {
        for (Window w : E2E_Tiles::otherTopLevels(myX, myMain))
        {
            int dw = 0, dh = 0;
            if (myX.getSize(w, dw, dh) && dw > 200 && dh > 80)
                return true;
        }
        return false;
    };
    if (waitFor(5, dialog))
        return myScene.fail("pasting a node without its input's source into a new project "
                            "showed a dialog");
    myX.movePointer(myCanvas, myW - 40, myH - 40);
    if (!waitTiles(1, 15))
        return myScene.fail("the paste into a new project shows " + std::to_string(myBoxes.size()) +
                            " tiles (want 1)");
    myScene.say("a node pasted into another project without its input's source, no dialog");
    return quit();
}

int
WorksheetEdit::moveAtTop()
{
    if (int failed = open("undo.vonk", 3))
        return failed;
    const Box after = byX(2);
    if (after.y0 > 20)
        return myScene.fail("undo.vonk's tiles do not open at the top of the canvas (y " +
                            std::to_string(after.y0) + ")");
    float x0 = 0, y0 = 0;
    const std::string first = save();
    if (first.empty() || !E2E_Tiles::positionOf(first, "after", x0, y0))
        return myScene.fail("the saved undo.vonk gives no position of after:\n" + first);
    myX.drag(myCanvas, after.x0 + 20, 10, after.x0 + 20, 130, 1, 16);
    // A tile under the pointer is lit: away from it, it shows its grey.
    myX.movePointer(myCanvas, myW - 40, myH - 40);
    if (!waitFor(10, [&] {
            myBoxes = tiles();
            return myBoxes.size() == 3 && byX(2).y0 > after.y0 + 60;
        }))
        return myScene.fail("a tile pressed 10 pixels below the canvas's top and dragged down "
                            "by 120 pixels did not move: " + describe(myBoxes));
    float x1 = 0, y1 = 0;
    const std::string moved = save();
    if (!E2E_Tiles::positionOf(moved, "after", x1, y1) || y1 < y0 + 3)
        return myScene.fail("the moved tile was not saved lower:\n" + moved);
    undo();
    float x2 = 0, y2 = 0;
    const std::string back = save();
    if (!E2E_Tiles::positionOf(back, "after", x2, y2) || x2 != x0 || y2 != y0)
    {
        std::ostringstream why;
        why << "one Ctrl+Z after the move saved after at (" << x2 << ", " << y2 << "), not at ("
            << x0 << ", " << y0 << ")";
        return myScene.fail(why.str());
    }
    myScene.say("a tile at the top of the canvas moves, in one undo step");
    return quit();
}

int
WorksheetEdit::doubleClickGroup()
{
    if (int failed = open("ws_group.vonk", 2))
        return failed;
    const Box group = byX(1);
    myX.click(myCanvas, group.midX() - 10, group.midY());
    pause(0.08);
    myX.click(myCanvas, group.midX() - 10, group.midY());
    if (!waitTiles(3, 15))
        return myScene.fail("a double click on the group tile shows " +
                            std::to_string(myBoxes.size()) + " tiles (want the group's 3)");
    myScene.say("a double click on a group tile opens the group");
    return quit();
}

int
WorksheetEdit::groupChainEnd()
{
    if (int failed = open("ws_chain.vonk", 5))
        return failed;
    float x0 = 0, y0 = 0;
    const std::string first = save();
    if (!E2E_Tiles::positionOf(first, "bright4", x0, y0))
        return myScene.fail("the saved chain gives no position of bright4:\n" + first);
    const Box end = byX(4);
    myX.click(myCanvas, end.midX() - 10, end.midY());
    myX.focus(myMain);
    myX.movePointer(myCanvas, myW - 40, myH - 40);
    pause(0.3);
    myX.pressKeyWith(XK_Control_L, XK_g);
    std::string grouped;
    float x1 = 0, y1 = 0;
    waitFor(20, [&] {
        grouped = save();
        return E2E_Tiles::positionOf(grouped, "group1", x1, y1);
    });
    if (grouped.find("group1 = group( bright3 )") == std::string::npos ||
        grouped.find("output bright4 0;") == std::string::npos)
        return myScene.fail("Ctrl+G on bright4 did not make a group of it fed by bright3 that "
                            "gives bright4's output:\n" + grouped);
    if (x1 != x0 || y1 != y0)
    {
        std::ostringstream why;
        why << "the group of bright4 stands at (" << x1 << ", " << y1 << "), not in bright4's "
            << "place (" << x0 << ", " << y0 << ")";
        return myScene.fail(why.str());
    }
    myScene.say("Ctrl+G on the end of a chain: a group in its place that gives its output");
    return quit();
}

std::string
WorksheetEdit::groupTiles(size_t first, size_t last)
{
    // A box from the empty canvas above and left of the first tile to
    // below and right of the last one selects both.
    const Box a = byX(first), b = byX(last);
    myX.drag(myCanvas, a.x0 - 15, a.y0 - 15, b.x1 + 8, b.y1 + 15, 1, 16);
    myX.focus(myMain);
    myX.movePointer(myCanvas, myW - 40, myH - 40);
    pause(0.3);
    myX.pressKeyWith(XK_Control_L, XK_g);
    std::string grouped;
    float x = 0, y = 0;
    waitFor(20, [&] {
        grouped = save();
        return E2E_Tiles::positionOf(grouped, "group1", x, y);
    });
    return E2E_Tiles::positionOf(grouped, "group1", x, y) ? grouped : std::string();
}

int
WorksheetEdit::samePlaces(const std::string &saved, const std::string &step, const Places &places,
                          bool grouped)
{
    if (saved.empty())
        return myScene.fail(step + ": Ctrl+S saved nothing new");
    if ((saved.find("group1 = group(") != std::string::npos) != grouped)
        return myScene.fail(step + (grouped ? " left no group:\n" : " left a group:\n") + saved);
    const size_t gui = saved.find("%% Node GUI");
    for (const auto &[name, place] : places)
    {
        // Inside the group its nodes' entries are indented.
        const bool inside = grouped && (name == "bright2" || name == "bright3");
        const std::string head = "\n" + std::string(inside ? "  " : "") + name + "( ";
        const size_t at = gui == std::string::npos ? gui : saved.find(head, gui);
        float x = 0, y = 0;
        if (at == std::string::npos ||
            std::sscanf(saved.c_str() + at + head.size(), "%f,%f", &x, &y) != 2)
            return myScene.fail(step + ": the saved project gives no position of " + name + ":\n" +
                                saved);
        if (x != place.first || y != place.second)
        {
            std::ostringstream why;
            why << step << " saved " << name << " at (" << x << ", " << y << "), not at ("
                << place.first << ", " << place.second << ") where it stood before the group";
            return myScene.fail(why.str());
        }
    }
    return 0;
}

int
WorksheetEdit::groupUndo()
{
    // A copy of the chain as it comes: the step before saved its group.
    if (!writeFile(myScene.dir() + "/ws_chain_undo.vonk",
                   readFile(myScene.data() + "/ws_chain.vonk")))
        return myScene.fail("cannot copy ws_chain.vonk");
    if (int failed = open("ws_chain_undo.vonk", 5))
        return failed;
    const std::string first = save();
    Places places;
    for (const char *name : {"color1", "bright1", "bright2", "bright3", "bright4"})
    {
        float x = 0, y = 0;
        if (!E2E_Tiles::positionOf(first, name, x, y))
            return myScene.fail(std::string("the saved chain gives no position of ") + name +
                                ":\n" + first);
        places.push_back({name, {x, y}});
    }
    // The chain's third and fourth tiles from the left: bright2, bright3.
    const std::string grouped = groupTiles(2, 3);
    if (grouped.find("bright2 = brightness(") == std::string::npos ||
        grouped.find("bright4 = brightness( group1 )") == std::string::npos)
        return myScene.fail("a box over bright2 and bright3 and Ctrl+G did not group them:\n" +
                            grouped);
    if (int failed = samePlaces(grouped, "Ctrl+G on bright2 and bright3", places, true))
        return failed;
    undo();
    if (int failed = samePlaces(save(), "Ctrl+G on bright2 and bright3, then Ctrl+Z", places))
        return failed;
    myScene.say("Ctrl+Z after Ctrl+G puts the tiles back where they stood");
    myX.pressKeyWith(XK_Control_L, XK_r);
    if (int failed = samePlaces(save(), "Ctrl+G, Ctrl+Z, Ctrl+R (redo)", places, true))
        return failed;

    // "Ungroup" from the group tile's menu (a right-button drag to its
    // item), then two undo steps: back to the group, back to before it.
    if (!waitTiles(4, 15))
        return myScene.fail("the group of two tiles leaves " + describe(myBoxes));
    const Box group = byX(2);
    myX.drag(myCanvas, group.midX() - 10, group.midY(), group.midX() - 55, group.midY() + 48, 3);
    std::string ungrouped;
    waitFor(20, [&] {
        ungrouped = save();
        return !ungrouped.empty() && ungrouped.find("= group(") == std::string::npos;
    });
    if (ungrouped.find("bright4 = brightness( bright3 )") == std::string::npos)
        return myScene.fail("\"Ungroup\" from the group tile's menu did not undo the group:\n" +
                            ungrouped);
    if (int failed = samePlaces(ungrouped, "\"Ungroup\" of the group of bright2 and bright3",
                                places))
        return failed;
    undo();
    if (int failed = samePlaces(save(), "\"Ungroup\", then Ctrl+Z", places, true))
        return failed;
    undo();
    if (int failed = samePlaces(save(), "Ctrl+G, \"Ungroup\", Ctrl+Z, Ctrl+Z", places))
        return failed;
    myScene.say("redo, Ungroup and two Ctrl+Z: the tiles where they stood");
    return quit();
}

int
WorksheetEdit::narrowPane()
{
    if (int failed = open("ws_chain.vonk", 5))
        return failed;
    // The splitter between the node panel and the worksheet lies left of
    // the worksheet's toolbar column: dragged far right, the worksheet
    // gets narrow.
    int cx = 0, cy = 0;
    E2E_Tiles::rootOrigin(myX.display(), myCanvas, cx, cy);
    const Window root = DefaultRootWindow(myX.display());
    myX.movePointer(root, cx - 34, cy + myH / 2);
    pause(0.3);
    myX.pressButton(1);
    for (int i = 1; i <= 10; ++i)
    {
        myX.movePointer(root, cx - 34 + i * (myW / 2 + 130) / 10, cy + myH / 2);
        pause(0.05);
    }
    myX.releaseButton(1);
    int w = 0, h = 0;
    if (!waitFor(10, [&] { return myX.getSize(myCanvas, w, h) && w < myW - 300; }))
        return myScene.fail("dragging the splitter left of the worksheet (at " +
                            std::to_string(cx - 34) + ", " + std::to_string(cy + myH / 2) +
                            ") did not narrow its canvas of " + std::to_string(myW) + " (now " +
                            std::to_string(w) + ")");
    myW = w;
    myH = h;
    const std::string saved = save();
    const size_t sheet = saved.find("worksheet1 = worksheet(");
    const size_t scale = saved.find("view_scale:", sheet);
    const size_t end = saved.find('}', sheet);
    if (sheet == std::string::npos)
        return myScene.fail("the narrowed worksheet was not saved with the layout:\n" + saved);
    if (scale < end && saved.compare(scale, 15, "view_scale: 1;\n") != 0)
        return myScene.fail("after the worksheet was narrowed its view was saved zoomed (its "
                            "thumbnails grey):\n" +
                            saved.substr(sheet, end - sheet));
    myScene.say("a narrowed worksheet keeps its zoom (and its thumbnails)");
    return quit();
}

int
WorksheetEdit::run()
{
    for (int (WorksheetEdit::*step)() :
         {&WorksheetEdit::wireFromOutput, &WorksheetEdit::moveAtTop,
          &WorksheetEdit::doubleClickGroup, &WorksheetEdit::groupChainEnd,
          &WorksheetEdit::groupUndo, &WorksheetEdit::narrowPane})
        if (int failed = (this->*step)())
            return failed;
    return myScene.pass();
}
} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_ws_edit", argc, argv);
    if (int status =
            scene.setUp({"ws_wires.vonk", "undo.vonk", "ws_group.vonk", "ws_chain.vonk"}))
        return status;
    WorksheetEdit test(scene);
    return test.run();
}
