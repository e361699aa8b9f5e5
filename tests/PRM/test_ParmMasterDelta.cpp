// Parameter creation by type and the master-delta arithmetic.

#include "test_ParmOwner.h"

#include "PRM_Binary.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_MasterDeltaList.h"
#include "PRM_ParmDelta.h"
#include "PRM_ParmMaster.h"
#include "PRM_PlaceHolder.h"
#include "PRM_Tree.h"

#include <memory>
#include <unistd.h>
#include <typeinfo>

using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

// A node whose only member is an RGBA group "color" of the member type.
PRM_Decl
rgbaNode(int memberType, const PRM_DeclDefault &def, const PRM_DeclRange &range)
{
    // The list is filled first, then handed to the node's declaration as a raw pointer and not
    // touched again here.
    PRM_DeclList *members = new PRM_DeclList;
    // The tests find this group as two members of the node: the master under the plain name
    // "color", and a list "color_list" holding the deltas red, green and blue.
    members->addRGBAGroup(memberType, PRM_FLAG_ANIMATE, 3, PRM_Name("color", "Color"), def,
                          range, PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

// Builds a parameter group from a node declaration and looks up the colour members. A name that is
// absent or of another class leaves a null pointer, so tests assert the pointers they use, and a
// node without a colour group can still be loaded here. The group is given the declaration's
// address, so the declaration must outlive this object.
struct RGBA
{
    explicit RGBA(const PRM_Decl &node) : group(&node)
    {
        // Set before the group can call the owner, because getParmGroup and the finders the owner
        // makes answer from this pointer.
        owner.group = &group;
        group.addOwner(&owner);
        group.revertToDefault();
        list = dynamic_cast<PRM_MasterDeltaList *>(group.findByName("color_list"));
        master = dynamic_cast<PRM_ParmMaster *>(group.findByName("color"));
        red = dynamic_cast<PRM_ParmDelta *>(group.findByName("color_list.red"));
        green = dynamic_cast<PRM_ParmDelta *>(group.findByName("color_list.green"));
        // Drops what the revert above logged, so a test compares only its own notifications.
        owner.log.clear();
    }
    // This body runs before the members are destroyed, so the owner is detached while both it and
    // the group are still whole.
    ~RGBA() { group.removeOwner(&owner); }

    float value(PRM_Parm *parm) const
    {
        // A failed read leaves the float alone, so this unlikely value then shows up in the test's
        // output.
        float f = -999.0f;
        EXPECT_TRUE(parm->getFloat(f));
        return f;
    }
    // Gives the stored offset alone, without the master's value and without clamping.
    float offset(PRM_ParmDelta *delta) const
    {
        UT_Value v;
        EXPECT_TRUE(delta->getOffset(v, UT_Frame(1.0f)));
        return v.getFloat();
    }

    // Declared before the group and so destroyed after it.
    RecordingOwner owner;
    PRM_ParmGroup group;
    PRM_MasterDeltaList *list = nullptr;
    PRM_ParmMaster *master = nullptr;
    PRM_ParmDelta *red = nullptr;
    PRM_ParmDelta *green = nullptr;
};

} // namespace

TEST_F(ParmTest, CreatorChoosesTheClass)
{
    PRM_OwnerList owners;
    struct Case
    {
        int type;
        unsigned flags;
        // A reference, because type_info cannot be copied; the objects typeid names live as long
        // as the program.
        const std::type_info &made;
    };
    // Type and flags together choose the class. With both the master and the delta flag set the
    // result is a master; the delta flag alone makes a delta.
    const Case cases[] = {
        {PRM_TYPE_FLOAT, 0, typeid(PRM_Parm)},
        {PRM_TYPE_STRING, 0, typeid(PRM_Parm)},
        {PRM_TYPE_FLOAT, PRM_FLAG_MASTER | PRM_FLAG_DELTA, typeid(PRM_ParmMaster)},
        {PRM_TYPE_INT_VECTOR, PRM_FLAG_DELTA, typeid(PRM_ParmDelta)},
        {PRM_TYPE_STATIC_LIST, 0, typeid(PRM_StaticList)},
        {PRM_TYPE_STATIC_LIST, PRM_FLAG_MASTER_DELTA_LIST, typeid(PRM_MasterDeltaList)},
        {PRM_TYPE_TREE, 0, typeid(PRM_Tree)},
        {PRM_TYPE_BINARY, 0, typeid(PRM_Binary)},
        {PRM_TYPE_BUTTON, 0, typeid(PRM_PlaceHolder)},
        {PRM_TYPE_DISPLAY_STRING, 0, typeid(PRM_PlaceHolder)},
    };
    for (const Case &c : cases)
    {
        // Declared before the parameter, so the parameter is destroyed first and never points to a
        // dead declaration.
        PRM_Decl decl(c.type, c.flags, PRM_Name("p"), PRM_UI_BY_TYPE);
        std::unique_ptr<PRM_Base> parm(PRM_Base::create(&owners, nullptr, &decl));
        ASSERT_NE(parm, nullptr) << c.type;
        // typeid gives the made class, not PRM_Base, because it is applied to a reference to a
        // polymorphic object.
        const PRM_Base &made = *parm;
        EXPECT_EQ(typeid(made), c.made) << c.type;
    }
    // Without the factory, create returns null. The fixture's TearDown stops it again, so stop
    // must bear a second call.
    PRM_Creator::stop();
    PRM_Decl decl(PRM_TYPE_FLOAT, 0, PRM_Name("p"), PRM_UI_BY_TYPE);
    EXPECT_EQ(PRM_Base::create(&owners, nullptr, &decl), nullptr);
    EXPECT_EQ(PRM_Creator::get(), nullptr);
}

TEST_F(ParmTest, CreatorStopsOnUnknownTypes)
{
    PRM_OwnerList owners;
    PRM_Decl transform(PRM_TYPE_TRANSFORM, 0, PRM_Name("t"), PRM_UI_BY_TYPE);
    PRM_Decl none;
    // The report goes to standard output: send it where the check looks.
    EXPECT_DEATH((dup2(2, 1), PRM_Base::create(&owners, nullptr, &transform)),
                 "Transform parameter type not implemented");
    // The statement runs in the death test's child process, so dup2 leaves this process's output
    // alone. A declaration made without arguments reports type 11.
    EXPECT_DEATH((dup2(2, 1), PRM_Base::create(&owners, nullptr, &none)),
                 "Parameter type: 11\n.*Unknown parameter type");
}

TEST_F(ParmTest, DeltaIsMasterPlusOffset)
{
    PRM_Decl node = rgbaNode(PRM_TYPE_FLOAT, PRM_DeclDefault(0.5f),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true));
    RGBA c(node);
    ASSERT_NE(c.master, nullptr);
    ASSERT_NE(c.red, nullptr);
    EXPECT_FLOAT_EQ(c.value(c.red), 0.5f); // offset 0: the master's value

    // A delta is written by its total, not its offset: 0.75 over the master's 0.5 stores 0.25.
    ASSERT_TRUE(c.red->setFloat(0.75f, true, true));
    EXPECT_FLOAT_EQ(c.offset(c.red), 0.25f);
    ASSERT_TRUE(c.red->setFloat(1.0f, true, true));
    EXPECT_FLOAT_EQ(c.offset(c.red), 0.5f);
    // The offset 0.5 stays when the master moves, so the total becomes 1.1. evaluate returns that
    // unclamped, getFloat cuts it to 1.
    ASSERT_TRUE(c.master->setFloat(0.6f, true, true));
    UT_Value raw;
    ASSERT_TRUE(c.red->evaluate(raw, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(raw.getFloat(), 1.1f);
    EXPECT_FLOAT_EQ(c.value(c.red), 1.0f); // clamped by the range

    // A new offset equal to the present total is stored all the same:
    // master 0.6 and offset 0 make 0.6; 1.2 needs the offset 0.6.
    EXPECT_FLOAT_EQ(c.value(c.green), 0.6f);
    // Writing does not clamp: 1.2 lies above the maximum 1, yet the stored offset is 0.6, not 0.4.
    ASSERT_TRUE(c.green->setFloat(1.2f, true, true));
    EXPECT_FLOAT_EQ(c.offset(c.green), 0.6f);
    ASSERT_TRUE(c.green->setFloat(0.6f, true, true));
    EXPECT_FLOAT_EQ(c.offset(c.green), 0.0f);

    // Reverting a delta stores its default as the offset.
    c.red->revertToDefault();
    EXPECT_FLOAT_EQ(c.offset(c.red), 0.0f);
    // The offset decides this, not the total, which is now the master's 0.6.
    EXPECT_TRUE(c.red->isAtDefault());
}

TEST_F(ParmTest, IntegerMasterWithFloatDelta)
{
    PRM_DeclList *members = new PRM_DeclList;
    PRM_DeclList *list = new PRM_DeclList;
    list->append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_MASTER, PRM_Name("m"), PRM_DeclDefault(3),
                          PRM_DeclRange(), PRM_UI_BY_TYPE));
    list->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_DELTA, PRM_Name("d"), PRM_DeclDefault(0.0f),
                          PRM_DeclRange(), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_MASTER_DELTA_LIST, PRM_Name("md"),
                             list, PRM_UI_BY_TYPE));
    PRM_Decl node(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
    // This node has no colour group, so the colour pointers stay null and only the group, the
    // owner and offset and value are used.
    RGBA c(node);
    auto *delta = dynamic_cast<PRM_ParmDelta *>(c.group.findByName("md.d"));
    ASSERT_NE(delta, nullptr);
    // 4.5 over the integer 3 must store 1.5; arithmetic in the master's type would lose the half.
    ASSERT_TRUE(delta->setFloat(4.5f, true, true));
    EXPECT_FLOAT_EQ(c.offset(delta), 1.5f);
    EXPECT_FLOAT_EQ(c.value(delta), 4.5f);
}

