#ifndef SI_MenuStrip_h
#define SI_MenuStrip_h

#include "UI_MenuStrip.h"

class CMD_Command;
class SI_Button;
class SI_DynMenuList;
class SI_Separator;

// The standard menu strip: items in one column of standard buttons and
// separators. Either its owner fills it once, or its value is a dynamic
// menu list and it is brought up to date from the list every time it is
// about to open: rebuilt when a label, a separator or the count changed,
// else only the enabled states are refreshed. Another value given to the
// strip is set only by selectItem.
class SI_MenuStrip : public UI_MenuStrip
{
public:
    explicit SI_MenuStrip(int screen);
    SI_MenuStrip(UI_Value *value, int screen);
    ~SI_MenuStrip() override;

    // Refreshes the items from the dynamic list first.
    void updateColumns() override;

    // Removes and deletes every item.
    virtual void clearItems();
    virtual void appendItem(UI_Feel *feel);
    // Back to the natural size.
    virtual void resetSize();

    // A text item with the label left-justified, the look kind of
    // getItemLookKind, margins 2 and 1, its value and its command.
    SI_Button *addItem(const char *label, CMD_Command *command, int type = 0, int lookKind = 0,
                       UI_Value *value = nullptr, int width = 0, int height = 0);
    // An icon item; without the set in the catalogue it has no look.
    SI_Button *addIconItem(const char *iconSet, CMD_Command *command, int type = 0,
                           int lookKind = 0, UI_Value *value = nullptr, int width = 0,
                           int height = 0);
    SI_Button *addIconLabelItem(const char *label, const char *iconSet, CMD_Command *command,
                                int placement, int justification, int type = 0,
                                int lookKind = 0, UI_Value *value = nullptr, int width = 0,
                                int height = 0);
    SI_Separator *addSeparator();
    // The look kind when not 0, else the menu toggle's for a toggle and the
    // menu item's for the rest.
    static int getItemLookKind(int lookKind, int type);
    // The item at the position when it is a standard button, else null.
    SI_Button *getItem(int index) const;
    // Sets the strip's value to the item's position and announces it
    // (reason 1, from the strip).
    void selectItem(UI_Feel *item);

    // Whether the items no longer show the list.
    bool needsRebuild(SI_DynMenuList &list) const;
    // Makes the items anew from the list.
    void rebuild(SI_DynMenuList &list);
};

#endif
