#ifndef si_FBExt_DynMenuList_h
#define si_FBExt_DynMenuList_h

#include "SI_DynMenuList.h"

class SI_FB_ExtensionList;

// The file browser's extension menu: one item per entry of the extension
// list, labelled as the list labels it. The list is not owned; without one
// the menu is empty.
class si_FBExt_DynMenuList : public SI_DynMenuList
{
public:
    explicit si_FBExt_DynMenuList(SI_FB_ExtensionList *extensions);
    ~si_FBExt_DynMenuList() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;

private:
    SI_FB_ExtensionList *myExtensions;
};

#endif
