// Flags, ids, notifications, paths and dependencies of parameters.

#include "test_ParmOwner.h"

#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "PRM_StaticList.h"
#include "UT_StrStream.h"

#include <memory>

using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

// By default gives an animated float with an empty range, so that a test names just what it
// depends on.
PRM_Decl
floatDecl(const char *name, unsigned flags = PRM_FLAG_ANIMATE, float def = 0.0f)
{
    return PRM_Decl(PRM_TYPE_FLOAT, flags, PRM_Name(name), PRM_DeclDefault(def),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

// A node's group: size, then blur { radius, gain }, then a reference string.
PRM_Decl
nodeDecl()
{
    // Each list is filled first and then handed to the declaration that owns it, so it must not be
    // used again after that statement.
    PRM_DeclList *blur = new PRM_DeclList;
    blur->append(floatDecl("radius"));
    blur->append(floatDecl("gain"));
    PRM_DeclList *members = new PRM_DeclList;
    members->append(floatDecl("size"));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("blur"), blur, PRM_UI_BY_TYPE));
    // The dependency test needs a string flagged as a parameter reference, whose text can name
    // another parameter.
    members->append(PRM_Decl(PRM_TYPE_STRING, PRM_FLAG_PARM_REFERENCE, PRM_Name("source"),
                             PRM_UI_BY_TYPE));
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

std::string
flagWords(const PRM_Base &parm)
{
    UT_StrStream stream;
    parm.writeFlags(stream);
    // The stream's text may be null when nothing was written, which stands for a parameter with no
    // words to write.
    return stream.getString() ? stream.getString() : "";
}

} // namespace

TEST_F(ParmTest, FlagNameTable)
{
    // Starts at a value that the lookups below do not return, so a lookup that wrote nothing would
    // show.
    unsigned value = 99;
    const char *name = nullptr;
    EXPECT_EQ(PRM_Base::getNumFlags(), 12);
    EXPECT_TRUE(PRM_Base::getFlagValue("expanded", value));
    EXPECT_EQ(value, 4u);
    EXPECT_TRUE(PRM_Base::getFlagValue("none", value));
    EXPECT_EQ(value, 0u);
    // Only the return value tells an unknown word from "none", since the value reads 0 after both.
    EXPECT_FALSE(PRM_Base::getFlagValue("bogus", value));
    EXPECT_EQ(value, 0u);
    PRM_Base::getFlagName(0x10000000, name);
    EXPECT_STREQ(name, "set_during_load");
    // The name is still the one that belongs to 0x10000000, so getting a name back does not prove
    // that the bit has one.
    PRM_Base::getFlagName(0x400, name);
    EXPECT_STREQ(name, "set_during_load");
    // Entries are numbered from 0, so with 12 flags the last one is 11.
    PRM_Base::getFlagEntry(11, value, name);
    EXPECT_EQ(value, 0x10000000u);
}

TEST_F(ParmTest, IdsAreNewAndWritten)
{
    PRM_Id a, b;
    EXPECT_GE(a.getValue(), 1u);
    // Holds because no other id is made between the two.
    EXPECT_EQ(b.getValue(), a.getValue() + 1);
    UT_CharString text("x");
    PRM_Id(42).toString(text);
    // The number is appended after a space; the text already there is kept.
    EXPECT_STREQ(text.buffer(), "x 42");
    PRM_Id c(7);
    EXPECT_TRUE(c.fromString("42"));
    EXPECT_EQ(c, PRM_Id(42));
    // Text that is only partly a number is refused as a whole, and the id keeps 42 instead of
    // taking the 4.
    EXPECT_FALSE(c.fromString("4x"));
    EXPECT_EQ(c.getValue(), 42u);
}

TEST_F(ParmTest, InitialFlags)
{
    PRM_OwnerList owners;
    PRM_Decl plain = floatDecl("a");
    PRM_Decl expanded = floatDecl("b", PRM_FLAG_ANIMATE | PRM_FLAG_EXPANDED);
    PRM_Decl list(PRM_TYPE_STATIC_LIST, 0, PRM_Name("c"), new PRM_DeclList, PRM_UI_BY_TYPE);
    std::unique_ptr<PRM_Base> p(PRM_Base::create(&owners, nullptr, &plain));
    std::unique_ptr<PRM_Base> e(PRM_Base::create(&owners, nullptr, &expanded));
    std::unique_ptr<PRM_Base> l(PRM_Base::create(&owners, nullptr, &list));
    // 0x19 is 0x10 | 0x8 | 0x1. An expanded declaration adds 0x4, giving 0x1d, and a list starts
    // with user_set, 0x2, giving 0x1b.
    EXPECT_EQ(p->getFlags(), 0x19u);
    EXPECT_EQ(e->getFlags(), 0x1du);
    EXPECT_EQ(l->getFlags(), 0x1bu);
}

