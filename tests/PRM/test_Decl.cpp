/*
 * Checks how one parameter declaration is built, copied, compared and searched, and how a choice
 * list hands out its items. The tests make declarations directly and read them back through
 * getters, with no parameter or owner involved. Member lists and choice lists made with new pass
 * to the declaration or choices object that receives them, so no test deletes one itself. The one
 * piece of shared state is a global build counter, which the build callback raises and the choices
 * test resets before counting.
 */
#include "PRM_Decl.h"
#include "PRM_DeclList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string
text(const UT_CharString &s)
{
    // A std::string must not be built from a null pointer, so a string without a buffer reads as
    // empty here.
    return s.buffer() ? s.buffer() : "";
}

// Echoes its context, so the result shows which text reached the callback; "none" marks a call
// without one.
UT_Value
rootDefault(const char *context)
{
    return UT_Value(context ? context : "none");
}

} // namespace

TEST(PRM_Decl, ConstructorsSetCountNameDefaultAndRange)
{
    PRM_Decl empty;
    EXPECT_EQ(empty.getBaseType(), PRM_TYPE_NONE);
    EXPECT_EQ(empty.getUserType(), PRM_UI_BY_TYPE);
    EXPECT_EQ(empty.getCount(), 0);
    EXPECT_EQ(empty.getDefault().getValue().getType(), UT_Value::UNDEFINED);

    // This form takes neither a name nor a count, yet the string type still gets an empty string
    // as its default value rather than an undefined one.
    PRM_Decl none(PRM_TYPE_STRING, 0x2, 10);
    EXPECT_EQ(none.getCount(), 0);
    EXPECT_EQ(text(none.getName()), "none");
    EXPECT_EQ(text(none.getLabel()), "None");
    EXPECT_STREQ(none.getDefault().getValue().getString(), "");

    // With no default passed, the type decides: a string gets a string value, while an int stays
    // undefined, so a reader of the default must check its type first.
    PRM_Decl plain(PRM_TYPE_STRING, 0, PRM_Name("s", "S"), PRM_UI_BY_TYPE);
    EXPECT_EQ(plain.getCount(), 1);
    EXPECT_EQ(plain.getDefault().getValue().getType(), UT_Value::STRING);
    PRM_Decl plainInt(PRM_TYPE_INT, 0, PRM_Name("i", "I"), PRM_UI_BY_TYPE);
    EXPECT_EQ(plainInt.getDefault().getValue().getType(), UT_Value::UNDEFINED);

    // A range with an undefined end is not stored.
    PRM_Decl open(PRM_TYPE_FLOAT, 0x1, PRM_Name("f", "F"), PRM_DeclDefault(0.5f),
                  PRM_DeclRange(UT_Value(0.0f), UT_Value()), 10);
    // The missing range shows as a null pointer, so getRange() has to be tested before it is used.
    EXPECT_EQ(open.getRange(), nullptr);
    // The 3 after the flags is the count, and the two booleans clamp each end on its own: here the
    // minimum only.
    PRM_Decl closed(PRM_TYPE_FLOAT, 0x1, 3, PRM_Name("v", "V"), PRM_DeclDefault(0.5f),
                    PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false), 10);
    ASSERT_NE(closed.getRange(), nullptr);
    EXPECT_EQ(closed.getCount(), 3);
    EXPECT_TRUE(closed.getRange()->getClampMin());
    EXPECT_FALSE(closed.getRange()->getClampMax());

    // The default callback gets the caller's context text.
    PRM_DeclDefault byCallback(rootDefault, 1);
    EXPECT_STREQ(byCallback.getValue("root").getString(), "root");
    EXPECT_STREQ(byCallback.getValue().getString(), "none");
    // A literal 0 could also convert to a null pointer, so this pins the integer reading.
    EXPECT_EQ(PRM_DeclDefault(0).getValue().getType(), UT_Value::INT);
}

