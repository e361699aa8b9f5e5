// The node menus: the grid's shape, its tabs and pages, the Shift and Ctrl
// modes with the filters of the six variants, the text menu list and the
// icon strip of one group, and rebuilding after the groups changed; on a
// running X server.

#include "COPUI_AttributesList.h"
#include "COPUI_Looks.h"
#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"
#include "COPUI_NodeMenuIconButton.h"
#include "COPUI_NodeMenuIconStrip.h"
#include "COPUI_NodeMenuList.h"
#include "COPUI_NodeMenuStripAll.h"
#include "COPUI_NodeMenuStripInput.h"
#include "COPUI_NodeMenuStripInsert.h"
#include "COPUI_NodeMenuStripNoInputs.h"
#include "COPUI_NodeMenuStripNone.h"
#include "COPUI_NodeMenuStripOutput.h"
#include "COPUI_WidgetTestSupport.h"
#include "COP_TestNodes.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "RE_Event.h"
#include "SI_ButtonStrip.h"
#include "SI_Icons.h"
#include "SI_Label.h"
#include "SI_TestSupport.h"
#include "UI_MenuPopper.h"
#include "UI_Value.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

class COPUINodeMenus : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        // name, label, inputs min/max, outputs min/max, flags
        COPaddTestType<COP_TestFilter>("tsrc", "Src", 0, 0, 1, 1);
        COPaddTestType<COP_TestFilter>("tfilt", "Filt", 1, 1, 1, 1);
        COPaddTestType<COP_TestFilter>("tmerge", "Join", 0, -1, 1, 1,
                                       OP_Operator::FLAG_GROWABLE);
        COPaddTestType<COP_TestFilter>("tthree", "Three", 1, 3, 1, 1);
        COPaddTestType<COP_TestFilter>("ttwo", "Two", 2, 2, 1, 1);
        COPaddTestType<COP_TestFilter>("tfour", "Four", 1, 4, 1, 1);
        COPaddTestType<COP_TestFilter>("tout", "Out", 1, 1, 0, 0);
        COPaddTestType<COP_TestFilter>("tgrow", "Grow", 0, 4, 1, 1,
                                       OP_Operator::FLAG_GROWABLE);
        ASSERT_TRUE(COPUI_AttributesList::start());
        ASSERT_TRUE(COPUI_Looks::start());
        ASSERT_TRUE(COPUI_NodeMenuGroup::start());
        groups = COPUI_NodeMenuGroup::get();
        groups->setActive(true);
        myPrinted = change([](PREF_Group &root) {
            const char *types[] = {"tsrc", "tfilt", "tmerge", "tthree",
                                   "ttwo", "tfour", "tout",   "tgrow"};
            for (int i = 0; i < 8; ++i)
                set(root, ("Test/" + std::to_string(i + 1)).c_str(), types[i]);
            set(root, "Empty/Icon", "Node Menu/Empty");
        });
    }
    void TearDown() override
    {
        COPUI_NodeMenuGroup::stop();
        COPUI_Looks::stop();
        COPUI_AttributesList::stop();
        COPUI_WidgetFixture::TearDown();
    }

    static std::string change(const std::function<void(PREF_Group &)> &edit)
    {
        return COPUIeditMenuGroups(edit);
    }
    static void set(PREF_Group &root, const char *path, const char *text)
    {
        COPUIsetPref(root, path, text);
    }
    int indexOf(const char *name) const
    {
        for (int i = 0; i < groups->getNumGroups(); ++i)
            if (std::string(groups->getGroup(i)->getName()) == name)
                return i;
        return -1;
    }
    // "label" for an enabled item, "-label" for a disabled one, of the
    // page's items (blanks left out).
    static std::string states(UI_Feel *page)
    {
        std::string out;
        auto *container = dynamic_cast<UI_Container *>(page);
        for (int i = 0; container && i < container->getNumChildren(); ++i)
        {
            UI_Feel *item = container->getChild(i);
            const char *text = textOf(item);
            if (!text || !*text)
                continue;
            out += std::string(item->isEnabled() ? "" : "-") + text + " ";
        }
        return out;
    }
    // A node of the type with inputs 0 and 2 fed.
    OP_Node *nodeFedAt0And2(const char *type)
    {
        OP_Node *node = makeNode(type, "current");
        OP_Node *a = makeNode("tsrc", "a");
        OP_Node *b = makeNode("tsrc", "b");
        if (!node || !a || !b)
            return nullptr;
        EXPECT_TRUE(node->setInput(0, a, 0));
        EXPECT_TRUE(node->setInput(2, b, 0));
        return node;
    }
    static RE_Event event(unsigned state, int type = RE_Event::ENTER)
    {
        return RE_Event(MSG_Address(), type, nullptr, state, 0, 0);
    }

    COPUI_NodeMenuGroup *groups = nullptr;
    // What the first rebuild printed: the defaults' missing types.
    std::string myPrinted;
};

} // namespace

