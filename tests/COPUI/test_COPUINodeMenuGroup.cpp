// The node menu groups: the preference tree with its default groups, the
// automatic Favorites, Plugins and Custom groups, their order, and the
// report of node types the image-node table lacks.

#include "CMD_Command.h"
#include "COPUI_CustomGroups.h"
#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"
#include "COPUI_NodeMenuPrefList.h"
#include "COPUI_TestSupport.h"
#include "COPUI_WidgetTestSupport.h"
#include "OP_Operator.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"

#include <strings.h>

#include <functional>
#include <string>

namespace {

// Edits the preference tree under this path, lets COPUI_NodeMenuGroup rebuild its lists from it,
// and checks the group order, the contents and the text printed on the way. Unknown node types are
// reported on standard output, so rebuilds run under capture and their exact text is compared.
// Once active, a rebuild combines the preference groups with the automatic Favorites, Plugins and
// Custom groups. It keeps existing list objects, and the last test relies on that by holding
// pointers across rebuilds.
const char *const theRoot = "User Interface/Node Menu Group";

// The types of the defaults that no built-in node type provides, in the
// order a rebuild meets them.
const char *const theMissing =
    "CREATOR NOT AVAILABLE FOR 'clamp'\n"
    "CREATOR NOT AVAILABLE FOR 'colorspace'\n"
    "CREATOR NOT AVAILABLE FOR 'tint'\n"
    "CREATOR NOT AVAILABLE FOR 'channelsplit'\n"
    "CREATOR NOT AVAILABLE FOR 'blurxy'\n"
    "CREATOR NOT AVAILABLE FOR 'despill'\n"
    "CREATOR NOT AVAILABLE FOR 'checker'\n"
    "CREATOR NOT AVAILABLE FOR 'circleramp'\n"
    "CREATOR NOT AVAILABLE FOR 'grid'\n"
    "CREATOR NOT AVAILABLE FOR 'stars'\n"
    "CREATOR NOT AVAILABLE FOR 'turbulence'\n"
    "CREATOR NOT AVAILABLE FOR 'switch'\n";

class COPUINodeMenuGroup : public COPUI_Fixture
{
protected:
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        // The custom groups start first because the menu's Custom group takes its commands from
        // them. TearDown stops the two in reverse.
        ASSERT_TRUE(COPUI_CustomGroups::start());
        ASSERT_TRUE(COPUI_NodeMenuGroup::start());
        // The pointer belongs to the running instance, so it must be fetched again after each stop
        // and start.
        groups = COPUI_NodeMenuGroup::get();
    }
    void TearDown() override
    {
        COPUI_NodeMenuGroup::stop();
        COPUI_CustomGroups::stop();
        COPUI_Fixture::TearDown();
    }

    // What a rebuild printed.
    std::string rebuild()
    {
        // Capture must begin before prefChanged, since the reports are printed during that call.
        testing::internal::CaptureStdout();
        groups->prefChanged();
        return testing::internal::GetCapturedStdout();
    }
    // Applies an edit to the preference tree and returns what the following rebuild printed, so
    // callers need no rebuild call of their own.
    static std::string change(const std::function<void(PREF_Group &)> &edit)
    {
        return COPUIeditMenuGroups(edit);
    }
    static void set(PREF_Group &root, const char *path, const char *text)
    {
        COPUIsetPref(root, path, text);
    }
    std::string order() const
    {
        std::string out;
        for (int i = 0; i < groups->getNumGroups(); ++i)
            out += std::string(groups->getGroup(i)->getName()) + ";";
        return out;
    }
    static std::string labels(const COPUI_NodeMenuGroupList *list)
    {
        std::string out;
        // A null list gives an empty string, so a group that was not found fails the comparison
        // instead of crashing.
        for (int i = 0; list && i < list->getNumItems(); ++i)
            out += std::string(list->getItemLabel(i)) + ";";
        return out;
    }

    COPUI_NodeMenuGroup *groups = nullptr;
};

