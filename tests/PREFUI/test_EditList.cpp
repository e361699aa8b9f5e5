/*
 * Checks the fixed and the growable list editor of a preference group. Edits wait in the rows
 * until apply writes them to the group or revert drops them. The tests work from both sides: they
 * edit a list and read the group, or change the group directly and read the rows. Removals show in
 * the rows at once, but the notification at the end of a bloc is only posted, so dispatch has to
 * run before it is counted or the reloaded rows are compared.
 */
#include "MSG_MessageFactory.h"
#include "MSG_Queue.h"
#include "PREFUI_Notify.h"
#include "PREFUI_EditGrowableList.h"
#include "PREFUI_EditList.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_TestSupport.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Places the group under test as a child of a root named "Proj".
class EditList : public PREF_Fixture
{
protected:
    // An existing "Proj" is not replaced: addRootGroup would hand back the old root and the lookup
    // would search that one. A test that needs a second group has to remove the root first.
    PREF_Group *makeGroup(const PREF_Template &tmpl)
    {
        PREF_Manager::get()->addRootGroup(PREFgroupTemplate("Proj", {tmpl}));
        return PREF_Manager::get()->findGroup((std::string("Proj/") + tmpl.getName()).c_str());
    }
    // Holds a sub-group next to its two values so that a test can see which children get rows.
    PREF_Group *settings()
    {
        return makeGroup(PREFgroupTemplate("Settings", {PREFintTemplate("Size", 10),
                                                         PREFstringTemplate("Label", "a"),
                                                         PREFgroupTemplate("Sub")}));
    }
    // Values that a growable list creates in this group are expected to carry the same global
    // flags.
    PREF_Group *globals(const PREF_Template::List &values)
    {
        return makeGroup(
            PREF_Template("Globals", "", PREF_Template::GROUP, values, PREF_Template::FLAGS_GLOBAL));
    }
};

std::string
text(const PREFUI_EditList &list, int row)
{
    const char *t = list.getValueText(row);
    return t ? t : "(null)";
}

// Reads the group, not the list, so it shows what has been applied while text() shows what is
// pending. A missing value gives "(none)", which keeps it apart from an empty one.
std::string
stored(PREF_Group *group, const char *name)
{
    UT_CharString out;
    PREF_Value *v = group->findValue(name);
    if (!v || !v->getString(out))
        return "(none)";
    return out.buffer() ? out.buffer() : "";
}

// The names of the group's values, in order.
std::vector<std::string>
names(PREF_Group *group)
{
    std::vector<std::string> out;
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
        if (dynamic_cast<PREF_Value *>(*it))
            out.push_back((*it)->getName());
    return out;
}

// A null name becomes "(null)", so it appears in a failed comparison instead of breaking the
// string.
std::vector<std::string>
rowNames(const PREFUI_EditList &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); ++i)
        out.push_back(list.getName(i) ? list.getName(i) : "(null)");
    return out;
}

const char *const theChanged = "prefui_notify curvalue_changed";

} // namespace

TEST_F(EditList, FixedListAppliesAndRevertsPendingTexts)
{
    PREF_Group *group = settings();
    PREFUI_EditList list(group);
    // Separate listeners, because a pending edit is announced by the list and an applied one by
    // the group.
    PREF_Listener groupHears, listHears;
    group->addListener(groupHears.address());
    list.addListener(listHears.address());

    // Values only, in child order; the sub-group has no row.
    ASSERT_EQ(rowNames(list), (std::vector<std::string>{"Size", "Label"}));
    EXPECT_EQ(list.getType(0), PREF_Template::INT);
    EXPECT_EQ(list.getKind(0), 8);
    // Row 5 does not exist; asking for it gives type 9 and a null text.
    EXPECT_EQ(list.getType(5), 9);
    EXPECT_EQ(list.getValueText(5), nullptr);
    EXPECT_FALSE(list.addItem());
    EXPECT_FALSE(list.removeItem(0));

    // Nothing changed: applying tells the group's listeners nothing.
    list.apply();
    // Without this the check below would pass even if a notification were waiting in the queue.
    dispatch();
    EXPECT_TRUE(groupHears.myReceived.empty());

    // A pending text stays in the list until apply.
    list.setValueText(0, "12");
    // There is no row 7, so this call is ignored: the count below is 1, from the edit of row 0
    // alone.
    list.setValueText(7, "99");
    dispatch();
    EXPECT_EQ(listHears.count(theChanged), 1);
    EXPECT_EQ(stored(group, "Size"), "10");
    list.revert();
    EXPECT_EQ(text(list, 0), "10");

    list.setValueText(0, "12");
    list.setValueText(1, "b");
    list.apply();
    dispatch();
    EXPECT_EQ(stored(group, "Size"), "12");
    EXPECT_EQ(stored(group, "Label"), "b");
    // One notification for the bloc, which reloads the list.
    EXPECT_EQ(groupHears.count("pref_notify groupchange {Proj/Settings}"), 1);
    EXPECT_EQ(text(list, 0), "12");
}

