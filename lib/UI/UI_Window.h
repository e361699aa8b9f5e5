#ifndef UI_Window_h
#define UI_Window_h

#include "MSG_Address.h"
#include "UI_Container.h"

#include <vector>

// A container that owns a window of the screen (an RE full window): it
// creates and shows it, answers the window system's geometry changes and
// close requests, and keeps the stack of pointer cursors that the feels
// inside it set. A window is made closed; closing hides it and keeps the
// RE window for the next open.
class UI_Window : public UI_Container
{
public:
    // Window styles of the RE full window, fixed once it exists.
    enum Style
    {
        STYLE_DECORATED = 0,
        STYLE_POPUP = 4,
        STYLE_DIALOG = 8
    };

    // Screen -1 is the display's default screen.
    UI_Window(int screen, bool createNow, UI_Layout *layout);
    ~UI_Window() override;

    // The window system's events of the window itself; a feel's deletion
    // drops its cursor entries.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void interestDeleted(UI_Object *deleted) override;
    int getScreen() const override;
    void setCursor(int cursor, const MSG_Address &owner) override;
    void pushCursor(int cursor, const MSG_Address &owner) override;
    void popCursor() override;
    // While the window holds the grab, it answers only for points inside
    // itself.
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void createWindow() override;
    // Creates the RE window on first use, lays out, opens the tree and
    // raises the window.
    void open() override;

    // The window system or a close request asks the window to close (event
    // null for a request): it is hidden and kept.
    virtual void requestClose(RE_Event *event);

    void setWindowStyle(int style) { myStyle = style; }
    int getWindowStyle() const { return myStyle; }
    // The cursor on top of the stack, -1 when it is empty.
    int getTopCursor() const { return myCursors.empty() ? -1 : myCursors.back().cursor; }
    int getCursorDepth() const { return int(myCursors.size()); }

protected:
    int getStoredScreen() const { return myScreen; }
    // The screen the next RE window is made on.
    void setStoredScreen(int screen) { myScreen = screen; }
    // Whether the event is of the window's own RE window while it is open.
    bool isOwnEvent(const RE_Event &event) const;

private:
    // The rows of the window's own events; false lets an event that is not
    // the window's own go on.
    bool onCloseRequest(RE_Event *event);
    bool onMoveEvent(const RE_Event &event);
    bool onConfigureEvent(const RE_Event &event);
    // The window system's geometry as the requested one; true when the size
    // changed.
    bool takeSystemGeometry();
    bool onUnmap(const RE_Event &event);
    bool onMap(const RE_Event &event);
    bool onBadEvent(const RE_Event &event);
    static const MSG_Handlers<UI_Window> theHandlers;

private:
    struct CursorEntry
    {
        MSG_Address owner;
        int cursor;
    };
    void showTopCursor();
    void listenTo(const MSG_Address &owner, bool on);

    int myScreen;
    int myStyle = STYLE_DECORATED;
    std::vector<CursorEntry> myCursors;
};

#endif