TEST_F(ParmTest, MasterChangesReachTheDeltas)
{
    PRM_Decl node = rgbaNode(PRM_TYPE_FLOAT, PRM_DeclDefault(0.5f), PRM_DeclRange());
    RGBA c(node);
    // With the first flag false the user_set flag is left alone, so the log has no flag lines.
    // Only the master records undo, since the offsets do not change; the deltas are announced
    // after it, in list order.
    ASSERT_TRUE(c.master->setFloat(0.25f, false, true));
    EXPECT_EQ(c.owner.text(),
              "undo color 0 @1\n"
              "changed color 0 0\n"
              "changed color_list.red 0 0\n"
              "changed color_list.green 0 0\n"
              "changed color_list.blue 0 0\n");
    // The master is named beside its list, and found by that name.
    UT_CharString path;
    c.master->getPath(path, c.list);
    EXPECT_STREQ(path.buffer(), "color");
    EXPECT_EQ(c.list->findByName("color"), c.master);
    EXPECT_EQ(c.list->getMaster(), c.master);
    EXPECT_EQ(c.red->getMaster(), c.master);
}

// Created with no parent, the delta has no list to find a master in, so both reading and writing
// must fail.
TEST_F(ParmTest, DeltaOutsideItsListCannotBeUsed)
{
    PRM_OwnerList owners;
    RecordingOwner owner;
    owners.push_back(&owner);
    PRM_Decl decl(PRM_TYPE_FLOAT, PRM_FLAG_DELTA, PRM_Name("d"), PRM_DeclDefault(0.0f),
                  PRM_DeclRange(), PRM_UI_BY_TYPE);
    std::unique_ptr<PRM_ParmDelta> delta(
        dynamic_cast<PRM_ParmDelta *>(PRM_Base::create(&owners, nullptr, &decl)));
    // Gives the delta an offset of its own, so the failures below come from the absent master.
    delta->revertToDefault();
    UT_Value v;
    EXPECT_FALSE(delta->getValue(v, UT_Frame(1.0f)));
    EXPECT_FALSE(delta->setFloat(1.0f, true, true));
    // Its copy is a plain parameter holding the offset.
    std::unique_ptr<PRM_Base> copy(delta->clone(&owners, nullptr));
    const PRM_Base &copied = *copy;
    // The exact class is compared because a delta is itself a PRM_Parm and would pass a cast.
    EXPECT_EQ(typeid(copied), typeid(PRM_Parm));
}

