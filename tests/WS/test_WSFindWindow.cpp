// "Find Nodes" and the worksheet's strips on a real X server. The find
// window, opened by the worksheet dock: its size, the criterion row of each
// search kind, the searches run by "Find", and a picked result that selects
// one node and asks the dock to centre on it. The node menu strip: its
// buttons in text and icon mode, a rebuild when "Icon Node Menu" changes,
// and where a node picked in it goes.
#include "COPUI_Action.h"
#include "COPUI_CustomGroups.h"
#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "OP_ActionCreateNode.h"
#include "OP_Action.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Notify.h"
#include "UT_String.h"
#include "WS_DockStripNodeMenu.h"
#include "WS_DockStripToolbar.h"
#include "ws_ViewMenuStrip.h"
#include "WS_DockStripUnderlayColors.h"
#include "SI_ColorPaletteUnderlay.h"
#include "SI_Notify.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_Undo.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "SI_Chooser.h"
#include "SI_Icons.h"
#include "SI_MenuBar.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_TestSupport.h"
#include "UI_Action.h"
#include "UI_Switcher.h"
#include "UI_TestSupport.h"
#include "WS_Dock.h"
#include "WS_DockFixture.h"
#include "WS_Network.h"
#include "WS_NodeFindMenu.h"
#include "WS_NodeFindQuery.h"
#include "WS_NodeFindWindow.h"
#include "WS_Preferences.h"
#include "WS_State.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the find window, the node menu strip, the underlay colours, the toolbar and the default
// layout through the same messages and value changes that a user's input would cause. WSFindWindow
// opens the window through its dock and reads the results; WSStrips builds on it with the node
// menu groups and a strip to test. Messages are handed straight to handleMessage(), while changes
// of values, preferences and state are followed by SIdispatch() so that their notices arrive
// before the checks. Selection and state belong to the shared project and dock, and requests are
// recorded only from the point where a test installs the recorder.
typedef std::vector<std::string> Names;

class WSFindWindow : public WS_DockFixture
{
protected:
    // Sends the dock the find action and returns the window the dock then holds. The action lives
    // on the stack; the reply of handleMessage() belongs to the caller, so it is deleted here, and
    // deleting a null reply does nothing.
    WS_NodeFindWindow *open()
    {
        COPUI_Action find(COPUI_Action::NODE_FIND);
        delete dock->handleMessage(&find);
        return dock->getFindWindow();
    }
    // Acts as a click on a dialog button: CONFIRM_APPLY is "Find" and CONFIRM_CANCEL is "Done".
    static void press(WS_NodeFindWindow *w, int type)
    {
        UI_Action action(type);
        delete w->handleMessage(&action);
    }
    // Returns a sorted copy, so comparisons do not depend on the order of the search. Its
    // positions are therefore not row numbers of the list.
    static Names results(WS_NodeFindWindow *w)
    {
        Names n = w->getQuery()->getEntries();
        std::sort(n.begin(), n.end());
        return n;
    }
    // Picks a menu item as a user would: setInt() stores the index, changed() announces it, and
    // the dispatch lets the window react before the caller looks at it.
    static void choose(WS_NodeFindWindow *w, int menu, int index)
    {
        w->getMenu(menu)->setInt(index);
        w->getMenu(menu)->changed(nullptr, 1);
        SIdispatch();
    }
    // The text of the first label in the criterion row shown.
    static std::string shownRowLabel(WS_NodeFindWindow *w)
    {
        return firstLabel(w->getSwitcher()->getCurrent());
    }
    // Searches depth first and returns the first text that is not empty, so blank labels are
    // passed over. Anything that is neither a label nor a container casts to null and ends the
    // search on that branch with "".
    static std::string firstLabel(UI_Feel *feel)
    {
        if (auto *label = dynamic_cast<SI_Label *>(feel))
            return textOf(label);
        auto *c = dynamic_cast<UI_Container *>(feel);
        for (int i = 0; c && i < c->getNumChildren(); ++i)
        {
            const std::string text = firstLabel(c->getChild(i));
            if (!text.empty())
                return text;
        }
        return "";
    }
    static std::string textOf(SI_Label *label)
    {
        // Building a std::string from a null pointer is undefined, so a label without text counts
        // as empty.
        const char *t = label->getText();
        return t ? t : "";
    }

};

