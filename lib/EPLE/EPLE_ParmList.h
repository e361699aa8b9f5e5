#ifndef EPLE_ParmList_h
#define EPLE_ParmList_h

#include "SI_ScrollFinite.h"

class EPLE_Parm;
class UI_Value;

// The editor's entries in order, in a scroll area, with the name width
// they share so that all names line up. A "delete" that reaches it goes on
// to the dialog carrying the list's address.
class EPLE_ParmList : public SI_ScrollFinite
{
public:
    EPLE_ParmList();
    ~EPLE_ParmList() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    int getNumEntries() const;
    EPLE_Parm *getEntry(int index) const;
    int indexOf(const EPLE_Parm *entry) const;
    void appendEntry(EPLE_Parm *entry);
    // Takes the entry out and deletes it.
    void deleteEntry(EPLE_Parm *entry);
    void clearEntries();
    // The selected entries, in list order, go to the index, keeping their
    // order; the index counts the list as it was.
    void moveSelectedTo(int index);

    UI_Value *getNameWidth() const { return myNameWidth; }
    // The widest name is found anew at the next layout.
    void resetNameWidth();

private:
    UI_Value *myNameWidth;
};

#endif
