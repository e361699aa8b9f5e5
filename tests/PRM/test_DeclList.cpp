/*
 * Checks the builders that append ready-made groups to a declaration list. Each test calls one or
 * more builders, then reads the groups back by index, so the order of the calls fixes which index
 * holds which group. Member names are joined into one string, which checks their number and order
 * together, and flags are compared as whole values so that an extra bit fails too. Some builders
 * are static and take the list as a pointer, which may be null.
 */
#include "PRM_DeclList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

// The group must have a member list, because the pointer is dereferenced unchecked; a gradient
// declaration, for example, has none.
std::string
memberNames(const PRM_Decl &group)
{
    std::string out;
    const PRM_DeclList &members = *group.getMembers();
    for (int i = 0; i < members.entries(); ++i)
        out += (i ? " " : "") + text(members(i).getName());
    return out;
}

// Adds no items, which is enough where only the cache setting of the choices is looked at.
void
noFormats(PRM_NameList &, const MSG_Address *, const char *)
{
}

} // namespace

TEST(PRM_DeclList, ChannelNamesByCount)
{
    // The count is held between 1 and 5: 0 still gives "red", and 7 gives the same five names as
    // 5.
    const struct { int count; const char *names; } cases[] = {
        { 0, "red" }, { 1, "red" }, { 3, "red green blue" },
        { 4, "red green blue alpha" }, { 5, "red green blue alpha other" },
        { 7, "red green blue alpha other" },
    };
    for (const auto &c : cases)
    {
        PRM_NameList names;
        PRMaddChannelNames(c.count, names);
        std::string joined;
        for (const PRM_Name &n : names)
            joined += (joined.empty() ? "" : " ") + text(n.getName());
        EXPECT_EQ(joined, c.names) << "count " << c.count;
    }
}

TEST(PRM_DeclList, GroupFamilyCopiesFlagsDefaultsAndRanges)
{
    PRM_DeclList list;
    const PRM_NameList ab = { PRM_Name("a", "A"), PRM_Name("b", "B") };
    // The first flags value, 0x3, goes to the members and the second, 0x8, to the group. Likewise
    // 27 is the group's user type and 10 that of the members.
    list.addGroup(PRM_TYPE_FLOAT, 0x3, 0x8, PRM_Name("g", "G"), ab, PRM_DeclDefault(2.0f),
                  PRM_DeclRange(UT_Value(0.0f), UT_Value(4.0f)), 27, 10);
    const PRM_Decl &g = list(0);
    EXPECT_EQ(g.getBaseType(), PRM_TYPE_STATIC_LIST);
    // The group keeps its own 0x8 and takes over 0x2 from the members' 0x3, while 0x1 stays with
    // the members: 0x8 | 0x2 = 0xA.
    EXPECT_EQ(g.getFlags(), 0xAu);                  // hidden members hide the group
    EXPECT_EQ(g.getUserType(), 27);
    EXPECT_EQ(memberNames(g), "a b");
    const PRM_Decl &b = (*g.getMembers())(1);
    EXPECT_EQ(b.getFlags(), 0x3u);
    EXPECT_EQ(b.getUserType(), 10);
    EXPECT_FLOAT_EQ(b.getDefault().getValue().getFloat(), 2.0f);
    ASSERT_NE(b.getRange(), nullptr);

    // Per-member defaults and ranges; a short list leaves the rest empty.
    list.addGroup(PRM_TYPE_INT, 0, 0, PRM_Name("h", "H"), ab,
                  std::vector<PRM_DeclDefault>{ PRM_DeclDefault(UT_Value(7)) },
                  std::vector<PRM_DeclRange>{ PRM_DeclRange(UT_Value(0), UT_Value(9)) }, 29, 10);
    // Both vectors hold one entry for two members, so the builder must not index past their end;
    // the second member gets an undefined default and no range.
    const PRM_DeclList &h = *list(1).getMembers();
    EXPECT_EQ(h(0).getDefault().getValue().getInt(), 7);
    EXPECT_NE(h(0).getRange(), nullptr);
    EXPECT_EQ(h(1).getDefault().getValue().getType(), UT_Value::UNDEFINED);
    EXPECT_EQ(h(1).getRange(), nullptr);
}