// (groups, largest item count) -> (tab rows, tabs per row, item rows).
TEST(COPUINodeMenuShape, TableOfShapes)
{
    struct Case
    {
        int n, m, rows, columns, itemRows;
    } cases[] = {
        {11, 100, 2, 6, 17},  // the defaults: two rows of six
        {11, 143, 2, 6, 24},  // (13 + 1) / 11 is below 4/3
        {11, 154, 1, 11, 14}, // (14 + 1) / 11 reaches it at once
        {3, 9, 1, 3, 3},      // 4 / 3 in single precision counts as reached
        {3, 3, 2, 2, 2},
        {12, 10, 3, 4, 3},
        {1, 0, 2, 1, 0},
        {1, 5, 1, 1, 5},
        {0, 5, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        int rows, columns, itemRows;
        COPUI_NodeMenuStrip::computeShape(c.n, c.m, rows, columns, itemRows);
        EXPECT_EQ(rows, c.rows) << c.n << " " << c.m;
        EXPECT_EQ(columns, c.columns) << c.n << " " << c.m;
        EXPECT_EQ(itemRows, c.itemRows) << c.n << " " << c.m;
    }
}

// The grid of the groups: one tab per group in menu order plus blank ones
// up to full rows, Favorites selected, one page per group filled up with
// blank disabled buttons, every button as wide as the widest.
TEST_F(COPUINodeMenus, GridOfTabsAndPages)
{
    COPUI_NodeMenuStripAll strip(true, true, -1);
    EXPECT_EQ(strip.getNumChildren(), 0);
    strip.updateColumns();
    ASSERT_EQ(strip.getNumChildren(), 3);
    const int n = groups->getNumGroups();
    ASSERT_EQ(n, 13);  // the defaults, Test and Empty
    int m = 0;
    for (int i = 0; i < n; ++i)
        m = std::max(m, groups->getGroup(i)->getNumItems());
    int rows, columns, itemRows;
    COPUI_NodeMenuStrip::computeShape(n, m, rows, columns, itemRows);

    SI_ButtonStrip *tabs = strip.getTabStrip();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->getNumChildren(), rows * columns);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_STREQ(textOf(tabs->getChild(i)), groups->getGroup(i)->getName()) << i;
        EXPECT_TRUE(tabs->getChild(i)->isEnabled()) << i;
    }
    for (int i = n; i < rows * columns; ++i)
    {
        EXPECT_STREQ(textOf(tabs->getChild(i)), "") << i;
        EXPECT_FALSE(tabs->getChild(i)->isEnabled()) << i;
    }
    EXPECT_EQ(strip.getSelectedGroupValue()->getInt(), indexOf("Favorites"));

    ASSERT_EQ(int(strip.getPages().size()), n);
    auto *empty = dynamic_cast<UI_Container *>(strip.getPages()[indexOf("Empty")]);
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->getNumChildren(), columns * itemRows);
    EXPECT_EQ(states(empty), "");
    for (int i = 0; i < empty->getNumChildren(); ++i)
        EXPECT_FALSE(empty->getChild(i)->isEnabled());
    UI_Feel *test = strip.getPages()[indexOf("Test")];
    EXPECT_EQ(states(test), "Filt Four Grow Join Out Src Three Two ");
    auto *page = dynamic_cast<UI_Container *>(test);
    COPUI_NodeMenuGroupList *list = groups->findGroup("Test");
    for (int j = 0; j < list->getNumItems(); ++j)
    {
        auto *item = dynamic_cast<UI_Button *>(page->getChild(j));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getCommand(), list->getItemCommand(j)) << j;
        EXPECT_NE(item->getCommand(), nullptr) << j;
        EXPECT_TRUE(item->isMenuItem());
    }

    // One width for every button of the menu.
    const int width = strip.getWidthValue()->getInt();
    EXPECT_GT(width, 0);
    auto checkWidths = [width](UI_Container *c) {
        for (int i = 0; i < c->getNumChildren(); ++i)
        {
            int w, h;
            c->getChild(i)->getNaturalSize(w, h);
            EXPECT_EQ(w, width) << textOf(c->getChild(i));
        }
    };
    checkWidths(tabs);
    for (UI_Feel *p : strip.getPages())
        checkWidths(dynamic_cast<UI_Container *>(p));
    for (int i = 0; i < n; ++i)
    {
        int w, h;
        std::unique_ptr<LO_Look> look(
            COPUI_Looks::get()->createLook(0, groups->getGroup(i)->getName()));
        look->getNaturalSize(w, h);
        EXPECT_LE(w, width);
    }
}

