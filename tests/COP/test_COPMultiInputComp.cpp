// Layered compositing nodes: the layer declarations, the layer accessors,
// the layer transform step and its matrix, the enable rules, and the inputs
// that follow a reordered layer list on every node sharing it.

#include "COP_MultiInputComp.h"
#include "COP_TestNodes.h"

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_Transform.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_Matrix3.h"
#include "UT_Value.h"

#include <limits>
#include <memory>
#include <string>

namespace {

// Gives the layer code a node that can be created directly. Its reloadFromText() does nothing and
// reports false.
class TestMultiComp : public COP_MultiInputComp
{
public:
    TestMultiComp(const char *name, OP_Operator *op) : COP_MultiInputComp(name, nullptr, op) {}
    bool reloadFromText(const char *) override { return false; }
};

// Each test starts with one node of three layers, layer i fed by source i. Layers are counted from
// 0 in the calls but from 1 in messages, so layer 1 appears there as "Layer2".
class COPMultiInputComp : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        PRM_DeclList templates;
        templates.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("inputlist", "Input List"),
                                  COP_MultiInputComp::addLayerParms(), PRM_UI_BY_TYPE));
        myOp.reset(new OP_Operator("mcomp", "Multi", &templates, nullptr, "", 0, -1, 1, 1, 2));
        mySourceOp.reset(new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
        // Width, height and channels of each source. The sizes differ so that a test can tell a
        // layer's own size from the node's, and the last source has three channels so that the
        // rules depending on alpha can be seen to differ.
        const int sizes[3][3] = {{200, 100, 4}, {100, 50, 4}, {80, 40, 3}};
        for (int i = 0; i < 3; ++i)
        {
            sources[i].reset(new COP_TestSource(("s" + std::to_string(i)).c_str(), nullptr,
                                                mySourceOp.get()));
            sources[i]->setDesc(IM_ImgDesc(IM_Region(sizes[i][0], sizes[i][1]), 0,
                                           sizes[i][2]));
        }
        node.reset(makeNode("comp"));
    }
    void TearDown() override
    {
        // The nodes go first, as they are wired to the sources and built on the operators; then
        // the sources, then the operators. Left to the member destructors, this would happen only
        // after the base fixture had been torn down.
        other.reset();
        node.reset();
        for (auto &source : sources)
            source.reset();
        mySourceOp.reset();
        myOp.reset();
        COP_Fixture::TearDown();
    }
    // A node with three layers, input i fed by source i.
    TestMultiComp *makeNode(const char *name)
    {
        // The caller owns the returned node and puts it into a unique_ptr. Failures are recorded
        // with EXPECT, because ASSERT cannot be used in a function that returns a value.
        auto *made = new TestMultiComp(name, myOp.get());
        PRM_Id list, item;
        EXPECT_TRUE(made->getParmAddress("inputlist", list));
        for (unsigned i = 0; i < 3; ++i)
        {
            // One list item and one input are added per round, which sets up the pairing of layer
            // i with input i that the accessors and the move test rely on.
            EXPECT_TRUE(made->addListItem(list, "layer", item));
            EXPECT_TRUE(made->setInput(i, sources[i].get()));
        }
        return made;
    }
    PRM_Parm *member(unsigned layer, const char *name)
    {
        return dynamic_cast<PRM_Parm *>(node->getListMember("inputlist", layer, name));
    }
    // For members that sit inside a group of the transform, such as "width" in "scale". Single
    // values such as "rotate" have no group and are reached through getLayerTransformValueParm().
    PRM_Parm *transformMember(unsigned layer, const char *group, const char *name)
    {
        PRM_List *pair = node->getLayerTransformListParm(layer, group);
        return pair ? dynamic_cast<PRM_Parm *>(pair->findChild(name)) : nullptr;
    }
    bool enabled(unsigned layer, const char *name)
    {
        // Reads the flag as it stands, so call updateParmFlags() after a change and before this.
        // The member must exist, since the result of the lookup is used directly.
        return member(layer, name)->hasFlag(PRM_Base::FLAG_ENABLED);
    }

    std::unique_ptr<OP_Operator> myOp;
    std::unique_ptr<OP_Operator> mySourceOp;
    std::unique_ptr<COP_TestSource> sources[3];
    std::unique_ptr<TestMultiComp> node;
    // A second node that the sharing test creates; null in the others.
    std::unique_ptr<TestMultiComp> other;
    const UT_Frame frame{1.0f};
};

} // namespace

