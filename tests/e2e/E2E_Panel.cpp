/*
 * Turns screen places into main window coordinates and sends clicks, keys and drags there, with
 * fixed pauses for the program to catch up. Where a result can be seen, in the panel's pixels or
 * the saved project, it polls for a change against a state taken before the action.
 */
#include "E2E_Panel.h"

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

namespace
{

// Where "Add key" stands from the key button that opens its menu.
const int theAddKeyDx = 18, theAddKeyDy = 23;

} // namespace

E2E_Panel::E2E_Panel(E2E_Scene &scene, Window main) : myScene(scene), myMain(main)
{
    Window child = 0;
    // The window's corner is read once, so the window must not move afterwards. With the corner at
    // (100, 50), the screen place (300, 200) becomes (200, 150) in the window.
    XTranslateCoordinates(scene.x().display(), main, DefaultRootWindow(scene.x().display()), 0,
                          0, &myLeft, &myTop, &child);
}

void
E2E_Panel::click(Place p, int times)
{
    // No pause between the clicks, so that several can count as a double click; the program gets
    // its time after the last one.
    for (int i = 0; i < times; ++i)
        myScene.x().click(myMain, p.x - myLeft, p.y - myTop);
    E2E_Util::pause(0.3);
}

void
E2E_Panel::point(Place p)
{
    myScene.x().movePointer(myMain, p.x - myLeft, p.y - myTop);
}

void
E2E_Panel::retype(Place field, const std::string &text, bool byKeys)
{
    if (byKeys)
    {
        click(field);
        myScene.x().pressKeyWith(XK_Control_L, XK_a);
    }
    else
    {
        // A triple click: the three follow each other within the text
        // fields' double-click time (a quarter of a second).
        for (int i = 0; i < 3; ++i)
            myScene.x().click(myMain, field.x - myLeft, field.y - myTop);
        E2E_Util::pause(0.3);
    }
    myScene.x().typeText(text);
    myScene.x().pressKey(XK_Return);
    E2E_Util::pause(0.5);
}

void
E2E_Panel::addKey(Place button)
{
    // One press, move and release: the press on the button opens the menu, the release chooses. A
    // button at (50, 700) is let go at (68, 723).
    myScene.x().drag(myMain, button.x - myLeft, button.y - myTop,
                     button.x + theAddKeyDx - myLeft, button.y + theAddKeyDy - myTop);
    E2E_Util::pause(0.5);
}

std::vector<unsigned long>
E2E_Panel::area(Place from, int width, int height) const
{
    return myScene.x().readArea(myMain, from.x - myLeft, from.y - myTop, width, height);
}

void
E2E_Panel::save(Place over)
{
    point(over);
    myScene.x().pressKeyWith(XK_Control_L, XK_s);
}

std::string
E2E_Panel::saveAndRead(Place over, const std::string &path, const std::string &before,
                       double seconds)
{
    save(over);
    std::string saved;
    const bool done = E2E_Util::waitFor(seconds, [&] {
        saved = E2E_Util::readFile(path);
        // A changed text alone is not enough: the poll may read the file while it is missing or
        // half written.
        return saved != before && saved.find("%% Node GUI") != std::string::npos;
    });
    return done ? saved : std::string();
}

bool
E2E_Panel::pick(Place tile, Place panel, int width, int height, double seconds)
{
    const std::vector<unsigned long> before = area(panel, width, height);
    // If the pixels cannot be read at first there is nothing to compare with, and the pick fails
    // without a click. Otherwise each click gets 2 seconds to show before the tile is clicked
    // again.
    return !before.empty() && E2E_Util::waitFor(seconds, [&] {
        click(tile);
        return E2E_Util::waitFor(2, [&] { return area(panel, width, height) != before; });
    });
}

bool
E2E_Panel::pickAndSettle(Place tile, Place panel, int width, int height)
{
    const bool shown = pick(tile, panel, width, height, 30);
    // The pause is taken after a failed pick too.
    E2E_Util::pause(1.0);
    return shown;
}

std::string
E2E_Panel::saveNew(Place over, const std::string &path, std::string &saved, double seconds)
{
    // The last text serves as the one to differ from, so successive calls each wait for a further
    // change.
    const std::string now = saveAndRead(over, path, saved, seconds);
    if (!now.empty())
        saved = now;
    return now;
}
