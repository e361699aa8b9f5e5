#ifndef RE_FullscreenWindow_h
#define RE_FullscreenWindow_h

#include "RE_ImageWindow.h"

// An image window that covers a whole logical screen, without decoration
// (override-redirect, left-pointer cursor). Shown, it joins its screen's
// stacking list and is raised over it.
class RE_FullscreenWindow : public RE_ImageWindow
{
public:
    // Screen -1 is the display's default screen.
    RE_FullscreenWindow(const MSG_Address &owner, RE_Window *parent, int screen);
    // Leaves the stacking list.
    ~RE_FullscreenWindow() override;

    int getType() const override;
    int getScreen() const override;
    int getXScreen() const override;
    // (0, 0, the size of the logical screen).
    void getGeometry(int &x, int &y, int &width, int &height) const override;
    using RE_BaseWindow::getGeometry;
    void show() override;
    void hide() override;
    void createXWindow() override;
    void toRootCoords(int &x, int &y, int &width, int &height) override;

private:
    int myScreen;
};

#endif