TEST_F(ParmTest, SetFlagUndoAndNotification)
{
    PRM_Decl decl = floatDecl("a");
    PRM_Decl listDecl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("l"), new PRM_DeclList, PRM_UI_BY_TYPE);
    RecordingOwner owner;
    // Passed by address and reached again on each flag change, so it must outlive the parameters;
    // being declared before them, it is destroyed after them.
    PRM_OwnerList owners{&owner};
    std::unique_ptr<PRM_Base> p(PRM_Base::create(&owners, nullptr, &decl));
    std::unique_ptr<PRM_Base> l(PRM_Base::create(&owners, nullptr, &listDecl));

    p->setFlag(PRM_Base::FLAG_LOCKED, true);   // not recorded for undo
    p->setFlag(PRM_Base::FLAG_LOCKED, true);   // no change: nothing
    p->setFlag(PRM_Base::FLAG_ACTIVE, false);  // recorded first
    l->setFlag(PRM_Base::FLAG_USER_SET, false); // lists keep user_set
    // Four calls give three lines: one for the lock, none for its repeat, two for active and none
    // for the list. The undo line comes before the change and holds the old value, 1. The last
    // number is the flag's bit, 32 for locked and 8 for active, and the double space is the empty
    // path of a parameter without a parent.
    EXPECT_EQ(owner.text(),
              "changed  4 32\n"
              "flagundo  active 1\n"
              "changed  4 8\n");
    EXPECT_TRUE(l->hasFlag(PRM_Base::FLAG_USER_SET));
}

TEST_F(ParmTest, FlagWords)
{
    PRM_OwnerList owners;
    PRM_Decl decl = floatDecl("a");
    std::unique_ptr<PRM_Base> p(PRM_Base::create(&owners, nullptr, &decl));
    // A new float parameter starts with user_set clear, but the writer treats a set flag as the
    // normal case. It has to be set here to get no words at all.
    p->setFlag(PRM_Base::FLAG_USER_SET, true);
    EXPECT_EQ(flagWords(*p), "");
    p->setFlag(PRM_Base::FLAG_USER_SET, false);
    p->setFlag(PRM_Base::FLAG_LOCKED, true);
    EXPECT_EQ(flagWords(*p), " ( locked !user_set )");
    p->setFlag(PRM_Base::FLAG_LOCKED, false);
    p->setFlag(PRM_Base::FLAG_VISIBLE, false);
    p->setFlag(PRM_Base::FLAG_EXPANDED, true);
    EXPECT_EQ(flagWords(*p), " ( expanded !visible !user_set )");
    EXPECT_TRUE(p->isNonDefault(false));

    // A spare parameter writes its default and range; texts are quoted.
    PRM_Decl spare(PRM_TYPE_INT, PRM_FLAG_SPARE, PRM_Name("count"), PRM_DeclDefault(3),
                   PRM_DeclRange(UT_Value(0), UT_Value(10)), PRM_UI_BY_TYPE);
    PRM_Decl text(PRM_TYPE_STRING, PRM_FLAG_SPARE, PRM_Name("label"),
                  PRM_DeclDefault("a b;"), PRM_DeclRange(), PRM_UI_BY_TYPE);
    std::unique_ptr<PRM_Base> s(PRM_Base::create(&owners, nullptr, &spare));
    std::unique_ptr<PRM_Base> t(PRM_Base::create(&owners, nullptr, &text));
    // A cleared flag is written with "!", and the default and range follow the flags. The text
    // parameter has an empty range, so min and max are left out.
    EXPECT_EQ(flagWords(*s), " ( !user_set default=3 min=0 max=10 )");
    EXPECT_EQ(flagWords(*t), " ( !user_set default=\"a b;\" )");
}

