#ifndef PREFUI_EditGlobal_h
#define PREFUI_EditGlobal_h

#include "PREFUI_EditBase.h"
#include "UI_Value.h"

class SI_Button;
class SI_TextEditField;

// The editor of a project's globals: "Global Name :" and "Global Value :"
// fields and a "Delete" button. On the "Add new item...." row the name is
// empty and Delete is disabled until something is typed.
class PREFUI_EditGlobal : public PREFUI_EditBase
{
public:
    PREFUI_EditGlobal();
    ~PREFUI_EditGlobal() override;

    void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text) override;

    using PREFUI_EditBase::getName;
    UI_Value &getName() { return myName; }
    UI_Value &getText() { return myText; }
    UI_Value &getDelete() { return myDelete; }
    SI_Button *getDeleteButton() const { return myDeleteButton; }

private:
    void nameChanged(UI_Event *event);
    void textChanged(UI_Event *event);
    void deletePressed(UI_Event *event);
    void enableDelete();

    UI_Value myName;
    UI_Value myText;
    UI_Value myDelete;
    SI_Button *myDeleteButton;
};

#endif