// The list's values are its members' own, in order: the master's, then
// each delta's master plus offset, clamped by the delta's range.
TEST_F(ParmTest, MasterDeltaValueListIsTheMembersValues)
{
    PRM_Decl node = rgbaNode(PRM_TYPE_FLOAT, PRM_DeclDefault(0.5f),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true));
    RGBA c(node);
    auto *blue = dynamic_cast<PRM_ParmDelta *>(c.group.findByName("color_list.blue"));
    ASSERT_NE(blue, nullptr);
    const struct
    {
        // The totals written to each member; values holds what is read back after clamping.
        float master, red, green, blue;
        std::vector<float> values;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}},
        // Offsets 0.5, 0 and -0.7 over 0.6: 1.1 and -0.1 are clamped.
        {0.6f, 1.1f, 0.6f, -0.1f, {0.6f, 1.0f, 0.6f, 0.0f}},
        // A master beyond its range reads clamped, while its deltas add
        // their offsets to its value as stored.
        {1.5f, 0.9f, 1.5f, 0.2f, {1.0f, 0.9f, 1.0f, 0.2f}},
    };
    for (const auto &k : cases)
    {
        // The master goes first, because each delta's total is turned into an offset against the
        // master of that moment. In the last row red stores 0.9 - 1.5 = -0.6; added to the clamped
        // master 1 it would read 0.4 instead of 0.9.
        ASSERT_TRUE(c.master->setFloat(k.master, true, true));
        ASSERT_TRUE(c.red->setFloat(k.red, true, true));
        ASSERT_TRUE(c.green->setFloat(k.green, true, true));
        ASSERT_TRUE(blue->setFloat(k.blue, true, true));
        std::vector<UT_Value> values;
        ASSERT_TRUE(c.list->getValueList(values, UT_Frame(1.0f)));
        // Stops the test on a wrong size, since the loop below indexes the expected values and the
        // four members by it.
        ASSERT_EQ(values.size(), k.values.size());
        PRM_Parm *members[] = {c.master, c.red, c.green, blue};
        for (size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_FLOAT_EQ(values[i].getFloat(), k.values[i]) << i;
            EXPECT_FLOAT_EQ(values[i].getFloat(), c.value(members[i])) << i;
        }
    }
}

