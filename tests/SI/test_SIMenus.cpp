// The standard menus over the themed look catalogue: dynamic strips that
// keep or rebuild their items, choosing an item of an option menu, the
// option menu's width, where option menus and menu buttons open, the menu
// bar's add and insert forms, and bad input (unknown icon sets, an index
// out of range).

#include "CMD_Command.h"
#include "LO_Text.h"
#include "MSG_Queue.h"
#include "RE_Event.h"
#include "SI_DynMenuList.h"
#include "SI_IconButton.h"
#include "SI_InsetMenuButton.h"
#include "SI_Looks.h"
#include "SI_MenuBar.h"
#include "SI_MenuButton.h"
#include "SI_MenuStrip.h"
#include "SI_OptionMenuButton.h"
#include "SI_Separator.h"
#include "SI_TestSupport.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Layout.h"
#include "UI_MenuPopper.h"
#include "UI_Value.h"
#include "si_DynMenuButton.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A list of labels ("" is a separator) with disabled items and an optional
// command per item.
class TEST_List : public SI_DynMenuList
{
public:
    explicit TEST_List(std::vector<std::string> labels) : myLabels(std::move(labels)) {}
    int getNumItems() override { return int(myLabels.size()); }
    const char *getItemLabel(int index) override
    {
        if (index < 0 || index >= int(myLabels.size()) || myLabels[size_t(index)].empty())
            return nullptr;
        return myLabels[size_t(index)].c_str();
    }
    bool isItemEnabled(int index) override
    {
        return std::find(myDisabled.begin(), myDisabled.end(), index) == myDisabled.end();
    }
    CMD_Command *getItemCommand(int index) override
    {
        return index == myCommandIndex ? myCommand : nullptr;
    }

    std::vector<std::string> myLabels;
    std::vector<int> myDisabled;
    int myCommandIndex = -1;
    CMD_Command *myCommand = nullptr;
};

// The notices of a value: their reasons and sources.
class Notices : public UI_Object
{
public:
    void onChange(UI_Event *event)
    {
        myReasons.push_back(event->getReason());
        mySources.push_back(event->getSource());
    }
    std::vector<int> myReasons;
    std::vector<UI_Object *> mySources;
};

std::vector<const CMD_Command *> theRuns;

bool
recordRun(const CMD_Command *command, const MSG_Address &, int)
{
    theRuns.push_back(command);
    return true;
}

void
dispatch()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->dispatch(0);
}

class SIMenus : public SI_WidgetFixture
{
protected:
    void SetUp() override
    {
        SI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        theRuns.clear();
        UI_Button::setCommandRunner(recordRun);
    }
    void TearDown() override
    {
        UI_Button::setCommandRunner(nullptr);
        UI_Feel::setCurrentButton(RE_Event::NONE);
        SI_WidgetFixture::TearDown();
    }
    static std::vector<UI_Feel *> children(UI_Container &c)
    {
        std::vector<UI_Feel *> out;
        for (int i = 0; i < c.getNumChildren(); ++i)
            out.push_back(c.getChild(i));
        return out;
    }
    // The items' addresses, which are never handed out twice (a new item
    // may reuse a deleted one's memory).
    static std::vector<MSG_Address> addresses(UI_Container &c)
    {
        std::vector<MSG_Address> out;
        for (int i = 0; i < c.getNumChildren(); ++i)
            out.push_back(c.getChild(i)->getAddress());
        return out;
    }
    static const char *textOf(UI_Feel *feel)
    {
        auto *text = feel ? dynamic_cast<LO_Text *>(feel->getLook()) : nullptr;
        return text ? text->getText() : nullptr;
    }
};

} // namespace

