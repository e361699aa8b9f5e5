#ifndef COPUI_GroupEditorRowTitle_h
#define COPUI_GroupEditorRowTitle_h

#include "SI_TextTitle.h"

class COPUI_GroupEditorRow;
class UI_Value;

// The name of a group editor's row: drawn selected with the row, a press
// selects the row (Shift extends, Ctrl toggles), and a drag of it reorders
// the list, the insertion line showing where the rows go.
class COPUI_GroupEditorRowTitle : public SI_TextTitle
{
public:
    // Shows the text value (not owned; a subclass may attach it itself and
    // give none); editable by a double click when asked.
    COPUI_GroupEditorRowTitle(COPUI_GroupEditorRow *row, UI_Value *text, bool editable);
    ~COPUI_GroupEditorRowTitle() override;

    void titlePressed(RE_Event &event) override;
    // Wide enough for the whole text (a title has no column count of its
    // own to size it by).
    void getNaturalSize(int &width, int &height) override;

    COPUI_GroupEditorRow *getRow() const { return myRow; }

private:
    COPUI_GroupEditorRow *myRow;
};

#endif
