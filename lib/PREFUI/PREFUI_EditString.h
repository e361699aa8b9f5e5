/*
 * Declares an editor built around one UI_Value, myText: edit fills it from the row, and the
 * private textChanged handler writes user changes back to the list.
 */
#ifndef PREFUI_EditString_h
#define PREFUI_EditString_h

#include "PREFUI_EditBase.h"
#include "UI_Value.h"

class SI_TextEditField;

// A one-line text field for string and search-path preferences.
class PREFUI_EditString : public PREFUI_EditBase
{
public:
    PREFUI_EditString();
    ~PREFUI_EditString() override;

    void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text) override;

    UI_Value &getText() { return myText; }
    SI_TextEditField *getField() const { return myField; }

private:
    void textChanged(UI_Event *event);

    UI_Value myText;
    SI_TextEditField *myField;
};

#endif
