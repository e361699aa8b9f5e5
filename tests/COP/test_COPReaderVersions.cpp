// Text of older versions read into the current node types: renamed types,
// the old render-output node, inverted dissolves, channel codes and
// numbers, and the track points of old matchmove nodes.

#include "COP_Morph.h"
#include "COP_TestNetwork.h"
#include "COP_TestNodeTypes.h"
#include "COP_ParmStd.h"
#include "COP_Track.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"

#include <cstdio>
#include <string>

namespace {

class COPReaderVersions : public COP_ReaderFixture
{
protected:
    // Float parameters go through evalFloat and "%g", everything else through evalString. The six
    // digits of "%g" hide float rounding, so a dissolve converted as 1 - 0.3 compares equal to
    // "0.7".
    std::string eval(const char *path, const char *parm)
    {
        OP_Node *n = node(path);
        UT_CharString out;
        // Stays unset until evalFloat succeeds; the && chain below reads it only after that.
        float f;
        // Float parameters as "%g".
        if (n && n->findParm(parm) && n->findParm(parm)->getBaseType() == PRM_TYPE_FLOAT &&
            n->evalFloat(parm, f, UT_Frame(1.0f)))
        {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", f);
            return buffer;
        }
        // Also reached when a float parameter fails to evaluate, which then gets a second try as a
        // string.
        if (!n || !n->evalString(parm, out, UT_Frame(1.0f)))
            return "<none>";
        // An empty string may come back as a null buffer, and a std::string must not be built from
        // null.
        return out.buffer() ? out.buffer() : "";
    }
    // Evaluates a member relative to a list of the node, for parameters that sit inside list
    // groups. A non-null list implies a non-null node, so the test of l guards the call through n
    // as well.
    std::string evalMember(const char *path, const char *list, const char *member)
    {
        OP_Node *n = node(path);
        PRM_List *l = n ? n->getParmList(list) : nullptr;
        UT_CharString out;
        if (!l || !n->evalString(l, member, out, UT_Frame(1.0f)))
            return "<none>";
        return out.buffer() ? out.buffer() : "";
    }
};

} // namespace

TEST_F(COPReaderVersions, ConversionTable)
{
    struct Case
    {
        const char *text;
        const char *node;
        const char *parm;
        // Compared with the result of eval(), so a float has to be written the way "%g" prints it.
        const char *value;
    } cases[] = {
        // Every version: the old type name.
        {"version 2.2 \"01-May-2002\";\nt = Turbulence( ) { channels: RGB; }", "t", "channels",
         "RGB"},
        {"version 2.1 \"01-Jan-2002\";\nt = Turbulence( ) { channels: RGBA; }", "t",
         "channels", "RGB Alpha"},
        {"version 1.1 \"01-Jan-2001\";\nd = dissolve( ) { dissolve: 0.3; }", "d", "dissolve",
         "0.7"},
        {"version 1.2 \"01-Jan-2002\";\nd = dissolve( ) { dissolve: 0.3; }", "d", "dissolve",
         "0.3"},
        {"version 1.1 \"01-Jan-2001\";\ns = channelswap( ) { swap_channel_red: 327681; }", "s",
         "swap_channel_red", "input1.green"},
        {"version 1.1 \"01-Jan-2001\";\ns = channelswap( ) { swap_channel_red: 65536; }", "s",
         "swap_channel_red", "black"},
        {"version 1.1 \"01-Jan-2001\";\ns = channelswap( ) { swap_channel_red: 458752; }",
         "s", "swap_channel_red", "unknown"},
        {"version 1.2 \"10-Sep-2001\";\nc = color( ) { mask_channel: 3; }", "c", "mask_channel",
         "alpha"},
        {"version 1.2 \"20-Sep-2001\";\nc = color( ) { mask_channel: 3; }", "c", "mask_channel",
         "3"},
        {"version 1;\nc = color( ) { bg_color: 0.5; }", "c", "color", "0.5"},
    };
    for (const Case &c : cases)
    {
        // Rows reuse node names. Without the reset a second "d" would be renamed on reading, and
        // the check would look at the node of an earlier row.
        resetProject();
        EXPECT_TRUE(read(c.text)) << c.text;
        EXPECT_EQ(eval(c.node, c.parm), c.value) << c.text << "\n" << errors();
    }

    resetProject();
    // An animated value can't be inverted like a constant. The reader reports it and drops the
    // curve: the 0.5 expected below is neither of the curve's two values, 0 and 1. The result of
    // read() is left unchecked because an error is expected.
    read("version 1.1 \"01-Jan-2001\";\nd = dissolve( ) { dissolve: linear 0 @1 linear 1 @5 "
         "linear; }");
    EXPECT_NE(errors().find("Can't convert animated dissolve to version 1.2"),
              std::string::npos);
    EXPECT_EQ(eval("d", "dissolve"), "0.5");
}

