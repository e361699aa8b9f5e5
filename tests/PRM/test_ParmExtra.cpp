// Extra parameters of groups: spare and imported entries, their names,
// moves, removals and redeclarations, their statements in saved node
// blocks, and entries whose source is gone.

#include "test_ParmLoader.h"

#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_ExtraParms.h"
#include "PRM_Parm.h"
#include "UT_StrStream.h"

#include <memory>

using prmtest::GroupLoader;
using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

// Gives a declaration for one of the simple types. A string ignores def and has the default "text"
// with no range; the others get the range 0 to 10 that shows up as min and max in saved lines.
PRM_Decl
spareDecl(int type, const char *name, float def)
{
    if (type == PRM_TYPE_STRING)
        return PRM_Decl(type, 0, PRM_Name(name), PRM_DeclDefault("text"), PRM_DeclRange(),
                        PRM_UI_BY_TYPE);
    return PRM_Decl(type, PRM_FLAG_ANIMATE, PRM_Name(name),
                    type == PRM_TYPE_INT ? PRM_DeclDefault(int(def)) : PRM_DeclDefault(def),
                    PRM_DeclRange(UT_Value(0.0f), UT_Value(10.0f)), PRM_UI_BY_TYPE);
}

// The main parameters of the test nodes: mix with default 1, size with default 2, and a colour
// group whose children are reached as color.red and so on.
PRM_Decl
nodeDecl()
{
    PRM_DeclList *members = new PRM_DeclList;
    members->append(spareDecl(PRM_TYPE_FLOAT, "mix", 1));
    members->append(spareDecl(PRM_TYPE_FLOAT, "size", 2));
    members->addColorGroup(0, 3, PRM_Name("color", "Color"), PRM_DeclDefault(0.5f),
                           PRM_DeclRange(), PRM_UI_BY_TYPE);
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

// Supplies the node name that import statements write for their source.
class NamedOwner : public RecordingOwner
{
public:
    explicit NamedOwner(const char *name) : myName(name) {}
    void getNodeName(UT_CharString &out) override { out = myName.c_str(); }

private:
    std::string myName;
};

struct Node
{
    // The group takes the address of decl, so the member order below matters: decl and owner are
    // built before it and destroyed after it.
    explicit Node(const char *name) : decl(nodeDecl()), owner(name), group(&decl)
    {
        owner.group = &group;
        group.addOwner(&owner);
        group.revertToDefault();
        owner.log.clear();
    }
    ~Node() { group.removeOwner(&owner); }

    PRM_ExtraParms *extras() { return group.getExtraParms(); }
    // Null when the name is unknown or belongs to something other than a PRM_Parm, such as a list.
    // For an imported name it is the source node's own parameter.
    PRM_Parm *parm(const char *name) { return dynamic_cast<PRM_Parm *>(group.findByName(name)); }
    // Saves without forcing, so main parameters that were not changed stay out of the text. With
    // inlined set, imports get a value line as well.
    std::string saved(bool inlined = false)
    {
        UT_StrStream stream;
        last = group.save(1, stream, false, inlined);
        return stream.getString() ? stream.getString() : "";
    }
    // Entry names in list order, separated by spaces. A group without extra parameters gives an
    // empty string.
    std::string names()
    {
        std::string out;
        for (unsigned i = 0; extras() && i < extras()->getNumEntries(); ++i)
            out += std::string(i ? " " : "") + extras()->getEntry(i)->getName().buffer();
        return out;
    }

    PRM_Decl decl;
    NamedOwner owner;
    PRM_ParmGroup group;
    bool last = false;
};

} // namespace