// Shift over a node with inputs 0 and 2 fed enables only types that can
// take its place; the next event without Shift gives the normal filter
// back. Without a node Shift enables every type in every variant.
TEST_F(COPUINodeMenus, ShiftReplacesOnlyWhatFits)
{
    OP_Node *node = nodeFedAt0And2("tfour");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getNumConnectedInputs(), 2u);
    const int test = indexOf("Test");
    struct Case
    {
        const char *what;
        std::function<COPUI_NodeMenuStrip *()> make;
        const char *normal;
    } cases[] = {
        {"All", [] { return new COPUI_NodeMenuStripAll(true, true, -1); },
         "Filt Four Grow Join Out Src Three Two "},
        {"Input", [] { return new COPUI_NodeMenuStripInput(true, true, -1); },
         "Filt Four Grow Join -Out Src Three Two "},
        {"Insert", [] { return new COPUI_NodeMenuStripInsert(true, true, -1); },
         "Filt Four Grow Join -Out -Src Three Two "},
        {"NoInputs", [] { return new COPUI_NodeMenuStripNoInputs(true, true, -1); },
         "-Filt -Four -Grow -Join -Out Src -Three -Two "},
        {"None", [] { return new COPUI_NodeMenuStripNone(true, true, -1); },
         "-Filt -Four -Grow -Join -Out -Src -Three -Two "},
        {"Output", [] { return new COPUI_NodeMenuStripOutput(true, true, -1); },
         "Filt Four Grow Join Out -Src Three Two "},
    };
    // Another type, the same output counts, room for input 2.
    const char *const shifted = "-Filt -Four Grow Join -Out -Src Three -Two ";
    const char *const everything = "Filt Four Grow Join Out Src Three Two ";
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<COPUI_NodeMenuStrip> strip(c.make());
        strip->setNode(node);
        strip->updateColumns();
        UI_Feel *page = strip->getPages()[test];
        EXPECT_EQ(states(page), c.normal);

        RE_Event shift = event(RE_Event::SHIFT_KEY);
        strip->updateModifierMode(&shift);
        EXPECT_TRUE(strip->isShiftMode());
        EXPECT_EQ(states(page), shifted);

        // The first event without Shift that reaches the menu.
        RE_Event plain = event(0, RE_Event::KEY_RELEASE);
        strip->handleMessage(&plain);
        EXPECT_EQ(strip->getModifierMode(), 0);
        EXPECT_EQ(states(page), c.normal);

        strip->setNode(nullptr);
        strip->updateModifierMode(&shift);
        EXPECT_EQ(states(page), everything);
        strip->updateModifierMode(nullptr);
        strip->setNode(node);
    }
}

