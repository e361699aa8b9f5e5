#ifndef UI_PopupWindow_h
#define UI_PopupWindow_h

#include "UI_Window.h"

// An undecorated transient window: menus, drag windows and the other
// pop-ups of the widgets. Its RE window is an override-redirect pop-up.
class UI_PopupWindow : public UI_Window
{
public:
    UI_PopupWindow(int screen, bool createNow, UI_Layout *layout);
    ~UI_PopupWindow() override;

    void createWindow() override;
};

#endif
