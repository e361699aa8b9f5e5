#ifndef COPUI_GroupEditorRow_h
#define COPUI_GroupEditorRow_h

#include "SI_Container.h"

class UI_Layout;
class UI_Value;

// One row of a group editor's list, with its selected flag. A row dropped
// on another of the same list moves the list's selected rows there.
class COPUI_GroupEditorRow : public SI_Container
{
public:
    explicit COPUI_GroupEditorRow(UI_Layout *layout);
    ~COPUI_GroupEditorRow() override;

    UI_Value *getSelectedValue() const { return mySelected; }
    bool isSelected() const;
    // Ctrl toggles this row; otherwise, without Shift, every other
    // selected row of the list is unselected (unless keepsSelection says a
    // press on a selected row keeps them), and this one is selected. The
    // flags' listeners hear of each change.
    void select(bool shift, bool ctrl);

protected:
    // Whether a plain press on a selected row keeps the others selected,
    // so that a selection can be dragged; no by default.
    virtual bool keepsSelection() const { return false; }
    // The other row was dropped here: with a this row's index and b the
    // other's, the list's selected rows go to a + 1 when a >= b, else to
    // a. False when the other row is this one or not of the same list.
    bool moveSelectionHere(COPUI_GroupEditorRow *other);

private:
    UI_Value *mySelected;
};

#endif