// The mode an event gives by what is allowed, and the custom group items
// (no type) per variant and mode.
TEST_F(COPUINodeMenus, ModesAndCustomItems)
{
    struct ModeCase
    {
        bool ctrl, shift;
        unsigned state;
        int mode;
    } modes[] = {
        {true, true, 0, 0},
        {true, true, RE_Event::SHIFT_KEY, 1},
        {true, true, RE_Event::CTRL_KEY, 2},
        {true, true, RE_Event::SHIFT_KEY | RE_Event::CTRL_KEY, 1},
        {true, false, RE_Event::SHIFT_KEY | RE_Event::CTRL_KEY, 2},
        {true, false, RE_Event::SHIFT_KEY, 0},
        {false, true, RE_Event::CTRL_KEY, 0},
        {false, false, RE_Event::SHIFT_KEY | RE_Event::CTRL_KEY, 0},
    };
    for (const ModeCase &c : modes)
    {
        COPUI_NodeMenuStripAll all(c.ctrl, c.shift, -1);
        COPUI_NodeMenuStripInsert insert(c.ctrl, c.shift, -1);
        insert.setCtrlAllowed(c.ctrl);
        RE_Event e = event(c.state);
        all.updateModifierMode(&e);
        insert.updateModifierMode(&e);
        EXPECT_EQ(all.getModifierMode(), c.mode) << c.ctrl << c.shift << " " << c.state;
        // Ctrl never changes the mode of the insert menu.
        EXPECT_EQ(insert.getModifierMode(), c.mode == 2 ? 0 : c.mode)
            << c.ctrl << c.shift << " " << c.state;
    }
    {
        // Forbidding the current mode ends it.
        COPUI_NodeMenuStripAll all(true, true, -1);
        RE_Event e = event(RE_Event::CTRL_KEY);
        all.updateModifierMode(&e);
        EXPECT_EQ(all.getModifierMode(), 2);
        all.setCtrlAllowed(false);
        EXPECT_EQ(all.getModifierMode(), 0);
        all.setModifierMode(1);
        all.setShiftAllowed(false);
        EXPECT_EQ(all.getModifierMode(), 0);
    }

    // Custom group items: All always, None only with Shift, never the rest.
    struct CustomCase
    {
        const char *what;
        std::function<COPUI_NodeMenuStrip *()> make;
        bool normal, shift, ctrl;
    } customs[] = {
        {"All", [] { return new COPUI_NodeMenuStripAll(true, true, -1); }, true, true, true},
        {"None", [] { return new COPUI_NodeMenuStripNone(true, true, -1); }, false, true, false},
        {"Input", [] { return new COPUI_NodeMenuStripInput(true, true, -1); }, false, false,
         false},
        {"Insert", [] { return new COPUI_NodeMenuStripInsert(true, true, -1); }, false, false,
         false},
        {"NoInputs", [] { return new COPUI_NodeMenuStripNoInputs(true, true, -1); }, false,
         false, false},
        {"Output", [] { return new COPUI_NodeMenuStripOutput(true, true, -1); }, false, false,
         false},
    };
    for (const CustomCase &c : customs)
    {
        std::unique_ptr<COPUI_NodeMenuStrip> strip(c.make());
        EXPECT_EQ(strip->acceptsOperator(nullptr), c.normal) << c.what;
        strip->setModifierMode(1);
        EXPECT_EQ(strip->acceptsOperator(nullptr), c.shift) << c.what;
        strip->setModifierMode(2);
        EXPECT_EQ(strip->acceptsOperator(nullptr), c.ctrl) << c.what;
    }
}

// Showing again only re-evaluates; a change of the groups drops the grid,
// and the next showing builds it anew with Favorites selected. The groups
// themselves are rebuilt only by the change (each rebuild reports the
// defaults' missing types).
TEST_F(COPUINodeMenus, RebuildAfterPreferenceChange)
{
    COPUI_NodeMenuStripAll strip(true, true, -1);
    testing::internal::CaptureStdout();
    strip.updateColumns();
    const std::vector<UI_Feel *> pages = strip.getPages();
    strip.getSelectedGroupValue()->setInt(indexOf("Test"));
    strip.getSelectedGroupValue()->changed(nullptr, 1);
    for (int i = 0; i < 5; ++i)
        strip.updateColumns();
    COPUI_NodeMenuList list("Test");
    for (int i = 0; i < 5; ++i)
        list.getNumItems();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(strip.getPages(), pages);
    EXPECT_EQ(strip.getSelectedGroupValue()->getInt(), indexOf("Test"));

    const std::string printed = change([](PREF_Group &root) { set(root, "Test/9", "tsrc"); });
    EXPECT_EQ(printed, myPrinted);
    EXPECT_NE(printed, "");
    EXPECT_EQ(strip.getNumChildren(), 0);
    EXPECT_TRUE(strip.getPages().empty());
    strip.updateColumns();
    ASSERT_EQ(int(strip.getPages().size()), groups->getNumGroups());
    EXPECT_EQ(strip.getSelectedGroupValue()->getInt(), indexOf("Favorites"));
    EXPECT_EQ(states(strip.getPages()[indexOf("Test")]),
              "Filt Four Grow Join Out Src Src Three Two ");
}

