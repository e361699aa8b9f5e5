// Variable lists and named variable lists: adding, inserting, removing,
// moving and renaming groups with their undo records, headers and paths,
// and loading what was saved back through the project-file grammar.

#include "test_ParmLoader.h"

#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "PRM_VarList.h"
#include "UT_StrStream.h"

#include <memory>

using prmtest::GroupLoader;
using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

// A float member that defaults to 0. None of the values set in these tests is 0, so a member
// missing from an expected save text is one still at its default.
PRM_Decl
floatDecl(const char *name)
{
    return PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name(name), PRM_DeclDefault(0.0f),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
}

// A group kind: a static list of float members.
PRM_Decl
kindDecl(const char *name, const char *label, std::vector<const char *> members)
{
    PRM_DeclList *list = new PRM_DeclList;
    for (const char *member : members)
        list->append(floatDecl(member));
    // The label decides how groups of a named list are called: "Stroke" leads to Stroke1, Stroke2,
    // while a kind with an empty label falls back on its own name, as in fill1.
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name(name, label), list, PRM_UI_BY_TYPE);
}

// Serves both list types, with type choosing the plain or the named one. The number of kinds
// matters as much as the type, because it changes the header the list saves and accepts.
PRM_Decl
listDecl(int type, const char *name, std::vector<PRM_Decl> kinds)
{
    PRM_DeclList *list = new PRM_DeclList;
    for (const PRM_Decl &kind : kinds)
        list->append(kind);
    return PRM_Decl(type, 0, PRM_Name(name), list, PRM_UI_BY_TYPE);
}

// node { mix, blurs[] of blur, layers[] of image or solid, strokes.* of
// stroke, shapes.* of outline or fill }
PRM_Decl
nodeDecl()
{
    // The four lists cover the four header forms. One kind in a plain list saves a count ("blurs:
    // 3"), two save the kind names ("layers: solid image"). A named list saves group names, and
    // with two kinds adds the kind in parentheses ("fill1(fill)").
    PRM_DeclList *members = new PRM_DeclList;
    members->append(floatDecl("mix"));
    members->append(listDecl(PRM_TYPE_VAR_LIST, "blurs",
                             { kindDecl("blur", "Blur", { "size", "amount" }) }));
    members->append(listDecl(PRM_TYPE_VAR_LIST, "layers",
                             { kindDecl("image", "", { "a" }), kindDecl("solid", "", { "b" }) }));
    members->append(listDecl(PRM_TYPE_NAMED_VAR_LIST, "strokes",
                             { kindDecl("stroke", "Stroke", { "size", "width" }) }));
    members->append(listDecl(PRM_TYPE_NAMED_VAR_LIST, "shapes",
                             { kindDecl("outline", "Outline", { "c" }),
                               kindDecl("fill", "", { "d" }) }));
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

// One parameter tree with an owner that logs its notifications. Each test builds its own, so
// neither groups nor log entries carry over from one case to the next.
struct Node
{
    Node() : decl(nodeDecl()), group(&decl)
    {
        // The owner gets its group pointer before it is registered, so it is complete when
        // revertToDefault starts to notify. Clearing the log last means a test sees only the
        // records it caused itself.
        owner.group = &group;
        group.addOwner(&owner);
        group.revertToDefault();
        owner.log.clear();
    }
    // The body runs before any member is destroyed, so the owner is unregistered while both it and
    // the group still exist.
    ~Node() { group.removeOwner(&owner); }

    // Gives null when the name is not found or is not a list. Named lists pass the cast too, since
    // they derive from PRM_VarList; the load cases rely on that to count groups of either type.
    PRM_VarList *list(const char *name)
    {
        return dynamic_cast<PRM_VarList *>(group.findByName(name));
    }
    PRM_NamedVarList *named(const char *name)
    {
        return dynamic_cast<PRM_NamedVarList *>(group.findByName(name));
    }
    // Takes a whole path such as "blurs[1].size". Callers use the result unchecked, so the group
    // has to be added before its member is asked for.
    PRM_Parm *parm(const char *name) { return dynamic_cast<PRM_Parm *>(group.findByName(name)); }
    // Adds count groups of the kind (the default kind for null).
    std::vector<PRM_Id> add(PRM_VarList *l, int count, const char *kind = nullptr)
    {
        std::vector<PRM_Id> ids;
        for (int i = 0; i < count; ++i)
        {
            PRM_Id id(0);
            // A failed add is reported but does not stop the loop, and its id is still stored. The
            // result therefore has count entries, and entry i belongs to the i-th add.
            EXPECT_TRUE(kind ? l->addGroup(kind, id) : l->addDefaultGroup(id));
            ids.push_back(id);
        }
        return ids;
    }
    std::string saved()
    {
        UT_StrStream stream;
        EXPECT_TRUE(group.save(0, stream, false, false));
        // A null string from the stream becomes "", because building a std::string from null is
        // undefined.
        return stream.getString() ? stream.getString() : "";
    }

    // Declaration order matters here. The group is constructed with the address of decl, so decl
    // must come first, and destruction in reverse order then ends the group before the declaration
    // it points to.
    PRM_Decl decl;
    RecordingOwner owner;
    PRM_ParmGroup group;
};

// The groups of a list by the position they had when added.
std::string
orderOf(const PRM_VarList *list, const std::vector<PRM_Id> &ids)
{
    // Walks the list in its present order and writes the letter of each group's place in ids:
    // after the first of four groups moves to 3, the result is "bcad". A group whose id is not in
    // ids adds no letter, so the string comes out shorter.
    std::string out;
    for (unsigned i = 0; i < list->getNumGroups(); ++i)
        for (size_t k = 0; k < ids.size(); ++k)
            if (list->getParm(i)->getId() == ids[k])
                out += char('a' + k);
    return out;
}

std::string
namesOf(const PRM_NamedVarList *list)
{
    // Joins the names with single spaces. The separator is wrapped in std::string because two C
    // strings cannot be added with +.
    std::string out;
    for (unsigned i = 0; i < list->getNumGroups(); ++i)
        out += std::string(i ? " " : "") + list->getGroupName(i);
    return out;
}

} // namespace

