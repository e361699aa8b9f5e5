// The viewer's "Buffer Assignments" slots as a user works them through
// vonk_gui and the X server (viewer_frame.vonk: an empty front buffer, the
// colour bars in the reference buffer). The slots are drop targets for
// nodes dragged from the worksheet; a press on one pops up its one-item
// menu, "Clear Buffer". What each slot holds is read back from its icon:
// the bars' teal icon, or the grey "unknown" icon of an empty buffer.
//
//  - a left drag from the reference slot to the front slot pops the menu
//    up at the press and takes it down at the release: it assigns
//    nothing, both buffers keep what they held;
//  - a click on the reference slot leaves its menu up, and "Clear Buffer"
//    empties the reference buffer.
//
//     e2e_buffer_slots --gui <vonk_gui> --render <vonk_render> --plugin <file>...
//                      --data <fixture directory> --keep <directory for failures>

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <csignal>
#include <string>
#include <vector>

namespace
{
using namespace E2E_Util;

struct Point
{
    int x, y;
};
struct Area
{
    int x, y, width, height;
};

// The two slots' icons (main window at 6, 5, as the project puts it), a
// place inside each slot, and the part of the slots' menu that lies right
// of the controls drop below them, where the panel is empty without it.
const Area theFrontIcon{1110, 370, 62, 55}, theReferenceIcon{1175, 370, 65, 55};
const Point theFrontSlot{1142, 407}, theReferenceSlot{1207, 405};
const Area theMenuRight{1210, 440, 40, 20};
const Point theClearItem{1213, 452};

class Slots
{
public:
    explicit Slots(E2E_Scene &scene) : myScene(scene), myRoot(DefaultRootWindow(scene.x().display())) {}

    int count(const Area &a, bool (*kind)(unsigned long)) const
    {
        int n = 0;
        for (unsigned long p : myScene.x().readArea(myRoot, a.x, a.y, a.width, a.height))
            n += kind(p) ? 1 : 0;
        return n;
    }
    // The colour bars' icon: teal and light cyan stripes.
    static bool teal(unsigned long p)
    {
        const int r = int((p >> 16) & 0xff), g = int((p >> 8) & 0xff), b = int(p & 0xff);
        return g > 100 && b > 100 && r < 80;
    }
    // The menu's light text.
    static bool light(unsigned long p)
    {
        return ((p >> 16) & 0xff) > 170 && ((p >> 8) & 0xff) > 170 && (p & 0xff) > 170;
    }
    bool bars(const Area &icon) const { return count(icon, teal) > 200; }
    bool menuUp() const { return count(theMenuRight, light) > 10; }
    std::string held() const
    {
        return std::string("front ") + (bars(theFrontIcon) ? "bars" : "no bars") + ", reference " +
               (bars(theReferenceIcon) ? "bars" : "no bars");
    }
    void move(Point p) { myScene.x().movePointer(myRoot, p.x, p.y); }
    void press() { myScene.x().pressButton(1); }
    void release() { myScene.x().releaseButton(1); }

private:
    E2E_Scene &myScene;
    Window myRoot;
};

int
dragBetweenSlots(E2E_Scene &scene, Slots &s)
{
    scene.say("a drag from the reference slot to the front slot");
    if (!waitFor(WAIT_SECONDS, [&] { return s.bars(theReferenceIcon) && !s.bars(theFrontIcon); }))
        return scene.fail("the slots do not show the bars in the reference buffer only (" + s.held() + ")");
    // The press pops the menu up; the pointer then moves to the front slot
    // with the button held, and the release there takes the menu down.
    s.move(theReferenceSlot);
    s.press();
    if (!waitFor(WAIT_SECONDS, [&] { return s.menuUp(); }))
        return scene.fail("a press on the reference slot does not pop up \"Clear Buffer\"");
    for (int k = 1; k <= 6; ++k)
        s.move({theReferenceSlot.x + (theFrontSlot.x - theReferenceSlot.x) * k / 6,
                theReferenceSlot.y + (theFrontSlot.y - theReferenceSlot.y) * k / 6});
    s.release();
    if (!waitFor(WAIT_SECONDS, [&] { return !s.menuUp(); }))
        return scene.fail("the release over the front slot leaves the reference slot's menu up");
    if (s.bars(theFrontIcon) || !s.bars(theReferenceIcon))
        return scene.fail("a drag between the slots changed what they hold (" + s.held() + ")");
    return 0;
}

int
clearReference(E2E_Scene &scene, Slots &s)
{
    scene.say("\"Clear Buffer\" on the reference slot");
    // A click: the menu stays up after the release.
    s.move(theReferenceSlot);
    s.press();
    s.release();
    if (!waitFor(WAIT_SECONDS, [&] { return s.menuUp(); }))
        return scene.fail("a click on the reference slot does not leave \"Clear Buffer\" up");
    s.move(theClearItem);
    s.press();
    s.release();
    if (!waitFor(WAIT_SECONDS, [&] { return !s.menuUp() && !s.bars(theReferenceIcon); }))
        return scene.fail("\"Clear Buffer\" does not empty the reference buffer (" + s.held() +
                          (s.menuUp() ? ", the menu still up)" : ")"));
    if (s.bars(theFrontIcon))
        return scene.fail("\"Clear Buffer\" on the reference slot put the bars in the front buffer");
    return 0;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_buffer_slots", argc, argv);
    if (int status = scene.setUp({"viewer_frame.vonk"}))
        return status;
    E2E_Child gui;
    if (!scene.startGui(gui, {"viewer_frame.vonk"}))
        return scene.fail("no main window for viewer_frame.vonk");
    Slots s(scene);
    int status = 0;
    for (int (*phase)(E2E_Scene &, Slots &) : {dragBetweenSlots, clearReference})
        if (status == 0)
            status = phase(scene, s);
    gui.signal(SIGHUP);
    if (gui.wait(20) == -2)
    {
        gui.signal(SIGKILL);
        gui.wait(5);
        if (status == 0)
            return scene.fail("vonk_gui did not end on a hang-up");
    }
    return status == 0 ? scene.pass() : status;
}