// Drawn, an icon button keeps its label in view: the icon at the top and,
// under it, every pixel of the label as the text look draws it alone.
TEST_F(COPUINodeMenus, IconButtonDrawsItsLabelUnderItsIcon)
{
    SIregisterPicture("Nodes/unknown.tiff", 12, 8, 255, 0, 0);
    UI_Value width(0);
    COPUI_NodeMenuIconButton button("Src", &width, nullptr, false);
    ASSERT_NE(button.getIconLook(), nullptr);
    int w = 0, h = 0;
    button.getNaturalSize(w, h);
    ASSERT_LE(w, W);
    ASSERT_LE(h, H);
    button.setGeometry(0, 0, w, h);
    button.setOpen(true);
    beginWhite();
    button.draw(*r);
    const std::vector<unsigned long> drawn = endAndRead();
    beginWhite();
    button.getLook()->setState(true, false, false, false, false, false);
    button.getLook()->draw(r, 0, 0, w, h, nullptr);
    const std::vector<unsigned long> alone = endAndRead();
    ASSERT_EQ(drawn.size(), size_t(W * H));
    ASSERT_EQ(alone.size(), size_t(W * H));

    const unsigned long red = pixelOf(UT_Color(UT_Color::RGB, 1, 0, 0));
    int iconPixels = 0, iconBottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(drawn, x, y) == red)
            {
                ++iconPixels;
                iconBottom = y;
            }
    EXPECT_EQ(iconPixels, 12 * 8);
    // The label's ink: what the text look alone draws inside its bevel
    // other than its background.
    const unsigned long background = at(alone, 3, 3);
    int ink = 0, hidden = 0, overIcon = 0;
    for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x)
            if (at(alone, x, y) != background)
            {
                ++ink;
                hidden += at(drawn, x, y) != at(alone, x, y);
                overIcon += y <= iconBottom;
            }
    EXPECT_GT(ink, 10);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(overIcon, 0);
}