TEST(PRM_Decl, CopyIsDeepAndEqualityIgnoresMembersAndAction)
{
    int action = 0;
    PRM_DeclList *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("a", "A"), PRM_DeclDefault(1.0f),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)), 10));
    PRM_Decl *group = new PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("g", "G"), members, 27);

    PRM_Decl copy(*group);
    // Stops the test if the list is shared, because the next two statements would then change the
    // original too.
    ASSERT_NE(copy.getMembers(), group->getMembers());
    copy.getMembers()->append(PRM_Decl());
    (*copy.getMembers())(0).setFlags(0x4);
    // The copy now has two entries and flags 0x4 on the first; the original must still have one
    // entry with flags 0.
    EXPECT_EQ(group->getMembers()->entries(), 1);
    EXPECT_EQ((*group->getMembers())(0).getFlags(), 0u);
    EXPECT_TRUE(copy == *group);                    // members are not compared

    PRM_Decl assigned;
    assigned = *group;
    delete group;                                   // the copies keep their own
    EXPECT_EQ(text((*assigned.getMembers())(0).getName()), "a");
    // An assignment that freed its own members before copying them would lose the list here.
    PRM_Decl &self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.getMembers()->entries(), 1);

    PRM_Decl button(PRM_TYPE_BUTTON, 0, PRM_Name("b", "B"), &action, 34);
    PRM_Decl buttonCopy(button);
    EXPECT_EQ(buttonCopy.getAction(), &action);
    // The cast is needed because a bare nullptr would fit both the action constructor and the one
    // that takes a member list.
    PRM_Decl otherButton(PRM_TYPE_BUTTON, 0, PRM_Name("b", "B"), static_cast<void *>(nullptr), 34);
    EXPECT_TRUE(button == otherButton);             // nor the action

    // Each compared field makes a difference.
    const PRM_DeclRange unit(UT_Value(0.0f), UT_Value(1.0f));
    // Each comparison below changes one thing against this base: label, default, flags, presence
    // of a range, then the clamp of the minimum. The comparison with its own copy comes first and
    // shows that ranges are compared by content, not by address.
    PRM_Decl base(PRM_TYPE_FLOAT, 0, PRM_Name("x", "X"), PRM_DeclDefault(1.0f), unit, 10);
    EXPECT_TRUE(base == PRM_Decl(base));
    EXPECT_FALSE(base == PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("x", "Y"), PRM_DeclDefault(1.0f),
                                  unit, 10));
    EXPECT_FALSE(base == PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("x", "X"), PRM_DeclDefault(2.0f),
                                  unit, 10));
    EXPECT_FALSE(base == PRM_Decl(PRM_TYPE_FLOAT, 0x1, PRM_Name("x", "X"),
                                  PRM_DeclDefault(1.0f), unit, 10));
    EXPECT_FALSE(base == PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("x", "X"), PRM_DeclDefault(1.0f),
                                  PRM_DeclRange(), 10));
    EXPECT_FALSE(base == PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("x", "X"), PRM_DeclDefault(1.0f),
                                  PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true), 10));
}

// Three declarations share the name "x": the top group, one inside "sub", and one after "sub".
// Their labels tell which one was found.
TEST(PRM_Decl, FindSearchesItselfThenMembersDepthFirst)
{
    PRM_DeclList *inner = new PRM_DeclList;
    inner->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("x", "inner x"), 10));
    PRM_DeclList *outer = new PRM_DeclList;
    outer->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("sub", "Sub"), inner, 27));
    outer->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("x", "outer x"), 10));
    PRM_Decl top(PRM_TYPE_STATIC_LIST, 0, PRM_Name("x", "top"), outer, 27);

    EXPECT_EQ(top.find("x"), &top);
    // The top group already owns the outer list, so this group gets a copy. With the group itself
    // no longer named "x", the search enters "sub" before it looks at the next sibling and so
    // meets "inner x" first.
    PRM_Decl renamed(PRM_TYPE_STATIC_LIST, 0, PRM_Name("t", "T"), new PRM_DeclList(*outer), 27);
    EXPECT_EQ(text(renamed.find("x")->getLabel()), "inner x");
    EXPECT_EQ(top.find("missing"), nullptr);
    EXPECT_EQ(top.find(nullptr), nullptr);
}

namespace {

int theBuilds = 0;

// Puts the path into the first label, so a test can tell which call built the items. It only
// appends and never clears the list.
void
buildFormats(PRM_NameList &items, const MSG_Address *, const char *path)
{
    ++theBuilds;
    items.push_back(PRM_Name("tiff", path));
    items.push_back(PRM_Name("png", "PNG"));
}

} // namespace

TEST(PRM_DeclChoices, CachedBuildsOnceUncachedEveryTime)
{
    PRM_NameList *items = new PRM_NameList{ PRM_Name("a", "A"), PRM_Name("b", "B") };
    PRM_DeclChoices fixed(items);
    // The same pointer comes back, not a copy of the list.
    EXPECT_EQ(fixed.getItems(nullptr, nullptr), items);
    EXPECT_EQ(PRM_DeclChoices(nullptr).getItems(nullptr, nullptr), nullptr);

    theBuilds = 0;
    PRM_DeclChoices cached(buildFormats, true);
    const PRM_NameList *first = cached.getItems(nullptr, "node.file");
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ(text((*first)[0].getLabel()), "node.file");
    // The second path is ignored: a cached list keeps the labels made from the path of the first
    // call.
    EXPECT_EQ(cached.getItems(nullptr, "other"), first);
    EXPECT_EQ(theBuilds, 1);
    // A copy keeps the items already built.
    PRM_DeclChoices cachedCopy(cached);
    EXPECT_EQ(text((*cachedCopy.getItems(nullptr, "other"))[0].getLabel()), "node.file");
    EXPECT_EQ(theBuilds, 1);

    PRM_DeclChoices uncached(buildFormats, false);
    uncached.getItems(nullptr, "one");
    const PRM_NameList *again = uncached.getItems(nullptr, "two");
    // One build from the cached choices plus one for each of the two uncached calls.
    EXPECT_EQ(theBuilds, 3);
    // Since the callback only appends, "two" in first place shows that the items built for "one"
    // were dropped before the rebuild.
    EXPECT_EQ(text((*again)[0].getLabel()), "two");

    EXPECT_TRUE(cached == cachedCopy);
    EXPECT_FALSE(cached == uncached);               // cache flags differ
    // Separate lists with the same items are equal, so the contents count and not the pointers.
    EXPECT_TRUE(fixed == PRM_DeclChoices(new PRM_NameList(*items)));
    EXPECT_FALSE(fixed == PRM_DeclChoices(new PRM_NameList{ PRM_Name("a", "A") }));
    EXPECT_FALSE(fixed == PRM_DeclChoices(nullptr));
}