TEST_F(ParmTest, VarListMoves)
{
    // The target is a gap counted before the move, not a final index. Moving a from 0 to 3 puts it
    // in front of d, giving "bcad", and 4 is the gap after the last group. So 2 to 2 and 1 to 2
    // both succeed without changing the order. A source of 4 or a target of 5 is refused.
    const struct { unsigned from, to; bool ok; const char *order; } moves[] = {
        { 0, 3, true, "bcad" }, { 3, 0, true, "dabc" }, { 0, 4, true, "bcda" },
        { 4, 0, false, "abcd" }, { 2, 2, true, "abcd" }, { 1, 2, true, "abcd" },
        { 2, 1, true, "acbd" }, { 0, 5, false, "abcd" },
    };
    for (const auto &m : moves)
    {
        Node n;
        PRM_VarList *blurs = n.list("blurs");
        std::vector<PRM_Id> ids = n.add(blurs, 4);
        PRM_NamedVarList *strokes = n.named("strokes");
        std::vector<PRM_Id> named = n.add(strokes, 4);
        // Drops the records of the eight additions, so the comparison below sees the move alone.
        n.owner.log.clear();
        EXPECT_EQ(blurs->moveGroup(m.from, m.to), m.ok) << m.from << "," << m.to;
        EXPECT_EQ(orderOf(blurs, ids), m.order) << m.from << "," << m.to;
        if (m.ok)
        {
            // Both records carry the same numbers, here the two arguments as given, and for a move
            // the list record comes before the undo record. Moves that leave the order as it was
            // are recorded as well; refused ones log nothing.
            std::string move = " blurs 8 0 " + std::to_string(m.from) + " " + std::to_string(m.to);
            EXPECT_EQ(n.owner.text(), "list" + move + "\nlistundo" + move + "\n");
        }
        else
            EXPECT_EQ(n.owner.text(), "");
        // Names move with their groups.
        EXPECT_EQ(strokes->moveGroup(m.from, m.to), m.ok);
        EXPECT_EQ(orderOf(strokes, named), m.order);
        for (unsigned i = 0; i < 4; ++i)
        {
            // Turns the letter back into the place the group had when added, which fixes its name.
            // After 0 to 3 the order is "bcad", so position 2 holds a, k is 0 and the name must
            // still be Stroke1.
            unsigned k = unsigned(orderOf(strokes, named)[i] - 'a');
            EXPECT_EQ(strokes->getGroupName(i), "Stroke" + std::to_string(k + 1));
        }
    }
}