// The text menu list of one group and the icon strip of one group.
TEST_F(COPUINodeMenus, ListAndIconStrip)
{
    COPUI_NodeMenuList test("Test");
    COPUI_NodeMenuGroupList *group = groups->findGroup("Test");
    ASSERT_EQ(test.getGroup(), group);
    ASSERT_EQ(test.getNumItems(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_STREQ(test.getItemLabel(i), group->getItemLabel(i));
        EXPECT_EQ(test.getItemCommand(i), group->getItemCommand(i));
        EXPECT_TRUE(test.isItemEnabled(i));
    }
    EXPECT_EQ(test.getItemCommand(8), nullptr);

    COPUI_NodeMenuList empty("Empty");
    ASSERT_EQ(empty.getNumItems(), 1);
    EXPECT_STREQ(empty.getItemLabel(0), "<No Nodes In Group>");
    EXPECT_TRUE(empty.isItemEnabled(0));
    EXPECT_EQ(empty.getItemCommand(0), nullptr);

    COPUI_NodeMenuList unknown("No Such Group");
    EXPECT_EQ(unknown.getNumItems(), 0);
    EXPECT_EQ(unknown.getItemLabel(0), nullptr);
    EXPECT_EQ(unknown.getItemCommand(0), nullptr);

    COPUI_NodeMenuIconStrip plugins("Plugins", -1);
    ASSERT_EQ(plugins.getNumChildren(), 1);
    auto *label = dynamic_cast<SI_Label *>(plugins.getChild(0));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(textOf(label), "<No Plugins Nodes>");
    COPUI_NodeMenuIconStrip none("No Such Group", -1);
    EXPECT_EQ(none.getNumChildren(), 0);

    COPUI_NodeMenuIconStrip icons("Test", -1);
    ASSERT_EQ(icons.getNumChildren(), 8);
    int widest = 0;
    for (int i = 0; i < 8; ++i)
    {
        auto *button = dynamic_cast<COPUI_NodeMenuIconButton *>(icons.getChild(i));
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(textOf(button), group->getItemLabel(i));
        EXPECT_EQ(button->getCommand(), group->getItemCommand(i));
        EXPECT_TRUE(button->hasIcon());
        EXPECT_NE(button->getIconLook(), nullptr);
        EXPECT_TRUE(button->isEnabled());
        int tw, th, iw, ih;
        button->getLook()->getNaturalSize(tw, th);
        button->getIconLook()->getNaturalSize(iw, ih);
        widest = std::max({widest, tw, iw + 2});
        int w, h;
        button->getNaturalSize(w, h);
        EXPECT_EQ(h, th + ih + 2);
    }
    for (int i = 0; i < 8; ++i)
    {
        int w, h;
        icons.getChild(i)->getNaturalSize(w, h);
        EXPECT_EQ(w, widest) << i;
    }
    COPUI_NodeMenuIconButton blank("", icons.getWidthValue(), nullptr, false);
    EXPECT_FALSE(blank.hasIcon());
    EXPECT_FALSE(blank.isEnabled());

    // A change of the groups rebuilds the icon strip at once.
    change([](PREF_Group &root) { set(root, "Test/9", "tsrc"); });
    EXPECT_EQ(icons.getNumChildren(), 9);
}

namespace {

// The editor that pops a node menu up: records the requests that reach it.
class TEST_Editor : public UI_Feel
{
public:
    TEST_Editor() : UI_Feel(nullptr, 100, 30) {}
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (std::string(msg->getTypeName()) == "op_action")
        {
            UT_CharString text;
            msg->saveToString(text);
            heard.push_back(text.buffer() ? text.buffer() : "");
            return nullptr;
        }
        return UI_Feel::handleMessage(msg);
    }
    std::vector<std::string> heard;
};

// The offset of a windowless feel in the window of the strip it lies in.
void
offsetIn(UI_Feel *feel, const UI_Feel *strip, int &x, int &y)
{
    x = y = 0;
    for (UI_Feel *f = feel; f && f != strip; f = f->getParent())
    {
        x += f->getPlacedX();
        y += f->getPlacedY();
    }
}

} // namespace

