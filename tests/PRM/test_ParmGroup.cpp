// The parameter set of one owner: made from declarations, reverted,
// evaluated and set at frames, saved and loaded back, copied; owners and
// their dependency names.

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

// node { color { red green blue eyedropper_action }, mix, mode (menu) }
PRM_Decl
nodeDecl()
{
    PRM_DeclList *members = new PRM_DeclList;
    // The three default numbers go to red, green and blue in that order, so green starts at 0.5.
    // The group also adds an eyedropper member, which makes four values in all.
    members->addColorGroup(0, 3, PRM_Name("color", "Color"),
                           std::vector<PRM_DeclDefault>{0.25f, 0.5f, 0.75f}, PRM_DeclRange(),
                           PRM_UI_BY_TYPE);
    // The range of 0 to 1 limits what is read, not what is stored: GroupSetSaveAndLoad sets 3,
    // reads 1 and still saves 3.
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("mix", "Mix"),
                             PRM_DeclDefault(1.0f),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                             PRM_UI_BY_TYPE));
    // The value of a menu is the position of its entry, so "under" is 1 and the default 0 is
    // "over".
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("mode", "Mode"), PRM_DeclDefault(0),
                             new PRM_NameList{PRM_Name("over"), PRM_Name("under")},
                             PRM_UI_MENU));
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

float
floatAt(const PRM_ParmGroup &group, const char *name, float frame)
{
    // The cast gives null for an unknown name and for a list. The test then fails with the name,
    // and f keeps -999, which no expected value equals, so the caller's comparison fails as well.
    const PRM_Parm *parm = dynamic_cast<const PRM_Parm *>(group.findByName(name));
    float f = -999.0f;
    EXPECT_TRUE(parm && parm->getFloat(f, UT_Frame(frame))) << name;
    return f;
}

PRM_Parm *
parmOf(PRM_ParmGroup &group, const char *name)
{
    return dynamic_cast<PRM_Parm *>(group.findByName(name));
}

std::string
saved(PRM_ParmGroup &group)
{
    UT_StrStream stream;
    EXPECT_TRUE(group.save(1, stream, false, false));
    // A stream that nothing was written to can hand back a null string, and a std::string must not
    // be built from null, so that case becomes "".
    return stream.getString() ? stream.getString() : "";
}

} // namespace

TEST_F(ParmTest, GroupSetSaveAndLoad)
{
    PRM_Decl decl = nodeDecl();
    RecordingOwner owner;
    // The group is built on the address of the declaration, which is declared first and therefore
    // destroyed after it.
    PRM_ParmGroup group(&decl);
    owner.group = &group;
    group.addOwner(&owner);
    group.revertToDefault();

    EXPECT_FLOAT_EQ(floatAt(group, "color.green", 30.0f), 0.5f);
    EXPECT_TRUE(group.getParms()->isAtDefault());
    EXPECT_FALSE(group.isUserSet());
    // Members at their defaults are left out of the text, so a freshly reverted group saves as
    // nothing.
    EXPECT_EQ(saved(group), "");

    parmOf(group, "color.red")->setKey(UT_Value(0.0f), UT_Frame(1.0f), true);
    parmOf(group, "color.red")->setKey(UT_Value(1.0f), UT_Frame(11.0f), true);
    parmOf(group, "color.green")->setFloat(0.1f, UT_Frame(5.0f), true, true);
    parmOf(group, "color.blue")->setFloat(0.2f, UT_Frame(5.0f), true, true);
    parmOf(group, "mix")->setFloat(3.0f, UT_Frame(5.0f), true, true);
    parmOf(group, "mode")->setString("under", true, true);
    // Frame 6 is halfway between the keys 0@1 and 1@11: (6 - 1) / (11 - 1) = 0.5.
    EXPECT_FLOAT_EQ(floatAt(group, "color.red", 6.0f), 0.5f);
    EXPECT_FLOAT_EQ(floatAt(group, "mix", 6.0f), 1.0f);
    EXPECT_TRUE(group.isUserSet());
    EXPECT_TRUE(group.isAnimated());

    const std::string text = saved(group);
    // Nine significant digits let a float come back unchanged, hence 0.100000001 for 0.1f. The
    // eyedropper was never touched and does not appear, and mix shows the stored 3, not the
    // limited 1.
    EXPECT_EQ(text,
              "  color\n"
              "  {\n"
              "    red: constant 0@1 linear 1@11 constant;\n"
              "    green: 0.100000001;\n"
              "    blue: 0.200000003;\n"
              "  }\n"
              "  mix: 3;\n"
              "  mode: under;\n");

    // Back from the value trees of the file grammar into a fresh group.
    RecordingOwner other;
    PRM_ParmGroup copy(&decl);
    other.group = &copy;
    copy.addOwner(&other);
    // The defaults go in before the loading, because the text names only the changed members and
    // says nothing of the eyedropper.
    copy.revertToDefault();
    int code = -1;
    auto lines = prmtest::readLines(text, &code);
    EXPECT_EQ(code, 0);
    // The colour block comes back as one entry for each member, so the five are red, green, blue,
    // mix and mode.
    ASSERT_EQ(lines.size(), 5u);
    for (auto &line : lines)
    {
        PRM_Base *parm = copy.findByName(line.first.c_str());
        ASSERT_NE(parm, nullptr) << line.first;
        EXPECT_TRUE(parm->load(line.second, nullptr)) << line.first;
        // The text holds no flag words, so the loop itself marks each loaded member as set by the
        // user before the group is saved again.
        parm->setFlag(PRM_Base::FLAG_USER_SET, true);
    }
    copy.finishLoad();
    EXPECT_EQ(saved(copy), text);
    EXPECT_FLOAT_EQ(floatAt(copy, "color.red", 6.0f), 0.5f);
    int mode = -1;
    parmOf(copy, "mode")->getInt(mode);
    EXPECT_EQ(mode, 1);

    // Back to the defaults.
    group.revertToDefault();
    EXPECT_EQ(saved(group), "");
    EXPECT_FLOAT_EQ(floatAt(group, "color.red", 6.0f), 0.25f);
    group.removeOwner(&owner);
    copy.removeOwner(&other);
}

