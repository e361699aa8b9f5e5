/*
 * Builds a pop-up menu of group tabs and pages of node buttons, and adapts it to the modifier keys
 * held down. updateColumns() builds the contents when there are none and otherwise rechecks which
 * items are enabled; a catalogue change just drops them until the next such call. A tab and its
 * page are matched by index through mySelected, which the tab strip and the switcher share.
 * Modifier events set myMode, which picks the looks in relabel() and, in Shift mode, limits the
 * items to types that can replace the current node.
 */
#include "COPUI_NodeMenuStrip.h"

#include "COPUI_Looks.h"
#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"
#include "LO_Look.h"
#include "LO_Text.h"
#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "PREF_Notify.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_ButtonStrip.h"
#include "SI_Container.h"
#include "SI_Looks.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutOverlap.h"
#include "UI_LayoutVertical.h"
#include "UI_Switcher.h"
#include "UI_Value.h"

#include <algorithm>
#include <cstring>

namespace {

LO_Look *
sharedLook(int kind)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(kind) : nullptr;
}

const char *
textOf(const UI_Feel *feel)
{
    const LO_Text *text = dynamic_cast<const LO_Text *>(feel->getLook());
    return text ? text->getText() : nullptr;
}

} // namespace

using COPUI_NodeMenuStripHandlers = MSG_Handlers<COPUI_NodeMenuStrip>;

const COPUI_NodeMenuStripHandlers COPUI_NodeMenuStrip::theHandlers = {
    // The node menu group rebuilt its lists.
    COPUI_NodeMenuStripHandlers::on<&COPUI_NodeMenuStrip::onGroupChange>(
        PREF_Notify::getTable(), PREF_Notify::GROUP_CHANGE),
    // The events after which the held modifiers are read again, before the
    // menu strip takes them.
    COPUI_NodeMenuStripHandlers::onThenBase<&COPUI_NodeMenuStrip::onModifierEvent>(
        RE_Event::getTable(), RE_Event::ENTER),
    COPUI_NodeMenuStripHandlers::onThenBase<&COPUI_NodeMenuStrip::onModifierEvent>(
        RE_Event::getTable(), RE_Event::LEFT_PRESS, RE_Event::RIGHT_RELEASE),
    COPUI_NodeMenuStripHandlers::onThenBase<&COPUI_NodeMenuStrip::onModifierEvent>(
        RE_Event::getTable(), RE_Event::WHEEL_DOWN, RE_Event::KEY_RELEASE),
};

COPUI_NodeMenuStrip::COPUI_NodeMenuStrip(bool ctrlAllowed, bool shiftAllowed, int screen)
    : UI_MenuStrip(new UI_LayoutVertical(2, 0, 0, 0, false), screen),
      myWidth(new UI_Value(0)), mySelected(new UI_Value(0)), myCtrlAllowed(ctrlAllowed),
      myShiftAllowed(shiftAllowed)
{
    setLook(sharedLook(1));
    if (COPUI_NodeMenuGroup *group = COPUI_NodeMenuGroup::get())
        group->addListener(getAddress());
}

COPUI_NodeMenuStrip::~COPUI_NodeMenuStrip()
{
    if (COPUI_NodeMenuGroup *group = COPUI_NodeMenuGroup::get())
        group->removeListener(getAddress());
    // The buttons use both values: they go first.
    dropContents();
    delete myWidth;
    delete mySelected;
}

MSG_Message *
COPUI_NodeMenuStrip::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_MenuStrip::handleMessage(msg); });
}

void
COPUI_NodeMenuStrip::onGroupChange(const PREF_Notify &)
{
    // Pages are matched to groups by position, and a change may have reordered the groups, so the
    // old pages cannot be kept.
    dropContents();
}

void
COPUI_NodeMenuStrip::onModifierEvent(const RE_Event &event)
{
    updateModifierMode(&event);
}

bool
COPUI_NodeMenuStrip::handleKey(RE_Event *event)
{
    // The mode is brought up to date first, so that the base class handles the key with the right
    // items enabled.
    updateModifierMode(event);
    return UI_MenuStrip::handleKey(event);
}

void
COPUI_NodeMenuStrip::open()
{
    relabel();
    UI_MenuStrip::open();
    // Shift and Ctrl presses must reach the menu.
    setFocus(true);
}

void
COPUI_NodeMenuStrip::close()
{
    // Focus is given up only if this menu holds it, which leaves another feel's focus alone.
    if (UI_Feel::getFocusFeel() == this)
        setFocus(false);
    UI_MenuStrip::close();
}

void
COPUI_NodeMenuStrip::updateColumns()
{
    if (getNumChildren() > 0)
        reevaluate();
    else
        build();
    UI_MenuStrip::updateColumns();
}

void
COPUI_NodeMenuStrip::dropContents()
{
    removeAllChildren();
    // These are plain pointers to the children just removed; relabel() and reevaluate() would
    // otherwise follow them.
    myPages.clear();
    myTabs = nullptr;
}