// Popped up over an editor with Shift held, the menu opens in the Shift
// mode with the grid built; releasing over an item runs its "Create "
// command with the releasing event's keys, and the editor receives the
// creation request with the Ctrl and Shift state.
TEST_F(COPUINodeMenus, ChoosingAnItemReachesTheEditor)
{
    UI_Container top(nullptr, nullptr, 300, 100);
    top.setPosition(100, 100);
    auto *window = new TEST_TopWindow(top.getAddress(), 100, 100, 300, 100);
    top.setWindow(window);
    auto *editor = new TEST_Editor();
    editor->setGeometry(10, 10, 100, 30);
    top.addChild(editor);
    top.setOpen(true);

    COPUI_NodeMenuStripAll strip(true, true, -1);
    UI_MenuPopper popper(editor, UI_MenuPopper::AT_POINTER);
    RE_Event press(MSG_Address(), RE_Event::RIGHT_PRESS, nullptr,
                   RE_Event::RIGHT_BUTTON | RE_Event::SHIFT_KEY, 20, 10);
    UI_Feel::setCurrentButton(RE_Event::RIGHT_PRESS);
    strip.setNode(nullptr);
    strip.updateModifierMode(&press);
    popper.popup(&strip, press);
    ASSERT_TRUE(strip.isOpen());
    EXPECT_TRUE(strip.isShiftMode());
    ASSERT_EQ(int(strip.getPages().size()), groups->getNumGroups());

    // The tabs lie in rows of equal tabs.
    strip.layout();
    SI_ButtonStrip *tabs = strip.getTabStrip();
    int m = 0;
    for (int i = 0; i < groups->getNumGroups(); ++i)
        m = std::max(m, groups->getGroup(i)->getNumItems());
    int rows, columns, itemRows;
    COPUI_NodeMenuStrip::computeShape(groups->getNumGroups(), m, rows, columns, itemRows);
    ASSERT_EQ(tabs->getNumChildren(), rows * columns);
    const int tabWidth = tabs->getChild(0)->getPlacedWidth();
    const int tabHeight = tabs->getChild(0)->getPlacedHeight();
    EXPECT_GT(tabWidth, 0);
    for (int i = 0; i < tabs->getNumChildren(); ++i)
    {
        UI_Feel *tab = tabs->getChild(i);
        EXPECT_EQ(tab->getPlacedWidth(), tabWidth) << i;
        EXPECT_EQ(tab->getPlacedX() - tabs->getChild(i % columns)->getPlacedX(), 0) << i;
        // Row r lies r tab heights from the first.
        EXPECT_EQ(std::abs(tab->getPlacedY() - tabs->getChild(0)->getPlacedY()),
                  (i / columns) * tabHeight)
            << i;
        if (i % columns)
        {
            EXPECT_GT(tab->getPlacedX(), tabs->getChild(i - 1)->getPlacedX()) << i;
        }
    }

    // Show the Test page and release over its first item, "Filt".
    strip.getSelectedGroupValue()->setInt(indexOf("Test"));
    strip.getSelectedGroupValue()->changed(nullptr, 1);
    SIdispatch();
    strip.layout();
    auto *page = dynamic_cast<UI_Container *>(strip.getPages()[indexOf("Test")]);
    ASSERT_NE(page, nullptr);
    UI_Feel *item = page->getChild(0);
    ASSERT_STREQ(textOf(item), "Filt");
    int x, y;
    offsetIn(item, &strip, x, y);
    auto at = [&](int type, unsigned state) {
        RE_Event event(MSG_Address(), type, strip.getOwnWindow(), state, x + 3, y + 3);
        delete strip.handleMessage(&event);
    };
    at(RE_Event::MOTION, RE_Event::RIGHT_BUTTON | RE_Event::CTRL_KEY);
    EXPECT_EQ(strip.getCurrentItem(), item);
    at(RE_Event::RIGHT_RELEASE, RE_Event::CTRL_KEY);
    SIdispatch();
    ASSERT_EQ(editor->heard.size(), 1u);
    EXPECT_EQ(editor->heard[0], "createnode tfilt true false");
    popper.popdown();
    EXPECT_FALSE(strip.isOpen());
    UI_Feel::setCurrentButton(RE_Event::NONE);
}

// A group's "Icon" and "IconPath" define an icon set of the theme whose
// Normal picture is the file; an icon without a path defines none.
TEST_F(COPUINodeMenus, GroupIconsDefineIconSets)
{
    ASSERT_NE(SI_Icons::get(), nullptr);
    change([](PREF_Group &root) {
        set(root, "Iconic/Icon", "Node Menu/Iconic");
        set(root, "Iconic/IconPath", "iconic.png");
    });
    SIdispatch();
    COPUI_NodeMenuGroupList *iconic = groups->findGroup("Iconic");
    ASSERT_NE(iconic, nullptr);
    EXPECT_EQ(iconic->getNumItems(), 0);
    EXPECT_TRUE(SI_Icons::get()->hasIcon("Node Menu/Iconic"));
    UT_CharString normal;
    PREF_Value *value = PREF_Manager::get()->findValue(
        "User Interface/UI Themes/Current Icons/Node Menu/Iconic/Normal");
    ASSERT_NE(value, nullptr);
    value->getString(normal);
    EXPECT_STREQ(normal.buffer(), "iconic.png");
    EXPECT_EQ(PREF_Manager::get()->findValue(
                  "User Interface/UI Themes/Current Icons/Node Menu/Iconic/Located"),
              nullptr);
    // "Empty" has an icon name only.
    EXPECT_STREQ(groups->findGroup("Empty")->getIcon(), "Node Menu/Empty");
    EXPECT_FALSE(SI_Icons::get()->hasIcon("Node Menu/Empty"));
}