// Unchanged labels keep the item objects; a changed label, a changed count
// or a label turned into a separator (or back) rebuilds every item; a
// disabled item is disabled at the next opening without a rebuild.
TEST_F(SIMenus, DynamicStripKeepsOrRebuilds)
{
    TEST_List list({"one", "", "three"});
    SI_MenuStrip strip(&list, -1);
    strip.updateColumns();
    ASSERT_EQ(strip.getNumChildren(), 3);
    EXPECT_STREQ(textOf(strip.getChild(0)), "one");
    EXPECT_NE(dynamic_cast<SI_Separator *>(strip.getChild(1)), nullptr);
    EXPECT_NE(dynamic_cast<si_DynMenuButton *>(strip.getChild(2)), nullptr);
    EXPECT_TRUE(static_cast<UI_Button *>(strip.getChild(0))->isMenuItem());
    std::vector<MSG_Address> first = addresses(strip);

    strip.updateColumns();
    EXPECT_EQ(addresses(strip), first) << "unchanged labels keep their items";

    list.myDisabled = {2};
    strip.updateColumns();
    EXPECT_EQ(addresses(strip), first);
    EXPECT_FALSE(strip.getChild(2)->isEnabled());
    EXPECT_TRUE(strip.getChild(0)->isEnabled());
    list.myDisabled.clear();

    const struct
    {
        const char *what;
        std::vector<std::string> labels;
    } changes[] = {
        {"a changed label", {"one", "", "four"}},
        {"a changed count", {"one", "", "four", "five"}},
        {"a label turned separator", {"one", "", "", "five"}},
        {"a separator turned label", {"one", "two", "", "five"}},
    };
    for (const auto &change : changes)
    {
        SCOPED_TRACE(change.what);
        std::vector<MSG_Address> before = addresses(strip);
        list.myLabels = change.labels;
        strip.updateColumns();
        ASSERT_EQ(strip.getNumChildren(), int(change.labels.size()));
        std::vector<MSG_Address> after = addresses(strip);
        for (const MSG_Address &old : before)
            EXPECT_EQ(std::find(after.begin(), after.end(), old), after.end());
        for (size_t i = 0; i < change.labels.size(); ++i)
        {
            if (change.labels[i].empty())
                EXPECT_NE(dynamic_cast<SI_Separator *>(strip.getChild(int(i))), nullptr) << i;
            else
                EXPECT_STREQ(textOf(strip.getChild(int(i))), change.labels[i].c_str());
        }
    }

    // An empty list empties the strip.
    list.myLabels.clear();
    strip.updateColumns();
    EXPECT_EQ(strip.getNumChildren(), 0);
}

// Choosing item 3 of an option menu sets the list to 3 (announced with
// reason 1 from the strip), shows item 3's label and runs its command.
TEST_F(SIMenus, ChoosingAnItem)
{
    CMD_Command command("Four", "Test", CMD_Command::INTERP_MESSAGE, "ui_action help", false);
    TEST_List list({"zero", "one", "two", "three", "four"});
    list.myCommandIndex = 3;
    list.myCommand = &command;
    Notices heard;
    list.addInterest(&heard, static_cast<UI_EventMethod>(&Notices::onChange));

    UI_Container top(nullptr, nullptr, 200, 100);
    top.setPosition(100, 100);
    auto *window = new TEST_TopWindow(top.getAddress(), 100, 100, 200, 100);
    top.setWindow(window);
    auto *option = new SI_OptionMenuButton(&list, SI_Looks::OPTION_MENU_BUTTON);
    option->setGeometry(10, 10, 100, 20);
    top.addChild(option);
    top.setOpen(true);
    EXPECT_STREQ(option->getShownLabel(), "zero");

    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::LEFT_BUTTON, 30, 5);
    UI_Feel::setCurrentButton(RE_Event::LEFT_PRESS);
    option->leftPress(press);
    UI_MenuStrip *strip = option->getMenu();
    ASSERT_TRUE(strip->isOpen());
    ASSERT_EQ(strip->getNumChildren(), 5);
    // At the pointer: five pixels right of it, a third of the strip above.
    EXPECT_EQ(strip->getPlacedX(), 110 + 30 + 5);
    EXPECT_EQ(strip->getPlacedY(), 110 + 5 - strip->getPlacedHeight() / 3);
    UI_Feel *item = strip->getChild(3);
    auto at = [&](int type, unsigned state) {
        RE_Event event(MSG_Address(), type, strip->getOwnWindow(), state, 10,
                       item->getPlacedY() + 2);
        delete strip->handleMessage(&event);
    };
    at(RE_Event::MOTION, RE_Event::LEFT_BUTTON);
    EXPECT_EQ(strip->getCurrentItem(), item);
    at(RE_Event::LEFT_RELEASE, 0);
    EXPECT_FALSE(strip->isOpen());
    EXPECT_EQ(list.getInt(), 3);
    ASSERT_EQ(theRuns.size(), 1u);
    EXPECT_EQ(theRuns[0], &command);
    dispatch();
    ASSERT_EQ(heard.myReasons.size(), 1u);
    EXPECT_EQ(heard.myReasons[0], UI_VALUE_CHANGED);
    EXPECT_EQ(heard.mySources[0], strip);
    EXPECT_STREQ(option->getShownLabel(), "three");

    // Out of range: no label.
    list.setInt(7);
    EXPECT_EQ(option->getShownLabel(), nullptr);
    list.setInt(-1);
    EXPECT_EQ(option->getShownLabel(), nullptr);

    // A menu button on the same list opens its strip below itself.
    auto *button = new SI_MenuButton("Pick", &list, SI_Looks::MENU_BUTTON, true, 60, 20);
    button->setGeometry(10, 40, 60, 20);
    top.addChild(button);
    top.layout();
    button->setOpen(true);
    UI_Feel::setCurrentButton(RE_Event::LEFT_PRESS);
    button->leftPress(press);
    ASSERT_TRUE(button->getMenu()->isOpen());
    EXPECT_EQ(button->getMenu()->getPlacedX(), 110);
    EXPECT_EQ(button->getMenu()->getPlacedY(), 160);
    button->getPopper().popdown();
    UI_Feel::setCurrentButton(RE_Event::NONE);
    list.removeInterest(&heard);
}

