// Lists: forwarding to members, lookups, key times across nested lists,
// static-list blocks, trees, load fixups and lists of constant floats.

#include "test_ParmOwner.h"

#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_LoadFixups.h"
#include "PRM_Parm.h"
#include "PRM_StaticList.h"
#include "PRM_Tree.h"
#include "UT_StrStream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

PRM_Decl
floatDecl(const char *name)
{
    // The default is 0, so the numbers the tests set, such as 1 and 2, differ from it and show up
    // in the saved text. The animate flag is there for the tests that set keys.
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(name), PRM_DeclDefault(0.0f),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

// node { a, inner { b, c, d }, color { red, green, blue, eyedropper_action } }
PRM_Decl
nodeDecl()
{
    PRM_DeclList *inner = new PRM_DeclList;
    // Three members let StaticListBlocks cover both forms of saving: two changed members are
    // written as full paths, three as a block.
    inner->append(floatDecl("b"));
    inner->append(floatDecl("c"));
    inner->append(floatDecl("d"));
    PRM_DeclList *members = new PRM_DeclList;
    members->append(floatDecl("a"));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("inner"), inner, PRM_UI_BY_TYPE));
    members->addColorGroup(0, 3, PRM_Name("color", "Color"), PRM_DeclDefault(1.0f),
                           PRM_DeclRange(), PRM_UI_BY_TYPE);
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

// A parameter set ready for use: the owner is added, the defaults are in place and the log is
// empty. The order of the fields matters. The group is built on the address of decl, so decl comes
// first. Destruction runs backwards, so the owner is still alive when the group goes, after the
// destructor has already taken it out.
struct Node
{
    Node() : decl(nodeDecl()), group(&decl)
    {
        owner.group = &group;
        group.addOwner(&owner);
        group.revertToDefault();
        // Tests compare the whole log, so whatever the setup recorded must be gone before they
        // start.
        owner.log.clear();
    }
    ~Node() { group.removeOwner(&owner); }

    PRM_Parm *parm(const char *name)
    {
        PRM_Parm *p = dynamic_cast<PRM_Parm *>(group.findByName(name));
        // An ASSERT would return without a value, which a function returning a pointer does not
        // allow. A wrong name is therefore only reported here, and null still goes back to the
        // caller.
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    // Null for an unknown name or a value parameter, without a report; callers that need the list
    // check it themselves.
    PRM_List *list(const char *name) { return dynamic_cast<PRM_List *>(group.findByName(name)); }
    std::string saved()
    {
        UT_StrStream stream;
        EXPECT_TRUE(group.save(1, stream, false, false));
        return stream.getString() ? stream.getString() : "";
    }

    PRM_Decl decl;
    RecordingOwner owner;
    PRM_ParmGroup group;
};

} // namespace

TEST_F(ParmTest, KeyTimesAcrossNestedLists)
{
    Node n;
    PRM_Parm *a = n.parm("a");
    PRM_Parm *c = n.parm("inner.c");
    a->setKey(UT_Value(1.0f), UT_Frame(10.0f), true);
    a->setKey(UT_Value(2.0f), UT_Frame(20.0f), true);
    // The key at 15 sits one list deeper and falls between the two keys of a, so the right
    // neighbours can only be found by looking at both levels.
    c->setKey(UT_Value(3.0f), UT_Frame(15.0f), true);

    struct Case
    {
        float at, prev, next;
    };
    // From 16 the neighbours are 15 in the inner list and 20 in a. Where no key lies in a
    // direction, the asked frame comes back: 5 has none before it, 25 none after it, and 10 is
    // itself the first key. The last case is a hair past 15 but counts as standing on that key, so
    // the answers are 10 and 20, not 15.
    for (const Case &k : {Case{16, 15, 20}, Case{10, 10, 15}, Case{5, 5, 10},
                          Case{25, 20, 25}, Case{15.000001f, 10, 20}})
    {
        EXPECT_FLOAT_EQ(float(n.group.getPrevKeyTime(UT_Frame(k.at))), k.prev) << k.at;
        EXPECT_FLOAT_EQ(float(n.group.getNextKeyTime(UT_Frame(k.at))), k.next) << k.at;
    }
    PRM_KeyTimeSet times;
    n.group.collectKeyTimes(times);
    EXPECT_EQ(times.size(), 3u);
    EXPECT_TRUE(n.group.isAnimated());
    EXPECT_FALSE(n.list("color")->isAnimated());

    // An empty list answers as having nothing.
    PRM_OwnerList owners;
    PRM_Decl emptyDecl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("e"), new PRM_DeclList,
                       PRM_UI_BY_TYPE);
    // This list is made straight from its declaration, without a group and with an owner list that
    // holds nobody.
    PRM_StaticList empty(&owners, nullptr, &emptyDecl);
    std::vector<UT_Value> values;
    EXPECT_TRUE(empty.isAtDefault());
    EXPECT_FALSE(empty.isAnimated());
    // Having no values is still a success: the call returns true and leaves the vector empty.
    EXPECT_TRUE(empty.getValueList(values, UT_Frame(1.0f)));
    EXPECT_TRUE(values.empty());
    EXPECT_FLOAT_EQ(float(empty.getPrevKeyTime(UT_Frame(3.0f))), 3.0f);
    // With no members the count is 0, so this asks for index 0, one past the end, and gets null.
    EXPECT_EQ(empty.getParm(empty.getNumParms()), nullptr);
}

