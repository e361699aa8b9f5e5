#ifndef COPUI_ResolutionsMenuList_h
#define COPUI_ResolutionsMenuList_h

#include "SI_DynMenuList.h"
#include "UT_CharString.h"

// The items of the menu of predefined output resolutions used by the
// parameter panels: one per resolution entry, in table order, labelled
// "<name> <width>x<height>"; a divider (width 0) has no label. Its value
// is the index of the chosen resolution.
class COPUI_ResolutionsMenuList : public SI_DynMenuList
{
public:
    int getNumItems() override;
    // Valid until the next call; null for a divider or beyond the list.
    const char *getItemLabel(int index) override;

    static int getWidth(int index);
    static int getHeight(int index);
    static float getPixelAspect(int index);

private:
    UT_CharString myLabel;
};

#endif
