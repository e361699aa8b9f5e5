/*
 * Fills a one-column menu strip either item by item through the add methods or from a dynamic list
 * held as the strip's value. For a list, updateColumns is the entry point: it asks needsRebuild
 * whether the children still match, then either calls rebuild or copies the enabled states, and
 * lastly runs the base class update. Children and list entries correspond by position, with a
 * separator standing for an entry that has no label. selectItem relies on the same positions when
 * it reports a choice.
 */
#include "SI_MenuStrip.h"

#include "LO_Text.h"
#include "SI_DynMenuList.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "SI_Separator.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "si_DynMenuButton.h"

#include <cstring>

namespace {

// The item made: its value and command set, appended to the strip.
SI_Button *
finish(SI_MenuStrip &strip, SI_Button *item, CMD_Command *command, UI_Value *value)
{
    if (!item)
        return nullptr;
    // Value and command are in place before the item joins the strip. The item goes in through
    // addChild, so an override of appendItem does not see it; separators and rebuilt items do pass
    // through appendItem.
    item->setValue(value);
    item->setCommand(command);
    strip.addChild(item);
    return item;
}

} // namespace

SI_MenuStrip::SI_MenuStrip(int screen) : SI_MenuStrip(nullptr, screen)
{
}

SI_MenuStrip::SI_MenuStrip(UI_Value *value, int screen)
    : UI_MenuStrip(new UI_LayoutVertical(UI_Layout::FILL, 0, 0, 0, false), screen)
{
    setValue(value);
}

SI_MenuStrip::~SI_MenuStrip() = default;

void
SI_MenuStrip::clearItems()
{
    removeAllChildren();
}

void
SI_MenuStrip::appendItem(UI_Feel *feel)
{
    UI_MenuStrip::addChild(feel);
}

void
SI_MenuStrip::resetSize()
{
    setSize(0, 0);
}

int
SI_MenuStrip::getItemLookKind(int lookKind, int type)
{
    // An explicit kind wins over the type: a toggle with NONE gets MENU_TOGGLE, but a toggle with
    // another kind keeps that kind.
    if (lookKind != SI_Looks::NONE)
        return lookKind;
    return type == UI_Button::TOGGLE ? SI_Looks::MENU_TOGGLE : SI_Looks::MENU_ITEM;
}

SI_Button *
SI_MenuStrip::addItem(const char *label, CMD_Command *command, int type, int lookKind,
                      UI_Value *value, int width, int height)
{
    auto *item = new SI_Button(label, type, getItemLookKind(lookKind, type), 0, width, height,
                               2, 1);
    return finish(*this, item, command, value);
}

SI_Button *
SI_MenuStrip::addIconItem(const char *iconSet, CMD_Command *command, int type, int lookKind,
                          UI_Value *value, int width, int height)
{
    auto *item = new SI_IconButton(iconSet, nullptr, type, getItemLookKind(lookKind, type),
                                   width, height, 2, 1);
    return finish(*this, item, command, value);
}

SI_Button *
SI_MenuStrip::addIconLabelItem(const char *label, const char *iconSet, CMD_Command *command,
                               int placement, int justification, int type, int lookKind,
                               UI_Value *value, int width, int height)
{
    auto *item = new SI_IconButton(label, iconSet, nullptr, placement, justification, type,
                                   getItemLookKind(lookKind, type), width, height);
    return finish(*this, item, command, value);
}

SI_Separator *
SI_MenuStrip::addSeparator()
{
    auto *separator = new SI_Separator(false);
    appendItem(separator);
    return separator;
}

SI_Button *
SI_MenuStrip::getItem(int index) const
{
    return dynamic_cast<SI_Button *>(getChild(index));
}

// Separators are children too and count in the position: in a strip of item, separator, item,
// choosing the last one sets the value to 2. Without a value, or for a feel that is not a child,
// nothing is set or announced.
void
SI_MenuStrip::selectItem(UI_Feel *item)
{
    UI_Value *value = getValue();
    int index = 0;
    if (!value || !item || !findChildIndex(item, index))
        return;
    // The number is stored before the announcement, so listeners read the new choice.
    value->setInt(index);
    value->changed(this, UI_VALUE_CHANGED);
}

// Compares count, separators and label texts, but not commands or enabled states. A changed
// command alone therefore does not cause a rebuild.
bool
SI_MenuStrip::needsRebuild(SI_DynMenuList &list) const
{
    int count = list.getNumItems();
    if (count != getNumChildren())
        return true;
    bool compared = false;
    for (int i = 0; i < count; ++i)
    {
        UI_Feel *child = getChild(i);
        const char *label = list.getItemLabel(i);
        // A separator where an item was, or an item where a separator was,
        // changes the menu as a changed label does.
        bool separator = dynamic_cast<SI_Separator *>(child) != nullptr;
        if (!label)
        {
            if (!separator)
                return true;
            continue;
        }
        if (!child || separator)
            return true;
        // A child whose look is not a text look cannot be compared by label and is accepted as
        // matching.
        if (auto *text = dynamic_cast<LO_Text *>(child->getLook()))
        {
            const char *shown = text->getText();
            if (!shown || std::strcmp(shown, label) != 0)
                return true;
        }
        compared = true;
    }
    // With no labelled entry, as in an empty list or one of separators only, nothing was compared
    // and the answer is to rebuild.
    return !compared;
}

void
SI_MenuStrip::rebuild(SI_DynMenuList &list)
{
    // The old items go first because new ones are appended; otherwise both sets would show.
    clearItems();
    int count = list.getNumItems();
    for (int i = 0; i < count; ++i)
    {
        UI_Feel *item;
        if (const char *label = list.getItemLabel(i))
        {
            auto *button = new si_DynMenuButton(this, label);
            button->setEnabled(list.isItemEnabled(i));
            button->setCommand(list.getItemCommand(i));
            item = button;
        }
        else
            item = new SI_Separator(false);
        appendItem(item);
    }
    // Drops the size that belonged to the previous items.
    resetSize();
}

void
SI_MenuStrip::updateColumns()
{
    if (auto *list = dynamic_cast<SI_DynMenuList *>(getValue()))
    {
        if (needsRebuild(*list))
            rebuild(*list);
        else
            for (int i = 0; i < getNumChildren(); ++i)
            {
                UI_Feel *child = getChild(i);
                if (!child)
                    break;
                // Index i is valid for the list as well, since needsRebuild has just found the
                // counts equal.
                child->setEnabled(list->isItemEnabled(i));
            }
    }
    // Runs after the refresh so that the base class works on the current items.
    UI_MenuStrip::updateColumns();
}
