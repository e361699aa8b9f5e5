#ifndef IV_WindowTestSupport_h
#define IV_WindowTestSupport_h

// What the viewer tests on an X server share: around the viewer fixture,
// the server connection, the renderer, the theme's attribute sets, the
// icon catalogue, the standard looks and the viewer module itself, started
// and stopped in order; and whether a state's two buffers are idle.

#include "IV_TestSupport.h"

#include <memory>
#include <vector>

class IV_Dock;
class IV_DockScrollArea;
class IV_State;
class UI_Container;

// The X server connection on the display, with the image operations and
// the renderer; the failure says what the server start printed.
testing::AssertionResult IV_startRendering(const char *display);
// Stops what IV_startRendering started, when the server is up.
void IV_stopRendering();

// Whether the generators of buffers 0 and 1 have no request under way.
bool IV_buffersIdle(IV_State *state);

class IV_WindowFixture : public IV_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs first in the tear-down, while everything is still up: the test's
    // windows and docks go here.
    virtual void release() {}

    // A viewer dock as a user opens it: with its default layout, filling a
    // new top window of the size, opened; the dock belongs to the window.
    static IV_Dock *openDock(std::unique_ptr<UI_Container> &top, IV_State *state, int width,
                             int height);
    // The canvas's window read back once buffer 0's image is in and the
    // canvas is drawn afresh; empty when it has no window.
    std::vector<unsigned long> readCanvas(IV_DockScrollArea *canvas, IV_State *state);

private:
    bool myOwnHelp = false;
};

#endif
