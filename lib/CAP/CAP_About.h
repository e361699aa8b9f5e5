#ifndef CAP_About_h
#define CAP_About_h

#include "MSG_Handlers.h"
#include "SI_DialogWindow.h"

class UI_Action;

// "About VONK": the small dialog that names the application's version,
// with one OK button. A window type of the window manager ("aboutvonk",
// one window at most), opened by the command "About VONK" of "Window".
// OK and the cancel hot key close it.
class CAP_About : public SI_DialogWindow
{
public:
    // The dialog is at least this size.
    static constexpr int theWidth = 300;
    static constexpr int theHeight = 120;

    CAP_About(UI_WindowCreator *creator, const char *name, int screen);
    ~CAP_About() override;

    // The window type and its command; false when either cannot be had.
    static bool start();
    static void stop();
    static UI_WindowCreator *getCreator();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The contents' size, raised to at least 300 by 120.
    void getNaturalSize(int &width, int &height) override;
    // The first time, the dialog is sized 300 by 120 and laid out.
    void open() override;

    // The notice under the version line.
    static const char *getNotice();

private:
    static UI_TopLevelWindow *create(UI_WindowCreator *creator, const char *name, int screen,
                                     int openFlags);
    void onAnswer(const UI_Action &action);

    static const MSG_Handlers<CAP_About> theHandlers;

    bool mySized = false;
};

#endif