// Finds the grid for n groups whose fullest has m items: the fewest tab rows r for which all rows
// together, tabs and items, reach about 4/3 of the column count. For 11 groups and 18 items, r = 1
// gives 11 columns and 2 item rows (3/11), r = 2 gives 6 and 3 (5/6), and r = 3 gives 4 and 5
// (8/4), which is taken.
void
COPUI_NodeMenuStrip::computeShape(int n, int m, int &rows, int &columns, int &itemRows)
{
    rows = columns = itemRows = 0;
    if (n <= 0)
        return;
    m = std::max(m, 0);
    for (int r = 1;; ++r)
    {
        // Both divisions round up so that the last, partly filled row is counted. With n at least
        // 1, f is at least 1 and the divisions by it are valid.
        const int f = (n + r - 1) / r;
        const int g = (m + f - 1) / f;
        // Once f is 1 the ratio grows with r, so the loop ends.
        if (float(g + r) / float(f) >= 1.3333334f)
        {
            rows = r;
            columns = f;
            itemRows = g;
            return;
        }
    }
}

void
COPUI_NodeMenuStrip::build()
{
    COPUI_NodeMenuGroup *groups = COPUI_NodeMenuGroup::get();
    const int n = groups ? groups->getNumGroups() : 0;
    if (n == 0)
        return;
    int m = 0;
    // The fullest group sets the item rows, so every page fits the same grid.
    for (int i = 0; i < n; ++i)
        m = std::max(m, groups->getGroup(i)->getNumItems());
    int r, f, g;
    computeShape(n, m, r, f, g);

    // Each build starts on "Favorites" again; without such a group the earlier selection stays.
    for (int i = 0; i < n; ++i)
        if (std::strcmp(groups->getGroup(i)->getName(), "Favorites") == 0)
        {
            mySelected->setInt(i);
            mySelected->changed(this, 1);
            break;
        }

    SI_ButtonStrip *tabs = new SI_ButtonStrip(UI_ButtonStrip::ONE_OF,
                                              new UI_LayoutHorizontal(0, 0, 0, f, false), 6,
                                              false);
    for (int i = 0; i < n; ++i)
    {
        COPUI_NodeMenuGroupList *list = groups->getGroup(i);
        SI_Button *tab = new SI_Button(list->getName(), myWidth, UI_Button::TOGGLE, 8, 2, 0, 0,
                                       1, 1);
        tab->setMenuItem(true);
        tabs->addChild(tab);
        if (std::strcmp(list->getName(), "Favorites") == 0)
            mySelected->setInt(i);
    }
    // Disabled blanks fill up the last tab row: 11 groups in 3 rows of 4 need one.
    for (int i = n; i < f * r; ++i)
    {
        SI_Button *blank = new SI_Button("", myWidth, UI_Button::PUSH, 8, 2, 0, 0, 1, 1);
        blank->setMenuItem(true);
        blank->setEnabled(false);
        tabs->addChild(blank);
    }
    tabs->setValue(mySelected);
    addChild(tabs);
    myTabs = tabs;

    UI_Feel *separator = new UI_Feel(sharedLook(2), 0, 0);
    separator->setStretchHorizontal(true);
    addChild(separator);

    UI_Switcher *switcher = new UI_Switcher(new UI_LayoutOverlap(2, 0, 0), nullptr, 0, 0);
    // Sharing the value with the tabs makes a click on tab i show page i, so pages must be added
    // in the order of the tabs.
    switcher->setValue(mySelected);
    switcher->setFitAllPages(true);
    switcher->setStretchHorizontal(true);
    switcher->setStretchVertical(true);
    for (int i = 0; i < n; ++i)
    {
        COPUI_NodeMenuGroupList *list = groups->getGroup(i);
        SI_Container *page = new SI_Container(true, 0, new UI_LayoutVertical(0, 0, 0, g, false));
        const int count = list->getNumItems();
        for (int j = 0; j < count; ++j)
        {
            const char *label = list->getItemLabel(j);
            SI_Button *item = new SI_Button(label ? label : "", myWidth, UI_Button::PUSH, 12, 2,
                                            0, 0, 1, 1);
            item->setMenuItem(true);
            // A custom group has no operator and is accepted in every mode.
            item->setEnabled(acceptsOperator(list->getItemOperator(j)));
            item->setCommand(list->getItemCommand(j));
            page->addChild(item);
        }
        // Blanks bring each page to the full f by g cells. In a grid of 4 by 5, a page with 8
        // items gets 12 of them.
        for (int j = count; j < f * g; ++j)
        {
            SI_Button *blank = new SI_Button("", myWidth, UI_Button::PUSH, 12, 2, 0, 0, 1, 1);
            blank->setMenuItem(true);
            blank->setEnabled(false);
            page->addChild(blank);
        }
        switcher->addChild(page);
        myPages.push_back(page);
    }
    addChild(switcher);
    // The new buttons still have their plain looks, so this must follow once all tabs and pages
    // exist.
    relabel();
    relayoutTop();
}

