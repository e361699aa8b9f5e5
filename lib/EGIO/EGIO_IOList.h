#ifndef EGIO_IOList_h
#define EGIO_IOList_h

#include "SI_ScrollFinite.h"

#include <vector>

class EGIO_IOItem;

// The exported inputs or outputs of the group in order, in a scroll area.
// A "delete" that reaches it goes on to its parent carrying the list's
// address, so the dialog knows which list it came from.
class EGIO_IOList : public SI_ScrollFinite
{
public:
    EGIO_IOList();
    ~EGIO_IOList() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    int getNumItems() const;
    EGIO_IOItem *getItem(int index) const;
    int indexOf(const EGIO_IOItem *item) const;
    void appendItem(EGIO_IOItem *item);
    // Takes the item out and deletes it.
    void deleteItem(EGIO_IOItem *item);
    void clearItems();
    // The selected items, in list order, go to the index, keeping their
    // order; the index counts the list as it was.
    void moveSelectedTo(int index);
};

#endif
