// Shape parameters through the project loader and writer: a keyed,
// constant or empty shape and its flags read back as they were written,
// on a test type and in the splines of a roto node.

#include "PJ_TestSupport.h"

#include "COP_Network.h"
#include "OP_Node.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "FC_KeyShape.h"
#include "PRM_Shape.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

class PJShapeParms : public PJ_Fixture
{
protected:
    void SetUp() override
    {
        PJ_Fixture::SetUp();
        PRM_DeclList parms;
        parms.append(PRM_Decl(PRM_TYPE_SHAPE, PRM_FLAG_ANIMATE, PRM_Name("outline", "Outline"),
                              PRM_UI_BY_TYPE));
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestSource>,
            new OP_Operator("curvy", "Curvy", &parms, nullptr, "", 0, 0, 1, 1, 0), nullptr));
    }

    // Loads a project holding the node block through the manager; the
    // project's name.
    std::string load(const std::string &block)
    {
        writeFile(path("in.vonk"), "version 2.2 \"01-May-2002\";\n" + block);
        std::string name = newProject();
        EXPECT_TRUE(PJ_Manager::get()->loadProject(name.c_str(), path("in.vonk").c_str(),
                                                   "filemanager", nullptr, nullptr, false));
        return name;
    }
    // The line of the project text that starts (after blanks) with the
    // parameter's name, without its indentation.
    static std::string lineOf(const std::string &text, const std::string &parm)
    {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
        {
            const size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos || line.compare(first, parm.size(), parm) != 0)
                continue;
            const char after = line.c_str()[first + parm.size()];
            if (after == ' ' || after == ':')
                return line.substr(first);
        }
        return "";
    }
    static std::vector<float> keyTimes(const PRM_Shape &shape)
    {
        std::vector<float> times;
        for (unsigned k = 0; k < shape.getNumKeys(); ++k)
            times.push_back(float(shape.getKey(k)->getTime()));
        return times;
    }
};

struct ShapeCase
{
    const char *what;
    const char *line;
    std::vector<float> times;
    // The points of the shape at frame 5.
    std::vector<std::vector<float>> atFive;
    bool curves, userSet;
    // What the project writes back: the line itself unless given. A shape
    // that is not the user's own and carries no flag to keep writes none.
    const char *saved = nullptr;
};

const ShapeCase theShapeCases[] = {
    {"one point per key, flags", "outline ( curves !user_set ): constant [ < 1 2 > ]@1 linear "
                                 "[ < 9 18 > ]@9 constant;",
     {1, 9}, {{5, 10}}, true, false},
    {"one point per key", "outline: constant [ < 1 2 > ]@1 linear [ < 9 18 > ]@9 constant;",
     {1, 9}, {{5, 10}}, false, true},
    {"one key of one point", "outline: constant [ < 1 2 > ]@3 constant;", {3}, {{1, 2}},
     false, true},
    {"constant shape of one point", "outline: [ < 1 2 > ];", {}, {{1, 2}}, false, true},
    {"two points, three keys, flags",
     "outline ( curves ): constant [ < 0 0 > < 2 4 > ]@1 linear [ < 8 8 > < 2 4 > ]@9 "
     "constant [ < 1 1 > < 1 1 > ]@20 constant;",
     {1, 9, 20}, {{4, 4}, {2, 4}}, true, true},
    {"constant shape of two points", "outline ( !user_set ): [ < 1 2 > < 3 4 > ];", {},
     {{1, 2}, {3, 4}}, false, false, ""},
    {"keys whose points were all removed", "outline: constant [ ]@1 linear [ ]@9 constant;",
     {1, 9}, {}, false, true},
};

} // namespace