TEST_F(WSFindWindow, OpensOnceAtLeastFourHundredByThreeHundred)
{
    WS_NodeFindWindow *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->getTitle(), "Find Nodes");
    EXPECT_TRUE(w->isOpen());
    // Lower bounds rather than exact sizes: the contents may ask for more.
    EXPECT_GE(w->getRequestedWidth(), 400);
    EXPECT_GE(w->getRequestedHeight(), 300);
    EXPECT_STREQ(w->getButtonLabel(SI_DialogWindow::APPLY), "Find");
    EXPECT_STREQ(w->getButtonLabel(SI_DialogWindow::CANCEL), "Done");
    EXPECT_STREQ(w->getQuery()->getColumnLabel(0), "Search Results : ");
    // A plain window: nothing else is blocked while it is open.
    EXPECT_EQ(w->getWindowStyle(), UI_Window::STYLE_DECORATED);
    EXPECT_EQ(RE_Server::get()->getNumModal(), 0);
    press(w, UI_Action::CONFIRM_CANCEL);
    EXPECT_FALSE(w->isOpen());
    // "Done" closes the window without destroying it: opening it again must give the same object.
    EXPECT_EQ(open(), w);
    EXPECT_TRUE(w->isOpen());
}

TEST_F(WSFindWindow, FindListsTheMatchingChildren)
{
    top->createChild("plate", "Back");
    top->createChild("plate", "bath");
    top->createChild("filter", "BLUR1");
    OP_Node *g = top->createChild("group", "g");
    ASSERT_TRUE(g);
    // A plate one level down. The search covers only the direct children of the shown network, so
    // the pattern "ball" has to find nothing.
    g->createChild("plate", "ball");
    WS_NodeFindWindow *w = open();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(shownRowLabel(w), "Find node(s) named : ");
    // Matching ignores case: "BA*" finds Back and bath but not BLUR1. An empty pattern finds
    // nothing rather than everything.
    struct Case
    {
        const char *pattern;
        Names found;
    } cases[] = {
        {"BA*", {"Back", "bath"}}, {"ba?k", {"Back"}}, {"ball", {}}, {"", {}},
    };
    for (const Case &c : cases)
    {
        w->setPattern(c.pattern);
        press(w, UI_Action::CONFIRM_APPLY);
        EXPECT_EQ(results(w), c.found) << c.pattern;
    }

    // By type: the criterion row changes with the search kind.
    choose(w, WS_NodeFindMenu::SEARCH_TYPE, 1);
    EXPECT_EQ(shownRowLabel(w), "Find nodes of type : ");
    WS_NodeFindMenu *types = w->getMenu(WS_NodeFindMenu::NODE_TYPE);
    // The position of "plate" in the menu depends on the node types present, so it is looked up by
    // name; -1 means it is not there.
    int plate = -1;
    for (int i = 0; i < types->getNumItems(); ++i)
        if (std::string(types->getItemName(i)) == "plate")
            plate = i;
    // Stops here if the type is absent, before -1 is used as a menu index.
    ASSERT_GE(plate, 0);
    choose(w, WS_NodeFindMenu::NODE_TYPE, plate);
    press(w, UI_Action::CONFIRM_APPLY);
    EXPECT_EQ(results(w), (Names{"Back", "bath"}));

    choose(w, WS_NodeFindMenu::SEARCH_TYPE, 3);
    EXPECT_EQ(shownRowLabel(w), "Find nodes which are : ");
    // None of the children has this status, so the search must also clear the two names left from
    // the search by type.
    choose(w, WS_NodeFindMenu::STATUS, 4);
    press(w, UI_Action::CONFIRM_APPLY);
    EXPECT_EQ(results(w), Names{});
}