TEST_F(COPMultiInputComp, LayerDeclarations)
{
    // The declarations are returned as a new list that this test has to free.
    std::unique_ptr<PRM_DeclList> layer(COP_MultiInputComp::addLayerParms());
    ASSERT_EQ(layer->entries(), 1);
    EXPECT_STREQ((*layer)(0).getName().buffer(), "layer");
    EXPECT_EQ(node->getLayerCount(), 3u);

    const char *const layerMembers[] = {"premultiply", "opacity", "composite_type", "transform"};
    for (const char *name : layerMembers)
        EXPECT_NE(node->getListMember("inputlist", 1, name), nullptr) << name;
    const char *const transformMembers[] = {"order", "rotate", "scale", "offset", "pivot",
                                            "filtops"};
    for (const char *name : transformMembers)
        EXPECT_NE(node->getLayerTransformParm(1, name), nullptr) << name;
    // Each accessor answers for one kind of member: the value form finds "rotate" but gives null
    // for the group "scale", which the list form finds. Unknown names give null too.
    EXPECT_NE(node->getLayerTransformValueParm(1, "rotate"), nullptr);
    EXPECT_EQ(node->getLayerTransformValueParm(1, "scale"), nullptr);
    EXPECT_NE(node->getLayerTransformListParm(1, "scale"), nullptr);
    EXPECT_EQ(node->getLayerTransformParm(1, "nosuch"), nullptr);

    std::vector<UT_Value> pivot;
    ASSERT_TRUE(node->evalLayerTransformList(1, "pivot", pivot, frame));
    // The default pivot is the middle of the layer as a fraction of its size. For layer 1, 100 x
    // 50, that is the point (50, 25) used in the matrix test.
    EXPECT_EQ(pivot[0].getFloat(), 0.5f);
    EXPECT_EQ(pivot[1].getFloat(), 0.5f);
}

TEST_F(COPMultiInputComp, AccessorsReadTheLayer)
{
    // The starting values are ones the defaults cannot produce, so an accessor that returns true
    // without writing its result is noticed.
    int premultiply = -1, code = -1;
    float transparency = -1.0f;
    bool active = false;
    ASSERT_TRUE(node->getLayerPremultiply(1, premultiply, frame));
    EXPECT_EQ(premultiply, 0);
    ASSERT_TRUE(node->getLayerTransparency(1, transparency, frame));
    EXPECT_EQ(transparency, 0.0f);
    ASSERT_TRUE(node->getLayerCompositeOp(1, code, frame));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(node->isLayerActive(1, active));

    ASSERT_TRUE(member(1, "opacity")->setFloat(0.25f, frame, true, false));
    ASSERT_TRUE(node->getLayerTransparency(1, transparency, frame));
    // Transparency is the complement of the stored opacity: 1 - 0.25 = 0.75. The default of 0
    // above therefore means a fully opaque layer.
    EXPECT_EQ(transparency, 0.75f);
    EXPECT_EQ(errors(), "");

    // A missing layer is a parameter error for every accessor.
    EXPECT_FALSE(node->getLayerPremultiply(3, premultiply, frame));
    EXPECT_FALSE(node->getLayerTransparency(3, transparency, frame));
    EXPECT_FALSE(node->getLayerCompositeOp(3, code, frame));
    EXPECT_FALSE(node->isLayerActive(3, active));
    // Index 3 is one past the last layer. Each of the four calls must leave exactly one error, so
    // neither a silent failure nor a doubled message passes.
    EXPECT_EQ(myErrors.getNumErrors(), 4);
    errors();
}

TEST_F(COPMultiInputComp, MenuIndexGivesTheOperationCode)
{
    // Menu position and operation code are different numberings. Item 3 stands for code 5, item 7
    // for code 3, and the last two items are swapped. Reordering the menu means changing this
    // table, while the codes themselves stay put.
    const int codes[] = {0, 1, 2, 5, 6, 7, 8, 3, 4, 9, 10, 11, 13, 12};
    for (int index = 0; index < 14; ++index)
    {
        ASSERT_TRUE(member(1, "composite_type")->setInt(index, frame, true, false));
        int code = -1;
        ASSERT_TRUE(node->getLayerCompositeOp(1, code, frame)) << index;
        EXPECT_EQ(code, codes[index]) << index;
    }
    // Out of the menu: false, naming the member.
    ASSERT_TRUE(member(1, "composite_type")->setInt(14, frame, true, false));
    int code = -1;
    EXPECT_FALSE(node->getLayerCompositeOp(1, code, frame));
    EXPECT_EQ(errors(),
              "Parameter 'inputlist.Layer2.composite_type' of node 'comp' has no menu item 14");
}

