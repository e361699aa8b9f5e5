#ifndef COPUI_GroupEditorRow_h
#define COPUI_GroupEditorRow_h

#include "SI_Container.h"

class UI_Layout;
class UI_Value;

// One row of a group editor's list, with its selected flag. A row dragged
// over another of the same list shows the insertion line on the side it
// would go to; dropped there, the list's selected rows move there.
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

    // Another row of the same list that this one takes: the line goes
    // above this row when this row lies before the dragged one, else below.
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;

protected:
    // Whether a plain press on a selected row keeps the others selected,
    // so that a selection can be dragged; no by default.
    virtual bool keepsSelection() const { return false; }
    // Whether a row of the same list may be dropped here; any by default.
    virtual bool acceptsRow(const COPUI_GroupEditorRow &other) const;
    // The other row was dropped here: with a this row's index and b the
    // other's, the list's selected rows go to a + 1 when a >= b, else to
    // a. False when the other row is this one or not of the same list.
    bool moveSelectionHere(COPUI_GroupEditorRow *other);

private:
    // The row the data names when it is another one of this list that this
    // row takes; null otherwise.
    COPUI_GroupEditorRow *rowToTake(const MSG_Address &data) const;

    UI_Value *mySelected;
};

#endif