// The layered compositing node's list entries of old texts: an entry named
// by its index is the layer of that input, its "name" renames it for good
// (an unnamed item takes its source's name), and before 1.0 its
// transparency is the opacity 1 - t.
TEST_F(COPReaderVersions, MulticompLayerEntries)
{
    // Version, entry and body are spliced into one text, and the rest describes item 1, the layer
    // of input q. Example: version 0.9 with transparency 0.25 gives opacity 1 - 0.25 = 0.75. Where
    // an entry is refused, the item keeps the name q_1 and the opacity 1.
    struct Case
    {
        const char *version, *entry, *body;
        const char *name;   // of item 1
        float opacity;      // of item 1
        const char *error;  // part of the errors, "" for none
    } cases[] = {
        {"0.9", "layer[1]", "name: fg; transparency: 0.25;", "fg", 0.75f, ""},
        {"0.9", "layer[1]", "transparency: 1;", "q_1", 0.0f, ""},
        {"1.0", "inputlist[1]", "transparency: 0.25;", "q_1", 1.0f,
         "Couldn't find parameter transparency"},
        {"1.1", "inputlist[1]", "name: fg; opacity: 0.25;", "fg", 0.25f, ""},
        {"1.1", "inputlist[1]", "name: \"f g\"; opacity: 0.25;", "f_g", 0.25f, ""},
        {"1.1", "inputlist[7]", "name: fg; opacity: 0.25;", "q_1", 1.0f,
         "Couldn't find parameter inputlist[7] for node m"},
        {"0.9", "layer[1]", "transparency: linear 0 @1 linear 1 @5 linear;", "q_1", 1.0f,
         "Can't convert animated transparency to opacity (version 1.0)"},
        // From 1.2 on the index form is no entry name.
        {"1.2", "inputlist[1]", "opacity: 0.25;", "q_1", 1.0f,
         "Couldn't find parameter inputlist[1] for node m"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.entry + " " + c.body);
        resetProject();
        // The two inputs and "inputlist: 2" give items 0 and 1, so index 1 finds a layer and index
        // 7 finds none. The closing braces end the entry, the list and the node, in that order.
        read(std::string("version ") + c.version +
             " \"01-Jan-2000\";\np = plate( ) { }\nq = plate( ) { }\n"
             "m = multicomp( p, q ) { inputlist: 2 { " +
             c.entry + " { " + c.body + " } } }\n");
        const std::string reported = errors();
        // A row without an error text demands complete silence, not just the absence of one
        // message.
        if (*c.error)
            EXPECT_NE(reported.find(c.error), std::string::npos) << reported;
        else
            EXPECT_EQ(reported, "");
        OP_Node *m = node("m");
        ASSERT_NE(m, nullptr);
        PRM_List *layers = m->getParmList("inputlist");
        ASSERT_NE(layers, nullptr);
        // Exactly two: an entry that matches no layer must not add an item. The test has to stop
        // here otherwise, since item 1 is fetched next.
        ASSERT_EQ(layers->getNumParms(), 2u);
        auto *item = dynamic_cast<PRM_List *>(layers->getParm(1));
        ASSERT_NE(item, nullptr);
        // The same list seen through its derived type, which knows the group names. Group 1 and
        // parameter 1 are the same layer.
        auto *named = dynamic_cast<PRM_NamedVarList *>(layers);
        ASSERT_NE(named, nullptr);
        EXPECT_STREQ(named->getGroupName(1), c.name);
        // No row expects -1, so a failed evaluation can't look like a match.
        float opacity = -1.0f;
        // Looked up from the item, not by a full path, because the item's name differs from row to
        // row.
        EXPECT_TRUE(m->evalFloat(item, "opacity", opacity, UT_Frame(1.0f)));
        EXPECT_FLOAT_EQ(opacity, c.opacity);
    }
}

