#ifndef CIV_WindowSupport_h
#define CIV_WindowSupport_h

// What the compositing viewer's window tests share: the dock fixture with
// the X server, rendering, looks and docking started, the dock in a top
// window of its own, and the window's pixels read back after every
// pending redraw.

#include "CIV_TestSupport.h"

#include "UI_Container.h"

#include <memory>
#include <vector>

class UI_Feel;

class CIV_WindowFixture : public CIV_DockFixture
{
protected:
    void startDisplay() override;
    void startDocking() override;
    void stopDocking() override;
    void stopDisplay() override;
    void TearDown() override;

    // Builds the dock with the viewer's default layout into the window.
    void openWindow();
    // Delivers events and posted messages, redraws everything and reads
    // the window back.
    std::vector<unsigned long> shot();
    static void refreshAll(UI_Feel *feel);

    static constexpr int W = 900, H = 650;
    std::unique_ptr<UI_Container> top;
};

#endif