void
COPUI_NodeMenuStrip::reevaluate()
{
    COPUI_NodeMenuGroup *groups = COPUI_NodeMenuGroup::get();
    if (!groups)
        return;
    for (int i = 0; i < int(myPages.size()); ++i)
    {
        COPUI_NodeMenuGroupList *list = groups->getGroup(i);
        UI_Container *page = dynamic_cast<UI_Container *>(myPages[i]);
        if (!list || !page)
            continue;
        // The blanks come after the real items, and stopping at the item count keeps them
        // disabled. The smaller of the two counts keeps both lookups in range.
        const int count = std::min(list->getNumItems(), page->getNumChildren());
        for (int j = 0; j < count; ++j)
            page->getChild(j)->setEnabled(acceptsOperator(list->getItemOperator(j)));
    }
}

void
COPUI_NodeMenuStrip::relabel()
{
    COPUI_Looks *looks = COPUI_Looks::get();
    if (!looks)
        return;
    auto apply = [looks](UI_Container *container, int kind) {
        for (int i = 0; container && i < container->getNumChildren(); ++i)
        {
            SI_Button *button = dynamic_cast<SI_Button *>(container->getChild(i));
            if (!button)
                continue;
            // The text lives in the look about to be replaced, so it is read first and passed to
            // the new look. When none is made, the old look stays.
            const char *text = textOf(button);
            if (LO_Look *look = looks->createLook(kind, text ? text : ""))
                button->setLook(look);
        }
    };
    // The clamp keeps the look kinds within 0 to 2 for tabs and 3 to 5 for items.
    const int mode = std::clamp(myMode, 0, 2);
    apply(myTabs, mode);
    for (UI_Feel *page : myPages)
        apply(dynamic_cast<UI_Container *>(page), 3 + mode);
}

void
COPUI_NodeMenuStrip::setCtrlNeverAllowed()
{
    // The flag is never reset here and masks later requests, so setCtrlAllowed(true) has no effect
    // after this call.
    myCtrlNeverAllowed = true;
    setCtrlAllowed(false);
}

void
COPUI_NodeMenuStrip::setCtrlAllowed(bool on)
{
    myCtrlAllowed = on && !myCtrlNeverAllowed;
    // A mode that is no longer allowed is left at once, without waiting for the next key event.
    if (!on && myMode == CTRL)
        setModifierMode(NORMAL);
}

void
COPUI_NodeMenuStrip::setShiftAllowed(bool on)
{
    myShiftAllowed = on;
    if (!on && myMode == SHIFT)
        setModifierMode(NORMAL);
}

// Takes the mode as given, without consulting the allowed flags.
void
COPUI_NodeMenuStrip::setModifierMode(int mode)
{
    myMode = mode;
    relabel();
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
COPUI_NodeMenuStrip::updateModifierMode(const RE_Event *event)
{
    int mode = NORMAL;
    if (event)
    {
        // Shift wins when both keys are held and allowed. If Shift is not allowed, a held Ctrl
        // still counts, and a null event means the normal mode.
        if (event->isShiftDown() && myShiftAllowed)
            mode = SHIFT;
        else if (event->isCtrlDown() && myCtrlAllowed)
            mode = CTRL;
    }
    // Many events arrive with the same modifiers, and stopping here spares them the new looks and
    // the redraw.
    if (mode == myMode)
        return;
    myMode = mode;
    // This has to follow the change of myMode, which acceptsOperator() reads.
    if (getNumChildren() > 0)
        reevaluate();
    relabel();
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

bool
COPUI_NodeMenuStrip::acceptsOperator(const OP_Operator *op) const
{
    return myMode != SHIFT || canReplace(op);
}

// Tells whether a type could take the current node's place with its wiring kept. With no node or
// no type there is nothing to compare, and the answer is yes.
bool
COPUI_NodeMenuStrip::canReplace(const OP_Operator *op) const
{
    const OP_Operator *current = myNode ? myNode->getOperator() : nullptr;
    if (!op || !current)
        return true;
    // The node's own type is refused, as is a type with other output limits.
    if (op == current || op->getMinOutputs() != current->getMinOutputs() ||
        op->getMaxOutputs() != current->getMaxOutputs())
        return false;
    // With nothing connected, the new type's input limit does not matter.
    if (myNode->getNumConnectedInputs() == 0)
        return true;
    // The highest connected index counts, not the number of connections. With inputs 0 and 2 wired
    // it is 2, so a type with at most 2 inputs is refused and one with 3 is accepted.
    int highest = -1;
    for (unsigned i = 0; i < myNode->getNumInputs(); ++i)
        if (myNode->getInput(i))
            highest = int(i);
    // An unlimited maximum (-1) is the largest unsigned number.
    return unsigned(highest) < unsigned(op->getMaxInputs());
}