TEST_F(ParmTest, ExtraNamesAndNotifications)
{
    Node n("group1");
    // Without any extra parameters these calls return false, and they do not create the list
    // either, as the null check after them shows.
    EXPECT_FALSE(n.group.renameExtraParm(PRM_Id(1), "x"));
    EXPECT_FALSE(n.group.moveExtraParm(0, 0));
    EXPECT_FALSE(n.group.removeExtraParm(PRM_Id(1)));
    EXPECT_EQ(n.extras(), nullptr);

    // The same name is asked for three times; later ones get a number to keep names distinct. The
    // name "x" in the declaration gives way to the one passed here.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(n.group.addSpareParm(spareDecl(PRM_TYPE_FLOAT, "x", 0), "gain"));
    EXPECT_EQ(n.names(), "gain gain1 gain2");
    // The undo entry is made before the change is announced.
    EXPECT_EQ(n.owner.log[0], "listundo gain 14 0 0 0");
    EXPECT_EQ(n.owner.log[1], "changed gain 14 0");
    PRM_Base *third = n.group.findByName("gain2");
    ASSERT_NE(third, nullptr);
    // spareDecl() does not set this flag; adding the parameter to the group does.
    EXPECT_TRUE(third->getDecl()->getFlags() & PRM_FLAG_SPARE);
    EXPECT_STREQ(third->getDecl()->getLabel().buffer(), "gain2");
    n.owner.log.clear();
    // gain and gain1 belong to the other two entries, so the search ends at gain2. The entry's own
    // current name does not count as taken. The call still succeeds and still records and
    // notifies.
    EXPECT_TRUE(n.group.renameExtraParm(third->getId(), "gain"));
    EXPECT_EQ(n.names(), "gain gain1 gain2");
    EXPECT_EQ(n.owner.text(), "listundo gain2 17 0 2 2\nchanged gain2 17 0\n");
    EXPECT_TRUE(n.group.renameExtraParm(third->getId(), "level"));
    EXPECT_EQ(prmtest::pathOf(third), "level");
    UT_CharString path, label;
    n.group.getPathOfId(third->getId(), path, nullptr);
    n.group.getLabelOfId(third->getId(), label);
    EXPECT_STREQ(path.buffer(), "level");
    EXPECT_STREQ(label.buffer(), "level");

    // The main parameters answer first.
    ASSERT_TRUE(n.group.addSpareParm(spareDecl(PRM_TYPE_FLOAT, "x", 0), "mix"));
    // A spare may be added under the name of a main parameter, but the lookup keeps giving the
    // main one.
    EXPECT_EQ(n.group.findByName("mix"), n.group.getParms()->findChild("mix"));
}

TEST_F(ParmTest, ExtraMovesAndRemovals)
{
    // The target is a gap counted in the old order, so 0 to 2 puts a before c, and 0 to 3 puts it
    // at the end. 0 to 1 would be its own place and moves it one step on instead. The target may
    // equal the count, 3, but the source may not.
    const struct { unsigned from, to; bool ok; const char *order; } moves[] = {
        { 0, 1, true, "b a c" }, { 1, 0, true, "b a c" }, { 0, 3, true, "b c a" },
        { 0, 2, true, "b a c" }, { 2, 0, true, "c a b" }, { 0, 4, false, "a b c" },
        { 3, 0, false, "a b c" }, { 2, 3, true, "a b c" },
    };
    for (const auto &m : moves)
    {
        // A new node for each row, so that each move starts from a b c.
        Node n("group1");
        for (const char *name : { "a", "b", "c" })
            n.group.addSpareParm(spareDecl(PRM_TYPE_FLOAT, "x", 0), name);
        n.owner.log.clear();
        EXPECT_EQ(n.group.moveExtraParm(m.from, m.to), m.ok) << m.from << "," << m.to;
        EXPECT_EQ(n.names(), m.order) << m.from << "," << m.to;
        if (m.ok)
        {
            // Read after the move, so this is the entry now standing at the source index: for 0 to
            // 3 the order is b c a and the log names b.
            std::string moved = n.extras()->getEntry(m.from)->getName().buffer();
            std::string args = " 18 0 " + std::to_string(m.from) + " " + std::to_string(m.to);
            EXPECT_EQ(n.owner.text(), "list " + moved + args + "\nlistundo " + moved + args + "\n");
        }
    }

    // Removing a spare deletes its parameter; removing an import leaves the
    // imported parameter to its node.
    Node source("blur1");
    // Declared after source and so destroyed first, while the imported parameter still exists.
    Node n("group1");
    n.group.addSpareParm(spareDecl(PRM_TYPE_FLOAT, "x", 0), "gain");
    PRM_Parm *size = source.parm("size");
    ASSERT_TRUE(n.group.addImportedParm(&source.owner, size, "blursize"));
    EXPECT_FALSE(n.group.addImportedParm(&source.owner, nullptr, "none"));
    n.owner.log.clear();
    PRM_Base *gain = n.group.findByName("gain");
    EXPECT_TRUE(n.group.removeExtraParm(gain->getId()));
    // Removing a spare and removing an import send different codes, 16 here and 13 below.
    EXPECT_EQ(n.owner.text(), "listundo gain 16 0 0 0\nchanged gain 16 0\n");
    EXPECT_EQ(n.group.findByName("gain"), nullptr);
    n.owner.log.clear();
    EXPECT_TRUE(n.group.removeExtraParm(size->getId()));
    // The log gives the parameter's own name, size, and not blursize, the name it had as an
    // import.
    EXPECT_EQ(n.owner.text(), "listundo size 13 0 0 0\nchanged size 13 0\n");
    // The entry is gone, so the same id finds nothing the second time.
    EXPECT_FALSE(n.group.removeExtraParm(size->getId()));
    // The parameter still works after the import was removed, and its own node still finds the
    // same object.
    size->setFloat(4, true, true);
    EXPECT_EQ(source.parm("size"), size);
    EXPECT_EQ(n.names(), "");
}

