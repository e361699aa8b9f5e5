#ifndef si_EyeDropperMenu_h
#define si_EyeDropperMenu_h

#include "SI_DynMenuList.h"

// The menu of eye-dropper sampling styles: the area sampled (0 box, 1
// scrub; 2 when the menu offers no area choice) and the statistic that
// folds the samples into one colour (0 average, 1 minimum, 2 maximum; 4
// when the menu offers no statistic choice). Its int is the chosen item.
class si_EyeDropperMenu : public SI_DynMenuList
{
public:
    si_EyeDropperMenu(bool offerArea, bool offerStatistic);
    ~si_EyeDropperMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;
    // The key of the item; null outside the items.
    const char *getItemKey(int index);

    // Of the chosen item; 2 and 4 outside the items.
    int areaKind();
    int statistic();

private:
    struct Item
    {
        const char *label;
        const char *key;
        int area;
        int statistic;
    };
    const Item *items(int &count) const;
    const Item *chosen();

    bool myOfferArea;
    bool myOfferStatistic;
};

#endif