TEST_F(EditList, FixedListDropsARemovedValueAndKeepsOtherPendingTexts)
{
    PREF_Group *group = settings();
    PREFUI_EditList list(group);
    list.setValueText(1, "pending");
    // Label moves from row 1 to row 0 and must take its pending text along. No dispatch is needed,
    // as the list hears of the removal at once.
    ASSERT_TRUE(group->removeItem("Size"));
    ASSERT_EQ(rowNames(list), std::vector<std::string>{"Label"});
    EXPECT_EQ(text(list, 0), "pending");
    // Shows that the shifted row still writes to its own value.
    list.apply();
    EXPECT_EQ(stored(group, "Label"), "pending");

    // The group itself goes: the list is left without rows.
    ASSERT_TRUE(PREF_Manager::get()->findGroup("Proj")->removeItem("Settings"));
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(list.getGroup(), nullptr);
    // With the group gone, both calls must do nothing; the test only needs them to return.
    list.apply();
    list.revert();
}

TEST_F(EditList, KindsFiveAndSixHaveNoRows)
{
    for (int kind : {5, 6})
    {
        PREF_Group *group = makeGroup(PREF_Template("Res", "", PREF_Template::GROUP,
                                                    {PREFintTemplate("A", 1)}, kind));
        PREFUI_EditList fixed(group);
        PREFUI_EditGrowableList growable(group);
        EXPECT_EQ(fixed.getCount(), 0) << kind;
        EXPECT_EQ(growable.getCount(), 0) << kind;
        // Needed before the next turn, which would otherwise find the old root and test the group
        // of kind 5 again. Both lists are still alive here, so they also go through the loss of
        // their group.
        PREF_Manager::get()->removeRootGroup("Proj");
    }
}

namespace {

// One step of a growable list's table: what is done, then what the list
// and the group show.
struct GrowStep
{
    const char *what;
    // May hold checks of its own for what must be true before the messages are dispatched; rows
    // and values are compared after that.
    std::function<void(PREFUI_EditGrowableList &, PREF_Group *)> act;
    std::vector<std::string> rows;   // row names, placeholder included
    std::vector<std::string> values; // the group's values after the step
};

} // namespace

// The steps share one list and one group, so each starts from what the step before left behind.
// Adding, dropping or moving a step changes what the later ones must expect.
TEST_F(EditList, GrowableListSteps)
{
    const std::string add = PREFUI_EditGrowableList::thePlaceholder;
    const std::vector<GrowStep> steps = {
        {"add through the placeholder",
         [](PREFUI_EditGrowableList &l, PREF_Group *) {
             // Naming the placeholder turns it into a real row and puts a new placeholder below
             // it. With "width" and the placeholder the count is 2, so row 1 becomes "gamma" and
             // the placeholder moves to row 2.
             l.setName(l.getCount() - 1, "gamma");
             l.setValueText(1, "2.2");
         },
         {"width", "gamma", add}, {"width"}},
        {"apply creates a string value of the group's new-item kind",
         [](PREFUI_EditGrowableList &l, PREF_Group *g) {
             l.apply();
             PREF_Value *v = g->findValue("gamma");
             // A failed ASSERT leaves only this lambda; the loop still goes on to compare the rows
             // and values.
             ASSERT_NE(v, nullptr);
             EXPECT_EQ(v->getTemplate().getType(), PREF_Template::STRING);
             EXPECT_EQ(v->getTemplate().getFlags(), PREF_Template::FLAGS_GLOBAL);
             EXPECT_STREQ(v->getTemplate().getLabel(), "gamma");
             EXPECT_EQ(stored(g, "gamma"), "2.2");
         },
         {"width", "gamma", add}, {"width", "gamma"}},
        {"rename removes the old item and creates the new one",
         [](PREFUI_EditGrowableList &l, PREF_Group *g) {
             // The renamed item is created anew behind the remaining ones, which is why "w" comes
             // after "gamma" in the expected order.
             l.setName(0, "w");
             l.setValueText(0, "640");
             l.apply();
             EXPECT_EQ(stored(g, "w"), "640");
             EXPECT_STREQ(g->findValue("w")->getTemplate().getLabel(), "w");
         },
         {"gamma", "w", add}, {"gamma", "w"}},
        {"a removed new row creates nothing",
         [](PREFUI_EditGrowableList &l, PREF_Group *) {
             l.setName(l.getCount() - 1, "temp");
             // The placeholder is last, so the row just named is the one before it, at count minus
             // 2.
             EXPECT_TRUE(l.removeItem(l.getCount() - 2));
             EXPECT_FALSE(l.removeItem(l.getCount() - 1)); // the placeholder stays
             l.apply();
         },
         {"gamma", "w", add}, {"gamma", "w"}},
        {"a removed existing row is removed",
         [](PREFUI_EditGrowableList &l, PREF_Group *) {
             EXPECT_TRUE(l.removeItem(0));
             l.apply();
         },
         {"w", add}, {"w"}},
        {"two new rows of one name, the second removed: one item",
         [](PREFUI_EditGrowableList &l, PREF_Group *g) {
             l.setName(l.getCount() - 1, "dup");
             l.setValueText(l.getCount() - 2, "first");
             l.setName(l.getCount() - 1, "dup");
             l.setValueText(l.getCount() - 2, "second");
             // The rows are now "w", "dup", "dup" and the placeholder, so 4 - 2 picks the second
             // "dup". Dropping it must not take the first one along, although they share a name.
             EXPECT_TRUE(l.removeItem(l.getCount() - 2));
             l.apply();
             EXPECT_EQ(stored(g, "dup"), "first");
         },
         {"w", "dup", add}, {"w", "dup"}},
        {"two new rows of one name, both kept: still one item",
         [](PREFUI_EditGrowableList &l, PREF_Group *g) {
             l.setName(l.getCount() - 1, "twice");
             l.setValueText(l.getCount() - 2, "1");
             l.setName(l.getCount() - 1, "twice");
             l.setValueText(l.getCount() - 2, "2");
             l.apply();
             // When both rows are applied, the later one decides the text.
             EXPECT_EQ(stored(g, "twice"), "2");
         },
         {"w", "dup", "twice", add}, {"w", "dup", "twice"}},
        {"an item removed by someone else drops its row",
         [](PREFUI_EditGrowableList &l, PREF_Group *g) {
             l.setValueText(0, "pending");
             EXPECT_TRUE(l.removeItem(1)); // "dup" waits in the removed rows
             // Deletes a value whose row has already left the visible list. The list must drop it
             // from the removed rows as well, or apply would work with a deleted value.
             ASSERT_TRUE(g->removeItem("dup"));
             ASSERT_TRUE(g->removeItem("w"));
             EXPECT_EQ(l.getNumRemoved(), 0);
             l.apply();
         },
         {"twice", add}, {"twice"}},
        {"revert drops new rows",
         [](PREFUI_EditGrowableList &l, PREF_Group *) {
             l.setName(l.getCount() - 1, "never");
             l.revert();
         },
         {"twice", add}, {"twice"}},
    };

    PREF_Group *group = globals({PREFstringTemplate("width", "1920")});
    ASSERT_NE(group, nullptr);
    PREFUI_EditGrowableList list(group);
    ASSERT_EQ(rowNames(list), (std::vector<std::string>{"width", add}));
    // Row 1 is the placeholder: it counts as a string, and its help is the placeholder text
    // itself.
    EXPECT_EQ(list.getType(1), PREF_Template::STRING);
    EXPECT_STREQ(list.getHelp(1), PREFUI_EditGrowableList::thePlaceholder);
    for (const GrowStep &step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act(list, group);
        // Delivers the change posted by apply, so the rows compared below are those reloaded from
        // the group.
        dispatch();
        EXPECT_EQ(rowNames(list), step.rows);
        EXPECT_EQ(names(group), step.values);
    }
}