// A pick selects that node alone and sends the dock "center_on_node".
TEST_F(WSFindWindow, APickSelectsTheNodeAndCentresOnIt)
{
    OP_Node *a = top->createChild("plate", "a");
    OP_Node *b = top->createChild("plate", "b");
    ASSERT_TRUE(a && b);
    // Selects the other node first, so that a pick which merely added b would leave two selected.
    project->getSelection()->add(a->getAddress());
    WS_NodeFindWindow *w = open();
    // The pattern stands for exactly one character, which fits both names.
    w->setPattern("?");
    press(w, UI_Action::CONFIRM_APPLY);
    ASSERT_EQ(results(w), (Names{"a", "b"}));
    // Takes the list in its own order, since the row to pick must be the one displayed and
    // results() has sorted its copy.
    const Names &rows = w->getQuery()->getEntries();
    const int row = int(std::find(rows.begin(), rows.end(), "b") - rows.begin());

    // Installed only now, so opening the window and searching leave no entries and the single one
    // below comes from the pick.
    COPUI_Request::setRecorder(&recorder);
    // The row is made current first, because pick() is given only the 0 and not the row.
    w->getQuery()->setCurrentItem(0, row);
    w->getQuery()->pick(0);
    SIdispatch();
    const std::set<MSG_Address> &selected = project->getSelection()->getAddresses();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(*selected.begin(), b->getAddress());
    ASSERT_EQ(recorder.getEntries().size(), 1u) << recorder.texts();
    EXPECT_EQ(recorder.getEntries()[0].text, "ws_action center_on_node {b}");
    EXPECT_EQ(recorder.getEntries()[0].target, dock->getAddress());
}

// Adds the node menu groups and the creator of the node menu strip to the find window's fixture. A
// test that builds the node menu strip stores it in the member, and TearDown deletes it.
class WSStrips : public WSFindWindow
{
protected:
    void SetUp() override
    {
        WSFindWindow::SetUp();
        if (HasFatalFailure())
            return;
        // Starts the groups before the tests build a strip, whose buttons are compared with them.
        // This can fail fatally too, so the check is repeated.
        startNodeMenuGroups();
        if (HasFatalFailure())
            return;
        creator = DOCK_ChildCreator::findByTag("nodemenu");
        ASSERT_NE(creator, nullptr);
    }
    void TearDown() override
    {
        // The strip was built on the dock, so it goes before the base takes the fixture down. A
        // test that made none leaves null, which delete accepts.
        delete strip;
        WSFindWindow::TearDown();
    }
    // Sets the preference and delivers the notice that follows, so a strip that exists has changed
    // its mode on return. The assertion in here only leaves this function; callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE to stop as well.
    static void setIconMenu(bool on)
    {
        PREF_Group *g = PREF_Manager::get()->findGroup("User Interface/Worksheet");
        ASSERT_NE(g, nullptr);
        // False when it holds that value already.
        g->setBool("Icon Node Menu", on);
        SIdispatch();
    }
    static std::vector<std::string> labels(const WS_DockStripNodeMenu *s)
    {
        std::vector<std::string> out;
        // Copies the characters, not the pointers, so a list taken before a rebuild can still be
        // compared after it.
        for (const char *l : s->getButtonLabels())
            out.emplace_back(l);
        return out;
    }
    // "Import", then the groups the mode shows.
    static std::vector<std::string> expected(bool icons)
    {
        std::vector<std::string> out{"Import"};
        COPUI_NodeMenuGroup *groups = COPUI_NodeMenuGroup::get();
        for (int i = 0; i < groups->getNumGroups(); ++i)
        {
            // In icon mode a group needs an icon of its own: "Favorites" is listed only if "Node
            // Menu/Favorites" exists. In text mode every group except "Favorites" is listed.
            const std::string name = groups->getGroup(i)->getName();
            if (icons ? SI_Icons::get()->hasIcon(UT_CharString(("Node Menu/" + name).c_str()))
                      : name != "Favorites")
                out.push_back(name);
        }
        return out;
    }

