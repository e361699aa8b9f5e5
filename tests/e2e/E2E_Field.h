#ifndef E2E_Field_h
#define E2E_Field_h

// A number field of the node panel worked as a user does, by screen
// places of the project's window layout: a tile picked until the panel
// shows its rows, the field clicked until it has the keyboard, a text
// typed over its whole text and committed with Return, pixels read back
// and the project saved with Ctrl+S.

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <cstdio>
#include <string>
#include <vector>

class E2E_Field
{
public:
    struct Place
    {
        int x, y;
    };

    explicit E2E_Field(E2E_Scene &scene)
        : myX(scene.x()), myRoot(DefaultRootWindow(scene.x().display()))
    {
    }
    void click(Place p) { myX.click(myRoot, p.x, p.y); }
    std::vector<unsigned long> area(Place p, int width, int height) const
    {
        return myX.readArea(myRoot, p.x, p.y, width, height);
    }
    // Picks a tile until the rectangle of the node panel shows other
    // pixels than before.
    bool pick(Place tile, Place panel, int width, int height)
    {
        const std::vector<unsigned long> before = area(panel, width, height);
        return !before.empty() && E2E_Util::waitFor(E2E_Util::WAIT_SECONDS, [&] {
            click(tile);
            return E2E_Util::waitFor(5, [&] { return area(panel, width, height) != before; });
        });
    }
    // Whether the field at the place is framed as the one with the keyboard.
    bool framed(Place field) const
    {
        for (unsigned long pixel : area({field.x - 40, field.y - 12}, 90, 24))
            if (pixel == 0xffcc33)
                return true;
        return false;
    }
    // The status line, right of the time scooter.
    std::vector<unsigned long> statusLine() const { return area({748, 968}, 500, 18); }
    // The light pixels of the status line: how much text it shows.
    int statusText() const { return E2E_Util::litPixels(statusLine()); }
    // Clicks into the field until it has the keyboard, types the text over
    // its whole text (Ctrl+A) and commits it with Return; whether the
    // field had the keyboard and let it go.
    bool retype(Place field, const std::string &text)
    {
        if (!E2E_Util::waitFor(E2E_Util::WAIT_SECONDS, [&] {
                click(field);
                return E2E_Util::waitFor(5, [&] { return framed(field); });
            }))
            return false;
        myX.pressKeyWith(XK_Control_L, XK_a);
        myX.typeText(text);
        myX.pressKey(XK_Return);
        return E2E_Util::waitFor(E2E_Util::WAIT_SECONDS, [&] { return !framed(field); });
    }
    // Saves with Ctrl+S, the pointer over the place; the new text of the
    // project, empty when it did not change.
    std::string save(Place over, const std::string &project)
    {
        const std::string before = E2E_Util::readFile(project);
        myX.movePointer(myRoot, over.x, over.y);
        myX.pressKeyWith(XK_Control_L, XK_s);
        std::string saved;
        if (!E2E_Util::waitFor(E2E_Util::WAIT_SECONDS,
                               [&] { return (saved = E2E_Util::readFile(project)) != before; }))
            return "";
        return saved;
    }
    // Saves with Ctrl+S after removing the project, so that a text equal
    // to the old one is seen too; the text, empty when none was written.
    std::string saveAgain(Place over, const std::string &project)
    {
        if (std::remove(project.c_str()) != 0)
            return "";
        myX.movePointer(myRoot, over.x, over.y);
        myX.pressKeyWith(XK_Control_L, XK_s);
        std::string saved;
        if (!E2E_Util::waitFor(E2E_Util::WAIT_SECONDS, [&] {
                saved = E2E_Util::readFile(project);
                return saved.find("%% Windows") != std::string::npos;
            }))
            return "";
        return saved;
    }

private:
    E2E_X11 &myX;
    Window myRoot;
};

#endif
