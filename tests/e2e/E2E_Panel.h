#ifndef E2E_Panel_h
#define E2E_Panel_h

// The main window of a scenario worked by screen places: clicks, fields
// retyped, a key menu's item chosen, pixels read back and the project
// saved with Ctrl+S. Places are screen coordinates of the project's window
// layout; they are turned into the main window's own.

#include <X11/Xlib.h>

#include <string>
#include <vector>

class E2E_Scene;

class E2E_Panel
{
public:
    struct Place
    {
        int x, y;
    };

    E2E_Panel(E2E_Scene &scene, Window main);

    void click(Place p, int times = 1);
    // Moves the pointer there.
    void point(Place p);
    // Clicks into a field, selects its whole text (Ctrl+A when byKeys,
    // else a triple click), types the text over it and commits it with
    // Return.
    void retype(Place field, const std::string &text, bool byKeys);
    // Opens the key menu of a row's key button and lets go on its first
    // item, "Add key".
    void addKey(Place button);
    // The pixels of a rectangle given on the screen.
    std::vector<unsigned long> area(Place from, int width, int height) const;
    // Ctrl+S with the pointer over the place (the viewer, say).
    void save(Place over);
    // Saves as save does and waits up to the seconds for the project file
    // to differ from the text before and hold its "%% Node GUI" section:
    // its text then, else "".
    std::string saveAndRead(Place over, const std::string &path, const std::string &before,
                            double seconds);
    // Saves as saveAndRead does, waiting up to the seconds for a text other
    // than saved; the new text, also left in saved, else "" (saved kept).
    std::string saveNew(Place over, const std::string &path, std::string &saved,
                        double seconds);
    // Clicks the tile until the rectangle of the node panel changes, for up
    // to the seconds: whether it did.
    bool pick(Place tile, Place panel, int width, int height, double seconds);
    // Picks as pick does for up to 30 s, then lets the panel settle a
    // second before its fields are worked: whether the panel changed.
    bool pickAndSettle(Place tile, Place panel, int width, int height);

private:
    E2E_Scene &myScene;
    Window myMain;
    int myLeft = 0, myTop = 0;
};

#endif