    DOCK_ChildCreator *creator = nullptr;
    WS_DockStripNodeMenu *strip = nullptr;
};

TEST_F(WSStrips, NodeMenuFollowsIconNodeMenu)
{
    EXPECT_STREQ(creator->getLabel(), "Node Menu");
    EXPECT_EQ(creator->getFlags(), 0x10000281u);
    // Fixes the preference before the strip is made, so the test does not depend on the value it
    // had.
    ASSERT_NO_FATAL_FAILURE(setIconMenu(false));
    strip = new WS_DockStripNodeMenu(creator, "nodemenu1", dock.get());
    strip->buildItems(false);
    EXPECT_FALSE(strip->getIconMode());
    const std::vector<std::string> text = labels(strip);
    EXPECT_EQ(text, expected(false));
    EXPECT_EQ(std::count(text.begin(), text.end(), "Favorites"), 0);
    ASSERT_GT(text.size(), 2u);
    // One child per label: the bar holds nothing besides the buttons.
    EXPECT_EQ(strip->getBar()->getNumChildren(), int(text.size()));

    // Icon mode shows a group only with its icon set: "Favorites" has
    // none until one is defined.
    ASSERT_NO_FATAL_FAILURE(setIconMenu(true));
    // No buildItems() call here: the strip has to follow the preference from the notice alone.
    EXPECT_TRUE(strip->getIconMode());
    std::vector<std::string> icons = labels(strip);
    EXPECT_EQ(icons, expected(true));
    EXPECT_EQ(std::count(icons.begin(), icons.end(), "Favorites"), 0);
    ASSERT_GT(icons.size(), 1u);
    // Back to text mode first. Setting icon mode while it is already on would change nothing, and
    // the strip would not pick up the new icon.
    ASSERT_NO_FATAL_FAILURE(setIconMenu(false));
    // Registers an 8 by 8 picture under a name of the test's own, which the icon defined next
    // refers to.
    SIregisterPicture("ws_test_group.tiff", 8, 8, 0, 128, 255);
    SI_Icons::defineIcon("Node Menu/Favorites", "ws_test_group.tiff", nullptr, nullptr, nullptr,
                         nullptr, nullptr, UT_Color(UT_Color::RGB, 1, 0, 1));
    ASSERT_NO_FATAL_FAILURE(setIconMenu(true));
    const std::vector<std::string> withFavorites = labels(strip);
    EXPECT_EQ(withFavorites, expected(true));
    EXPECT_EQ(std::count(withFavorites.begin(), withFavorites.end(), "Favorites"), 1);
    // Only "Favorites" was added, so the list grows by exactly one.
    EXPECT_EQ(withFavorites.size(), icons.size() + 1);
    // The buttons of the earlier modes must be gone; if they stayed, the bar would hold more
    // children than labels.
    EXPECT_EQ(strip->getBar()->getNumChildren(), int(expected(true).size()));

    // A notice that leaves the preference as it is rebuilds nothing.
    UI_Feel *first = strip->getBar()->getChild(0);
    // Handed to the strip directly, naming the right group while the value is unchanged. The first
    // button must then remain the same object.
    PREF_Notify same(MSG_Address(), PREF_Notify::GROUP_CHANGE, "User Interface/Worksheet");
    delete strip->handleMessage(&same);
    EXPECT_EQ(strip->getBar()->getChild(0), first);
    ASSERT_NO_FATAL_FAILURE(setIconMenu(false));
    EXPECT_EQ(labels(strip), expected(false));
}