TEST_F(EditList, TwoListsOnOneGrowableGroup)
{
    // Two editor windows on one project: what one applies, the other
    // follows, and no row of either keeps a deleted value.
    PREF_Group *group = globals({PREFstringTemplate("a", "1"), PREFstringTemplate("b", "2")});
    PREFUI_EditGrowableList first(group), second(group);
    second.setValueText(1, "pending b");
    EXPECT_TRUE(first.removeItem(0));
    first.setName(first.getCount() - 1, "c");
    // Removes "a" and creates "c" in one bloc: the removal is heard at once, while "c" reaches the
    // other list only with the dispatch below.
    first.apply();
    // Removing "a" dropped its row from the second list at once; the
    // bloc's change then reloads it.
    EXPECT_EQ(rowNames(second), (std::vector<std::string>{"b", PREFUI_EditGrowableList::thePlaceholder}));
    dispatch();
    EXPECT_EQ(rowNames(second),
              (std::vector<std::string>{"b", "c", PREFUI_EditGrowableList::thePlaceholder}));
    // Row 0 is "b" by now, since "a" is gone; the new text takes the place of whatever was
    // pending.
    second.setValueText(0, "x");
    second.apply();
    // Lets the first list follow in turn, so that the two can be compared.
    dispatch();
    EXPECT_EQ(stored(group, "b"), "x");
    EXPECT_EQ(rowNames(first), rowNames(second));
}

TEST_F(EditList, NotificationTextForm)
{
    ASSERT_TRUE(PREFUI_Notify::start());
    struct Case
    {
        // Just one known word may follow the message name; with none, an unknown one or an extra
        // one the factory returns null.
        const char *text;
        bool made;
    } cases[] = {{"prefui_notify curvalue_changed", true},
                 {"prefui_notify", false},
                 {"prefui_notify other", false},
                 {"prefui_notify curvalue_changed extra", false}};
    for (const Case &c : cases)
    {
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(c.text));
        EXPECT_EQ(msg != nullptr, c.made) << c.text;
        if (msg)
        {
            // The message must turn back into the text it was made from.
            EXPECT_EQ(PREFmessageText(msg.get()), c.text);
        }
    }
    // The loop uses EXPECT, not ASSERT, so a failed case still gets here.
    PREFUI_Notify::stop();
}
