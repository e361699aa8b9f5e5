#ifndef UI_TopLevelWindow_h
#define UI_TopLevelWindow_h

#include "UI_Window.h"
#include "UT_CharString.h"

#include <vector>

class UI_WindowCreator;

// A decorated application window with a title and an icon title, made by
// a window creator of the window manager. Its dependants open and close
// with it; a value bound to it mirrors its open state both ways. It writes
// the header of its entry in a window layout file.
class UI_TopLevelWindow : public UI_Window
{
public:
    UI_TopLevelWindow(const char *title, const char *iconTitle, UI_WindowCreator *creator,
                      int screen, UI_Layout *layout, bool createNow);
    ~UI_TopLevelWindow() override;

    // A close request closes the window; a change of the interface
    // preferences lays the whole window out again.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // A deleted dependant leaves the dependants.
    void interestDeleted(UI_Object *deleted) override;
    // Without a name of its own, the first child's.
    bool getName(UT_CharString &out) const override;
    bool getPath(UT_CharString &out, bool full) const override;
    // A bound value set by a change opens or closes the window.
    void valueChanged(int reason) override;
    void createWindow() override;
    void open() override;
    void close() override;
    void setName(const char *name) override;
    void requestClose(RE_Event *event) override;

    // The window's entry is its root feel's (the first child's); nothing
    // without one.
    bool writeLayout(int indent, UT_CharString &out) override;
    virtual void setTitle(const char *title);
    // "name = type( x, y, width, height[, screen] )" and "{" on the next
    // line, indented in steps of two blanks; false, writing nothing, for a
    // window without a name or a creator.
    virtual bool writeLayoutHeader(int indent, UT_CharString &out);
    // Arranges the contents by default; a plain window has nothing to do.
    virtual bool restoreDefaultLayout();

    void addDependant(UI_Feel *feel);
    void removeDependant(UI_Feel *feel);
    bool isDependant(const UI_Feel *feel) const;
    UI_WindowCreator *getCreator() const { return myCreator; }
    const char *getTitle() const { return myTitle.buffer() ? myTitle.buffer() : ""; }
    const char *getIconTitle() const { return myIconTitle.buffer() ? myIconTitle.buffer() : ""; }
    void setIconTitle(const char *title);

private:
    bool onClose(const class UI_Action &action);
    void onRefresh();
    // The refresh of the own window's event; false for another window's.
    bool onRefreshEvent(const RE_Event &event);
    void setValueFromOpen(bool open);
    static const MSG_Handlers<UI_TopLevelWindow> theHandlers;

    std::vector<UI_Feel *> *myDependants = nullptr;
    UT_CharString myTitle;
    UT_CharString myIconTitle;
    UI_WindowCreator *myCreator;
};

#endif