// Constant offsets (no key, one key) and animated ones (two keys) read by
// the list give what each delta gives by itself at the time.
TEST_F(ParmTest, MasterDeltaValueListFollowsKeyedOffsets)
{
    PRM_Decl node = rgbaNode(PRM_TYPE_FLOAT, PRM_DeclDefault(0.25f),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true));
    RGBA c(node);
    auto *blue = dynamic_cast<PRM_ParmDelta *>(c.group.findByName("color_list.blue"));
    ASSERT_NE(blue, nullptr);
    ASSERT_TRUE(c.red->setKey(UT_Value(0.5f), UT_Frame(1.0f), true));
    ASSERT_TRUE(c.green->setKey(UT_Value(0.0f), UT_Frame(1.0f), true));
    ASSERT_TRUE(c.green->setKey(UT_Value(0.9f), UT_Frame(11.0f), true));
    ASSERT_TRUE(blue->setFloat(0.6f, true, true));
    PRM_Parm *members[] = {c.master, c.red, c.green, blue};
    // Frames 1 and 11 are green's two keys, and 4 lies between them.
    for (float frame : {1.0f, 4.0f, 11.0f})
    {
        std::vector<UT_Value> values;
        ASSERT_TRUE(c.list->getValueList(values, UT_Frame(frame)));
        ASSERT_EQ(values.size(), size_t(4));
        for (size_t i = 0; i < values.size(); ++i)
        {
            UT_Value own;
            ASSERT_TRUE(members[i]->getValue(own, UT_Frame(frame)));
            ASSERT_EQ(values[i].getType(), UT_Value::FLOAT);
            // Compared exactly, not within a tolerance: the list must reach the very same float as
            // the member's own read.
            EXPECT_EQ(values[i].getFloat(), own.getFloat()) << frame << " " << i;
        }
        // Only the animated offset moves with the time.
        if (frame == 4.0f)
        {
            // Index 2 is green. The strict comparison with the master's 0.25 would fail if the
            // list kept green at its first key's value.
            EXPECT_GT(values[2].getFloat(), 0.25f);
        }
    }
}