TEST_F(ParmTest, ListFlagsAndLookups)
{
    Node n;
    PRM_List *inner = n.list("inner");
    ASSERT_NE(inner, nullptr);
    inner->setFlag(PRM_Base::FLAG_ENABLED, false);
    // The enabled flag is passed down: the list reports first, then b, c and d in their order.
    EXPECT_EQ(n.owner.text(),
              "changed inner 4 1\nchanged inner.b 4 1\nchanged inner.c 4 1\n"
              "changed inner.d 4 1\n");
    EXPECT_FALSE(n.parm("inner.c")->hasFlag(PRM_Base::FLAG_ENABLED));
    inner->setFlag(PRM_Base::FLAG_LOCKED, true);
    // The lock, unlike the enabled flag, stays on the list and is not passed to the members.
    EXPECT_FALSE(n.parm("inner.c")->hasFlag(PRM_Base::FLAG_LOCKED));

    EXPECT_EQ(n.group.findByName("color"), n.list("color"));
    EXPECT_NE(n.group.findByName("color.red"), nullptr);
    // A name must match in full. "colorx" must not find color merely because it begins with it,
    // and "color.redx" must not find red. The empty name finds nothing, not even the root.
    EXPECT_EQ(n.group.findByName("colorx"), nullptr);
    EXPECT_EQ(n.group.findByName("color.redx"), nullptr);
    EXPECT_EQ(n.group.findByName(""), nullptr);
    // The root list finds its members by the same names.
    PRM_List *root = n.group.getParms();
    EXPECT_EQ(root->findByName("color"), n.list("color"));
    EXPECT_EQ(root->findByName("inner.c"), n.parm("inner.c"));
    EXPECT_EQ(root->findByName("colorx"), nullptr);
    EXPECT_EQ(root->findByName(""), nullptr);

    std::vector<UT_Value> values;
    ASSERT_TRUE(n.list("color")->getValueList(values, UT_Frame(1.0f)));
    // The size is asserted, not just expected, because the next lines index up to values[3].
    ASSERT_EQ(values.size(), 4u); // red, green, blue, then the eyedropper menu
    EXPECT_FLOAT_EQ(values[2].getFloat(), 1.0f);
    EXPECT_EQ(values[3].getType(), UT_Value::INT);
}

