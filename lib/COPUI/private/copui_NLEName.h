#ifndef copui_NLEName_h
#define copui_NLEName_h

#include "SI_TextTitle.h"

// One row of the name list editor: a name edited in place, with a
// selection flag of its own that the row draws.
class copui_NLEName : public SI_TextTitle
{
public:
    explicit copui_NLEName(const char *name);
    ~copui_NLEName() override;

    // Ctrl flips the row's flag; a plain click selects the row alone;
    // Shift adds it to the rows already selected.
    void titlePressed(RE_Event &event) override;

    UI_Value *getSelectionValue() const { return mySelected; }
    bool isRowSelected() const;

private:
    UI_Value *mySelected;
};

#endif
