// The curve editor's keypoint list in a small main window, through the
// real vonk_gui on tests/e2e/data/curve_decimals.vonk (a transform whose
// rotation is keyed at frames 13 (19.248) and 50 (90.125)) on a 1280 x
// 1024 screen with no window manager: at 800 x 600 the curve editor is
// added from "Views", the transform's tile picked and its "Rotate" ticked.
// The keypoint list beside the graph, some 120 pixels wide, shows each
// key's value field whole: the field's fill ends at its own border inside
// the list, where a field wider than the list would run on to the list's
// edge and cut the value's last digits.
// The places are those of the program's layout at 800 x 600. Every wait
// is bounded; a failed run keeps a screenshot and the program's output.

#include "E2E_Child.h"
#include "E2E_MainWindow.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// The fill and the border of a text field.
constexpr unsigned long theFieldFill = 0x4f4f69, theFieldBorder = 0x131313;
// The keypoint list at 800 x 600, right of the curve editor's graph: its
// rows of the two keys, and the list's right edge.
constexpr int theListLeft = 680, theListRight = 797;
constexpr int theKeyRows[] = {96, 118};
// The transform's tile on the worksheet, "Rotate"'s box in the curve
// browser, and the editor's Fit button.
constexpr int theTileX = 250, theTileY = 472;
constexpr int theRotateX = 433, theRotateY = 94;
constexpr int theFitX = 575, theFitY = 565;

class SmallKeys
{
public:
    SmallKeys(E2E_Scene &scene, Window main)
        : myScene(scene), myX(scene.x()), myWindow(scene, main),
          myRoot(DefaultRootWindow(myX.display()))
    {
    }
    int run();

private:
    void click(int x, int y) { myWindow.click(x, y); }
    std::vector<unsigned long> row(int y)
    {
        return myX.readArea(myRoot, theListLeft, y, theListRight - theListLeft, 1);
    }
    // The rightmost pixel of field fill in the row, -1 when there is none.
    int lastFill(const std::vector<unsigned long> &px)
    {
        int last = -1;
        for (size_t i = 0; i < px.size(); ++i)
            if ((px[i] & 0xffffff) == theFieldFill)
                last = int(i);
        return last;
    }

    E2E_Scene &myScene;
    E2E_X11 &myX;
    E2E_MainWindow myWindow;
    Window myRoot;
};

int
SmallKeys::run()
{
    // The window is made small once the start's layout has been drawn.
    std::vector<unsigned long> start;
    waitSteady(30, 1.0, [&] { return myX.readArea(myRoot, 600, 300, 40, 40); }, start);
    if (!myWindow.resize(800, 600))
        return myScene.fail("the main window did not become 800 x 600");
    std::vector<unsigned long> settled;
    waitSteady(30, 1.0, [&] { return myX.readArea(myRoot, 0, 0, 800, 600); }, settled);

    myScene.say("curve editor");
    // "Add Curve Editor" is the sixth item from the bottom.
    if (int status = myWindow.addView("Add Curve Editor", 5))
        return status;
    std::vector<unsigned long> browser;
    waitSteady(30, 1.0, [&] { return myX.readArea(myRoot, 420, 60, 110, 60); }, browser);
    click(theTileX, theTileY);
    if (!waitFor(30, [&] { return myX.readArea(myRoot, 420, 60, 110, 60) != browser; }))
        return myScene.fail("picking the transform's tile listed nothing in the curve browser");
    waitSteady(30, 1.0, [&] { return myX.readArea(myRoot, 420, 60, 110, 60); }, browser);

    // Ticked, and fitted when the list is slow to show both keys' rows.
    auto shown = [&] {
        for (int y : theKeyRows)
            if (lastFill(row(y)) < 0)
                return false;
        return true;
    };
    click(theRotateX, theRotateY);
    myX.movePointer(myRoot, 600, 300);
    if (!waitFor(10, shown))
    {
        click(theFitX, theFitY);
        myX.movePointer(myRoot, 600, 300);
        waitFor(20, shown);
    }
    if (!shown())
        return myScene.fail("with \"Rotate\" ticked the keypoint list shows no rows of fields "
                            "for its two keys");
    std::vector<unsigned long> rows;
    waitSteady(30, 1.0, [&] { return myX.readArea(myRoot, theListLeft, 80, 117, 50); }, rows);

    for (size_t k = 0; k < 2; ++k)
    {
        const std::vector<unsigned long> px = row(theKeyRows[k]);
        const int last = lastFill(px);
        bool bordered = false;
        for (int i = last + 1; i < int(px.size()) && i <= last + 3; ++i)
            bordered = bordered || (px[size_t(i)] & 0xffffff) == theFieldBorder;
        if (!bordered)
            return myScene.fail("key " + std::to_string(k) + "'s value field runs on to the "
                                "keypoint list's edge (its fill to x " +
                                std::to_string(theListLeft + last) + " of " +
                                std::to_string(theListRight) + "): its value is cut");
    }
    myScene.say("both keys' value fields end inside the keypoint list");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_small_keys", argc, argv);
    E2E_Child gui;
    Window main = 0;
    if (int status = E2E_MainWindow::start(scene, gui, "curve_decimals.vonk", main))
        return status;
    SmallKeys keys(scene, main);
    if (int status = keys.run())
        return status;
    return scene.pass();
}
