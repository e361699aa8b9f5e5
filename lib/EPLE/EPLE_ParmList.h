#ifndef EPLE_ParmList_h
#define EPLE_ParmList_h

#include "COPUI_GroupEditorList.h"
#include "EPLE_Parm.h"

class UI_Value;

// The editor's entries in order, in a scroll area, with the name width
// they share so that all names line up. A "delete" that reaches it goes on
// to the dialog carrying the list's address.
class EPLE_ParmList : public COPUI_GroupEditorList
{
public:
    EPLE_ParmList();
    ~EPLE_ParmList() override;

    int getNumEntries() const { return getNumRows(); }
    EPLE_Parm *getEntry(int index) const { return dynamic_cast<EPLE_Parm *>(getRow(index)); }
    int indexOf(const EPLE_Parm *entry) const { return indexOfRow(entry); }
    void appendEntry(EPLE_Parm *entry) { appendRow(entry); }
    // Takes the entry out and deletes it.
    void deleteEntry(EPLE_Parm *entry) { deleteRow(entry); }
    void clearEntries() { clearRows(); }

    UI_Value *getNameWidth() const { return myNameWidth; }
    // The widest name is found anew at the next layout.
    void resetNameWidth();

protected:
    // Moved entries measure their names again.
    void rowsMoved() override { resetNameWidth(); }

private:
    UI_Value *myNameWidth;
};

#endif
