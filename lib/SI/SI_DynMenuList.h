#ifndef SI_DynMenuList_h
#define SI_DynMenuList_h

#include "UI_Value.h"

class CMD_Command;

// The model of a menu whose items are known only when it opens: an int
// value holding the index of the chosen item, and the items as they are
// now. Each subclass supplies the count and the labels; a null label is a
// separator.
class SI_DynMenuList : public UI_Value
{
public:
    // The int 0.
    SI_DynMenuList();
    ~SI_DynMenuList() override;

    virtual int getNumItems() = 0;
    // The label of the item, or null for a separator.
    virtual const char *getItemLabel(int index) = 0;
    // Whether the item can be chosen; all can by default.
    virtual bool isItemEnabled(int index);
    // The command the item runs when chosen (its hot key shows); none by
    // default.
    virtual CMD_Command *getItemCommand(int index);

    // The label of the item the value names; null when the index (read as
    // unsigned) is past the items or names a separator.
    const char *getChosenLabel();
};

#endif