TEST_F(ParmTest, GroupOwnersAndCopies)
{
    PRM_Decl decl = nodeDecl();
    RecordingOwner first("1:"), second("2:");
    PRM_ParmGroup group(&decl);
    first.group = second.group = &group;
    EXPECT_FALSE(group.hasOwner());
    group.addOwner(&first);
    // A null owner is not counted: afterwards hasOwner is true for the one real owner, while
    // hasOwners, which needs more than one, is still false.
    group.addOwner(nullptr);
    EXPECT_TRUE(group.hasOwner());
    EXPECT_FALSE(group.hasOwners());
    group.addOwner(&second);
    EXPECT_TRUE(group.hasOwners());
    group.revertToDefault();

    // The owners' names bind references made before the parameter existed.
    PRM_Base *mix = group.findByName("mix");
    UT_CharString path;
    group.getPathOfId(mix->getId(), path, nullptr);
    EXPECT_STREQ(path.buffer(), "mix");
    UT_CharString full;
    group.getFullNameOfId(mix->getId(), full);
    EXPECT_STREQ(full.buffer(), "node.mix");

    group.removeOwner(&second);
    // Removing an owner that is no longer there changes nothing, so the count stays at 1.
    group.removeOwner(&second);
    EXPECT_FALSE(group.hasOwners());
    EXPECT_EQ(group.getOwners()->size(), 1u);

    // A copy has no owners and new ids.
    parmOf(group, "mix")->setFloat(0.5f, true, true);
    PRM_ParmGroup copy(group);
    EXPECT_FALSE(copy.hasOwner());
    PRM_Base *copiedMix = copy.findByName("mix");
    ASSERT_NE(copiedMix, nullptr);
    EXPECT_NE(copiedMix->getId(), mix->getId());
    // The members point at the owner list of their own group, so an owner added to the copy later
    // reaches the copied members too.
    EXPECT_EQ(copiedMix->getOwners(), copy.getOwners());
    RecordingOwner third;
    third.group = &copy;
    copy.addOwner(&third);
    // The default of mix is 1, so reading 0.5 shows that the copy took over the value.
    EXPECT_FLOAT_EQ(floatAt(copy, "mix", 1.0f), 0.5f);

    EXPECT_FALSE(group.hasExpressionParms());
    EXPECT_TRUE(group.getExpressionParms().empty());
    group.removeOwner(&first);
    copy.removeOwner(&third);

    // Without a declaration there is nothing to answer.
    PRM_ParmGroup empty(nullptr);
    UT_StrStream stream;
    EXPECT_TRUE(empty.save(0, stream, true, false));
    EXPECT_EQ(empty.findByName("mix"), nullptr);
    EXPECT_FLOAT_EQ(float(empty.getPrevKeyTime(UT_Frame(4.0f))), 4.0f);
}

TEST_F(ParmTest, GroupUndoRecordsEveryValueAndFlag)
{
    PRM_Decl decl = nodeDecl();
    RecordingOwner owner;
    PRM_ParmGroup group(&decl);
    owner.group = &group;
    group.addOwner(&owner);
    group.revertToDefault();
    owner.log.clear();
    group.saveForUndo();
    // A value parameter records its value, then its twelve flags.
    const std::string text = owner.text();
    // The literal is 26 characters long: 20 up to and including the line break, then the first six
    // of "flagundo".
    EXPECT_EQ(text.compare(0, 26, "undo color.red 0 @1\nflagun"), 0) << text;
    size_t values = 0, flags = 0;
    for (const std::string &line : owner.log)
    {
        // Each comparison adds 1 or 0. It looks at the start of the line only, so a "flagundo"
        // line is not counted as an "undo" line too.
        values += line.compare(0, 5, "undo ") == 0;
        flags += line.compare(0, 9, "flagundo ") == 0;
    }
    EXPECT_EQ(values, 6u);          // red, green, blue, eyedropper, mix, mode
    // The six values and two lists make 8 members of 12 flags, 96 lines. The lists record flags
    // but no value.
    EXPECT_EQ(flags, 12u * 8u);     // and the colour list and the root list
    group.removeOwner(&owner);
}
