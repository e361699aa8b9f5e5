#ifndef SI_TextTitle_h
#define SI_TextTitle_h

#include "UI_MenuPopper.h"
#include "UI_TextEdit.h"

class MSG_TimerNotify;
class UI_Event;

// The name of an entry of a list (a render output, a variable, a
// parameter), shown like a label. A press selects the thing it stands for
// (titlePressed, which each kind of title supplies); a double click, or
// Return while it is selected, turns it into an edit field with its whole
// text selected, and losing the focus commits the text into its value. A
// title with a drag text can be dragged (further than 4 pixels) to
// reorder its list; the program's SI_TextTitleDND draws the insertion
// line. A watched value, when given, decides whether it draws selected.
class SI_TextTitle : public UI_TextEdit
{
public:
    // With a string value of its own holding the text.
    SI_TextTitle(const char *text, const char *dragText, UI_Value *watchedValue,
                 bool editOnDoubleClick);
    // Without a value; the caller attaches one.
    SI_TextTitle(const char *dragText, UI_Value *watchedValue, bool editOnDoubleClick);
    ~SI_TextTitle() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void interestDeleted(UI_Object *deleted) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    // The title's text look; with a watched value it draws selected
    // exactly when the value is not 0, and never as under the pointer.
    // While editing, the edit look with the title's own state.
    LO_Text *getTextLook() override;

    // A left press that selects what the title stands for; the event's
    // Shift and Ctrl extend or toggle the list's selection.
    virtual void titlePressed(RE_Event &event) = 0;

    void setWatchedValue(UI_Value *value);
    UI_Value *getWatchedValue() const { return myWatchedValue; }
    bool getEditOnDoubleClick() const { return myEditOnDoubleClick; }
    const UT_CharString &getDragText() const { return myDragText; }
    // Whether the title is being edited (it has the keyboard focus).
    bool isEditing() const { return getFocusFeel() == this; }
    int getClickCount() const { return myClickCount; }

    // The width at least as wide as the text of the title's value, with
    // its margins.
    void widenToText(int &width) const;

    const UI_MenuPopper &getMenuPopper() const { return myMenuPopper; }
    // The menu all titles share (Cut, Copy, Paste, Delete), made on first
    // use; null before.
    static class SI_MenuStrip *getMenu();
    // Deletes the menu all titles share; the module's stop calls it.
    static void deleteMenu();

private:
    MSG_Message *onConfirmYes(UI_Action *action);
    bool onTimer(const MSG_TimerNotify &notice);
    static const MSG_Handlers<SI_TextTitle> theHandlers;

    void watchedChanged(UI_Event *event);
    void startEditing();
    void stopClickTimer();

    UT_CharString myDragText;
    UI_Value *myWatchedValue = nullptr;
    LO_Text *myEditLook = nullptr;
    UI_MenuPopper myMenuPopper;
    int myPressX = 0, myPressY = 0;
    int myClickCount = 0;
    int myClickTimer = 0;
    bool myEditOnDoubleClick;
    // The string value made by the first constructor.
    UI_Value *myOwnValue = nullptr;
};

#endif
