#ifndef UI_WindowActionPlacement_h
#define UI_WindowActionPlacement_h

#include "UI_WindowAction.h"

class MSG_WordReader;

// Where a window is to go: relative to which window, on which screen, at
// which side of a docking area and of the relative window, in which layer,
// at which location and with which size, and whether the new window skips
// its default layout. Each option has a flag telling whether it was given;
// location and size values may be fractions of the screen (percentages in
// the text).
//
// The placement options of a text follow the window word:
//   rt address   sc screen   ds side   rs side   la layer
//   lo x y (lo x after ds)   si width height   ndl
// in any order, a later one replacing an earlier one; lo and si numbers
// may end in "%". Written back, they come in that order.
//
// An abstract base: the open and move requests read and copy it.
class UI_WindowActionPlacement : public UI_WindowAction
{
public:
    UI_WindowActionPlacement(const UI_WindowActionPlacement &other);
    ~UI_WindowActionPlacement() override;

    UI_WindowAction *clone() const override = 0;

    void setRelativeTo(const MSG_Address &window);
    const MSG_Address &getRelativeTo() const { return myRelativeTo; }
    bool hasRelativeTo() const { return myGiven & RELATIVE_TO; }

    // -1 when none was given.
    void setScreen(int screen);
    int getScreen() const { return myScreen; }
    bool hasScreen() const { return myGiven & SCREEN; }

    void setDockSide(Side side);
    Side getDockSide() const { return myDockSide; }
    bool hasDockSide() const { return myGiven & DOCK_SIDE; }

    void setRelativeSide(Side side);
    Side getRelativeSide() const { return myRelativeSide; }
    bool hasRelativeSide() const { return myGiven & RELATIVE_SIDE; }

    void setLayer(unsigned layer);
    unsigned getLayer() const { return myLayer; }
    bool hasLayer() const { return myGiven & LAYER; }

    // A percentage is stored as its fraction of the screen (10% as 0.1).
    void setLocation(float x, bool xPercent, float y, bool yPercent);
    float getLocationX() const { return myX; }
    float getLocationY() const { return myY; }
    bool isLocationXPercent() const { return myPercent & X_PERCENT; }
    bool isLocationYPercent() const { return myPercent & Y_PERCENT; }
    bool hasLocation() const { return myGiven & LOCATION; }

    void setSize(float width, bool widthPercent, float height, bool heightPercent);
    float getWidth() const { return myWidth; }
    float getHeight() const { return myHeight; }
    bool isWidthPercent() const { return myPercent & WIDTH_PERCENT; }
    bool isHeightPercent() const { return myPercent & HEIGHT_PERCENT; }
    bool hasSize() const { return myGiven & SIZE; }

    void setNoDefaultLayout(bool noDefault) { myNoDefaultLayout = noDefault; }
    bool getNoDefaultLayout() const { return myNoDefaultLayout; }

    // Whole pixels on a screen of the size: a fraction v gives
    // floor(v * size + 0.5), any other value floor(v + 0.5), held to the
    // range of int.
    int resolveX(int screenWidth) const;
    int resolveY(int screenHeight) const;
    int resolveWidth(int screenWidth) const;
    int resolveHeight(int screenHeight) const;

    // True when any of relative to, dock side, relative side, layer,
    // location or size was given; screen and no-default-layout do not
    // count.
    bool hasPlacement() const;
    // Every item at its default, no option given.
    void resetPlacement();

protected:
    UI_WindowActionPlacement(int type);
    UI_WindowActionPlacement(const MSG_Address &sender, int type);

    // Appends the options that were given, in their fixed order.
    void savePlacement(UT_CharString &out) const;
    // Resets the placement and reads the options from words[first] on;
    // false after the report of the first option that does not read.
    bool loadPlacement(const MSG_WordList &words, size_t first);

private:
    enum Given
    {
        RELATIVE_TO = 0x01,
        SCREEN = 0x02,
        DOCK_SIDE = 0x04,
        RELATIVE_SIDE = 0x08,
        LAYER = 0x10,
        LOCATION = 0x20,
        SIZE = 0x40
    };
    enum Percent
    {
        X_PERCENT = 0x1,
        Y_PERCENT = 0x2,
        WIDTH_PERCENT = 0x4,
        HEIGHT_PERCENT = 0x8
    };

    // Reads the option at words[i] and its arguments; i moves past them.
    bool loadOption(const MSG_WordReader &in, size_t &i);

    MSG_Address myRelativeTo;
    int myScreen = -1;
    Side myDockSide = AS_IS;
    Side myRelativeSide = AS_IS;
    unsigned myLayer = 0;
    float myX = -1.0f;
    float myY = -1.0f;
    float myWidth = -1.0f;
    float myHeight = -1.0f;
    unsigned myGiven = 0;
    unsigned myPercent = 0;
    bool myNoDefaultLayout = false;
};

#endif