TEST_F(COPUINodeMenuGroup, DefaultTreeAndGroups)
{
    PREF_Manager *prefs = PREF_Manager::get();
    PREF_Group *root = prefs->findGroup(theRoot);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getTemplate().getLabel(), "Node Menu Definition Settings");
    std::string names;
    for (auto it = root->childBegin(); it != root->childEnd(); ++it)
        names += std::string((*it)->getName()) + ";";
    // Node Menu Order sits in the tree beside the real groups but only holds their order, so it
    // does not appear among the menu groups below.
    EXPECT_EQ(names, "Color;Comp;Convert;Filter;Mattes;Node Menu Order;Sources;Timing;Xform;");
    EXPECT_STREQ(prefs->findGroup("User Interface/Node Menu Group/Color")->getTemplate().getLabel(),
                 "Color List");
    auto text = [prefs](const char *item) {
        UT_CharString out;
        const PREF_Value *value = prefs->findValue((std::string(theRoot) + "/" + item).c_str());
        if (value)
            value->getString(out);
        // std::string can't be built from a null pointer, so a null buffer is turned into a
        // visible marker.
        return std::string(out.buffer() ? out.buffer() : "<none>");
    };
    EXPECT_EQ(text("Color/1"), "brightness");
    EXPECT_EQ(text("Filter/18"), "pixmath");
    EXPECT_EQ(text("Node Menu Order/8"), "Timing");
    EXPECT_EQ(text("Sources/11"), "filegroup");

    // Nothing before the cache is made active.
    EXPECT_EQ(rebuild(), "");
    EXPECT_EQ(groups->getNumGroups(), 0);
    groups->setActive(true);
    EXPECT_EQ(rebuild(), theMissing);
    // The eight groups between Favorites and Plugins follow the Node Menu Order list, not the
    // order of the tree, where Color comes first and Sources near the end.
    EXPECT_EQ(order(), "Favorites;Sources;Mattes;Color;Xform;Comp;Filter;Convert;Timing;"
                       "Plugins;Custom;");

    // Favorites holds every type of the table, by label.
    COPUI_NodeMenuGroupList *favorites = groups->findGroup("Favorites");
    ASSERT_NE(favorites, nullptr);
    EXPECT_EQ(favorites->getNumItems(), COP_Table::get()->getNumCreators());
    // Starts at 1 because each label is compared with the one before it. The comparison ignores
    // case and allows equal labels.
    for (int i = 1; i < favorites->getNumItems(); ++i)
        EXPECT_LE(strcasecmp(favorites->getItemLabel(i - 1), favorites->getItemLabel(i)), 0)
            << i;
    // The index one past the end and the index -1 both give null, so a caller may probe without
    // checking the range first.
    EXPECT_EQ(favorites->getItemLabel(favorites->getNumItems()), nullptr);
    EXPECT_EQ(favorites->getItemOperator(-1), nullptr);

    // A group's items sorted by label, each running its type's command.
    COPUI_NodeMenuGroupList *timing = groups->findGroup("Timing");
    ASSERT_NE(timing, nullptr);
    ASSERT_EQ(timing->getNumItems(), 5);
    for (int i = 0; i < timing->getNumItems(); ++i)
    {
        OP_Operator *op = timing->getItemOperator(i);
        ASSERT_NE(op, nullptr);
        ASSERT_NE(timing->getItemCommand(i), nullptr);
        // The two key variables are still unexpanded in the stored text. For a type named t the
        // command reads "op_action createnode t $CMD_CTRL_KEY $CMD_SHIFT_KEY".
        EXPECT_EQ(std::string(timing->getItemCommand(i)->getCommandText()),
                  "op_action createnode " + std::string(op->getName().buffer()) +
                      " $CMD_CTRL_KEY $CMD_SHIFT_KEY");
        if (i)
        {
            EXPECT_LE(strcasecmp(timing->getItemLabel(i - 1), timing->getItemLabel(i)), 0);
        }
    }
    // An empty automatic group still exists and can be found, and it keeps its place in the order.
    EXPECT_EQ(groups->findGroup("Plugins")->getNumItems(), 0);
    // There are eleven groups, 0 to 10, so 11 is the first index past the end.
    EXPECT_EQ(groups->getGroup(11), nullptr);
    EXPECT_EQ(groups->getGroup(-1), nullptr);
    EXPECT_EQ(groups->findGroup(""), nullptr);
    EXPECT_EQ(groups->findGroup(nullptr), nullptr);
    // Group names are matched with case, unlike the type names inside a group, where FILTER finds
    // filter.
    EXPECT_EQ(groups->findGroup("timing"), nullptr);
}