TEST_F(ParmTest, StaticListBlocks)
{
    Node n;
    EXPECT_EQ(n.saved(), "");
    n.parm("inner.b")->setFloat(1.0f, true, true);
    n.parm("inner.c")->setFloat(2.0f, true, true);
    // The count covers direct members only: the root has one to save, the list inner, although two
    // values below it changed. Asked itself, inner counts b and c and gives 2.
    EXPECT_EQ(n.group.getParms()->shouldSave(n.group.getParms(), false), 1u);
    EXPECT_EQ(n.list("inner")->shouldSave(n.list("inner"), false), 2u);
    // Two members: each writes its full path.
    EXPECT_EQ(n.saved(), "  inner.b: 1;\n  inner.c: 2;\n");
    // Three: a block with the members' own names.
    n.parm("inner.d")->setFloat(3.0f, true, true);
    // The header already names the list, so the lines inside need no "inner." before them.
    EXPECT_EQ(n.saved(), "  inner\n  {\n    b: 1;\n    c: 2;\n    d: 3;\n  }\n");
    // A list whose own flags differ writes a block even without members.
    Node m;
    m.list("color")->setFlag(PRM_Base::FLAG_LOCKED, true);
    // The flag words stand in brackets after the name. No colour has changed, so the block stays
    // empty, but it must be there to carry the lock.
    EXPECT_EQ(m.saved(), "  color ( locked )\n  {\n  }\n");

    // The lines load back into another node through the file grammar.
    Node copy;
    auto lines = prmtest::readLines(n.saved());
    // The block is read back as one entry for each member, and the first part of an entry is a
    // path that the group can look up.
    ASSERT_EQ(lines.size(), 3u);
    for (auto &line : lines)
    {
        PRM_Base *parm = copy.group.findByName(line.first.c_str());
        ASSERT_NE(parm, nullptr) << line.first;
        EXPECT_TRUE(parm->load(line.second, nullptr));
        // The node reader applies the flag words; these lines hold none, so
        // the values were set by the user.
        parm->setFlag(PRM_Base::FLAG_USER_SET, true);
    }
    // This comes once, after all lines are loaded and before the group is used.
    copy.group.finishLoad();
    EXPECT_EQ(copy.saved(), n.saved());
}

TEST_F(ParmTest, Trees)
{
    PRM_DeclList *members = new PRM_DeclList;
    members->append(floatDecl("x"));
    PRM_Decl decl(PRM_TYPE_TREE, 0, PRM_Name("tree"), members, PRM_UI_BY_TYPE);
    PRM_DeclList *rootMembers = new PRM_DeclList;
    rootMembers->append(decl);
    PRM_Decl rootDecl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), rootMembers, PRM_UI_BY_TYPE);
    RecordingOwner owner;
    PRM_ParmGroup group(&rootDecl);
    owner.group = &group;
    group.addOwner(&owner);
    group.revertToDefault();
    PRM_Tree *tree = dynamic_cast<PRM_Tree *>(group.findByName("tree"));
    ASSERT_NE(tree, nullptr);

    ASSERT_TRUE(tree->addItem());
    ASSERT_TRUE(tree->addItem());
    ASSERT_TRUE(tree->addItem());
    // These pointers are compared again after the removal, to show that the remaining items are
    // the same objects and not new ones.
    PRM_Tree *first = tree->getItem(0);
    PRM_Tree *second = tree->getItem(1);
    PRM_Tree *third = tree->getItem(2);
    EXPECT_EQ(tree->getItem(3), nullptr);
    // An item's path has its position in brackets, counted from 0. The tree has a member x of its
    // own as well, whose path has no position.
    EXPECT_EQ(prmtest::pathOf(second), "tree[1]");
    EXPECT_EQ(prmtest::pathOf(second->getParm(0)), "tree[1].x");
    EXPECT_EQ(prmtest::pathOf(tree->getParm(0)), "tree.x");
    // A search by id from the group also reaches members inside the items of a tree.
    EXPECT_EQ(group.findById(third->getParm(0)->getId()), third->getParm(0));

    owner.log.clear();
    // The id is read before the removal, because second must not be used afterwards. It is needed
    // again for the expected log and for the second attempt.
    PRM_Id id = second->getId();
    ASSERT_TRUE(tree->removeItem(id));
    std::string n = std::to_string(id.getValue());
    // The undo record comes before the notice of the change, and both carry the id of the removed
    // item.
    EXPECT_EQ(owner.text(), "listundo tree 11 " + n + " 0 0\nlist tree 11 " + n + " 0 0\n");
    // The id is no longer in the tree, so a second removal fails and, as the next checks show,
    // leaves the other items alone.
    EXPECT_FALSE(tree->removeItem(id));
    ASSERT_EQ(tree->getNumItems(), 2u);
    EXPECT_EQ(tree->getItem(0), first);
    // The items close up: the third moves from position 2 to position 1.
    EXPECT_EQ(tree->getItem(1), third);

    // A tree's reverting leaves its members and items alone: they get their
    // values from whoever made them.
    EXPECT_EQ(dynamic_cast<PRM_Parm *>(third->getParm(0))->getCurve(), nullptr);
    // Each member is given its value by hand, here the tree's own x and the x of both remaining
    // items. Only then is the third set to 4.
    for (PRM_Base *parm : {tree->getParm(0), first->getParm(0), third->getParm(0)})
        parm->revertToDefault();
    dynamic_cast<PRM_Parm *>(third->getParm(0))->setFloat(4.0f, true, true);
    tree->revertToDefault();
    EXPECT_EQ(tree->getNumItems(), 2u);
    UT_StrStream stream;
    EXPECT_TRUE(group.save(0, stream, true, false));
    // Nothing is written for the tree, although one x was set to 4, and the save still succeeds.
    // The untouched stream gives null, not an empty string.
    EXPECT_EQ(stream.getString(), nullptr);
    std::vector<UT_Value> values;
    EXPECT_TRUE(tree->getValueList(values, UT_Frame(1.0f)));
    // One value from the tree's own x and one from each of the two items left.
    EXPECT_EQ(values.size(), 3u);

    // A copy has the items too, with new ids.
    PRM_ParmGroup copy(group);
    PRM_Tree *copied = dynamic_cast<PRM_Tree *>(copy.findByName("tree"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getNumItems(), 2u);
    EXPECT_NE(copied->getItem(1)->getId(), third->getId());
    group.removeOwner(&owner);
}