TEST_F(ParmTest, NotificationsReachEveryOwnerInOrder)
{
    PRM_Decl decl = floatDecl("a");
    RecordingOwner first("1:"), second("2:");
    // The null entry must be skipped without ending the loop, or the second owner would hear
    // nothing.
    PRM_OwnerList owners{&first, nullptr, &second};
    std::unique_ptr<PRM_Base> p(PRM_Base::create(&owners, nullptr, &decl));
    p->dependencyChanged();
    p->notifyListChanged(PRM_Base::LIST_ITEM_MOVED, 0, 1, 2);
    p->setFlag(PRM_Base::FLAG_USER_SET, true);
    // The undo record goes to the first owner only, so one change is not recorded twice; the other
    // notifications reach both.
    EXPECT_EQ(first.text(), "1:changed  0 0\n1:list  8 0 1 2\n1:flagundo  user_set 0\n"
                            "1:changed  4 2\n");
    EXPECT_EQ(second.text(), "2:changed  0 0\n2:list  8 0 1 2\n2:changed  4 2\n");
}

TEST_F(ParmTest, PathsAndLookups)
{
    PRM_Decl decl = nodeDecl();
    PRM_ParmGroup group(&decl);
    PRM_StaticList *root = group.getParms();
    ASSERT_NE(root, nullptr);
    PRM_Base *blur = group.findByName("blur");
    PRM_Base *gain = group.findByName("blur.gain");
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(gain, nullptr);
    // The path leaves out the root's own name, which only the full path includes. Measured from
    // "blur", the ancestor is left out as well and "gain" remains.
    EXPECT_EQ(prmtest::pathOf(gain), "blur.gain");
    UT_CharString below, full;
    gain->getPath(below, blur);
    gain->getFullPath(full);
    EXPECT_STREQ(below.buffer(), "gain");
    EXPECT_STREQ(full.buffer(), "node.blur.gain");
    EXPECT_TRUE(gain->isUnder(root));
    // A parameter does not count as being under itself.
    EXPECT_FALSE(gain->isUnder(gain));
    // Names must match over their whole length: "blurx" starts with "blur" but finds nothing.
    EXPECT_EQ(group.findByName("blurx"), nullptr);
    EXPECT_EQ(group.findByName("blur.gainx"), nullptr);
    EXPECT_EQ(group.findById(gain->getId()), gain);

    UT_CharString label;
    group.getLabelOfId(gain->getId(), label);
    // The declaration was given a name and no label, so the name serves as the label.
    EXPECT_STREQ(label.buffer(), "gain");
}

TEST_F(ParmTest, DependenciesFollowReferencesAndRenames)
{
    PRM_Decl decl = nodeDecl();
    PRM_ParmGroup group(&decl);
    RecordingOwner owner;
    owner.group = &group;
    group.addOwner(&owner);
    group.revertToDefault();

    // The cast gives null both for a missing name and for something that is not a PRM_Parm, so the
    // checks below cover both cases.
    PRM_Parm *source = dynamic_cast<PRM_Parm *>(group.findByName("source"));
    PRM_Parm *gain = dynamic_cast<PRM_Parm *>(group.findByName("blur.gain"));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(gain, nullptr);
    // Reference texts name the node below the root network.
    ASSERT_TRUE(source->setString("/node:blur.gain", true, true));
    // Setting the text is enough to make the link; no further call is needed.
    EXPECT_TRUE(source->dependsOn(gain));

    // Drops what the setup and setString() logged, so that a match can only come from the float
    // change.
    owner.log.clear();
    ASSERT_TRUE(gain->setFloat(0.5f, true, true));
    // The reference hears of the change as a value change over all frames.
    EXPECT_NE(owner.text().find("changed source 0 0\n"), std::string::npos) << owner.text();

    // A rename of the node rewrites whole names only.
    gain->notifyDependentsRenamed("/net/node", "/net/other", "blur.gain", "blur.gain");
    UT_CharString text;
    source->getString(text);
    // The rename was given as "/net/node" to "/net/other", while the text holds the node without
    // "/net"; the new name must be written in that short form too.
    EXPECT_STREQ(text.buffer(), "/other:blur.gain");
    source->setString("/node1:blur.gain", false, false);
    source->updateReferences("/net/node", "/net/other", "blur", "sharp");
    text.clear();
    source->getString(text);
    // "/node1" only starts like "/node", so the node does not match. The "blur" part then stays as
    // well, although it equals the renamed parameter.
    EXPECT_STREQ(text.buffer(), "/node1:blur.gain");
    source->setString("/node:blur.gain", false, false);
    // With the same node on both sides only the parameter part changes, and "blur" is replaced as
    // one whole step of the path "blur.gain".
    source->updateReferences("/net/node", "/net/node", "blur", "sharp");
    text.clear();
    source->getString(text);
    EXPECT_STREQ(text.buffer(), "/node:sharp.gain");
    // The owner was declared after the group and is destroyed first, so it must be removed before
    // the group is left with a pointer to it.
    group.removeOwner(&owner);
}
