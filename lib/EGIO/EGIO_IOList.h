#ifndef EGIO_IOList_h
#define EGIO_IOList_h

#include "COPUI_GroupEditorList.h"
#include "EGIO_IOItem.h"

// The exported inputs or outputs of the group in order, in a scroll area.
// A "delete" that reaches it goes on to the dialog carrying the list's
// address, so the dialog knows which list it came from.
class EGIO_IOList : public COPUI_GroupEditorList
{
public:
    EGIO_IOList();
    ~EGIO_IOList() override;

    int getNumItems() const { return getNumRows(); }
    EGIO_IOItem *getItem(int index) const { return dynamic_cast<EGIO_IOItem *>(getRow(index)); }
    int indexOf(const EGIO_IOItem *item) const { return indexOfRow(item); }
    void appendItem(EGIO_IOItem *item) { appendRow(item); }
    // Takes the item out and deletes it.
    void deleteItem(EGIO_IOItem *item) { deleteRow(item); }
    void clearItems() { clearRows(); }
};

#endif
