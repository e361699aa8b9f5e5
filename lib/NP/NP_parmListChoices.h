#ifndef NP_parmListChoices_h
#define NP_parmListChoices_h

#include "SI_DynMenuList.h"

class PRM_List;

// The pages of a switcher as a menu: one item per entry of the list, the
// entry's label (its name without one); the value is the chosen page.
class NP_parmListChoices : public SI_DynMenuList
{
public:
    explicit NP_parmListChoices(PRM_List *list);
    ~NP_parmListChoices() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;

private:
    PRM_List *myList;
};

#endif