TEST_F(ParmTest, LoadFixups)
{
    PRM_LoadFixups fixups;
    fixups.addRename("b", "b1");
    fixups.addRename("a", "a1");
    fixups.addRename("b", "b2");
    // The second rename of b replaces the first instead of adding an entry, so three calls leave
    // two renames, and b now leads to b2.
    ASSERT_EQ(fixups.getNumRenames(), 2u);
    UT_CharString oldName, newName;
    fixups.getRename(1, oldName, newName);
    EXPECT_STREQ(oldName.buffer(), "b");
    EXPECT_STREQ(newName.buffer(), "b2");
    UT_CharString text("a");
    fixups.applyRename(text);
    EXPECT_STREQ(text.buffer(), "a1");
    text = "c";
    // The text is changed in place, and a name without a rename stays as it was.
    fixups.applyRename(text);
    EXPECT_STREQ(text.buffer(), "c");
    fixups.addCreated(7);
    EXPECT_EQ(*fixups.getCreated(0), 7u);
    EXPECT_FALSE(fixups.getFlag());
}

namespace
{

// The answer of PRM_List::hasConstantFloats worked out by the types of the
// members: a list answers for its members, a value parameter by
// isConstantFloat, anything else is no constant float.
bool
constantFloatsByType(const PRM_List *list)
{
    // The first member that fails settles the answer. A list without members runs through and
    // gives true, the same answer the empty list at the end of the file must give.
    for (unsigned i = 0; i < list->getNumParms(); ++i)
    {
        const PRM_Base *member = list->getParm(i);
        if (const auto *inner = dynamic_cast<const PRM_List *>(member))
        {
            if (!constantFloatsByType(inner))
                return false;
        }
        else
        {
            // A member that is neither a list nor a value parameter makes the cast null, which has
            // to be tested before isConstantFloat is called on it.
            const auto *parm = dynamic_cast<const PRM_Parm *>(member);
            if (!parm || !parm->isConstantFloat())
                return false;
        }
    }
    return true;
}

// Every list below the root (the root too), depth first.
void
collectLists(PRM_List *list, std::vector<PRM_List *> &lists)
{
    // A list is entered before the lists inside it, so the root always comes first.
    lists.push_back(list);
    for (unsigned i = 0; i < list->getNumParms(); ++i)
        if (auto *inner = dynamic_cast<PRM_List *>(list->getParm(i)))
            collectLists(inner, lists);
}

// node { a, inner { b, c, d }, rgba (a master-delta list), count (integer),
// label (string), extra { e, press (a button) } }
PRM_Decl
constantsDecl()
{
    PRM_DeclList *inner = new PRM_DeclList;
    inner->append(floatDecl("b"));
    inner->append(floatDecl("c"));
    inner->append(floatDecl("d"));
    PRM_DeclList *extra = new PRM_DeclList;
    extra->append(floatDecl("e"));
    // The float e alone would make this list constant, so the button is what turns its answer to
    // false.
    extra->append(PRM_Decl(PRM_TYPE_BUTTON, 0, PRM_Name("press"), PRM_UI_BY_TYPE));
    PRM_DeclList *members = new PRM_DeclList;
    members->append(floatDecl("a"));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("inner"), inner, PRM_UI_BY_TYPE));
    // This adds a master, found as "gain", and its deltas in a list found as "gain_list", for
    // example "gain_list.green". The cases below change the two separately.
    members->addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 5, PRM_Name("gain", "Gain"),
                          PRM_DeclDefault(1.0f), PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f)),
                          PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    members->append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("count"),
                             PRM_DeclDefault(1), PRM_DeclRange(), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("label"), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("extra"), extra, PRM_UI_BY_TYPE));
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

} // namespace