TEST_F(ParmTest, ExtraLookupsAndBroadcasts)
{
    Node source("blur1");
    Node n("group1");
    // Built by hand to have a list with no entries, which a group does not have before its first
    // extra parameter.
    PRM_ExtraParms empty(n.group.getOwners());
    EXPECT_FALSE(empty.isAnimated());
    EXPECT_FALSE(empty.isUserSet());

    ASSERT_TRUE(n.group.addImportedParm(&source.owner, source.parm("size"), "blursize"));
    // A whole group can be imported. Its children are then found behind the new name and a dot, so
    // tint.red is color.red of the source, while tintx does not count as a match and tint.wobble
    // has no such child.
    ASSERT_TRUE(n.group.addImportedParm(&source.owner, source.group.findByName("color"),
                                        "tint"));
    ASSERT_TRUE(n.group.addSpareParm(spareDecl(PRM_TYPE_FLOAT, "x", 0), "gain"));
    EXPECT_EQ(n.group.findByName("blursize"), source.parm("size"));
    EXPECT_EQ(n.group.findByName("tint.red"), source.parm("color.red"));
    EXPECT_EQ(n.group.findByName("tintx"), nullptr);
    EXPECT_EQ(n.group.findByName("tint.wobble"), nullptr);
    UT_CharString path;
    n.group.getPathOfId(source.parm("color.red")->getId(), path, nullptr);
    // The path seen from this group uses the import's name; the full name below uses the declared
    // ones.
    EXPECT_STREQ(path.buffer(), "tint.red");
    UT_CharString full;
    n.group.getFullNameOfId(source.parm("color.red")->getId(), full);
    EXPECT_STREQ(full.buffer(), "node.color.red");

    EXPECT_FALSE(n.group.isAnimated());
    PRM_Parm *gain = n.parm("gain");
    gain->setKey(UT_Value(1.0f), UT_Frame(4.0f), true);
    gain->setKey(UT_Value(2.0f), UT_Frame(12.0f), true);
    EXPECT_TRUE(n.group.isAnimated());
    // Frame 10 lies between the two keys at 4 and 12.
    EXPECT_FLOAT_EQ(float(n.group.getPrevKeyTime(UT_Frame(10.0f))), 4.0f);
    EXPECT_FLOAT_EQ(float(n.group.getNextKeyTime(UT_Frame(10.0f))), 12.0f);
    PRM_KeyTimeSet times;
    n.group.collectKeyTimes(times);
    EXPECT_EQ(times.size(), 2u);

    // Redeclaring with another float keeps the value; with an integer the
    // parameter starts again from the new default.
    gain->makeConstantAt(UT_Frame(12.0f));
    EXPECT_TRUE(n.group.changeSpareParm(gain->getId(), spareDecl(PRM_TYPE_FLOAT, "y", 5)));
    // Looked up again instead of using gain past the redeclaration.
    PRM_Parm *again = n.parm("gain");
    ASSERT_NE(again, nullptr);
    float f = 0;
    again->getFloat(f);
    EXPECT_FLOAT_EQ(f, 2.0f);
    EXPECT_TRUE(again->isUserSet());
    // The name in the new declaration, y, is ignored; the entry keeps its own.
    EXPECT_STREQ(again->getDecl()->getName().buffer(), "gain");
    EXPECT_EQ(n.owner.log.back(), "changed gain 15 0");
    EXPECT_TRUE(n.group.changeSpareParm(again->getId(), spareDecl(PRM_TYPE_INT, "y", 7)));
    int i = 0;
    n.parm("gain")->getInt(i);
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(n.parm("gain")->isUserSet());
    // The id belongs to a parameter of the source node and not to a spare of this group, so it is
    // refused.
    EXPECT_FALSE(n.group.changeSpareParm(source.parm("size")->getId(),
                                         spareDecl(PRM_TYPE_INT, "y", 7)));
}

