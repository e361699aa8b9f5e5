#ifndef SI_TES_MenuList_h
#define SI_TES_MenuList_h

#include "SI_DynMenuList.h"

#include <string>
#include <vector>

// The history of a text field with a menu: every distinct text committed
// in it, in byte order (upper-case letters before lower-case ones).
class SI_TES_MenuList : public SI_DynMenuList
{
public:
    SI_TES_MenuList();
    ~SI_TES_MenuList() override;

    int getNumItems() override;
    // Null past the last text.
    const char *getItemLabel(int index) override;

    // Adds the text where its order puts it; null, empty and texts already
    // there are not added.
    void addItem(const char *text);

private:
    std::vector<std::string> myItems;
};

#endif
