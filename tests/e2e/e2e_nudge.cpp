// The arrow keys nudge a transform's handle in vonk_gui's viewer (a 1280 x
// 1024 screen), on colour bars turned by a transform that the viewer shows
// with its handle: with the pointer over the image, Left twice moves the
// offset two small steps (one screen pixel each, 1/720 of the bars' width),
// Shift+Up one large step up (four pixels, 4/486 of their height); each
// press is one undo step, so Ctrl+Z takes back only the large one. The
// saved project shows the offsets.
//
//     e2e_nudge --gui <vonk_gui> --render <vonk_render> --plugin <file>...
//               --data <fixture directory> --keep <directory for failures>

#include "E2E_Child.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"
#include "E2E_X11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <unistd.h>

namespace
{
using namespace E2E_Util;

// Around the handle's pivot in the project's layout (main window at 6, 5).
const int theHandleLeft = 440, theHandleTop = 200, theHandleSize = 220;
const int thePointerX = 400, thePointerY = 300;
// The handle is drawn in pure green; the bars have none.
const unsigned long theHandleGreen = 0x00ff00;

// The transform's block of the saved project.
std::string
transformOf(const std::string &saved)
{
    const size_t at = saved.find("turned = transform( bars )");
    const size_t end = saved.find('}', at);
    return at == std::string::npos || end == std::string::npos ? std::string()
                                                                : saved.substr(at, end - at);
}

// Ctrl+S with the pointer over the viewer; the transform's saved block,
// empty when nothing was saved.
std::string
save(E2E_Scene &scene, const std::string &project)
{
    ::unlink(project.c_str());
    scene.x().pressKeyWith(XK_Control_L, XK_s);
    std::string saved;
    if (!waitFor(WAIT_SECONDS, [&] {
            saved = readFile(project);
            return saved.find("%% Node GUI") != std::string::npos;
        }))
        return "";
    return transformOf(saved);
}

bool
has(const std::string &block, const std::string &line)
{
    return block.find(line) != std::string::npos;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_nudge", argc, argv);
    if (int status = scene.setUp({"viewer_turned.vonk"}))
        return status;
    const std::string project = scene.dir() + "/viewer_turned.vonk";
    E2E_Child gui;
    const Window main = scene.startGui(gui, {"viewer_turned.vonk"});
    if (!main)
        return scene.fail("vonk_gui showed no main window");
    E2E_X11 &x = scene.x();
    const Window root = DefaultRootWindow(x.display());

    scene.say("the transform's handle is shown");
    if (!waitFor(WAIT_SECONDS, [&] {
            int green = 0;
            for (unsigned long c :
                 x.readArea(root, theHandleLeft, theHandleTop, theHandleSize, theHandleSize))
                green += (c & 0xffffff) == theHandleGreen;
            return green > 100;
        }))
        return scene.fail("the viewer shows no transform handle over the bars");

    scene.say("two small nudges left and a large one up");
    x.movePointer(root, thePointerX, thePointerY);
    x.pressKey(XK_Left);
    x.pressKey(XK_Left);
    x.pressKeyWith(XK_Shift_L, XK_Up);
    std::string block = save(scene, project);
    if (block.empty())
        return scene.fail("Ctrl+S after the nudges saved nothing");
    if (!has(block, "offset.x: -0.00277777785;") || !has(block, "offset.y: 0.00823045243;"))
        return scene.fail("the nudges did not move the offset two pixels left and four up:\n" +
                          block);

    scene.say("one undo takes back the last nudge only");
    x.pressKeyWith(XK_Control_L, XK_z);
    block = save(scene, project);
    if (block.empty())
        return scene.fail("Ctrl+S after Ctrl+Z saved nothing");
    if (!has(block, "offset.x: -0.00277777785;") || has(block, "offset.y"))
        return scene.fail("Ctrl+Z did not take back just the large nudge up:\n" + block);
    return scene.pass();
}