TEST_F(ParmTest, VarListGroupsWithUndo)
{
    Node n;
    PRM_VarList *blurs = n.list("blurs");
    PRM_Id id(0);
    // An unknown, an empty and a null kind name are all refused, and none of them may leave a
    // record behind.
    EXPECT_FALSE(blurs->addGroup("wobble", id));
    EXPECT_FALSE(blurs->addGroup("", id));
    EXPECT_FALSE(blurs->addGroup(nullptr, id));
    EXPECT_EQ(n.owner.text(), "");

    std::vector<PRM_Id> ids = n.add(blurs, 2, "blur");
    const std::string a = std::to_string(ids[0].getValue());
    EXPECT_EQ(n.owner.log.front(), "listundo blurs 6 " + a + " 0 0");
    // The second group stands at index 1, yet its record says 0: that is the index of the group it
    // was added after.
    EXPECT_EQ(n.owner.log.back(), "list blurs 6 " + std::to_string(ids[1].getValue()) + " 0 0");
    n.owner.log.clear();

    // Insertions report the index of the group they were placed by.
    PRM_Id before(0), after(0);
    // At this point ids[1] is at index 1, so the record says 1. The new group pushes it to 2,
    // which is the index the following insertion reports.
    ASSERT_TRUE(blurs->insertGroupBefore("blur", ids[1], before));
    ASSERT_TRUE(blurs->insertGroupAfter("blur", ids[1], after));
    // An unknown id fails just as an unknown kind does. Since the last log entry checked below
    // still belongs to the insertion of after, these refusals must stay silent.
    EXPECT_FALSE(blurs->insertGroupAfter("blur", PRM_Id(999999), id));
    EXPECT_FALSE(blurs->insertGroupAfter("wobble", ids[1], id));
    std::vector<PRM_Id> all = { ids[0], before, ids[1], after };
    EXPECT_EQ(orderOf(blurs, all), "abcd");
    EXPECT_EQ(n.owner.log[0], "listundo blurs 6 " + std::to_string(before.getValue()) + " 1 0");
    EXPECT_EQ(n.owner.log.back(), "list blurs 6 " + std::to_string(after.getValue()) + " 2 0");

    // Paths name a group by the list and its index, even below the list.
    PRM_Base *group = blurs->getParm(1);
    EXPECT_EQ(prmtest::pathOf(group), "blurs[1]");
    UT_CharString relative;
    group->getPath(relative, blurs);
    EXPECT_STREQ(relative.buffer(), "blurs[1]");
    PRM_Base *size = n.group.findByName("blurs[1].size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->getParent(), group);
    // From the node, a path that stops at a group of a plain list finds nothing; it has to go on
    // to a member. The index must also be a number within the list.
    EXPECT_EQ(n.group.findByName("blurs[1]"), nullptr);
    EXPECT_EQ(n.group.findByName("blurs[7].size"), nullptr);
    EXPECT_EQ(n.group.findByName("blurs[x].size"), nullptr);
    EXPECT_EQ(n.group.findByName("blursx"), nullptr);
    // Asked directly, the list accepts a member name that follows the bracket without a dot.
    EXPECT_EQ(blurs->findByName("blurs[1]size"), size);
    UT_CharString dependency;
    n.group.getPathOfId(size->getId(), dependency, nullptr);
    EXPECT_STREQ(dependency.buffer(), "blurs[1].size");

    // Removal; reverting removes every group, last first.
    n.owner.log.clear();
    EXPECT_TRUE(blurs->removeGroup(before));
    EXPECT_FALSE(blurs->removeGroup(before));
    EXPECT_EQ(n.owner.text(), "listundo blurs 7 " + std::to_string(before.getValue())
                                  + " 1 0\nlist blurs 7 " + std::to_string(before.getValue())
                                  + " 1 0\n");
    n.owner.log.clear();
    blurs->revertToDefault();
    EXPECT_EQ(blurs->getNumGroups(), 0u);
    // Three groups are left and each removal logs an undo record and a list record, giving six.
    // Entry 0 is thus the undo of the last group, at index 2, and entry 4 that of the first, at
    // index 0.
    ASSERT_EQ(n.owner.log.size(), 6u);
    EXPECT_EQ(n.owner.log[0], "listundo blurs 7 " + std::to_string(after.getValue()) + " 2 0");
    EXPECT_EQ(n.owner.log[4], "listundo blurs 7 " + std::to_string(ids[0].getValue()) + " 0 0");
}

TEST_F(ParmTest, NamedVarListNames)
{
    Node n;
    PRM_NamedVarList *strokes = n.named("strokes");
    std::vector<PRM_Id> ids = n.add(strokes, 3);
    EXPECT_EQ(namesOf(strokes), "Stroke1 Stroke2 Stroke3");

    EXPECT_TRUE(strokes->removeGroup(ids[1]));
    PRM_Id added(0);
    ASSERT_TRUE(strokes->addDefaultGroup(added));
    // The number starts from the new group's position and rises until the name is free. The group
    // lands third, Stroke3 is taken, so it becomes Stroke4; the Stroke2 given up by the removal is
    // not used again here.
    EXPECT_EQ(namesOf(strokes), "Stroke1 Stroke3 Stroke4");

    n.owner.log.clear();
    // The space is replaced by an underscore. The third argument is what isGroupNameSet reports
    // afterwards: true here, false after the next rename. The undo record comes first and the
    // rename notice, with both full paths, last.
    strokes->renameGroup(2, "my stroke", true, true);
    EXPECT_EQ(namesOf(strokes), "Stroke1 Stroke3 my_stroke");
    EXPECT_TRUE(strokes->isGroupNameSet(added));
    const std::string id = std::to_string(added.getValue());
    EXPECT_EQ(n.owner.log[0], "listundo strokes 9 " + id + " 2 0");
    EXPECT_EQ(n.owner.log.back(), "renamed strokes.Stroke4 strokes.my_stroke");
    // Stroke1 belongs to group 0, so the number is raised to the next free one, Stroke2.
    strokes->renameGroup(2, "Stroke1", false, false);
    EXPECT_EQ(namesOf(strokes), "Stroke1 Stroke3 Stroke2");
    EXPECT_FALSE(strokes->isGroupNameSet(added));
    n.owner.log.clear();
    strokes->renameGroup(2, "Stroke2", true, true);       // unchanged: nothing
    strokes->renameGroup(7, "x", true, true);             // out of range: nothing
    EXPECT_EQ(n.owner.text(), "");
    EXPECT_EQ(strokes->getGroupName(3), nullptr);
    EXPECT_STREQ(strokes->getGroupNameById(added), "Stroke2");

    // Insertions name the new group by its position, recorded for undo.
    PRM_Id inserted(0);
    // At position 0 the numbering starts at 1, and with Stroke1, Stroke2 and Stroke3 taken it
    // reaches Stroke4.
    ASSERT_TRUE(strokes->insertGroupBefore("stroke", ids[0], inserted));
    EXPECT_EQ(namesOf(strokes), "Stroke4 Stroke1 Stroke3 Stroke2");
    EXPECT_NE(n.owner.text().find("listundo strokes 9 " + std::to_string(inserted.getValue())),
              std::string::npos);
    // One variable is both the anchor and the result, so the new id must not be written before the
    // anchor has been looked up.
    ASSERT_TRUE(strokes->insertGroupAfter("stroke", inserted, inserted));
    EXPECT_EQ(namesOf(strokes), "Stroke4 Stroke5 Stroke1 Stroke3 Stroke2");

    // Names that share a prefix find their own groups.
    strokes->renameGroup(0, "a1", false, false);
    strokes->renameGroup(1, "a10", false, false);
    PRM_Base *a10 = n.group.findByName("strokes.a10.size");
    PRM_Base *a1 = n.group.findByName("strokes.a1.size");
    ASSERT_TRUE(a1 && a10);
    EXPECT_EQ(a10->getParent(), strokes->getParm(1));
    EXPECT_EQ(a1->getParent(), strokes->getParm(0));
    // Unlike a plain list, a named list lets a path end at the group itself. The index form works
    // for it as well, but paths are written with the name.
    EXPECT_EQ(n.group.findByName("strokes.a10"), strokes->getParm(1));
    EXPECT_EQ(n.group.findByName("strokes.a100"), nullptr);
    EXPECT_EQ(n.group.findByName("strokes[1].size"), a10);
    EXPECT_EQ(prmtest::pathOf(a10), "strokes.a10.size");
    UT_CharString below;
    strokes->getParm(1)->getPath(below, strokes);
    // Relative to its own list, a named group's path is only its name, while a plain group keeps
    // the list name and index.
    EXPECT_STREQ(below.buffer(), "a10");

    // A copy keeps the names, with new ids.
    std::unique_ptr<PRM_Base> copy(strokes->clone(n.group.getOwners(), nullptr));
    PRM_NamedVarList *named = dynamic_cast<PRM_NamedVarList *>(copy.get());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(namesOf(named), namesOf(strokes));
    EXPECT_NE(named->getParm(0)->getId(), strokes->getParm(0)->getId());
}

TEST_F(ParmTest, VarListHeadersSaveAndLoadBack)
{
    Node n;
    PRM_VarList *blurs = n.list("blurs");
    n.add(blurs, 3);
    // The first blur is left at its defaults on purpose: no line in the saved block mentions it,
    // so only the count in the header can bring it back.
    n.parm("blurs[1].size")->setFloat(2.5f, true, true);
    n.parm("blurs[2].size")->setFloat(4, true, true);
    n.parm("blurs[2].amount")->setFloat(1, true, true);
    n.parm("blurs[2].amount")->setFlag(PRM_Base::FLAG_LOCKED, true);
    PRM_VarList *layers = n.list("layers");
    n.add(layers, 1, "solid");
    n.add(layers, 1, "image");
    n.parm("layers[1].a")->setFloat(3, true, true);
    PRM_NamedVarList *strokes = n.named("strokes");
    n.add(strokes, 2);
    // Marking the name as set changes how the group is saved: it gets a nested block headed "outer
    // ( name_set )", whereas Outline2, which kept its made-up name, is written as a flat
    // "Outline2.c" line.
    strokes->renameGroup(1, "outer", true, false);
    n.parm("strokes.outer.width")->setFloat(7, true, true);
    PRM_NamedVarList *shapes = n.named("shapes");
    n.add(shapes, 1, "fill");
    n.add(shapes, 1, "outline");
    n.parm("shapes.Outline2.c")->setFloat(5, true, true);

    const std::string text = n.saved();
    EXPECT_EQ(text,
              "blurs: 3\n{\n  blurs[1].size: 2.5;\n  blurs[2].size: 4;\n"
              "  blurs[2].amount ( locked ): 1;\n}\n"
              "layers: solid image\n{\n  layers[1].a: 3;\n}\n"
              "strokes: Stroke1 outer\n{\n  outer ( name_set )\n  {\n    width: 7;\n  }\n}\n"
              "shapes: fill1(fill) Outline2(outline)\n{\n  Outline2.c: 5;\n}\n");

    // Into a fresh node through the project-file grammar, and out again.
    Node back;
    GroupLoader loader(back.group);
    ASSERT_EQ(prmtest::loadInto(loader, text), 0);
    EXPECT_TRUE(loader.missing.empty());
    EXPECT_TRUE(loader.failed.empty());
    // Saving the loaded node must give the same text again, which covers values, the locked flag,
    // names, kinds and group order in one comparison.
    EXPECT_EQ(back.saved(), text);
    // Only groups of named lists are counted: two strokes and two shapes make 4, while the three
    // blurs and two layers are left out.
    EXPECT_EQ(loader.fixups.getNumCreated(), 4u);
    EXPECT_EQ(loader.fixups.getNumRenames(), 0u);
    EXPECT_TRUE(back.list("blurs")->hasFlag(PRM_Base::FLAG_SET_DURING_LOAD));

    // Empty lists still write their block; a named one has no header value.
    Node empty;
    EXPECT_EQ(empty.saved(), "blurs: 0\n{\n}\nlayers: 0\n{\n}\nstrokes: \n{\n}\nshapes: \n{\n}\n");
    Node emptyBack;
    GroupLoader emptyLoader(emptyBack.group);
    ASSERT_EQ(prmtest::loadInto(emptyLoader, empty.saved()), 0);
    EXPECT_EQ(emptyBack.saved(), empty.saved());
}

TEST_F(ParmTest, VarListLoadRefusalsAndFixups)
{
    // The last two columns are whether the load succeeds and how many groups exist afterwards. A
    // failure does not undo earlier work: "image wobble image" makes one group and stops at the
    // unknown kind. A bare number makes groups only where the list has a single kind, so "layers:
    // 2" is accepted but adds none.
    const struct { const char *line; const char *list; bool ok; unsigned groups; } cases[] = {
        { "blurs: 2;", "blurs", true, 2 },
        { "blurs: 10001;", "blurs", false, 0 },
        { "blurs: 99999999999999999999;", "blurs", false, 0 },
        { "blurs: abc;", "blurs", false, 0 },
        { "layers: image wobble image;", "layers", false, 1 },
        { "layers: 2;", "layers", true, 0 },
        { "strokes: 2;", "strokes", true, 2 },
        { "strokes: 10001;", "strokes", false, 0 },
        { "shapes: x(fill) y(wobble)\n{\n}\n", "shapes", false, 1 },
        { "shapes: x y;", "shapes", true, 2 },
    };
    for (const auto &c : cases)
    {
        Node n;
        GroupLoader loader(n.group);
        // A refused header still parses, so loadInto returns 0 even then; the refusal shows up in
        // loader.failed.
        ASSERT_EQ(prmtest::loadInto(loader, c.line), 0) << c.line;
        EXPECT_EQ(loader.failed.empty(), c.ok) << c.line;
        EXPECT_EQ(n.list(c.list)->getNumGroups(), c.groups) << c.line;
    }
    EXPECT_NE(errors.getNumErrors(), 0);

    // Names that had to change are reported; ids of made groups too.
    Node n;
    GroupLoader loader(n.group);
    ASSERT_EQ(prmtest::loadInto(loader, "strokes: a a \"my b\";"), 0);
    EXPECT_EQ(namesOf(n.named("strokes")), "a a1 my_b");
    // The first a keeps its name and is not reported. The second becomes a1 because of the clash,
    // and "my b" becomes my_b, which makes two renames for three created groups.
    ASSERT_EQ(loader.fixups.getNumRenames(), 2u);
    UT_CharString from, to;
    loader.fixups.getRename(0, from, to);
    EXPECT_STREQ(from.buffer(), "strokes.a");
    EXPECT_STREQ(to.buffer(), "strokes.a1");
    from.clear();
    to.clear();
    loader.fixups.getRename(1, from, to);
    EXPECT_STREQ(from.buffer(), "strokes.my b");
    EXPECT_STREQ(to.buffer(), "strokes.my_b");
    EXPECT_EQ(loader.fixups.getNumCreated(), 3u);
    EXPECT_EQ(*loader.fixups.getCreated(0), n.named("strokes")->getParm(0)->getId().getValue());

    // A child of any other shape fails the load.
    FRD_Value odd;
    FRD_Value three;
    three.appendChild(FRD_Value("a"));
    three.appendChild(FRD_Value("b"));
    three.appendChild(FRD_Value("c"));
    odd.appendChild(three);
    EXPECT_FALSE(n.named("shapes")->load(odd, nullptr));
}

TEST_F(ParmTest, VarListSelection)
{
    Node n;
    PRM_VarList *blurs = n.list("blurs");
    n.add(blurs, 3);
    PRM_NamedVarList *strokes = n.named("strokes");
    n.add(strokes, 3);
    n.parm("blurs[2].size")->setFloat(1, true, true);
    n.parm("strokes.Stroke3.size")->setFloat(1, true, true);

    UT_StrStream none;
    EXPECT_TRUE(blurs->saveSelected(0, none, nullptr, false));
    EXPECT_TRUE(strokes->saveSelected(0, none, nullptr, false));
    // With nothing selected both calls succeed, but the plain list writes nothing at all while the
    // named one still writes an empty header and block.
    EXPECT_STREQ(none.getString(), "strokes: \n{\n}\n");

    blurs->getParm(0)->setFlag(PRM_Base::FLAG_SELECTED, true);
    blurs->getParm(2)->setFlag(PRM_Base::FLAG_SELECTED, true);
    strokes->getParm(2)->setFlag(PRM_Base::FLAG_SELECTED, true);
    UT_StrStream some;
    EXPECT_TRUE(blurs->saveSelected(0, some, nullptr, false));
    EXPECT_TRUE(strokes->saveSelected(0, some, nullptr, false));
    EXPECT_STREQ(some.getString(), "blurs: 2\n{\n  blurs[2].size: 1;\n}\n"
                                   "strokes: Stroke3\n{\n  Stroke3.size: 1;\n}\n");

    EXPECT_TRUE(blurs->removeSelected());
    EXPECT_EQ(blurs->getNumGroups(), 1u);
    EXPECT_TRUE(strokes->removeSelected());
    EXPECT_EQ(namesOf(strokes), "Stroke1 Stroke2");

    // Undo of the whole list records every group's removal first.
    n.owner.log.clear();
    // Here the removals start with the group at index 0, unlike a revert, which starts from the
    // last.
    strokes->saveForUndo();
    EXPECT_EQ(n.owner.log[0], "listundo strokes 7 "
                                  + std::to_string(strokes->getParm(0)->getId().getValue())
                                  + " 0 0");
    // A group's own undo keeps its name.
    n.owner.log.clear();
    strokes->getParm(1)->saveForUndo();
    EXPECT_NE(n.owner.text().find("listundo strokes 9 "
                                  + std::to_string(strokes->getParm(1)->getId().getValue())
                                  + " 1 0\n"),
              std::string::npos);
}

// Look-ups by name, by id and by member in any order give what a search
// of every group gives, after groups went from the end too: the searches
// start where the last one ended.
TEST_F(ParmTest, VarListLookUpsInAnyOrder)
{
    Node n;
    PRM_VarList *blurs = n.list("blurs");
    ASSERT_NE(blurs, nullptr);
    const int count = 40;
    n.add(blurs, count);
    std::vector<unsigned> order;
    for (unsigned i = 0; i < unsigned(count); ++i)
        order.push_back(i);
    // 17 and 40 share no factor, so this visits each index once in jumps: 5, 22, 39, 16 and so on.
    // Together with the ascending run before it, look-ups are made both near the last hit and far
    // from it, forwards and backwards.
    for (unsigned i = 0; i < unsigned(count); ++i)
        order.push_back((i * 17 + 5) % unsigned(count));
    for (int pass = 0; pass < 2; ++pass)
    {
        for (unsigned i : order)
        {
            // On the second pass only 20 groups are left, while order still holds indices up to
            // 39.
            if (i >= blurs->getNumGroups())
                continue;
            SCOPED_TRACE(i);
            const std::string name = "blurs[" + std::to_string(i) + "]";
            const PRM_Base *group = blurs->getParm(i);
            // The list itself finds a group by its bare index form. The expected values come from
            // getParm and the group's own findChild, so they do not depend on the path look-up
            // being tested.
            EXPECT_EQ(blurs->findChild(name.c_str()), group);
            EXPECT_EQ(blurs->findChild((name + ".amount").c_str()), group->findChild("amount"));
            EXPECT_EQ(n.group.findByName((name + ".size").c_str()), group->findChild("size"));
            EXPECT_EQ(n.group.getParms()->findById(group->getId()), group);
            EXPECT_EQ(prmtest::pathOf(group->findChild("size")), name + ".size");
        }
        // Names that are no group's.
        for (const char *name : {"blurs[01]", "blurs[+1]", "blurs[99]", "blurs[1", "blurs", ""})
            EXPECT_EQ(blurs->findChild(name), nullptr) << name;
        // The second pass after half the groups went, last first.
        for (int k = 0; k < count / 2; ++k)
            EXPECT_TRUE(blurs->removeGroup(blurs->getParm(blurs->getNumGroups() - 1)->getId()));
    }
}