// One table of preference states, each from the defaults: the edit, the
// resulting order and what the rebuild printed beyond the defaults' lines.
TEST_F(COPUINodeMenuGroup, OrderOfPreferenceStates)
{
    // The check member may be empty, for the cases where order and output say everything. The
    // printed member holds only the lines that come after the defaults' own.
    struct Case
    {
        const char *what;
        std::function<void(PREF_Group &)> edit;
        const char *order;
        const char *printed;  // appended to the defaults' twelve lines
        std::function<void(COPUI_NodeMenuGroup &)> check;
    };
    const char *const defaults = "Favorites;Sources;Mattes;Color;Xform;Comp;Filter;Convert;"
                                 "Timing;Plugins;Custom;";
    // Groups sort by a number: Favorites has -1, a group missing from the order list 0, listed
    // ones the number of their item. So Xform at -3 moves ahead of Favorites, and Extra at 0 falls
    // between Favorites and Sources. Item names are read in natural order, so Extra's items 1, 2
    // and 10 report nosuchA, nosuchB and nosuchC in turn, while its "NULL" and empty items are
    // passed over without a report.
    const Case cases[] = {
        {"user Favorites replaces the automatic one",
         [](PREF_Group &root) { set(root, "Favorites/1", "filter"); }, defaults, "",
         [](COPUI_NodeMenuGroup &g) {
             EXPECT_EQ(labels(g.findGroup("Favorites")), "Filter;");
             // The cast shows that this list was built from preferences. The edit is in place
             // before the first active rebuild, so there is one Favorites here. Once an automatic
             // one exists, the same edit adds a second, as the next test shows.
             EXPECT_NE(dynamic_cast<COPUI_NodeMenuPrefList *>(g.findGroup("Favorites")),
                       nullptr);
         }},
        {"Plugins and Custom preference groups end empty",
         [](PREF_Group &root) {
             set(root, "Plugins/1", "filter");
             set(root, "Custom/1", "plate");
         },
         "Favorites;Sources;Mattes;Color;Xform;Comp;Filter;Convert;Timing;Plugins;Custom;", "",
         [](COPUI_NodeMenuGroup &g) {
             // Both preference groups name a type that exists, yet the lists are empty: these two
             // names are filled from their own sources, not from preference items.
             EXPECT_EQ(g.findGroup("Plugins")->getNumItems(), 0);
             EXPECT_EQ(g.findGroup("Custom")->getNumItems(), 0);
         }},
        {"items read in natural order of their names",
         [](PREF_Group &root) {
             set(root, "Extra/10", "nosuchC");
             set(root, "Extra/2", "nosuchB");
             set(root, "Extra/1", "nosuchA");
             set(root, "Extra/3", "NULL");
             set(root, "Extra/4", "");
             set(root, "Extra/5", "FILTER");
         },
         // Not in the order list: number 0, after Favorites.
         "Favorites;Extra;Sources;Mattes;Color;Xform;Comp;Filter;Convert;Timing;Plugins;Custom;",
         "CREATOR NOT AVAILABLE FOR 'nosuchA'\n"
         "CREATOR NOT AVAILABLE FOR 'nosuchB'\n"
         "CREATOR NOT AVAILABLE FOR 'nosuchC'\n",
         [](COPUI_NodeMenuGroup &g) { EXPECT_EQ(labels(g.findGroup("Extra")), "Filter;"); }},
        {"Node Menu Order 1 = Timing, 2 = Sources",
         [](PREF_Group &root) {
             set(root, "Node Menu Order/1", "Timing");
             set(root, "Node Menu Order/2", "Sources");
             // The default entries 3 to 8 would still place their groups, so they are set to
             // "NULL". The six groups left without a number count as 0 and come in tree order,
             // Color to Xform, ahead of Timing at 1 and Sources at 2.
             for (const char *n : {"3", "4", "5", "6", "7", "8"})
                 set(root, (std::string("Node Menu Order/") + n).c_str(), "NULL");
         },
         "Favorites;Color;Comp;Convert;Filter;Mattes;Xform;Timing;Sources;Plugins;Custom;", "",
         nullptr},
        {"order names without digits are skipped, signs read",
         [](PREF_Group &root) {
             set(root, "Node Menu Order/x", "Comp");
             set(root, "Node Menu Order/ -3", "Xform");
         },
         // Xform's first number in the natural order of the names is -3.
         "Xform;Favorites;Sources;Mattes;Color;Comp;Filter;Convert;Timing;Plugins;Custom;", "",
         nullptr},
        {"icon items give the group an icon",
         [](PREF_Group &root) {
             set(root, "Icons/Icon", "Node Menu/Icons");
             set(root, "Icons/IconPath", "icons.png");
             set(root, "HalfIcon/Icon", "Node Menu/Half");
         },
         "Favorites;Icons;HalfIcon;Sources;Mattes;Color;Xform;Comp;Filter;Convert;Timing;"
         "Plugins;Custom;",
         "",
         [](COPUI_NodeMenuGroup &g) {
             COPUI_NodeMenuGroupList *icons = g.findGroup("Icons");
             // Icon and IconPath are settings and not node types, so they add no items and cause
             // no report.
             EXPECT_EQ(icons->getNumItems(), 0);
             EXPECT_STREQ(icons->getIcon(), "Node Menu/Icons");
             EXPECT_STREQ(icons->getIconPath(), "icons.png");
             EXPECT_STREQ(g.findGroup("HalfIcon")->getIcon(), "Node Menu/Half");
             // A missing path is an empty string and not null.
             EXPECT_STREQ(g.findGroup("HalfIcon")->getIconPath(), "");
         }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Restarting the fixture by hand gives each case the default tree again. The calls stay
        // paired with the framework's own: this TearDown closes its SetUp, and its final TearDown
        // closes the last SetUp made here.
        TearDown();
        SetUp();
        // An assertion that fails inside SetUp returns only from SetUp, so the loop has to stop
        // itself.
        ASSERT_FALSE(HasFatalFailure());
        // The restarted instance is inactive again, and without this call the rebuild would print
        // nothing and make no groups.
        groups->setActive(true);
        const std::string printed = change(c.edit);
        EXPECT_EQ(printed, std::string(theMissing) + c.printed);
        EXPECT_EQ(order(), c.order);
        if (c.check)
            c.check(*groups);
    }
}

TEST_F(COPUINodeMenuGroup, RebuildsKeepListsInPlace)
{
    groups->setActive(true);
    EXPECT_EQ(rebuild(), theMissing);
    // These pointers are kept so that later checks can tell a list refilled in place from a new
    // one with the same name.
    COPUI_NodeMenuGroupList *favorites = groups->findGroup("Favorites");
    COPUI_NodeMenuGroupList *timing = groups->findGroup("Timing");
    COPUI_NodeMenuGroupList *custom = groups->findGroup("Custom");
    ASSERT_EQ(custom->getNumItems(), 0);

    // An unknown type is reported once per rebuild and left out; the rest
    // of its group stays.
    const int timingItems = timing->getNumItems();
    EXPECT_EQ(change([](PREF_Group &root) { set(root, "Timing/20", "nosuch"); }),
              std::string(theMissing) + "CREATOR NOT AVAILABLE FOR 'nosuch'\n");
    // The report is not remembered between rebuilds: the same unknown type is printed again, once.
    EXPECT_EQ(rebuild(), std::string(theMissing) + "CREATOR NOT AVAILABLE FOR 'nosuch'\n");
    EXPECT_EQ(groups->findGroup("Timing"), timing);
    EXPECT_EQ(timing->getNumItems(), timingItems);

    // A user Favorites after the automatic one is a second list, also -1.
    change([](PREF_Group &root) { set(root, "Favorites/1", "filter"); });
    // findGroup returns the first list with the name, which is the automatic one. The user's list
    // can be reached only by its index.
    EXPECT_EQ(groups->findGroup("Favorites"), favorites);
    // The eleven groups from before and the second Favorites make twelve.
    ASSERT_EQ(groups->getNumGroups(), 12);
    EXPECT_STREQ(groups->getGroup(0)->getName(), "Favorites");
    EXPECT_STREQ(groups->getGroup(1)->getName(), "Favorites");
    EXPECT_EQ(labels(groups->getGroup(1)), "Filter;");

    // A removed group keeps its list and its contents.
    change([](PREF_Group &root) { root.removeItem("Timing"); });
    // Removing the preference group does not remove its list, so pointers held by others stay
    // valid and the old items remain.
    EXPECT_EQ(groups->findGroup("Timing"), timing);
    EXPECT_EQ(timing->getNumItems(), timingItems);

    // Custom groups are looked for again on each rebuild.
    writeFile(myCustomA + "/Keyer.custom", "");
    rebuild();
    EXPECT_EQ(groups->findGroup("Custom"), custom);
    // The list object is the same as before but now holds one item, labelled with the file name
    // less its suffix.
    ASSERT_EQ(custom->getNumItems(), 1);
    EXPECT_STREQ(custom->getItemLabel(0), "Keyer");
    // A custom group is a file and not a node type, so it has a command but no operator. Code that
    // walks a list's items must allow for a null operator.
    EXPECT_EQ(custom->getItemOperator(0), nullptr);
    EXPECT_EQ(custom->getItemCommand(0),
              COPUI_CustomGroups::get()->getEntryCommand(0));
    // The comparison above would also pass if both sides were null, so the command is checked on
    // its own.
    EXPECT_NE(custom->getItemCommand(0), nullptr);
}

} // namespace