TEST_F(ParmTest, ExtraStatementsReadBack)
{
    // The space in the name forces quotes in the import statement.
    Node source("blur 1");
    Node n("group1");
    n.parm("mix")->setFloat(3, true, true);
    ASSERT_TRUE(n.group.addSpareParm(spareDecl(PRM_TYPE_FLOAT, "x", 0), "gain"));
    n.parm("gain")->setFloat(0.5f, true, true);
    ASSERT_TRUE(n.group.addImportedParm(&source.owner, source.parm("size"), "blursize"));
    // The quotes in this name have to be escaped in the file, both in the statement and in the
    // value line.
    ASSERT_TRUE(n.group.addSpareParm(spareDecl(PRM_TYPE_STRING, "x", 0), "my \"label\""));
    ASSERT_TRUE(n.group.addSpareParm(spareDecl(PRM_TYPE_INT, "x", 2), "count"));

    const std::string text = n.saved();
    EXPECT_TRUE(n.last);
    // Main parameters come first, then the entries in the order they were added. Each spare's
    // statement stands before its value line, so a reader knows the parameter by then. Spares are
    // written even at their default, then with !user_set; size and color are unchanged and left
    // out. The import has no value line.
    EXPECT_EQ(text, "  mix: 3;\n"
                    "  spare float gain;\n"
                    "  gain ( default=0 min=0 max=10 ): 0.5;\n"
                    "  import \"blur 1\" size as blursize;\n"
                    "  spare string \"my \\\"label\\\"\";\n"
                    "  \"my \\\"label\\\"\" ( !user_set default=text ): text;\n"
                    "  spare integer count;\n"
                    "  count ( !user_set default=2 min=0 max=10 ): 2;\n");
    // The value 2 is the default of size, read from the source node.
    EXPECT_NE(n.saved(true).find("\n  blursize ( !user_set ): 2;\n"), std::string::npos);

    // The statements and value lines read back through the grammar.
    Node back("group1");
    GroupLoader loader(back.group);
    ASSERT_EQ(prmtest::loadInto(loader, text), 0);
    // The loader's notes hold the names without quotes and escapes.
    EXPECT_EQ(loader.statements,
              (std::vector<std::string>{ "spare float gain", "import blur 1 size blursize",
                                         "spare string my \"label\"", "spare integer count" }));
    EXPECT_EQ(errors.getNumErrors(), 0);
    // The loader notes the statements but adds no spares to the group, so the three value lines
    // find no parameter. mix is not in the list because the node declares it.
    EXPECT_EQ(loader.missing,
              (std::vector<std::string>{ "gain", "my \"label\"", "count" }));

    // A spare of another type writes "spare unknown" and fails the save.
    Node odd("group1");
    // spareDecl() has no vector form, so the declaration is written out here.
    PRM_Decl vector(PRM_TYPE_FLOAT_VECTOR, 0, 3, PRM_Name("v"), PRM_DeclDefault(),
                    PRM_DeclRange(), PRM_UI_BY_TYPE);
    ASSERT_TRUE(odd.group.addSpareParm(vector, "v"));
    EXPECT_EQ(odd.saved(), "  spare unknown v;\n");
    // The statement is still written, without a value line; the failure shows only in the result
    // of save().
    EXPECT_FALSE(odd.last);
}