// An old renderout node is not kept: each of its inputs gets an imageout node, and renders[i]
// addresses the output made for input i. The text mixes the dotted form, the block form and an
// entry with only a flag, and puts "renders: 3" last, after the entries it counts.
TEST_F(COPReaderVersions, DiffAndRenderOutput)
{
    ASSERT_TRUE(read("version 1.1 \"01-Jan-2001\";\n"
                     "a = color( ) { }\nb = color( ) { }\nc = color( ) { }\n"
                     "x = diff( a, b ) { }\n"
                     "r = renderout( a, b, c )\n{\n  renders[1].file: \"/out/b.tif\";\n"
                     "  renders[7].file: \"/out/none.tif\";\n  renders[0] (locked);\n"
                     "  renders[2]\n  {\n    file: \"/out/first.tif\";\n"
                     "    file: \"/out/c.tif\";\n  }\n"
                     "  renders: 3;\n}\n"
                     "after = color( ) { }\n"));
    // Silence is part of the rule: renders[7] has no matching input, and it is dropped without a
    // report.
    EXPECT_EQ(errors(), "");
    ASSERT_TRUE(node("x"));
    EXPECT_STREQ(node("x")->getOperator()->getName().buffer(), "difference");
    EXPECT_EQ(node("x")->getInputNode(1), node("b"));
    EXPECT_EQ(node("r"), nullptr);
    // Both arrays share the index: outs[i] must be fed by ins[i]. The first output gets the plain
    // name, and later ones get a number because that name is taken.
    const char *outs[] = {"imageout", "imageout1", "imageout2"};
    const char *ins[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(node(outs[i])) << outs[i];
        EXPECT_EQ(node(outs[i])->getInputNode(0), node(ins[i]));
    }
    EXPECT_EQ(eval("imageout1", "file"), "/out/b.tif");
    // renders[0] carried a flag and no file, so its output's file stays empty. renders[2] sets
    // file twice, and the later statement wins.
    EXPECT_EQ(eval("imageout", "file"), "");
    // Every statement of a renders block reaches its output.
    EXPECT_EQ(eval("imageout2", "file"), "/out/c.tif");
    // The reader's stacks stayed balanced: the next node joined the network.
    EXPECT_TRUE(node("after"));
}

// Old nodes named one track node and bare point names; the current ones hold a full reference in
// each list. So track_node tr2 with point P7 becomes "/tr2:points.P7". The text creates none of
// the trackers, yet no error is expected, so the conversion must not depend on the tracker being
// there.
TEST_F(COPReaderVersions, MatchmoveTrackPoints)
{
    ASSERT_TRUE(read("version 2.1 \"01-Jan-2002\";\n"
                     "m = matchmove( ) { track_node: tracker1; }\n"
                     "n = matchmove( ) { track_node: tr2; point: P7; reference_b_point: P9; }\n"
                     "s = stabilize( ) { track_node: tr3; pivot_point: P4; }\n"));
    EXPECT_EQ(errors(), "");
    // Node m names no points, so the defaults fill in: Point1 for the point and the pivot, Point2
    // for the reference.
    EXPECT_EQ(evalMember("m", "translationlist", "point"), "/tracker1:points.Point1");
    EXPECT_EQ(evalMember("m", "rotationlist", "reference_point"), "/tracker1:points.Point2");
    EXPECT_EQ(evalMember("m", "rotationlist", "pivot_point"), "/tracker1:points.Point1");
    EXPECT_EQ(evalMember("n", "translationlist", "point"), "/tr2:points.P7");
    EXPECT_EQ(evalMember("n", "scalelist", "reference_b_point"), "/tr2:points.P9");
    EXPECT_EQ(evalMember("s", "rotationlist", "pivot_point"), "/tr3:points.P4");
    EXPECT_EQ(evalMember("s", "scalelist", "reference_b_point"), "/tr3:points.Point2");

    // Only "track_node" names the track node.
    resetProject();
    read("version 2.1 \"01-Jan-2002\";\nm = matchmove( ) { point: P1; }\n");
    EXPECT_NE(errors().find("m missing track node"), std::string::npos);
    EXPECT_EQ(evalMember("m", "translationlist", "point"), "");
}