// One selected node of the shown network feeds the new node; two give a
// place; one in another network gives neither.
TEST_F(WSStrips, APickedTypeGoesByTheSelection)
{
    OP_Node *a = top->createChild("plate", "a");
    OP_Node *b = top->createChild("plate", "b");
    OP_Node *g = top->createChild("group", "g");
    ASSERT_TRUE(a && b && g);
    // Lies inside g and not in the network the dock shows.
    OP_Node *inner = g->createChild("plate", "inner");
    ASSERT_NE(inner, nullptr);
    strip = new WS_DockStripNodeMenu(creator, "nodemenu1", dock.get());
    OP_Selection *selection = project->getSelection();
    // The flags tell which words the request must contain. An empty selection asks for a place
    // just as two nodes do; the inner node gives neither word.
    struct Case
    {
        std::vector<OP_Node *> selected;
        bool output, location;
    } cases[] = {
        {{a}, true, false},
        {{a, b}, false, true},
        {{}, false, true},
        {{inner}, false, false},
    };
    COPUI_Request::setRecorder(&recorder);
    for (const Case &c : cases)
    {
        // The selection belongs to the project and outlasts a case, so it is emptied before the
        // next nodes are added.
        selection->clear();
        for (OP_Node *n : c.selected)
            selection->add(n->getAddress());
        recorder.clear();
        OP_ActionCreateNode pick(MSG_Address(), OP_ACTION_CREATE_NODE, "filter",
                                 OP_ActionCreateNode::NO_MODIFIER);
        delete strip->handleMessage(&pick);
        ASSERT_EQ(recorder.getEntries().size(), 1u) << c.selected.size();
        const COPUI_RequestRecorder::Entry &e = recorder.getEntries()[0];
        EXPECT_EQ(e.kind, COPUI_RequestRecorder::QUERY);
        // The new node is asked of the shown network in each case, even when the selected node
        // lives in g.
        EXPECT_EQ(e.target, top->getAddress());
        EXPECT_EQ(e.text.find("output") != std::string::npos, c.output) << e.text;
        EXPECT_EQ(e.text.find("location") != std::string::npos, c.location) << e.text;
    }
}

// A picked swatch sets the state's index; an index set elsewhere shows.
TEST_F(WSStrips, UnderlayColorsFollowTheState)
{
    DOCK_ChildCreator *colors = DOCK_ChildCreator::findByTag("underlay_colors");
    ASSERT_NE(colors, nullptr);
    EXPECT_STREQ(colors->getLabel(), "Underlay Colors");
    EXPECT_EQ(colors->getFlags(), 0x30000281u);
    // The palette has to run before the swatches are built, and is stopped only after they are
    // deleted.
    ASSERT_TRUE(SI_ColorPaletteUnderlay::start());
    WS_State *state = dock->getState();
    // Set before the strip exists, to show that it takes its first value from the state.
    state->setUnderlayColorIndex(3);
    auto *swatches = new WS_DockStripUnderlayColors(colors, "underlay_colors1", dock.get());
    EXPECT_EQ(swatches->getValue()->getInt(), 3);
    swatches->getValue()->setInt(5);
    // setInt() only stores the value; changed() and the dispatch carry it to the state.
    swatches->getValue()->changed(nullptr, 1);
    SIdispatch();
    EXPECT_EQ(state->getUnderlayColorIndex(), 5);
    state->setUnderlayColorIndex(2);
    // Stands for a change made elsewhere: the state announces itself, and the strip must read the
    // index back, going from 5 to 2.
    state->sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
    SIdispatch();
    EXPECT_EQ(swatches->getValue()->getInt(), 2);
    delete swatches;
    SI_ColorPaletteUnderlay::stop();
}

