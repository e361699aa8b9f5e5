#ifndef CIV_CanvasTestSupport_h
#define CIV_CanvasTestSupport_h

// What the viewer tests that work the canvas through the X server share:
// the server of $VONK_TEST_DISPLAY_INPUT, the canvas read back, real
// pointer moves and button presses over it, and colours looked for near a
// pixel of what was read.

#include "CIV_Dock.h"
#include "CIV_TestSupport.h"
#include "IV_DockScrollArea.h"
#include "UI_Feel.h"

#include <vector>

class UT_Color;

class CIV_CanvasFixture : public CIV_WindowFixture
{
protected:
    // $VONK_TEST_DISPLAY_INPUT when set, so that no window of another
    // test takes the pointer.
    const char *displayName() const override;
    // Takes back a request recorder a test left set.
    void TearDown() override;
    // Delivers events and posted messages, a few rounds.
    void pump();
    // The first overlay of the class over the dock's canvas; null when
    // there is none.
    template <class O>
    O *canvasOverlay() const
    {
        if (IV_DockScrollArea *canvas = dock->getCanvas())
            for (UI_Feel *child : canvas->getChildren())
                if (auto *found = dynamic_cast<O *>(child))
                    return found;
        return nullptr;
    }
    // The canvas drawn afresh and read back; its size in w and h.
    using CIV_WindowFixture::shot;
    std::vector<unsigned long> shot(int &w, int &h);
    // A pointer move to the canvas window's pixel, by the X server.
    void moveTo(int x, int y);
    // The left button pressed or let go, by the X server.
    void button(bool down);

    // Whether a pixel within 2 of (x, y) has the colour.
    static bool near(const std::vector<unsigned long> &px, int w, int h, int x, int y,
                     unsigned long colour);
    // The pixel value of a colour.
    static unsigned long pixelOf(const UT_Color &colour);

private:
    unsigned long canvasWindow() const;
};

#endif