// The channel codes of older files land on the built-in channel swap's
// source menu as they land on the stand-in's text.
class COPReaderVersionsBuiltIn : public COP_NodeTypesFixture
{
};

TEST_F(COPReaderVersionsBuiltIn, ChannelSwapCodes)
{
    struct Case
    {
        const char *code;
        const char *token;
    } cases[] = {{"327681", "input1.green"}, {"65536", "black"}, {"393219", "input2.alpha"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.code);
        resetProject();
        EXPECT_TRUE(read(std::string("version 1.1 \"01-Jan-2001\";\ns = channelswap( ) { "
                                     "swap_channel_red: ") +
                         c.code + "; }"));
        EXPECT_EQ(errors(), "");
        UT_CharString token;
        OP_Node *s = node("s");
        ASSERT_NE(s, nullptr);
        // The old flat swap_channel_red ends up in the first item of channel_list, so the token is
        // read from there by parameter id.
        PRM_List *list = s->getParmList("channel_list");
        ASSERT_TRUE(list && list->getNumParms() > 0);
        EXPECT_TRUE(s->evalString(list->getParm(0)->getId(), token, UT_Frame(1.0f)));
        EXPECT_STREQ(token.buffer(), c.token);
    }
}

// Before 1.2 a tracker's points were addressed by index and named by a
// "name" statement inside the entry.
TEST_F(COPReaderVersionsBuiltIn, TrackListEntries)
{
    // "points: 2" comes first so that both indices exist. Entry 1 is renamed to Corner before its
    // position is set, and the position must still reach the same point. The dotted
    // points[0].error covers the other way of writing an entry.
    ASSERT_TRUE(read("version 1.1 \"01-Jan-2001\";\n"
                     "t = track( )\n{\n  points: 2;\n  points\n  {\n"
                     "    points[1]\n    {\n      name: Corner;\n      position.x: 0.25;\n"
                     "    }\n    points[0].error: 0.5;\n  }\n}\n"));
    EXPECT_EQ(errors(), "");
    auto *t = get<COP_Track>("t");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->getNumPoints(), 2u);
    UT_CharString first, second;
    t->getPointName(0, first);
    t->getPointName(1, second);
    // Indices count from 0 but default names from 1, so the unnamed entry 0 is Point1.
    EXPECT_STREQ(first.buffer(), "Point1");
    EXPECT_STREQ(second.buffer(), "Corner");
    float x = 0, y = 0, error = 0;
    t->getPosition(1, UT_Frame(1.0f), x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    // Asks by name for what the text set by index, which shows that points[0] was resolved to
    // Point1.
    EXPECT_TRUE(t->evalFloat("points.Point1.error", error, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(error, 0.5f);
    EXPECT_TRUE(t->getPoint(1)->isUserSet());
}

// Morph nodes before 2.2: spline indices renamed to references, a leaf
// index turned into the reference to that spline, other values kept.
TEST_F(COPReaderVersionsBuiltIn, MorphRules)
{
    // The splines block is empty, yet its header creates the two names that indices refer to. Each
    // body is placed inside the single connection c.
    const std::string head = "version 2.1 \"01-Jan-2002\";\nm = morph( )\n{\n"
                             "  splines: Spline1 Spline2\n  {\n  }\n"
                             "  connections: c\n  {\n    c\n    {\n";
    const std::string tail = "    }\n  }\n}\n";
    // Index 1 is the second spline, so source 1 becomes "/m:splines.Spline2". In the second row
    // the group already has its new name, so 5 is kept as written although there are only two
    // splines.
    const struct
    {
        std::string body;
        const char *source, *destination;
    } cases[] = {
        {"      connection_spline_indices\n      {\n        source: 1;\n"
         "        destination: 0;\n      }\n",
         "/m:splines.Spline2", "/m:splines.Spline1"},
        {"      connection_spline_references\n      {\n        source: 5;\n"
         "        destination: \"x:y\";\n      }\n",
         "5", "x:y"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.body);
        resetProject();
        ASSERT_TRUE(read(head + c.body + tail));
        EXPECT_EQ(errors(), "");
        auto *m = dynamic_cast<COP_Morph *>(node("m"));
        ASSERT_TRUE(m);
        auto *connections = dynamic_cast<PRM_NamedVarList *>(m->getParmList("connections"));
        ASSERT_TRUE(connections);
        ASSERT_EQ(connections->getNumGroups(), 1u);
        auto *item = dynamic_cast<PRM_List *>(connections->getParm(0));
        UT_CharString source, destination;
        // Read under the new group name in both rows, so the first row passes only if
        // connection_spline_indices was renamed.
        ASSERT_TRUE(m->evalString(item, "connection_spline_references.source", source,
                                  UT_Frame(1.0f)));
        ASSERT_TRUE(m->evalString(item, "connection_spline_references.destination", destination,
                                  UT_Frame(1.0f)));
        EXPECT_STREQ(source.buffer(), c.source);
        EXPECT_STREQ(destination.buffer(), c.destination);
    }
}

// Roto nodes of older versions: entries by index named by "spline_name",
// transparency turned into opacity, the old alpha switches and the
// alpha-only flag.
TEST_F(COPReaderVersionsBuiltIn, RotoRules)
{
    // An old switch acts only when it is on: clear_alpha 1 sets alpha to 2, while clear_alpha 0
    // leaves an alpha of 3 alone. The same holds for invert_alpha, where 0.5 does not count as on,
    // and for alpha_only, where 0 must not reset an output of 1. The first row finds its opacity
    // under Mask, the name given by spline_name.
    const struct
    {
        const char *text;
        const char *parm;
        float value;
    } cases[] = {
        {"version 0.9 \"01-Jan-2000\";\nr = roto( )\n{\n  splines: 2;\n  splines\n  {\n"
         "    splines[1]\n    {\n      spline_name: Mask;\n      spline_transparency: 0.25;\n"
         "      spline_edge_gamma: 3;\n    }\n  }\n}\n",
         "splines.Mask.spline_opacity", 0.75f},
        {"version 0.9 \"01-Jan-2000\";\nr = roto( )\n{\n  clear_alpha: 1;\n}\n", "alpha", 2},
        {"version 0.9 \"01-Jan-2000\";\nr = roto( )\n{\n  alpha: 3;\n  clear_alpha: 0;\n}\n",
         "alpha", 3},
        {"version 0.9 \"01-Jan-2000\";\nr = roto( )\n{\n  invert_alpha: 1;\n}\n", "alpha", 1},
        {"version 0.9 \"01-Jan-2000\";\nr = roto( )\n{\n  alpha: 3;\n  invert_alpha: 0.5;\n}\n",
         "alpha", 3},
        {"version 1.1 \"01-Jan-2001\";\nr = roto( )\n{\n  alpha_only: 1;\n}\n", "output", 1},
        {"version 1.1 \"01-Jan-2001\";\nr = roto( )\n{\n  output: 1;\n  alpha_only: 0;\n}\n",
         "output", 1},
        {"version 2.2 \"01-May-2002\";\nr = roto( )\n{\n  output: 1;\n}\n", "output", 1},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        resetProject();
        ASSERT_TRUE(read(c.text));
        EXPECT_EQ(errors(), "");
        OP_Node *r = node("r");
        ASSERT_TRUE(r);
        UT_Value value;
        // Fetched as a generic value and then turned into a float, so one check serves the opacity
        // as well as the alpha and output settings.
        ASSERT_TRUE(r->evalValue(c.parm, value, UT_Frame(1.0f)));
        EXPECT_FLOAT_EQ(COP_ParmStd::getFloatValue(value), c.value);
    }
}
