// The labels of a narrow curve graph, as a user sees them in vonk_gui on
// tests/e2e/data/editors.vonk (frames 1 to 100, a 1280 x 1024 screen):
// "File > Retime Footage..." shows the retiming curve in a graph some 200
// pixels wide; its frame axis labels more than two frames (not only 0 and
// 50), each label apart from the next. The labels are counted in the
// pixels of the axis below its tick marks. Every wait is bounded; a failed
// run keeps a screenshot and the program's output.

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

// In the "Retime Input" window (950 pixels wide): the band of the frame
// axis's labels, under its tick marks, from the "Fit" button to the end
// of the graph.
constexpr int theAxisX = 522, theAxisY = 414, theAxisW = 214, theAxisH = 9;

// The labels in the band: runs of columns holding a light pixel, parted by
// at least four dark columns.
int
countLabels(const std::vector<unsigned long> &band, int width, int height)
{
    int labels = 0, dark = 1000;
    for (int x = 0; x < width; ++x)
    {
        bool light = false;
        for (int y = 0; y < height && !light; ++y)
        {
            const unsigned long c = band[size_t(y) * size_t(width) + size_t(x)];
            light = ((c >> 16) & 0xff) > 150 && ((c >> 8) & 0xff) > 150 && (c & 0xff) > 150;
        }
        if (light)
        {
            if (dark >= 4)
                ++labels;
            dark = 0;
        }
        else
            ++dark;
    }
    return labels;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_axis_labels", argc, argv);
    if (int status = scene.setUp({"editors.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"editors.vonk"}))
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    scene.say("retiming dialog");
    x.click(root, 30, 16);
    if (!scene.waitMenus(1))
        return scene.fail("a click on \"File\" left no menu up");
    // "Retime Footage..." is the fifth item of "File".
    x.click(root, 70, 106);
    const Window dialog = scene.waitWindow("Retime Input", 10);
    if (!dialog)
        return scene.fail("\"File > Retime Footage...\" opened no \"Retime Input\" window");
    int width = 0, height = 0;
    if (!x.getSize(dialog, width, height) || width != 950)
        return scene.fail("the retiming dialog is " + std::to_string(width) +
                          " wide, not 950: the positions of this scenario do not hold");

    scene.say("frame labels");
    int labels = 0;
    // The curve is drawn once the dialog has laid its graph out.
    if (!waitFor(10, [&] {
            const std::vector<unsigned long> band =
                x.readArea(dialog, theAxisX, theAxisY, theAxisW, theAxisH);
            labels = band.empty() ? 0 : countLabels(band, theAxisW, theAxisH);
            return labels >= 4;
        }))
        return scene.fail("the retiming graph's frame axis shows " + std::to_string(labels) +
                          " labels over 200 pixels: it labels no more than its ends");
    return scene.pass();
}
