#ifndef DC_ParmMenuChoices_h
#define DC_ParmMenuChoices_h

#include "PRM_Name.h"
#include "SI_DynMenuList.h"

class PRM_DeclChoices;

// The items of a plug-in's menu parameter, as its declaration's choice
// source gives them: (token, label) pairs, built for this list's address
// and kept. The integer is the chosen item.
class DC_ParmMenuChoices : public SI_DynMenuList
{
public:
    // The choices stay the declaration's; null gives an empty menu.
    explicit DC_ParmMenuChoices(const PRM_DeclChoices *choices);
    ~DC_ParmMenuChoices() override;

    // Asks the choice source anew and keeps the items.
    int getNumItems() override;
    // The label, or the token when the label is empty; null past the items.
    const char *getItemLabel(int index) override;
    // Null past the items.
    virtual const char *getItemToken(int index);

    // Built on first use.
    const PRM_NameList &getItems();
    void clearItems();
    // The index of the item with the token; -1 when none has it.
    int findToken(const char *token);

private:
    void build();

    const PRM_DeclChoices *myChoices;
    PRM_NameList myItems;
    bool myBuilt = false;
};

#endif