// Each line loads into the parameter's keys, points and flags, and the
// project writes it back as it was, again after a second load.
TEST_F(PJShapeParms, LinesLoadAndSaveUnchanged)
{
    for (const ShapeCase &c : theShapeCases)
    {
        SCOPED_TRACE(c.what);
        std::string name = load(std::string("c = curvy() {\n  ") + c.line + "\n}\n");
        EXPECT_EQ(errors(), "");
        OP_Node *node = project(name)->getNetwork()->findChild("c");
        ASSERT_NE(node, nullptr);
        PRM_Shape *shape = node->getParmShape("outline");
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(keyTimes(*shape), c.times);
        PRM_Shape::List points;
        ASSERT_TRUE(shape->getShape(points, UT_Frame(5.0f)));
        std::vector<std::vector<float>> read;
        for (const UT_Value &point : points)
        {
            read.emplace_back();
            for (int i = 0; i < point.getVectorSize(); ++i)
                read.back().push_back(point.getFloatElement(i));
        }
        EXPECT_EQ(read, c.atFive);
        EXPECT_EQ(shape->hasFlag(PRM_Base::FLAG_CURVES), c.curves);
        EXPECT_EQ(shape->hasFlag(PRM_Base::FLAG_USER_SET), c.userSet);

        const std::string saved = text(project(name));
        const std::string line = c.saved ? c.saved : c.line;
        EXPECT_EQ(lineOf(saved, "outline"), line) << saved;
        ASSERT_TRUE(PJ_Manager::get()->saveProject(name.c_str(), path("one.vonk").c_str()));
        std::string again = newProject();
        ASSERT_TRUE(PJ_Manager::get()->loadProject(again.c_str(), path("one.vonk").c_str(),
                                                   "filemanager", nullptr, nullptr, false));
        EXPECT_EQ(errors(), "");
        EXPECT_EQ(lineOf(text(project(again)), "outline"), line);
    }
}

// A roto node's keyed splines come back with their keys, and the node
// block is written again as it was read.
TEST_F(PJShapeParms, RotoSplinesKeepTheirKeys)
{
    const std::string block =
        "src = plate() {}\n"
        "r = roto(src)\n"
        "{\n"
        "  splines: a b\n"
        "  {\n"
        "    a.spline ( curves ): constant [ < 10 10 > < 10 10 > < 12 10 > < 30 10 > "
        "< 30 10 > < 30 12 > < 20 30 > < 20 30 > < 18 30 > ]@1 linear [ < 12 12 > < 12 12 > "
        "< 14 12 > < 32 12 > < 32 12 > < 32 14 > < 22 32 > < 22 32 > < 20 32 > ]@10 "
        "constant;\n"
        "    b.spline: constant [ < 5 5 > ]@1 linear [ ]@4 constant;\n"
        "  }\n"
        "}\n";
    std::string name = load(block);
    EXPECT_EQ(errors(), "");
    OP_Node *roto = project(name)->getNetwork()->findChild("r");
    ASSERT_NE(roto, nullptr);
    const struct
    {
        unsigned item;
        std::vector<float> times;
        size_t points;
    } splines[] = {{0, {1, 10}, 9}, {1, {1, 4}, 1}};
    for (const auto &s : splines)
    {
        SCOPED_TRACE(s.item);
        auto *shape = dynamic_cast<PRM_Shape *>(roto->getListMember("splines", s.item, "spline"));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(keyTimes(*shape), s.times);
        ASSERT_EQ(shape->getNumKeys(), 2u);
        EXPECT_EQ(shape->getKey(0)->getValue().size(), s.points);
    }
    const std::string saved = text(project(name));
    EXPECT_NE(saved.find(block.substr(block.find("  splines"))), std::string::npos) << saved;
    EXPECT_EQ(lineOf(saved, "b.spline"), "b.spline: constant [ < 5 5 > ]@1 linear [ ]@4 constant;");
}

// A morph connection of one connection point per key, the smallest a user
// draws, keeps its keys through a load and a save.
TEST_F(PJShapeParms, MorphConnectionOfOnePoint)
{
    const char *line =
        "c1.connection_points: constant [ < 0.25 0.5 > ]@1 linear [ < 0.75 0.5 > ]@20 constant;";
    std::string name = load(std::string("src = plate() {}\nm = morph(src)\n{\n"
                                        "  connections: c1\n  {\n    ") +
                            line + "\n  }\n}\n");
    EXPECT_EQ(errors(), "");
    OP_Node *morph = project(name)->getNetwork()->findChild("m");
    ASSERT_NE(morph, nullptr);
    auto *points =
        dynamic_cast<PRM_Shape *>(morph->getListMember("connections", 0, "connection_points"));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(keyTimes(*points), (std::vector<float>{1, 20}));
    EXPECT_EQ(lineOf(text(project(name)), "c1.connection_points"), line);
}