TEST(PRM_DeclList, RGBAGroupIsAMasterWithDeltaChannels)
{
    PRM_DeclList list;
    // The 5 counts the channels only; with the master in front of them the group has six members.
    list.addRGBAGroup(PRM_TYPE_FLOAT, 0x1, 5, PRM_Name("gain", ""), PRM_DeclDefault(1.0f),
                      PRM_DeclRange(), 27, 10, 0);
    const PRM_Decl &g = list(0);
    // The group's name gets a suffix because the plain name "gain" goes to the master member
    // inside it.
    EXPECT_EQ(text(g.getName()), "gain_list");
    // The label was passed empty, so the name stands in for it.
    EXPECT_EQ(text(g.getLabel()), "gain");
    EXPECT_EQ(g.getFlags(), 0x28010000u);
    EXPECT_EQ(memberNames(g), "gain red green blue alpha other");
    const PRM_DeclList &m = *g.getMembers();
    // Master and channels both keep the caller's 0x1; the master adds 0x20000 and the channels add
    // 0x40000 instead.
    EXPECT_EQ(m(0).getFlags(), 0x20001u);
    EXPECT_FLOAT_EQ(m(0).getDefault().getValue().getFloat(), 1.0f);
    // Starts at 1 to skip the master. The caller's default of 1.0 goes to the master alone, and
    // the channels start at 0.
    for (int i = 1; i < m.entries(); ++i)
    {
        EXPECT_EQ(m(i).getFlags(), 0x40001u) << i;
        EXPECT_EQ(m(i).getDefault().getValue().getType(), UT_Value::FLOAT);
        EXPECT_EQ(m(i).getDefault().getValue().getFloat(), 0.0f);
    }
    // The caller passed an empty range, so this one comes from the builder.
    ASSERT_NE(m(1).getRange(), nullptr);            // 0 to 1, clamped
    EXPECT_TRUE(m(1).getRange()->getClampMin() && m(1).getRange()->getClampMax());
    EXPECT_FLOAT_EQ(m(1).getRange()->getMax().getFloat(), 1.0f);

    list.addRGBAGroup(PRM_TYPE_INT, 0, 3, PRM_Name("lvl", "Level"), PRM_DeclDefault(4),
                      PRM_DeclRange(), 27, 10, 0);
    const PRM_Decl &ints = list(1);
    EXPECT_EQ(text(ints.getLabel()), "Level");
    EXPECT_EQ(ints.getMembers()->entries(), 4);
    // Default and range of the channels follow the group's type: for an int group both hold ints,
    // not floats.
    EXPECT_EQ((*ints.getMembers())(2).getDefault().getValue().getType(), UT_Value::INT);
    EXPECT_EQ((*ints.getMembers())(2).getRange()->getMax().getType(), UT_Value::INT);
}

TEST(PRM_DeclList, StandardGroups)
{
    PRM_DeclList list;
    const std::vector<PRM_DeclDefault> two = { PRM_DeclDefault(1.0f), PRM_DeclDefault(2.0f) };
    // The calls from here to addLowHigh() match the rows of the table below one by one, so a new
    // call needs a row at the same position and a higher count in the check and the loop.
    list.addWidthHeight(PRM_TYPE_INT, 0, PRM_Name("size", "Size"),
                        { PRM_DeclDefault(1), PRM_DeclDefault(2) }, PRM_DeclRange());
    list.addWidthHeight(PRM_TYPE_FLOAT, 0x1, PRM_Name("scale", "Scale"), two, PRM_DeclRange());
    list.addXY(PRM_TYPE_FLOAT, 0x1, PRM_Name("pos", "Position"), two, PRM_DeclRange());
    list.addXYZ(PRM_TYPE_FLOAT, 0x1, PRM_Name("p3", "P"),
                { PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f) },
                PRM_DeclRange());
    // Takes no type argument; the members come out as ints, which the last check of this test
    // confirms.
    list.addBeginEnd(0x1, PRM_Name("range", "Range"), { PRM_DeclDefault(1), PRM_DeclDefault(9) },
                     PRM_DeclRange());
    list.addLowHigh(PRM_Name("lh", "Low High"));

    // The second width and height pair and the x, y pair gain 0x100 on the first member and 0x200
    // on the second, so 0x1 becomes 0x101 and 0x201. The int pair with flags 0 gains neither, and
    // x, y, z and begin, end keep a plain 0x1.
    const struct { const char *members; unsigned groupFlags; int groupUi;
                   unsigned firstFlags, secondFlags; } cases[] = {
        { "width height", 0x20000000, 26, 0x0, 0x0 },
        { "width height", 0x20000000, 26, 0x101, 0x201 },
        { "x y", 0x20000000, 27, 0x101, 0x201 },
        { "x y z", 0x20000000, 27, 0x1, 0x1 },
        { "begin end", 0, 29, 0x1, 0x1 },
        { "low high", 0x20000000, 33, 0x0, 0x0 },
    };
    // Stops here if a builder appended nothing, before the loop indexes a missing entry.
    ASSERT_EQ(list.entries(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const PRM_Decl &g = list(i);
        EXPECT_EQ(memberNames(g), cases[i].members) << i;
        EXPECT_EQ(g.getFlags(), cases[i].groupFlags) << i;
        EXPECT_EQ(g.getUserType(), cases[i].groupUi) << i;
        EXPECT_EQ((*g.getMembers())(0).getFlags(), cases[i].firstFlags) << i;
        EXPECT_EQ((*g.getMembers())(1).getFlags(), cases[i].secondFlags) << i;
        EXPECT_EQ((*g.getMembers())(0).getUserType(), PRM_UI_NUMBER) << i;
    }
    const PRM_DeclList &lowHigh = *list(5).getMembers();
    // This builder was given just a name, so the -1 and the clamped maximum are its own values.
    EXPECT_FLOAT_EQ(lowHigh(0).getDefault().getValue().getFloat(), -1.0f);
    EXPECT_TRUE(lowHigh(1).getRange()->getClampMax());
    EXPECT_EQ((*list(4).getMembers())(1).getBaseType(), PRM_TYPE_INT);
}

