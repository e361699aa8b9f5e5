#ifndef WS_Preferences_h
#define WS_Preferences_h

#include "PREF_Singleton.h"

class PREF_Template;

// The worksheet preferences, "User Interface/Worksheet": the pixel sizes
// of a node, of the snapping grid and of an input, whether the node menu
// shows icons, and whether wires are straight. Every change of the group
// re-reads all of them; an item that cannot be read takes its fallback, a
// missing group changes nothing.
//
// One instance, between start and stop. Main thread only.
class WS_Preferences : public PREF_Singleton<WS_Preferences>
{
public:
    // Declares the group below "User Interface" (making it and its items
    // when missing) and makes the instance; true when it exists.
    static bool start();

    ~WS_Preferences() override;

    void prefChanged() override;

    int getNodeHorizontalSize() const { return myNodeHorizontalSize; }
    int getNodeVerticalSize() const { return myNodeVerticalSize; }
    int getGridHorizontalSize() const { return myGridHorizontalSize; }
    int getGridVerticalSize() const { return myGridVerticalSize; }
    int getInputHorizontalSize() const { return myInputHorizontalSize; }
    int getInputVerticalSize() const { return myInputVerticalSize; }
    bool getIconNodeMenu() const { return myIconNodeMenu; }
    bool getStraightLines() const { return myStraightLines; }

    // The sizes that the worksheet's arithmetic divides by, each at least
    // 1, taken from the instance or, before start, the defaults.
    struct Sizes
    {
        Sizes();
        int nodeW = 80, nodeH = 22, gridW = 10, gridH = 10, inputW = 16, inputH = 16;
        bool straightLines = false;
    };

private:
    explicit WS_Preferences(const PREF_Template &groupTemplate);

    int myNodeHorizontalSize = 80;
    int myNodeVerticalSize = 22;
    int myGridHorizontalSize = 10;
    int myGridVerticalSize = 10;
    int myInputHorizontalSize = 16;
    int myInputVerticalSize = 16;
    bool myIconNodeMenu = true;
    bool myStraightLines = false;
};

#endif
