#ifndef COPUI_GroupEditorList_h
#define COPUI_GroupEditorList_h

#include "SI_ScrollFinite.h"

class UI_Action;

// The rows of a group editor's list in order, in a scroll area with the
// list look. A "delete" that reaches it goes on to the dialog carrying the
// list's address, so the dialog knows which list it came from. Its rows
// are COPUI_GroupEditorRow; subclasses give them their type.
class COPUI_GroupEditorList : public SI_ScrollFinite
{
public:
    COPUI_GroupEditorList();
    ~COPUI_GroupEditorList() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    int getNumRows() const;
    UI_Feel *getRow(int index) const;
    int indexOfRow(const UI_Feel *row) const;
    void appendRow(UI_Feel *row);
    // Takes the row out and deletes it.
    void deleteRow(UI_Feel *row);
    void clearRows();
    // The selected rows, in list order, go to the index, keeping their
    // order; the index counts the list as it was.
    void moveSelectedTo(int index);

protected:
    // The rows moved; called before the list lays itself out again.
    virtual void rowsMoved() {}

private:
    // A delete request goes to the topmost feel (the editor's window).
    void onDelete(const UI_Action &action);
    static const MSG_Handlers<COPUI_GroupEditorList> theHandlers;
};

#endif
