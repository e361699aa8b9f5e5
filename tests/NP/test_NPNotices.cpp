// A node's panel following what the node tells it: layers added, removed
// and moved in a variable list, a level folded and unfolded by its
// "expanded" flag, and a slider's ends when its value is scaled as a float.

#include "COP_TestNodes.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "NP_PanelTestSupport.h"
#include "NP_ParmNumber.h"
#include "NP_VarList.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_DeclRange.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "SI_SliderText.h"
#include "UI_SliderRange.h"
#include "UI_Value.h"

#include <vector>

namespace {

PRM_DeclList
noticeParms()
{
    PRM_DeclList parms;
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_WIDTH_RELATIVE, PRM_Name("radius", "Radius"),
                          PRM_DeclDefault(0.01f),
                          PRM_DeclRange(UT_Value(0.0f), UT_Value(0.05f)), PRM_UI_BY_TYPE));
    auto *stroke = new PRM_DeclList;
    stroke->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("size", "Size"), PRM_DeclDefault(1.0f),
                            PRM_DeclRange(), PRM_UI_BY_TYPE));
    auto *kinds = new PRM_DeclList;
    kinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("stroke", "Stroke"), stroke,
                           PRM_UI_BY_TYPE));
    parms.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("strokes", "Strokes"), kinds,
                          PRM_UI_BY_TYPE));
    return parms;
}

class NPNotices : public NP_PanelFixture
{
protected:
    void SetUp() override
    {
        NP_PanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        node = makeTestNode(noticeParms(), "paint");
        ASSERT_NE(node, nullptr);
        node->setDesc(IM_ImgDesc(IM_Region(720, 100), IM_BitDepth::UINT8, 4));
        strokes = dynamic_cast<PRM_NamedVarList *>(node->findParm("strokes"));
        ASSERT_NE(strokes, nullptr);
        strokes->setFlag(PRM_Base::FLAG_EXPANDED, true);
        PRM_Id id(0u);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(strokes->addDefaultGroup(id));
        openPanel(node);
    }

    // For each row of the list's widget, the index of its layer in the
    // list (-1 for a row of no layer).
    std::vector<int> rows() const
    {
        std::vector<int> out;
        auto *list = widget<NP_VarList>();
        for (int i = 0; list && i < list->getNumChildren(); ++i)
        {
            int at = -1;
            for (unsigned j = 0; j < strokes->getNumParms(); ++j)
                if (list->getChild(i)->getParm() == strokes->getParm(j))
                    at = int(j);
            out.push_back(at);
        }
        return out;
    }

    COP_TestSource *node = nullptr;
    PRM_NamedVarList *strokes = nullptr;
};

TEST_F(NPNotices, TheLayerListFollowsTheNode)
{
    auto *list = widget<NP_VarList>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(rows(), (std::vector<int>{0, 1}));

    // A layer the node adds gets its row, in the list's order.
    PRM_Id added(0u);
    ASSERT_TRUE(strokes->addDefaultGroup(added));
    settle();
    EXPECT_EQ(rows(), (std::vector<int>{0, 1, 2}));

    // Moved layers keep their rows in the list's order.
    const PRM_Id first = strokes->getParm(0)->getId();
    ASSERT_TRUE(strokes->moveGroup(0, 2));
    settle();
    ASSERT_NE(strokes->getParm(0)->getId(), first) << "the layer did not move";
    EXPECT_EQ(rows(), (std::vector<int>{0, 1, 2}));

    // A removed layer's row goes; the others stay.
    ASSERT_TRUE(strokes->removeGroup(added));
    settle();
    EXPECT_EQ(rows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(list->getNumChildren(), 2);
}

TEST_F(NPNotices, TheLevelFoldsAsTheExpandedFlagSays)
{
    auto *list = widget<NP_VarList>();
    ASSERT_NE(list, nullptr);
    UI_Value *expanded = list->getExpandedValue();
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(expanded->getInt(), 1);
    for (bool on : {false, true})
    {
        strokes->setFlag(PRM_Base::FLAG_EXPANDED, on);
        settle();
        EXPECT_EQ(expanded->getInt(), on ? 1 : 0);
    }
    // Another flag leaves the level as it is.
    expanded->setInt(0);
    strokes->setFlag(PRM_Base::FLAG_LOCKED, true);
    settle();
    EXPECT_EQ(expanded->getInt(), 0);
}

TEST_F(NPNotices, ScaledAsFloatSetsTheSliderEnds)
{
    auto *number = widget<NP_ParmNumber>();
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->getSlider(), nullptr);
    UI_SliderRange *slider = number->getSlider()->getSlider();
    ASSERT_NE(slider, nullptr);
    PRM_Base *radius = node->findParm("radius");
    ASSERT_NE(radius, nullptr);
    struct Row
    {
        bool scaled;
        float high;  // the declared end, in pixels of the 720 wide image unless scaled
    };
    const Row cases[] = {{false, 36.0f}, {true, 0.05f}, {false, 36.0f}};
    for (const Row &row : cases)
    {
        radius->setFlag(PRM_Base::FLAG_SCALED_AS_FLOAT, row.scaled);
        settle();
        float low = -1.0f, high = -1.0f;
        slider->getRange(low, high);
        EXPECT_FLOAT_EQ(low, 0.0f) << row.scaled;
        EXPECT_NEAR(high, row.high, 1e-5f) << row.scaled;
    }
}

} // namespace