TEST_F(ParmTest, ExtraImportsWithoutSource)
{
    Node n("group1");
    // Held by pointer so that the source can be deleted in the middle of the test while n lives
    // on.
    std::unique_ptr<Node> source(new Node("blur1"));
    PRM_Parm *size = source->parm("size");
    size->setKey(UT_Value(1.0f), UT_Frame(3.0f), true);
    ASSERT_TRUE(n.group.addImportedParm(&source->owner, size, "blursize"));
    ASSERT_TRUE(n.group.addSpareParm(spareDecl(PRM_TYPE_FLOAT, "x", 0), "gain"));
    n.parm("gain")->setFloat(0.5f, true, true);
    // gain is set to a constant, so this answer comes from the key on the imported size.
    EXPECT_TRUE(n.group.isAnimated());

    // A copy of the group has the spare (at its default) and an import
    // without source, which every operation skips.
    PRM_ParmGroup copy(n.group);
    // Declared after copy and so destroyed before it, which is why the owner has to be removed at
    // the end of this part.
    RecordingOwner copyOwner;
    copyOwner.group = &copy;
    copy.addOwner(&copyOwner);
    ASSERT_NE(copy.getExtraParms(), nullptr);
    EXPECT_EQ(copy.getExtraParms()->getNumEntries(), 2u);
    // The import keeps its place in the copy, but with a null parameter, so code going through the
    // entries must check for that.
    EXPECT_EQ(copy.getExtraParms()->getEntry(0)->getParm(), nullptr);
    EXPECT_EQ(copy.findByName("blursize"), nullptr);
    EXPECT_FALSE(copy.isAnimated());
    PRM_Parm *copiedGain = dynamic_cast<PRM_Parm *>(copy.findByName("gain"));
    ASSERT_NE(copiedGain, nullptr);
    EXPECT_NE(copiedGain, n.parm("gain"));
    // Starts at 1, so the 0 expected below has to come from the copied spare. It is the declared
    // default, not the 0.5 of the original.
    float f = 1;
    copiedGain->getFloat(f);
    EXPECT_FLOAT_EQ(f, 0.0f);
    UT_StrStream stream;
    EXPECT_TRUE(copy.save(0, stream, false, false));
    // No import statement is written for the entry without a source, and at level 0 there is no
    // indent.
    EXPECT_STREQ(stream.getString(), "spare float gain;\ngain ( !user_set default=0 min=0 max=10 ): 0;\n");
    // These two calls have no result to check; they have to get past the null entry.
    copy.revertToDefault();
    copy.saveForUndo();
    copy.removeOwner(&copyOwner);

    // The source node goes: its entries forget it before it is deleted.
    n.group.getExtraParms()->forgetSource(&source->owner);
    source.reset();
    EXPECT_EQ(n.group.findByName("blursize"), nullptr);
    // The key on size was the one thing that made this group animated.
    EXPECT_FALSE(n.group.isAnimated());
    PRM_NodeRefSet refs;
    n.group.getNodeReferences(refs);
    n.group.revertToDefault();
    n.group.saveForUndo();
    UT_StrStream after;
    // gain is still saved, so the result is true; the import is left out because there is no
    // source left to name.
    EXPECT_TRUE(n.group.save(0, after, false, false));
    EXPECT_EQ(std::string(after.getString() ? after.getString() : "").find("import"),
              std::string::npos);
}