// An option menu over a list is 14 pixels wider than its widest label,
// unless a requested width holds (it does not stretch); it opens its strip
// at the pointer, a menu button opens it below itself.
TEST_F(SIMenus, OptionMenuWidthAndPlacement)
{
    TEST_List list({"a", "a much longer label", "", "mid"});
    SI_OptionMenuButton option(&list, SI_Looks::OPTION_MENU_BUTTON);
    auto *text = dynamic_cast<LO_Text *>(option.getLook());
    ASSERT_NE(text, nullptr);
    int widest = 0, tallest = 0;
    for (const char *label : {"", "a", "a much longer label", "mid"})
    {
        int w = 0, h = 0;
        text->computeSize(w, h, label);
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    int w = 0, h = 0;
    option.getNaturalSize(w, h);
    EXPECT_EQ(w, widest + 14);
    EXPECT_EQ(h, tallest);
    option.setSize(300, 0);
    option.getNaturalSize(w, h);
    EXPECT_EQ(w, 300);
    option.setStretchHorizontal(true);
    option.getNaturalSize(w, h);
    EXPECT_EQ(w, widest + 14);

    EXPECT_EQ(option.getMenuPlacement(), UI_MenuPopper::AT_POINTER);
    SI_MenuButton button(&list, SI_Looks::MENU_BUTTON, true);
    EXPECT_EQ(button.getMenuPlacement(), UI_MenuPopper::BELOW);
    EXPECT_EQ(button.getValue(), &list);
    EXPECT_EQ(button.getMenu()->getValue(), &list);
}

// Items made by the strip: look kinds, value, command and the menu-item
// mark; selectItem sets the strip's own value.
TEST_F(SIMenus, FixedItems)
{
    const struct
    {
        int kind, type, expected;
    } kinds[] = {{0, 0, SI_Looks::MENU_ITEM},   {0, 2, SI_Looks::MENU_TOGGLE},
                 {0, 4, SI_Looks::MENU_ITEM},   {SI_Looks::BUTTON, 2, SI_Looks::BUTTON}};
    for (const auto &row : kinds)
        EXPECT_EQ(SI_MenuStrip::getItemLookKind(row.kind, row.type), row.expected);

    UI_Value chosen(0);
    SI_MenuStrip strip(&chosen, -1);
    CMD_Command command("Cut", "Test", CMD_Command::INTERP_MESSAGE, "ui_action cut", false);
    UI_Value toggle(0);
    SI_Button *cut = strip.addItem("Cut", &command, UI_Button::PUSH, 0, nullptr, 0, 0);
    strip.addSeparator();
    SI_Button *show = strip.addItem("Show", nullptr, UI_Button::TOGGLE, 0, &toggle, 0, 0);
    SI_Button *icon = strip.addIconItem("No Such Icon Set", nullptr);
    ASSERT_EQ(strip.getNumChildren(), 4);
    EXPECT_EQ(strip.getItem(0), cut);
    EXPECT_EQ(strip.getItem(1), nullptr);
    EXPECT_EQ(cut->getCommand(), &command);
    EXPECT_TRUE(cut->isMenuItem());
    EXPECT_EQ(show->getValue(), &toggle);
    EXPECT_STREQ(textOf(show), "Show");
    EXPECT_EQ(icon->getLook(), nullptr) << "an unknown icon set gives no look";

    Notices heard;
    chosen.addInterest(&heard, static_cast<UI_EventMethod>(&Notices::onChange));
    strip.selectItem(show);
    EXPECT_EQ(chosen.getInt(), 2);
    SI_Button stranger("x", 0, 0, 0, 0, 0, 2, 1);
    strip.selectItem(&stranger);
    EXPECT_EQ(chosen.getInt(), 2);
    dispatch();
    EXPECT_EQ(heard.myReasons, std::vector<int>{UI_VALUE_CHANGED});
    chosen.removeInterest(&heard);

    // Removing an item clears its mark.
    strip.removeChild(cut);
    EXPECT_FALSE(cut->isMenuItem());
    delete cut;
}

// The bar's eight forms: added or inserted in order, text or icon looks,
// strips given or made for lists; getMenu answers menu buttons only.
TEST_F(SIMenus, MenuBarForms)
{
    TEST_List list({"x"});
    SI_MenuBar bar(true);
    EXPECT_TRUE(bar.getSwitchOnHover());
    ASSERT_NE(bar.getLayout(), nullptr);
    EXPECT_EQ(bar.getLayout()->getSpacing(), 1);
    auto *file = bar.addMenu("File", new SI_MenuStrip(-1), SI_Looks::MENU_BUTTON, 1);
    auto *dyn = bar.addDynMenu("Layouts", &list, SI_Looks::MENU_BUTTON, 0);
    auto *first = bar.insertMenu(0, "Edit", new SI_MenuStrip(-1), SI_Looks::MENU_BUTTON, 0);
    auto *dynFirst = bar.insertDynMenu(0, "Recent", &list, SI_Looks::MENU_BUTTON, 0);
    auto *icon = bar.addIconMenu(nullptr, "No Such Icon Set", new SI_MenuStrip(-1),
                                 SI_Looks::MENU_BUTTON, 1);
    auto *dynIcon = bar.addDynIconMenu(nullptr, "No Such Icon Set", &list,
                                       SI_Looks::MENU_BUTTON, 1);
    auto *iconAt = bar.insertIconMenu(1, "Tools", "No Such Icon Set", new SI_MenuStrip(-1),
                                      SI_Looks::MENU_BUTTON, 0);
    auto *dynIconAt = bar.insertDynIconMenu(2, "Help", "No Such Icon Set", &list,
                                            SI_Looks::MENU_BUTTON, 0);
    std::vector<UI_Feel *> expected = {dynFirst, iconAt, dynIconAt, first, file, dyn, icon,
                                       dynIcon};
    EXPECT_EQ(children(bar), expected);
    for (int i = 0; i < bar.getNumChildren(); ++i)
        EXPECT_EQ(bar.getMenu(i), bar.getChild(i));
    EXPECT_EQ(bar.getMenu(8), nullptr);
    EXPECT_STREQ(textOf(file), "File");
    EXPECT_TRUE(file->getShowIndicator());
    EXPECT_TRUE(file->getIndicatorWidens());
    EXPECT_FALSE(first->getShowIndicator());
    EXPECT_EQ(dyn->getValue(), &list);
    EXPECT_EQ(dyn->getMenu()->getValue(), &list);
    EXPECT_STREQ(textOf(dyn), "Layouts");
    EXPECT_EQ(icon->getLook(), nullptr) << "an unknown icon set gives an icon menu no look";
    EXPECT_FALSE(icon->getIndicatorWidens());
    EXPECT_NE(iconAt->getLook(), nullptr) << "with a label the look has its text";
    bar.addChild(new SI_Separator(true));
    EXPECT_EQ(bar.getMenu(8), nullptr);

    // A marker adds 5 to a natural width up to 30, 7 beyond.
    int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    file->setShowIndicator(false);
    file->getNaturalSize(w0, h0);
    file->setShowIndicator(true);
    file->getNaturalSize(w1, h1);
    EXPECT_EQ(w1 - w0, w0 <= 30 ? 5 : 7);
}

// The inset menu button shows the chosen label; an unknown icon set leaves
// it without an icon.
TEST_F(SIMenus, InsetMenuButton)
{
    TEST_List list({"Small", "Large"});
    UI_Value group(0);
    SI_InsetMenuButton inset("Size", "No Such Icon Set", &list, &group, 0, 0);
    EXPECT_EQ(inset.getIconLook(), nullptr);
    ASSERT_NE(inset.getLabelLook(), nullptr);
    int w = 0, h = 0;
    inset.getNaturalSize(w, h);
    EXPECT_GT(w, 0);
    EXPECT_EQ(group.getInt(), w) << "the width group is seeded";
    EXPECT_EQ(inset.getMenu()->getValue(), &list);
    EXPECT_EQ(inset.getMenuPlacement(), UI_MenuPopper::BELOW);
}

namespace {

// The option menus drawn into the drawing fixture's window.
class SIMenusDrawn : public SI_WidgetFixture
{
protected:
    std::vector<unsigned long> drawn(UI_Feel &feel)
    {
        feel.setGeometry(0, 0, W, H);
        feel.setOpen(true);
        beginWhite();
        feel.draw(*r);
        return endAndRead();
    }
};

} // namespace

// An option menu shows the chosen item's label; an index out of range
// shows what an option menu without a list shows: no label.
TEST_F(SIMenusDrawn, OptionMenuShowsTheChosenLabel)
{
    TEST_List list({"Small", "Large"});
    SI_OptionMenuButton option(&list, SI_Looks::OPTION_MENU_BUTTON);
    std::vector<unsigned long> small = drawn(option);
    list.setInt(1);
    std::vector<unsigned long> large = drawn(option);
    list.setInt(2);
    std::vector<unsigned long> outOfRange = drawn(option);
    SI_OptionMenuButton bare(static_cast<SI_MenuStrip *>(nullptr), SI_Looks::OPTION_MENU_BUTTON);
    std::vector<unsigned long> none = drawn(bare);
    ASSERT_EQ(small.size(), size_t(W * H));
    EXPECT_NE(small, large);
    EXPECT_NE(small, outOfRange);
    EXPECT_EQ(outOfRange, none);
    // The label takes pixels the empty one leaves as they were.
    int differing = 0;
    for (size_t i = 0; i < small.size(); ++i)
        differing += small[i] != none[i];
    EXPECT_GT(differing, 10);
}

// The inset menu button shows the chosen label in place of its own, and
// no label for an index out of range.
TEST_F(SIMenusDrawn, InsetMenuButtonShowsTheChosenLabel)
{
    TEST_List list({"Small", "Large"});
    SI_InsetMenuButton inset("Size", "No Such Icon Set", &list, nullptr, 0, 0);
    std::vector<unsigned long> small = drawn(inset);
    list.setInt(1);
    std::vector<unsigned long> large = drawn(inset);
    list.setInt(-1);
    std::vector<unsigned long> outOfRange = drawn(inset);
    TEST_List empty({});
    SI_InsetMenuButton blank(nullptr, "No Such Icon Set", &empty, nullptr, 0, 0);
    std::vector<unsigned long> none = drawn(blank);
    EXPECT_NE(small, large);
    EXPECT_NE(small, outOfRange);
    EXPECT_EQ(outOfRange, none);
}