// The toolbar's items in order, made once; the view menu's toggles show
// the state's switches when it is built.
TEST_F(WSStrips, ToolbarAndViewMenu)
{
    DOCK_ChildCreator *tools = DOCK_ChildCreator::findByTag("toolbar");
    ASSERT_NE(tools, nullptr);
    EXPECT_STREQ(tools->getLabel(), "Toolbar");
    EXPECT_EQ(tools->getFlags(), 0x30000281u);
    auto *bar = new WS_DockStripToolbar(tools, "toolbar1", dock.get());
    bar->buildItems();
    // A second call must add nothing; otherwise the box would hold 14 children instead of 7.
    bar->buildItems();
    auto *box = dynamic_cast<UI_Container *>(bar->getChild());
    ASSERT_NE(box, nullptr);
    // The items are told apart by their help keys, so this table fixes both which items there are
    // and their order.
    const char *const tags[] = {"worksheet.view",           "worksheet.navigator",
                                "worksheet.createunderlay", "worksheet.groupselected",
                                "worksheet.ungroup",        "worksheet.find",
                                "worksheet.group.edit"};
    ASSERT_EQ(box->getNumChildren(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(box->getChild(i)->getHelpKey(), tags[i]) << i;

    WS_State *state = dock->getState();
    // Alternating values, so that two switches exchanged in the menu would show as a mismatch
    // below.
    state->setShowStates(false);
    state->setShowClones(true);
    state->setShowExpressions(false);
    state->setShowChannels(true);
    ws_ViewMenuStrip view(state, 0);
    view.buildItems();
    ASSERT_EQ(view.getSwitchValues().size(), 4u);
    const int shown[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.getSwitchValues()[size_t(i)]->getInt(), shown[i]) << i;
    state->setShowStates(true);
    // The change above was not announced, so the toggle is read again only through this rebuild.
    view.buildItems();
    EXPECT_EQ(view.getSwitchValues()[0]->getInt(), 1);
    // Counted after two builds: four toggles and one more child, with none left over from the
    // first build.
    EXPECT_EQ(view.getNumChildren(), 5);
    delete bar;
}

// A worksheet with its default layout in a window: the node menu strip
// lies along the top, the toolbar down the left side, and the network
// fills the rest.
TEST_F(WSStrips, TheDefaultLayoutDocksTheStrips)
{
    // The assignment destroys the fixture's own dock, so nothing in this test may be built on the
    // old one beforehand.
    dock = std::make_unique<WS_Dock>(env.get(), "worksheet2", new WS_State(), false);
    constexpr int W = 800, H = 600;
    showInWindow(W, H);
    WS_DockStripNodeMenu *menu = nullptr;
    WS_DockStripToolbar *tools = nullptr;
    // Keeps the first view of each kind; a cast to the wrong type gives null, so other views are
    // passed over.
    for (DOCK_Child *view : shown->getViews())
    {
        if (!menu)
            menu = dynamic_cast<WS_DockStripNodeMenu *>(view);
        if (!tools)
            tools = dynamic_cast<WS_DockStripToolbar *>(view);
    }
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(tools, nullptr);
    // Starts from the view's own corner (0, 0), and toWindow() turns it in place into window
    // coordinates, so views with different parents can be compared.
    auto where = [](UI_Feel *feel, int &x, int &y) {
        x = 0;
        y = 0;
        feel->toWindow(x, y);
    };
    int mx, my, tx, ty, nx, ny;
    where(menu, mx, my);
    where(tools, tx, ty);
    UI_Feel *network = shown->getNetwork();
    where(network, nx, ny);
    // Up to 9 pixels are left for borders, so the check does not hang on their exact width.
    EXPECT_LT(my, 10);
    EXPECT_GT(menu->getRequestedWidth(), W / 2);
    EXPECT_LT(tx, 10);
    // Allows the two to share one pixel: with the strip at y = 0 and 30 high, the toolbar may
    // start at 29 but not at 28.
    EXPECT_GE(ty, my + menu->getRequestedHeight() - 1);
    EXPECT_GT(tools->getRequestedHeight(), menu->getRequestedHeight());
    EXPECT_GE(nx, tx + tools->getRequestedWidth() - 1);
    EXPECT_GE(ny, my + menu->getRequestedHeight() - 1);
    // The network must take more than half of the window each way, that is over 400 of 800 and
    // over 300 of 600.
    EXPECT_GT(network->getRequestedWidth(), W / 2);
    EXPECT_GT(network->getRequestedHeight(), H / 2);
}

} // namespace
