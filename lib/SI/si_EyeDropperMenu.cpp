/*
 * Serves the choices of an eye dropper from one of three fixed tables, selected by whether an
 * area, a statistic or both are offered. Labels, keys and the chosen item all go through items(),
 * so an index means the same row everywhere. areaKind() and statistic() then read the codes of the
 * row at the current value.
 */
#include "si_EyeDropperMenu.h"

si_EyeDropperMenu::si_EyeDropperMenu(bool offerArea, bool offerStatistic)
    : myOfferArea(offerArea), myOfferStatistic(offerStatistic)
{
}

si_EyeDropperMenu::~si_EyeDropperMenu() = default;

const si_EyeDropperMenu::Item *
si_EyeDropperMenu::items(int &count) const
{
    // The last two fields are the area code (1 scrub, 0 box) and the statistic code (0 average, 1
    // minimum, 2 maximum). Index 4 here is Box/Min, giving area 0 and statistic 1. The tables are
    // static, so returned pointers stay valid.
    static const Item both[] = {
        {"Scrub/Avg", "scrub_avg", 1, 0}, {"Scrub/Min", "scrub_min", 1, 1},
        {"Scrub/Max", "scrub_max", 1, 2}, {"Box/Avg", "box_avg", 0, 0},
        {"Box/Min", "box_min", 0, 1},     {"Box/Max", "box_max", 0, 2},
    };
    static const Item areaOnly[] = {{"Scrub", "scrub", 1, 4}, {"Box", "box", 0, 4}};
    static const Item statisticOnly[] = {
        {"Average", "average", 2, 0}, {"Minimum", "minimum", 2, 1}, {"Maximum", "maximum", 2, 2}};
    if (myOfferArea && myOfferStatistic)
    {
        count = 6;
        return both;
    }
    if (myOfferArea)
    {
        count = 2;
        return areaOnly;
    }
    if (myOfferStatistic)
    {
        count = 3;
        return statisticOnly;
    }
    count = 0;
    return nullptr;
}

int
si_EyeDropperMenu::getNumItems()
{
    int count;
    items(count);
    return count;
}

const char *
si_EyeDropperMenu::getItemLabel(int index)
{
    int count;
    const Item *list = items(count);
    return index >= 0 && index < count ? list[index].label : nullptr;
}

const char *
si_EyeDropperMenu::getItemKey(int index)
{
    int count;
    const Item *list = items(count);
    return index >= 0 && index < count ? list[index].key : nullptr;
}

const si_EyeDropperMenu::Item *
si_EyeDropperMenu::chosen()
{
    int count;
    const Item *list = items(count);
    int index = getInt();
    return index >= 0 && index < count ? &list[index] : nullptr;
}

int
si_EyeDropperMenu::areaKind()
{
    const Item *item = chosen();
    // 2 means no area was chosen, matching the filler in statisticOnly; 4 plays that part for the
    // statistic.
    return item && myOfferArea ? item->area : 2;
}

int
si_EyeDropperMenu::statistic()
{
    const Item *item = chosen();
    return item && myOfferStatistic ? item->statistic : 4;
}
