#ifndef PREFUI_EditColor_h
#define PREFUI_EditColor_h

#include "PREFUI_EditBase.h"
#include "UI_Vector.h"
#include "UT_CharString.h"

class SI_ColorEditor;

// A colour editor for colour preferences. The editor works in RGB: a colour
// stored in another space is converted for editing and written back in its
// own space, so that opening and applying never changes what it means.
class PREFUI_EditColor : public PREFUI_EditBase
{
public:
    PREFUI_EditColor();
    ~PREFUI_EditColor() override;

    void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text) override;

    UI_Vector &getColor() { return myColor; }
    SI_ColorEditor *getEditor() const { return myEditor; }

private:
    void colorChanged(UI_Event *event);

    UI_Vector myColor;
    SI_ColorEditor *myEditor;
    // The row's text as shown, whose colour space the write-back keeps.
    UT_CharString myShown;
};

#endif