TEST_F(COPMultiInputComp, DefaultTransformAddsNoStep)
{
    EXEC_ProcessList list;
    IM_Context context(frame);
    EXEC_ProcessNode *input = node->getInputOp(1, context, list);
    ASSERT_NE(input, nullptr);
    EXEC_ProcessNode *out = nullptr;
    ASSERT_TRUE(node->addLayerTransform(1, context, list, input, out));
    // With default parameters the input step itself is handed back, so an untouched layer costs no
    // extra resampling.
    EXPECT_EQ(out, input);

    // Any member changed, even only a filter option, adds a transform step.
    PRM_List *filter = node->getLayerTransformListParm(1, "filtops");
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(dynamic_cast<PRM_Parm *>(filter->findChild("blurfact"))
                    ->setFloat(2.0f, frame, true, false));
    // Cleared so that the pointer left by the first call cannot satisfy the checks below.
    out = nullptr;
    ASSERT_TRUE(node->addLayerTransform(1, context, list, input, out));
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out, input);
    EXPECT_NE(dynamic_cast<IM_Transform *>(out->getOp()), nullptr);
    ASSERT_EQ(out->getNumInputs(), 1);
    EXPECT_EQ(out->getInput(0), input);
    EXPECT_EQ(errors(), "");
}

// A layer transform that gives no finite, invertible mapping is refused
// with the node's name instead of rendering the layer black.
TEST_F(COPMultiInputComp, LayerTransformRefusesNonFiniteParameters)
{
    EXEC_ProcessList list;
    IM_Context context(frame);
    EXEC_ProcessNode *input = node->getInputOp(1, context, list);
    ASSERT_NE(input, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A null group marks a member that is a single value. The rotation is not a number, the zero
    // width flattens the image and so cannot be inverted, and the offset, a fraction of the frame,
    // lands far beyond the pixel limit.
    const struct
    {
        const char *group, *name;
        float value;
    } cases[] = {{nullptr, "rotate", nan}, {"scale", "width", 0.0f}, {"offset", "x", 1e9f}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        PRM_Parm *parm = c.group ? transformMember(1, c.group, c.name)
                                 : node->getLayerTransformValueParm(1, c.name);
        ASSERT_NE(parm, nullptr);
        // The old value is kept and put back at the end of each round, so each case fails through
        // its own parameter and not through one left over from the case before.
        float was = 0.0f;
        ASSERT_TRUE(parm->getFloat(was, frame));
        ASSERT_TRUE(parm->setFloat(c.value, frame, true, false));
        EXEC_ProcessNode *out = nullptr;
        EXPECT_FALSE(node->addLayerTransform(1, context, list, input, out));
        // True for NaN alone, which does not equal itself. That value is refused while the
        // parameter is being read, giving two messages; the others are finite numbers and are
        // refused once the matrix is judged.
        if (c.value != c.value)
            EXPECT_EQ(errors(), "Parameter 'inputlist.Layer2.transform.rotate' of node 'comp' is "
                                "not a finite number\nUnable to get value for parameter in node 'comp'");
        else
            EXPECT_EQ(errors(), "Invalid transform in 'comp': the parameters must be finite, "
                                "keep the image within 16777216 pixels of the origin and not "
                                "flatten it");
        ASSERT_TRUE(parm->setFloat(was, frame, true, false));
    }
}

TEST_F(COPMultiInputComp, MatrixScalesAndRotatesAboutThePivot)
{
    // Layer 1's input is 100 x 50; the node's own size is input 0's, 200 x 100.
    ASSERT_TRUE(node->getLayerTransformValueParm(1, "rotate")->setFloat(90.0f, frame, true,
                                                                        false));
    ASSERT_TRUE(transformMember(1, "scale", "width")->setFloat(2.0f, frame, true, false));
    ASSERT_TRUE(transformMember(1, "scale", "height")->setFloat(2.0f, frame, true, false));
    ASSERT_TRUE(transformMember(1, "offset", "x")->setFloat(0.1f, frame, true, false));
    ASSERT_TRUE(transformMember(1, "offset", "y")->setFloat(-0.2f, frame, true, false));

    // Where the pivot (50, 25) and a point 10 to its right end, by order,
    // worked by hand with the translation (200 * 0.1, 100 * -0.2) and a
    // quarter turn taking (x, y) to (-y, x). Scaling and rotation are about
    // the pivot; a translation before them is scaled and turned too.
    struct Case
    {
        const char *order;
        float pivotX, pivotY, pointX, pointY;
    };
    // For "srt" the point starts 10 right of the pivot: scaling gives (70, 25), the quarter turn
    // (50, 45), the translation by (20, -20) ends at (70, 25). For "tsr" the pivot is first moved
    // to (70, 5), and its distance (20, -20) is doubled and turned to (40, 40), giving (90, 65).
    // Orders differing just by swapping neighbouring s and r agree, because the scale is the same
    // in both directions.
    const Case cases[] = {
        {"srt", 70, 5, 70, 25},  {"rst", 70, 5, 70, 25},  {"tsr", 90, 65, 90, 85},
        {"trs", 90, 65, 90, 85}, {"str", 70, 45, 70, 65}, {"rts", 90, -15, 90, 5},
    };
    for (int order = 0; order < 6; ++order)
    {
        const Case &c = cases[order];
        SCOPED_TRACE(c.order);
        // The loop index is also the menu item of the order parameter, so the cases must stay in
        // menu order.
        ASSERT_TRUE(node->getLayerTransformValueParm(1, "order")->setInt(order, frame, true,
                                                                         false));
        UT_Matrix3 m;
        ASSERT_TRUE(node->buildLayerMatrix(1, m, IM_Context(frame)));
        float x = 50.0f, y = 25.0f;
        m.transform(x, y);
        EXPECT_NEAR(x, c.pivotX, 1e-3f);
        EXPECT_NEAR(y, c.pivotY, 1e-3f);
        // transform() overwrites its arguments, so the second point is set afresh.
        x = 60.0f, y = 25.0f;
        m.transform(x, y);
        EXPECT_NEAR(x, c.pointX, 1e-3f);
        EXPECT_NEAR(y, c.pointY, 1e-3f);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(COPMultiInputComp, EnableRules)
{
    // Inputs 0 and 1 have 4 channels, input 2 has 3.
    node->updateParmFlags();
    // The first layer's operation is disabled while the later layers keep theirs.
    EXPECT_FALSE(enabled(0, "composite_type"));
    EXPECT_TRUE(enabled(1, "composite_type"));
    EXPECT_TRUE(enabled(2, "composite_type"));
    EXPECT_TRUE(enabled(0, "premultiply"));
    EXPECT_TRUE(enabled(1, "premultiply"));
    EXPECT_FALSE(enabled(2, "premultiply"));

    // Without an input there is no alpha to work with, so a layer that allowed premultiplying
    // before the disconnect no longer does.
    ASSERT_TRUE(node->setInput(1, nullptr));
    node->updateParmFlags();
    EXPECT_FALSE(enabled(1, "premultiply"));

    // The filter rules apply to each layer's own filter group.
    PRM_List *filter = node->getLayerTransformListParm(1, "filtops");
    auto *type = dynamic_cast<PRM_Parm *>(filter->findChild("filttype"));
    EXPECT_FALSE(type->hasFlag(PRM_Base::FLAG_ENABLED));
    ASSERT_TRUE(dynamic_cast<PRM_Parm *>(filter->findChild("filter"))
                    ->setInt(4, frame, true, false));
    node->updateParmFlags();
    EXPECT_TRUE(type->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPMultiInputComp, MovingALayerMovesTheInputsOfEverySharer)
{
    other.reset(makeNode("other"));
    ASSERT_TRUE(other->shareParms(node.get()));
    // Set after sharing and on one layer alone, this value marks the layer so it can be recognised
    // at its new position.
    ASSERT_TRUE(member(2, "opacity")->setFloat(0.5f, frame, true, false));

    OP_ActionParmTwoIndices move(MSG_Address(), OP_ACTION_MOVE_LIST_PARM, "inputlist", 2, 0);
    EXPECT_EQ(node->handleMessage(&move), nullptr);
    EXPECT_EQ(errors(), "");

    float transparency = 0.0f;
    ASSERT_TRUE(node->getLayerTransparency(0, transparency, frame));
    EXPECT_EQ(transparency, 0.5f);
    // The parameters are shared but each node has its own inputs, so the move must be repeated on
    // both. Taking entry 2 to position 0 turns sources 0, 1, 2 into 2, 0, 1, which keeps each
    // image with its layer.
    for (TestMultiComp *n : {node.get(), other.get()})
    {
        SCOPED_TRACE(n->getName().buffer());
        EXPECT_EQ(n->getInputNode(0), sources[2].get());
        EXPECT_EQ(n->getInputNode(1), sources[0].get());
        EXPECT_EQ(n->getInputNode(2), sources[1].get());
    }

    // A move past the inputs is reported.
    OP_ActionParmTwoIndices bad(MSG_Address(), OP_ACTION_MOVE_LIST_PARM, "inputlist", 7, 0);
    node->handleMessage(&bad);
    EXPECT_NE(errors().find("Error moving parameter item"), std::string::npos);
}
