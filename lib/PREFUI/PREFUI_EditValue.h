#ifndef PREFUI_EditValue_h
#define PREFUI_EditValue_h

#include "SI_Container.h"

template <class Owner>
class MSG_Handlers;
class PREFUI_EditBase;
class PREFUI_Notify;
class PREFUI_EditList;
class SI_TextDisplay;
class UI_Event;
class UI_Switcher;
class UI_Value;

// The editor below the preference list: one page per kind of value
// (PREFUI_Page), the page of the selected row shown with the row handed to
// it, and the row's help text. It follows the selection value and the
// shown list's notifications, so a row the list drops is never edited.
class PREFUI_EditValue : public SI_Container
{
public:
    PREFUI_EditValue();
    ~PREFUI_EditValue() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    void setList(PREFUI_EditList *list);
    void setSelection(UI_Value *selection);
    // Shows the page of the selected row, or the empty page.
    void update();

    int getPage() const { return myPage; }
    PREFUI_EditBase *getEditor(int page) const;
    SI_TextDisplay *getHelp() const { return myHelp; }

private:
    void selectionChanged(UI_Event *event);
    void onListChanged(const PREFUI_Notify &note);
    static const MSG_Handlers<PREFUI_EditValue> theHandlers;

    UI_Switcher *mySwitcher;
    SI_TextDisplay *myHelp;
    PREFUI_EditList *myList = nullptr;
    UI_Value *mySelection = nullptr;
    int myPage = 0;
};

#endif