// Whether a list holds constant floats only, after the changes that make a
// member animated, an expression, an integer or no value at all, and back;
// every list of the node answers as the types of its members tell.
TEST_F(ParmTest, ListsHoldingConstantFloats)
{
    // A curve of the frame, loaded as a file holds it.
    const auto loadExpression = [](PRM_ParmGroup &g, const char *name) {
        // The name x serves only to make a valid line; the value part is what gets loaded into the
        // named member. The expression holds from the key at frame 1 to the key at frame 100.
        auto lines = prmtest::readLines(
            "x: constant 0@1 expression( \"$F / 4\" ) 0@100 constant;\n");
        // A failed ASSERT leaves only this lambda, which is allowed because it returns nothing.
        // The case that called it goes on.
        ASSERT_EQ(lines.size(), 1u);
        PRM_Base *parm = g.findByName(name);
        ASSERT_NE(parm, nullptr);
        EXPECT_TRUE(parm->load(lines[0].second, nullptr));
        EXPECT_TRUE(parm->hasExpression());
    };
    // Each row names a change, the code that makes it, the list to ask and the expected answer.
    // Every row gets a new group, so no change carries over into the next; an empty list name
    // stands for the root.
    const struct
    {
        const char *change;
        std::function<void(PRM_ParmGroup &)> apply;
        const char *list;
        bool constant;
    } cases[] = {
        {"defaults", [](PRM_ParmGroup &) {}, "inner", true},
        {"defaults, master and deltas", [](PRM_ParmGroup &) {}, "gain_list", true},
        {"an edit",
         [](PRM_ParmGroup &g) {
             EXPECT_TRUE(dynamic_cast<PRM_Parm *>(g.findByName("inner.c"))
                             ->setFloat(0.5f, true, true));
         },
         "inner", true},
        {"one key",
         [](PRM_ParmGroup &g) {
             // A single key gives the same value at every frame, so the member is still constant.
             EXPECT_TRUE(dynamic_cast<PRM_Parm *>(g.findByName("inner.c"))
                             ->setKey(UT_Value(0.5f), UT_Frame(3.0f), true));
         },
         "inner", true},
        {"two keys",
         [](PRM_ParmGroup &g) {
             auto *c = dynamic_cast<PRM_Parm *>(g.findByName("inner.c"));
             // With 0.5 at frame 3 and 1.5 at frame 9 the value depends on the frame, and one such
             // member is enough to make the list's answer false.
             EXPECT_TRUE(c->setKey(UT_Value(0.5f), UT_Frame(3.0f), true));
             EXPECT_TRUE(c->setKey(UT_Value(1.5f), UT_Frame(9.0f), true));
         },
         "inner", false},
        {"keys removed again",
         [](PRM_ParmGroup &g) {
             auto *c = dynamic_cast<PRM_Parm *>(g.findByName("inner.c"));
             EXPECT_TRUE(c->setKey(UT_Value(0.5f), UT_Frame(3.0f), true));
             EXPECT_TRUE(c->setKey(UT_Value(1.5f), UT_Frame(9.0f), true));
             // The two keys are replaced by one constant value, so the list must answer true
             // again; an answer remembered from the animated state would fail here.
             EXPECT_TRUE(c->makeConstantAt(UT_Frame(5.0f)));
         },
         "inner", true},
        {"an expression",
         [&](PRM_ParmGroup &g) {
             loadExpression(g, "inner.d");
         },
         "inner", false},
        {"locked and disabled",
         [](PRM_ParmGroup &g) {
             // Flags have no part in the answer: a locked member and a disabled list still hold
             // constant floats.
             g.findByName("inner.b")->setFlag(PRM_Base::FLAG_LOCKED, true);
             g.findByName("inner")->setFlag(PRM_Base::FLAG_ENABLED, false);
         },
         "inner", true},
        {"an animated master",
         [](PRM_ParmGroup &g) {
             auto *master = dynamic_cast<PRM_Parm *>(g.findByName("gain"));
             // Only the master gets keys and the deltas keep their defaults, yet the answer of
             // gain_list must turn false.
             EXPECT_TRUE(master->setKey(UT_Value(0.5f), UT_Frame(1.0f), true));
             EXPECT_TRUE(master->setKey(UT_Value(1.5f), UT_Frame(9.0f), true));
         },
         "gain_list", false},
        {"an animated delta",
         [](PRM_ParmGroup &g) {
             auto *green = dynamic_cast<PRM_Parm *>(g.findByName("gain_list.green"));
             EXPECT_TRUE(green->setKey(UT_Value(0.5f), UT_Frame(1.0f), true));
             EXPECT_TRUE(green->setKey(UT_Value(1.5f), UT_Frame(9.0f), true));
         },
         "gain_list", false},
        {"a delta's expression",
         [&](PRM_ParmGroup &g) {
             loadExpression(g, "gain_list.alpha");
         },
         "gain_list", false},
        {"a member without a value", [](PRM_ParmGroup &) {}, "extra", false},
        {"integer and string members", [](PRM_ParmGroup &) {}, "", false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.change);
        PRM_Decl decl = constantsDecl();
        RecordingOwner owner;
        PRM_ParmGroup group(&decl);
        owner.group = &group;
        group.addOwner(&owner);
        group.revertToDefault();
        c.apply(group);
        // An empty name finds nothing in findByName, so the root has to be taken from the group
        // directly.
        PRM_List *list = *c.list ? dynamic_cast<PRM_List *>(group.findByName(c.list))
                                 : group.getParms();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->hasConstantFloats(), c.constant);
        std::vector<PRM_List *> lists;
        collectLists(group.getParms(), lists);
        // The root, inner, gain_list and extra make four. The check keeps the loop below from
        // passing because it had few or no lists to compare.
        ASSERT_GE(lists.size(), 4u);
        // The change was made in one list, but the lists above it must take it into account and
        // the others must not, so every list is compared with the slow answer.
        for (const PRM_List *each : lists)
            EXPECT_EQ(each->hasConstantFloats(), constantFloatsByType(each))
                << prmtest::pathOf(each);
        group.removeOwner(&owner);
    }

    // Constant numbers take integers too, never a string or two keys.
    {
        PRM_Decl decl = constantsDecl();
        RecordingOwner owner;
        PRM_ParmGroup group(&decl);
        owner.group = &group;
        group.addOwner(&owner);
        group.revertToDefault();
        auto *count = dynamic_cast<PRM_Parm *>(group.findByName("count"));
        auto *label = dynamic_cast<PRM_Parm *>(group.findByName("label"));
        auto *a = dynamic_cast<PRM_Parm *>(group.findByName("a"));
        // All three pointers are used without further checks from here on, so the test stops if
        // one is missing.
        ASSERT_TRUE(count && label && a);
        EXPECT_TRUE(count->isConstantNumber());
        EXPECT_FALSE(count->isConstantFloat());
        EXPECT_TRUE(a->isConstantNumber());
        EXPECT_FALSE(label->isConstantNumber());
        // One key leaves the integer constant; the second, 4 at frame 9 after 2 at frame 1, ends
        // that.
        EXPECT_TRUE(count->setKey(UT_Value(2), UT_Frame(1.0f), true));
        EXPECT_TRUE(count->isConstantNumber());
        EXPECT_TRUE(count->setKey(UT_Value(4), UT_Frame(9.0f), true));
        EXPECT_FALSE(count->isConstantNumber());
        group.removeOwner(&owner);
    }

    // Without an owner (no expression context) nothing reads as a constant.
    PRM_OwnerList owners;
    PRM_Decl decl = constantsDecl();
    PRM_StaticList alone(&owners, nullptr, &decl);
    auto *inner = dynamic_cast<PRM_List *>(alone.findByName("inner"));
    ASSERT_NE(inner, nullptr);
    // With an owner the same untouched list answers true, as the first row of the table shows, so
    // the missing owner alone makes the difference.
    EXPECT_FALSE(inner->hasConstantFloats());
    EXPECT_EQ(inner->hasConstantFloats(), constantFloatsByType(inner));
    EXPECT_FALSE(dynamic_cast<PRM_Parm *>(alone.findByName("count"))->isConstantNumber());
    // An empty list holds nothing else.
    PRM_Decl emptyDecl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("e"), new PRM_DeclList,
                       PRM_UI_BY_TYPE);
    PRM_StaticList empty(&owners, nullptr, &emptyDecl);
    // The list has no member that could fail, so even without an owner the answer is true.
    EXPECT_TRUE(empty.hasConstantFloats());
}