TEST(PRM_DeclList, ColourCurveAndGradientDeclarations)
{
    PRM_DeclList list;
    list.addColorGroup(0x8000, 4, PRM_Name("color", "Color"), PRM_DeclDefault(0.5f),
                       PRM_DeclRange(), 23);
    const PRM_Decl &color = list(0);
    // The caller passed 0x8000; the builder adds 0x1.
    EXPECT_EQ(color.getFlags(), 0x8001u);
    EXPECT_EQ(memberNames(color), "red green blue alpha eyedropper_action");
    const PRM_DeclList &cm = *color.getMembers();
    // The channels take their editor from the builder, whatever user type the caller gave for the
    // group.
    EXPECT_EQ(cm(0).getUserType(), PRM_UI_RGBA_EDIT);
    EXPECT_FALSE(cm(0).getRange()->getClampMax());  // 0 to 1, unclamped
    // The eyedropper follows the channels, so its index equals the channel count, here 4. Its
    // flags are its own and carry nothing over from the group's 0x8001.
    const PRM_Decl &dropper = cm(4);
    EXPECT_EQ(dropper.getFlags(), 0x4u);
    EXPECT_EQ(dropper.getUserType(), PRM_UI_EYEDROPPER_MENU);
    const PRM_NameList *modes = dropper.getChoices()->getItems(nullptr, nullptr);
    // Must hold before entry 5 is read below.
    ASSERT_EQ(modes->size(), 6u);
    EXPECT_EQ(text((*modes)[0].getName()), "scrub_avg");
    EXPECT_EQ(text((*modes)[5].getLabel()), "Box/Max");

    list.addCurveGroup(0, { PRM_Name("r", "R"), PRM_Name("g", "G") }, PRM_Name("lut", "LUT"));
    // Each name in the vector becomes one curve member, so index 1 is "g".
    const PRM_Decl &curve = (*list(1).getMembers())(1);
    EXPECT_EQ(curve.getBaseType(), PRM_TYPE_ANIM_CURVE);
    EXPECT_EQ(curve.getUserType(), PRM_UI_CURVE_EDITOR);
    EXPECT_EQ(curve.getDefault().getValue().getVectorSize(), 4);
    EXPECT_FLOAT_EQ(curve.getDefault().getValue().getFloatElement(3), 1.0f);

    list.addGradient(0x1, 3, PRM_Name("gradient", "Gradient"));
    const PRM_Decl &gradient = list(2);
    // A gradient is one declaration with a count, not a group with a member for each channel.
    EXPECT_EQ(gradient.getMembers(), nullptr);
    EXPECT_EQ(gradient.getCount(), 3);
    EXPECT_EQ(gradient.getUserType(), PRM_UI_GRADIENT_EDITOR);
    const UT_Value stops = gradient.getDefault().getValue();
    // The count of 3 does not set the size of the default, which has eight elements: four zeros,
    // then four ones.
    ASSERT_EQ(stops.getVectorSize(), 8);
    const float expected[8] = { 0, 0, 0, 0, 1, 1, 1, 1 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(stops.getFloatElement(i), expected[i]) << i;

    // The eyedropper goes nowhere when the last declaration has no members.
    PRMaddEyeDropperAction(list);
    // The gradient was added last, so it is the one looked at; it must not be given a new member
    // list.
    EXPECT_EQ(list(2).getMembers(), nullptr);
    PRM_DeclList empty;
    // An empty list has no last declaration to look at, so the call must leave it empty.
    PRMaddEyeDropperAction(empty);
    EXPECT_EQ(empty.entries(), 0);
}

TEST(PRM_DeclList, FileAndChromaGroups)
{
    // A null list is accepted and nothing is added anywhere; these two calls only have to return.
    PRM_DeclList::addFile(nullptr, PRM_Name("f", "F"), PRM_DeclDefault(""), 11);
    PRM_DeclList::addChromaRange(nullptr, PRM_Name("c", "C"), true);

    PRM_DeclList list;
    PRM_DeclList::addFile(&list, PRM_Name("file", "File"), PRM_DeclDefault("a.tif"), 11);
    PRM_DeclList::addImageInFile(&list, PRM_Name("in", "In"), noFormats, true,
                                 PRM_DeclDefault(""), true);
    PRM_DeclList::addImageOutFile(&list, PRM_Name("out", "Out"), noFormats, false,
                                  PRM_DeclDefault(""), PRM_DeclDefault(3), false);
    PRM_DeclList::addChromaRange(&list, PRM_Name("chroma", "Chroma"), true);
    ASSERT_EQ(list.entries(), 4);

    const PRM_DeclList &file = *list(0).getMembers();
    EXPECT_EQ(list(0).getUserType(), 11);
    // The caller's default goes to the first member. The second carries 0x2, the flag that hides a
    // member, and a fixed default of its own.
    EXPECT_EQ(file(0).getFlags(), 0x40u);
    EXPECT_STREQ(file(0).getDefault().getValue().getString(), "a.tif");
    EXPECT_EQ(file(1).getFlags(), 0x2u);
    EXPECT_STREQ(file(1).getDefault().getValue().getString(), "filemanager");

    // Both switches were true for the input file and both false for the output file. The input
    // group therefore has 0x8000 and cached choices, and the output group has neither.
    EXPECT_EQ(memberNames(list(1)), "file_id file_mgr user_format disk_format");
    EXPECT_EQ(list(1).getFlags(), 0x8000u);
    EXPECT_EQ(list(1).getUserType(), PRM_UI_IMAGE_IN_FILE);
    EXPECT_EQ((*list(1).getMembers())(3).getFlags(), 0x2u);
    EXPECT_TRUE((*list(1).getMembers())(2).getChoices()->getCache());

    // The output file has a single format member where the input file has two, and the int default
    // of 3 lands on it.
    EXPECT_EQ(memberNames(list(2)), "file_id file_mgr format");
    EXPECT_EQ(list(2).getFlags(), 0u);
    EXPECT_EQ((*list(2).getMembers())(2).getDefault().getValue().getInt(), 3);
    EXPECT_FALSE((*list(2).getMembers())(2).getChoices()->getCache());

    const PRM_Decl &chroma = list(3);
    EXPECT_EQ(chroma.getFlags(), 0x8001u);
    EXPECT_EQ(chroma.getUserType(), PRM_UI_CHROMA_RANGE);
    EXPECT_EQ(memberNames(chroma), "hue saturation luminance");
    // The chroma group nests two levels: each of its three members is itself a group, so a value
    // is reached through getMembers() twice.
    const PRM_Decl &hue = (*chroma.getMembers())(0);
    EXPECT_EQ(hue.getUserType(), PRM_UI_HUE_RANGE);
    EXPECT_FLOAT_EQ((*hue.getMembers())(1).getDefault().getValue().getFloat(), 90.0f);
    EXPECT_FLOAT_EQ((*hue.getMembers())(1).getRange()->getMax().getFloat(), 360.0f);
    const PRM_Decl &sat = (*chroma.getMembers())(1);
    EXPECT_FLOAT_EQ((*sat.getMembers())(0).getDefault().getValue().getFloat(), 0.1f);
    // This minimum is left open, so a range can be present without limiting the value.
    EXPECT_FALSE((*sat.getMembers())(0).getRange()->getClampMin());
}
