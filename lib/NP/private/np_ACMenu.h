#ifndef np_ACMenu_h
#define np_ACMenu_h

#include "SI_MenuStrip.h"

class NP_Base;
class SI_Button;
class UI_Value;

// The key menu of a parameter row: key, default, display, interpolation
// and expression commands, enabled by the widget's answers each time the
// menu is about to show.
class np_ACMenu : public SI_MenuStrip
{
public:
    explicit np_ACMenu(NP_Base *widget);
    ~np_ACMenu() override;

    // Builds the items the first time, then enables them.
    void updateColumns() override;

    // The items in order, as the widget's answers enable them.
    enum Item
    {
        ADD_KEY,
        DELETE_KEY,
        DELETE_ALL_KEYS,
        FACTORY_DEFAULT,
        FLOAT_DISPLAY,
        INTERPOLATION,
        EXPRESSION,
        NUM_ITEMS
    };
    struct States
    {
        bool enabled[NUM_ITEMS];
        bool floatDisplaySet;
    };
    static States getStates(NP_Base &widget);
    // The item's feel; none before the menu was built.
    UI_Feel *getItem(Item item) const { return myItems[item]; }

private:
    void build();

    NP_Base *myWidget;
    UI_Value *myValue;
    UI_Value *myFloatDisplay;
    SI_MenuStrip *myInterpolation = nullptr;
    UI_Feel *myItems[NUM_ITEMS] = {};
};

#endif
